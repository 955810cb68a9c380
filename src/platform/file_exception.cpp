/*
 * Turns failed file operations into one exception type. FromErrno maps an errno to a cause and
 * takes the reason from strerror, then the constructor joins name and reason into the text that
 * what() returns.
 */
#include "platform/file_exception.h"

#include <cerrno>
#include <cstring>

namespace {
std::string Compose(const std::string& fileName, const std::string& reason)
{
    return fileName.empty() ? reason : fileName + ": " + reason;
}
}  // namespace

// The base class is built first, so Compose reads both strings before the member initialisers move
// them away.
CFileException::CFileException(Cause cause, int osError, std::string fileName, std::string reason)
    : std::runtime_error(Compose(fileName, reason)),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(std::move(fileName)),
      m_strReason(std::move(reason))
{
}

CFileException::Cause CFileException::CauseFromErrno(int err)
{
    switch (err) {
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case EISDIR:
    case EINVAL: return invalidFile;
    // EWOULDBLOCK is what flock reports with LOCK_NB when another holder has the lock.
    case EWOULDBLOCK: return sharingViolation;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case EFBIG: return fileTooLarge;
    case EIO: return hardIO;
    case ESPIPE: return badSeek;
    default: return generic;
    }
}

CFileException CFileException::FromErrno(int err, const std::string& fileName)
{
    return CFileException(CauseFromErrno(err), err, fileName, std::strerror(err));
}
