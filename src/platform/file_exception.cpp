#include "platform/file_exception.h"

#include <cerrno>
#include <cstring>

namespace {
CText Compose(const std::string& fileName, const CText& reason)
{
    return fileName.empty() ? reason : CText(CORVANE_TEXT("File", "%1: %2"), fileName, reason);
}
}  // namespace

CFileException::CFileException(Cause cause, int osError, std::string fileName, CText reason)
    : std::runtime_error(Compose(fileName, reason).English()),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(std::move(fileName)),
      m_reason(std::move(reason))
{
}

CFileException::CFileException(Cause cause, int osError, std::string fileName, std::string reason)
    : CFileException(cause, osError, std::move(fileName), CText::Verbatim(std::move(reason)))
{
}

CText CFileException::GetText() const
{
    return Compose(m_strFileName, m_reason);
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
