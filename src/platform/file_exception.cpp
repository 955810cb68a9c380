// SPDX-License-Identifier: MIT
#include "platform/file_exception.h"

#include <cerrno>
#include <cstring>

namespace {
// Turns failed file operations into exceptions that carry a cause, the system's error number, the
// file name and a reason. FromErrno picks the cause with CauseFromErrno and takes the reason from
// strerror. Both constructors end in the first one, where Compose joins name and reason, and
// GetText joins the stored parts again. With an empty file name the reason stands alone.
Text Compose(const std::string& fileName, const Text& reason)
{
    return fileName.empty() ? reason : Text(CORVANE_TEXT("File", "%1: %2"), fileName, reason);
}
}  // namespace

// The base class is built before the members, so Compose still sees fileName and reason whole;
// only then are they moved from.
FileException::FileException(Cause cause, int osError, std::string fileName, Text reason)
    : std::runtime_error(Compose(fileName, reason).English()),
      m_cause(cause),
      m_osError(osError),
      m_fileName(std::move(fileName)),
      m_reason(std::move(reason))
{
}

FileException::FileException(Cause cause, int osError, std::string fileName, std::string reason)
    : FileException(cause, osError, std::move(fileName), Text::Verbatim(std::move(reason)))
{
}

Text FileException::GetText() const
{
    return Compose(m_fileName, m_reason);
}

FileException::Cause FileException::CauseFromErrno(int err)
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
    case EWOULDBLOCK: return sharingViolation;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case EFBIG: return fileTooLarge;
    case EIO: return hardIO;
    case ESPIPE: return badSeek;
    default: return generic;
    }
}

FileException FileException::FromErrno(int err, const std::string& fileName)
{
    return FileException(CauseFromErrno(err), err, fileName, std::strerror(err));
}
