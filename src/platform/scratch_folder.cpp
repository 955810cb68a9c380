// SPDX-License-Identifier: MIT
#include "platform/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kScratchSuffix = ".scratch";
constexpr const char* kDescriptionSuffix = ".about";

// The tail must be shorter than the text, so a file called just ".scratch" does not match, and the
// size check also keeps the subtraction from wrapping around.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() > tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// HOME wins when it is set and not empty, then the password entry of the effective user; with
// neither the result is an empty string.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// Only builds the exception, so callers write the throw themselves. The 0 sits where other callers
// pass an errno, as no system call failed here.
FileException Refusal(const std::string& name, Text reason)
{
    return FileException(FileException::accessDenied, 0, name, reason);
}

// A folder that others could enter or rename things in would let them plant a scratch.
void CheckFolder(const std::string& path)
{
    // lstat looks at the name itself; stat would follow a link and the symbolic link test below
    // could never be true.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        throw FileException::FromErrno(errno, path);
    if (S_ISLNK(st.st_mode))
        throw Refusal(
            path, Text(CORVANE_TEXT("Scratch",
                                     "The scratch folder is a symbolic link; it is not used.")));
    if (!S_ISDIR(st.st_mode))
        throw Refusal(path, Text(CORVANE_TEXT("Scratch",
                                               "The scratch folder's name is taken by "
                                               "something that is not a folder.")));
    if (st.st_uid != ::geteuid())
        throw Refusal(
            path, Text(CORVANE_TEXT(
                      "Scratch", "The scratch folder belongs to another user; it is not used.")));
    // Whoever can write in it can plant or swap the files beside a scratch, and so choose where
    // a recovered map is saved; a sticky bit does not help against names made in advance.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        // Masking with 07777 drops the file type bits, so a folder with mode 040775 is shown as
        // 0775; four digits and the NUL fit the buffer.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        throw Refusal(path, Text(CORVANE_TEXT("Scratch",
                                               "The scratch folder can be written by other users "
                                               "(mode %1); it is not used. Make it private with: "
                                               "chmod go-w %2"),
                                  std::string(mode), path));
    }
}

// The checks every scratch gets once it is open and locked.
void CheckScratch(int fd, const std::string& name)
{
    // Asking the open descriptor rather than the name means the file examined is the one that was
    // opened and locked, even if the name has since been given to another.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw FileException::FromErrno(errno, name);
    if (!S_ISREG(st.st_mode))
        throw FileException(FileException::invalidFile, 0, name, NotRegularReason(st.st_mode));
    if (st.st_uid != ::geteuid())
        throw Refusal(
            name, Text(CORVANE_TEXT("Scratch",
                                     "The scratch file belongs to another user; it is not used.")));
    // A count of 0 is refused too: the file was unlinked between the open and the lock, and work
    // written to it would vanish at close.
    if (st.st_nlink != 1)
        throw Refusal(
            name, Text(CORVANE_TEXT("Scratch",
                                     "The scratch file has other hard links; it is not used.")));
}

// $variable/corvane, else ~/fallback/corvane. Only an absolute base counts; a relative one
// would depend on the start folder.
ScratchFolder BaseFolder(const char* variable, const char* fallback)
{
    const char* base = std::getenv(variable);
    if (base && base[0] == '/')
        return ScratchFolder(std::string(base) + "/corvane");
    return ScratchFolder(HomeFolder() + "/" + fallback + "/corvane");
}

// A variable set to nothing counts as not set. FromEnvironment and EarlierFromEnvironment both ask
// here, so they agree on whether the user chose the folder.
bool HasOwnFolder()
{
    const char* own = std::getenv("CORVANE_SCRATCH_DIR");
    return own && *own;
}

}  // namespace

ScratchFolder ScratchFolder::FromEnvironment()
{
    // The value is taken as it stands, with no "/corvane" added, unlike the bases that BaseFolder
    // handles.
    if (HasOwnFolder())
        return ScratchFolder(std::getenv("CORVANE_SCRATCH_DIR"));
    return BaseFolder("XDG_STATE_HOME", ".local/state");
}

std::optional<ScratchFolder> ScratchFolder::EarlierFromEnvironment()
{
    if (HasOwnFolder())
        return std::nullopt;
    return BaseFolder("XDG_CACHE_HOME", ".cache");
}

void ScratchFolder::Prepare() const
{
    if (m_path.empty())
        throw FileException(
            FileException::badPath, 0, m_path,
            Text(CORVANE_TEXT("Scratch",
                               "There is no folder for scratch files (HOME is not set).")));
    // Each missing folder on the way is made private; existing parents are left as they are.
    for (std::size_t at = m_path.find('/', 1);; at = m_path.find('/', at + 1)) {
        // For "/home/a/b" the parts are "/home", "/home/a" and, once no slash is left, the whole
        // path. The search starts at 1 because the slash at 0 would give an empty part.
        const std::string part = m_path.substr(0, at);
        // EEXIST says only that the name is taken, by whatever kind of file; for the last part
        // Check decides whether it will do.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileException::FromErrno(errno, part);
        // Going on from npos would wrap the next search to 0 and start the walk again.
        if (at == std::string::npos)
            break;
    }
    Check();
}

void ScratchFolder::Check() const
{
    CheckFolder(m_path);
}

bool ScratchFolder::CreateScratch(File& file, FileException* error) const
{
    // With the file closed first, an open file in the handler below can only be the one created
    // here, so the handler never unlinks anything else.
    file.Close();
    std::string name;
    try {
        Prepare();
        // Name clashes and lock clashes share this count: tries 0 to 99 may go round again, and
        // the 101st throws.
        for (int attempt = 0;; ++attempt) {
            name = m_path + "/" + RandomName("map-", kScratchSuffix);
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  0600);
            if (fd < 0) {
                if (errno == EEXIST && attempt < 100)
                    continue;
                throw FileException::FromErrno(errno, name);
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                // A scan held it for a moment before the lock: this empty file is nobody's
                // work, so it goes and a new name is taken.
                const int err = errno;
                ::unlink(name.c_str());
                ::close(fd);
                // The saved value is tested because unlink and close may have changed errno.
                if (err == EWOULDBLOCK && attempt < 100)
                    continue;
                throw FileException::FromErrno(err, name);
            }
            file.Attach(fd, name);
            CheckScratch(fd, name);
            return true;
        }
    } catch (FileException& e) {
        // The file is open here only if CheckScratch threw. The name goes before the descriptor is
        // closed, so the lock is still held until no scan can find the file.
        if (file.IsOpen()) {
            ::unlink(name.c_str());
            file.Close();
        }
        if (error)
            *error = e;
        return false;
    }
}

std::vector<std::string> ScratchFolder::ListScratches() const
{
    std::vector<std::string> paths;
    DIR* dir = ::opendir(m_path.c_str());
    if (!dir)
        return paths;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Skipping names with a leading dot also drops "." and "..".
        if (name[0] != '.' && EndsWith(name, kScratchSuffix))
            paths.push_back(m_path + "/" + name);
    }
    ::closedir(dir);
    // readdir promises no order, so sorting makes the result the same from call to call.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool ScratchFolder::IsLiveScratch(const std::string& path) const
{
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        return false;
    for (const std::string& scratch : ListScratches()) {
        struct stat st {};
        // The lock is probed only once device and inode match, so other scratches are not locked
        // even for a moment. A matching scratch that cannot be opened counts as live, because
        // IsScratchLockFree then returns false.
        if (::lstat(scratch.c_str(), &st) == 0 && st.st_dev == target.st_dev &&
            st.st_ino == target.st_ino && !IsScratchLockFree(scratch))
            return true;
    }
    return false;
}

// "map-01.scratch" gives "map-01.about"; a path without the suffix keeps its whole name, so "x"
// gives "x.about".
std::string ScratchDescriptionPath(const std::string& scratchPath)
{
    const std::string suffix = kScratchSuffix;
    if (EndsWith(scratchPath, suffix))
        return scratchPath.substr(0, scratchPath.size() - suffix.size()) + kDescriptionSuffix;
    return scratchPath + kDescriptionSuffix;
}

std::string ScratchDescriptionDraftPath(const std::string& scratchPath)
{
    return ScratchDescriptionPath(scratchPath) + ".new";
}

void CreatePrivateFile(const std::string& path, File& file)
{
    file.Close();
    // Two rounds at most: the first may clear a leftover, and a name taken again by the second is
    // an error rather than a race to repeat.
    for (int attempt = 0;; ++attempt) {
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            file.Attach(fd, path);
            return;
        }
        if (errno != EEXIST || attempt > 0)
            throw FileException::FromErrno(errno, path);
        // Only our own leftover of a crash goes; a name someone else made stays theirs.
        struct stat st {};
        // The name may have gone since the open failed, so the second round simply tries again.
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
            throw Refusal(path, Text(CORVANE_TEXT("Scratch",
                                                   "A file of that name is in the way and "
                                                   "is not ours to remove.")));
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            throw FileException::FromErrno(errno, path);
    }
}

// The tests run in order and `problem` gets the first that fails; it is left untouched when the
// result is true.
bool IsTrustedFile(int fd, Text& problem)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem =
            Text(CORVANE_TEXT("Scratch", "It cannot be examined: %1."), std::strerror(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode))
        problem = Text(CORVANE_TEXT("Scratch", "It is not a regular file."));
    else if (st.st_uid != ::geteuid())
        problem = Text(CORVANE_TEXT("Scratch", "It belongs to another user."));
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        problem = Text(CORVANE_TEXT("Scratch", "Other users can write to it."));
    else
        return true;
    return false;
}

bool OpenExistingScratch(const std::string& path, File& file, FileException* error)
{
    file.Close();
    try {
        // The type is checked only after the open, so O_NONBLOCK keeps a pipe or device at that
        // path from making the open wait.
        const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ELOOP)
                throw Refusal(path, Text(CORVANE_TEXT("Scratch",
                                                       "The scratch file is a symbolic "
                                                       "link; it is not followed.")));
            throw FileException::FromErrno(errno, path);
        }
        file.Attach(fd, path);
        // The lock comes before CheckScratch, so the link count is read after any earlier holder
        // that removed the file has let go.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EWOULDBLOCK)
                throw FileException(
                    FileException::sharingViolation, err, path,
                    Text(
                        CORVANE_TEXT("Scratch", "The scratch file is in use by another editor.")));
            throw FileException::FromErrno(err, path);
        }
        CheckScratch(fd, path);
        // The flag was wanted for the open alone; it is cleared and the other status flags are
        // kept.
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
            throw FileException::FromErrno(errno, path);
        return true;
    } catch (FileException& e) {
        // Closing gives up the lock too. Unlike in CreateScratch nothing is unlinked, as the file
        // existed before and may hold work to recover.
        file.Close();
        if (error)
            *error = e;
        return false;
    }
}

// The answer holds only for the moment of the call. flock belongs to the open file, not the
// process, so a scratch this same process holds through another descriptor also reads as held.
bool IsScratchLockFree(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Taking the lock for a moment is the only question flock answers.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// The scratch goes last: if this is cut short, ListScratches still finds it, whereas a description
// left alone would not be listed.
void RemoveScratch(const std::string& scratchPath)
{
    ::unlink(ScratchDescriptionPath(scratchPath).c_str());
    ::unlink(ScratchDescriptionDraftPath(scratchPath).c_str());
    ::unlink(scratchPath.c_str());
}

std::string RandomName(const char* prefix, const char* suffix)
{
    unsigned char bytes[8] = {};
    // A short read counts as failure as well, so the bytes come wholly from one source or the
    // other.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Without randomness the process id and the clock still give a name that O_EXCL checks.
        const auto seed = static_cast<unsigned long long>(::getpid()) ^
                          static_cast<unsigned long long>(::time(nullptr)) << 20;
        // Lowest byte first: a seed of 0x1234 gives 0x34, then 0x12, then zeros.
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
    std::string name = prefix;
    char hex[3];
    for (unsigned char b : bytes) {
        // Padding to two digits, 0x0a as "0a", keeps the eight bytes at sixteen digits; the buffer
        // holds two and the NUL.
        std::snprintf(hex, sizeof hex, "%02x", b);
        name += hex;
    }
    return name + suffix;
}
