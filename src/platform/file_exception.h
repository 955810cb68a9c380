// SPDX-License-Identifier: MIT
#pragma once
// The error every file operation throws: a numeric cause, the system's error number and a
// message that names the file and the reason. what() is the message in English; the window
// shows GetText() in the user's language.

#include <stdexcept>
#include <string>

#include "platform/text.h"

class FileException : public std::runtime_error {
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

    FileException(Cause cause, int osError, std::string fileName, Text reason);
    // A reason in the system's own words (strerror), or none.
    FileException(Cause cause, int osError, std::string fileName, std::string reason);

    // Builds the exception for a failed system call from its errno.
    static FileException FromErrno(int err, const std::string& fileName);
    static Cause CauseFromErrno(int err);

    Cause GetCause() const { return m_cause; }
    int GetOsError() const { return m_osError; }
    const std::string& GetFileName() const { return m_fileName; }
    // The reason alone, without the file name.
    const Text& GetReason() const { return m_reason; }
    // The file's name and the reason: what() before it is put in English.
    Text GetText() const;

private:
    Cause m_cause;
    int m_osError;
    std::string m_fileName;
    Text m_reason;  // the reason alone, without the file name
};
