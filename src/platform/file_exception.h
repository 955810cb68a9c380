#pragma once
// The error every file operation throws: a numeric cause, the system's error number and a
// message that names the file and the reason.

#include <stdexcept>
#include <string>

class CFileException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        sharingViolation = 7,
        diskFull = 8,
        fileTooLarge = 9,
        hardIO = 10,
        badSeek = 11,
    };

    CFileException(Cause cause, int osError, std::string fileName, std::string reason);

    // Builds the exception for a failed system call from its errno.
    static CFileException FromErrno(int err, const std::string& fileName);
    static Cause CauseFromErrno(int err);

    Cause GetCause() const { return m_cause; }
    int GetOsError() const { return m_lOsError; }
    const std::string& GetFileName() const { return m_strFileName; }
    // The reason alone, without the file name.
    const std::string& GetReason() const { return m_strReason; }

private:
    Cause m_cause;
    int m_lOsError;
    std::string m_strFileName;
    std::string m_strReason;  // the reason alone, without the file name
};
