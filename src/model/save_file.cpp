// SPDX-License-Identifier: MIT
#include "model/save_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_unnamedRefused{false};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the file they finally name, which need not exist.
std::string ResolveLinks(const std::string& target)
{
    std::string path = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n < 0)
            throw FileException::FromErrno(errno, target);
        const std::string link(buf.data(), static_cast<std::size_t>(n));
        path = (!link.empty() && link[0] == '/') ? link : FolderOf(path) + "/" + link;
    }
    throw FileException::FromErrno(ELOOP, target);
}

// "." + name + ".XXXXXX" in the target's folder, the name shortened so that the whole fits the
// folder's longest name (without cutting a UTF-8 character in two).
std::string TempPattern(const std::string& destination)
{
    const std::string folder = FolderOf(destination);
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t most = limit > 16 ? static_cast<std::size_t>(limit) : NAME_MAX;
    std::string name = NameOf(destination);
    const std::size_t room = most - 8;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return folder + "/." + name + ".XXXXXX";
}

std::string RandomHiddenName(const std::string& pattern, std::random_device& random)
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = pattern;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
        name[i] = kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Names the unnamed file `fd` after the pattern's hidden name, trying again while the name
// is taken; returns the name. With an `entry`, each name is listed in the process's record (its
// id in `recordId`) before the file has it; a name held only for the instant of a rename is not.
std::string NameHidden(int fd, const std::string& destination, const std::string& target,
                       SaveRecordEntry* entry = nullptr, long* recordId = nullptr)
{
    std::random_device random;
    const std::string pattern = TempPattern(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = RandomHiddenName(pattern, random);
        if (entry) {
            entry->path = name;
            *recordId = SaveRecord::Own().Add(*entry);
        }
        if (NameUnnamedFile(fd, name))
            return name;
        const int err = errno;
        if (entry) {
            SaveRecord::Own().Remove(*recordId);
            *recordId = -1;
        }
        if (err != EEXIST)
            throw FileException::FromErrno(err, target);
    }
    throw FileException::FromErrno(EEXIST, target);
}

// A new file in the target's folder, unnamed where the file system allows (`path` stays
// empty), else under a hidden name of the pattern (`path` names it), listed in the process's
// record as `entry` before it is made.
int OpenFresh(const std::string& destination, const std::string& target, mode_t mode,
              std::string& path, SaveRecordEntry entry, long& recordId)
{
    path.clear();
    recordId = -1;
    int fd = g_unnamedRefused ? -1 : OpenUnnamedFile(FolderOf(destination), mode);
    if (g_unnamedRefused)
        errno = EOPNOTSUPP;
    if (fd >= 0 || errno != EOPNOTSUPP) {
        if (fd < 0)
            throw FileException::FromErrno(errno, target);
        return fd;
    }
    std::random_device random;
    const std::string pattern = TempPattern(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
        entry.path = RandomHiddenName(pattern, random);
        recordId = SaveRecord::Own().Add(entry);
        fd = ::open(entry.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            path = entry.path;
            return fd;
        }
        const int err = errno;
        SaveRecord::Own().Remove(recordId);
        recordId = -1;
        if (err != EEXIST)
            throw FileException::FromErrno(err, target);
    }
    throw FileException::FromErrno(EEXIST, target);
}

// Copies everything of `from` to `to`, both from their start; false with errno.
bool CopyContent(int from, int to)
{
    loff_t in = 0;
    loff_t out = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, std::size_t{1} << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        break;  // not between these files: by reads and writes, from where it got to
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), in);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(n - done),
                                       out + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                if (w == 0)
                    errno = ENOSPC;
                return false;
            }
            done += w;
        }
        in += n;
        out += n;
    }
}

void SyncFolder(const std::string& path)
{
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

// The temporary file goes to disk while it is written, in chunks small enough for a progress
// bar to follow and with enough on the way to keep the disk busy.
constexpr std::size_t kSyncChunk = 8 << 20;
constexpr std::size_t kSyncWindow = 64 << 20;

// The file a save replaced, held open across the rename: its last close frees its blocks and
// drops its cached pages, seconds for a map of gigabytes, so for a large file it is made on a
// thread of its own and the save ends once the new file is in place.
constexpr off_t kCloseAsideSize = 64 << 20;

void CloseAside(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < kCloseAsideSize) {
        ::close(fd);
        return;
    }
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

SaveFile::SaveFile(const std::string& target) : m_target(target)
{
    // Its links lead to an open file, not to a name: a new file renamed over what the
    // descriptor's file is called now would drop what a shell's ">>" means to keep.
    if (const int own = DescriptorNamedBy(target); own >= 0) {
        const int fd = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            throw FileException::FromErrno(errno, target);
        OpenStream(fd);
        return;
    }
    m_destination = ResolveLinks(target);
    struct stat existing {};
    const bool exists = ::stat(m_destination.c_str(), &existing) == 0;
    if (!exists) {
        OpenReplacement(NewFileMode(), -1);
        return;
    }
    // A pipe or a device cannot be renamed over; a block device, a disk, is not written at all.
    if (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode)) {
        const int fd = ::open(m_destination.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            throw FileException::FromErrno(errno, target);
        OpenStream(fd);
        return;
    }
    if (!S_ISREG(existing.st_mode))
        throw FileException(FileException::invalidFile, 0, target,
                             Text(CORVANE_TEXT("File", "not a regular file")));
    // Refused whoever runs the editor: the owner has marked the file not to be changed, or
    // the user may not write it (root passes the second test, not the first).
    if (!(existing.st_mode & S_IWUSR) ||
        ::faccessat(AT_FDCWD, m_destination.c_str(), W_OK, AT_EACCESS) != 0)
        throw FileException(
            FileException::accessDenied, EACCES, target,
            Text(CORVANE_TEXT("File", "The file %1 is read-only."), NameOf(target)));
    // A new file under the name would be the user's and leave the other names with the old
    // content: such a file is written where it is.
    if (existing.st_uid != ::geteuid() || existing.st_nlink > 1)
        OpenInPlace();
    else
        OpenReplacement(existing.st_mode & 07777, static_cast<long long>(existing.st_gid));
}

void SaveFile::SetUnnamedFilesRefused(bool refused)
{
    g_unnamedRefused = refused;
}

void SaveFile::OpenReplacement(unsigned mode, long long group)
{
    SaveRecordEntry entry;
    entry.kind = SaveRecordEntry::temporary;
    entry.target = m_destination;
    const int fd = OpenFresh(m_destination, m_target, mode, m_tempPath, entry, m_recordId);
    if (!m_tempPath.empty())
        m_cleanup = std::make_unique<SignalCleanup>(m_tempPath, SignalCleanup::file);
    m_file.Attach(fd, m_target);
    m_file.SyncAsWritten(kSyncChunk, kSyncWindow);

    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        if (!m_tempPath.empty())
            ::unlink(m_tempPath.c_str());  // no destructor runs for an unfinished constructor
        SaveRecord::Own().Remove(m_recordId);
        m_cleanup.reset();
        throw FileException::FromErrno(err, m_target);
    }
    // The file is the user's; a group of the target's that the user is in is kept.
    // Best effort: a group the user is not in is refused, and the file keeps the user's own.
    if (group >= 0 && static_cast<gid_t>(group) != ::getegid()) {
        [[maybe_unused]] const int kept =
            ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(group));
    }
}

void SaveFile::OpenInPlace()
{
    const int fd = ::open(m_destination.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        throw FileException::FromErrno(errno, m_target);
    File target;
    target.Attach(fd, m_target);
    struct stat old {};
    if (::fstat(fd, &old) != 0)
        throw FileException::FromErrno(errno, m_target);
    m_oldTimes[0] = old.st_atim;
    m_oldTimes[1] = old.st_mtim;

    // The old content, whole and on disk, under a name of its own before the target is touched.
    // Listed with the target's identity and times, so that the next start can put the old
    // content back if this process dies with the target cut short.
    SaveRecordEntry entry;
    entry.kind = SaveRecordEntry::oldContent;
    entry.target = m_destination;
    entry.device = static_cast<unsigned long long>(old.st_dev);
    entry.inode = static_cast<unsigned long long>(old.st_ino);
    entry.times[0] = old.st_atim;
    entry.times[1] = old.st_mtim;
    std::string named;
    const int copy = OpenFresh(m_destination, m_target, 0600, named, entry, m_recordId);
    File backup;
    backup.Attach(copy, m_target);
    const auto fail = [&](int err) {
        backup.Close();
        if (!named.empty())
            ::unlink(named.c_str());
        SaveRecord::Own().Remove(m_recordId);
        m_recordId = -1;
        throw FileException::FromErrno(err, m_target);
    };
    if (!CopyContent(fd, copy) || ::fdatasync(copy) != 0)
        fail(errno);
    if (named.empty())
        named = NameHidden(copy, m_destination, m_target, &entry, &m_recordId);
    SyncFolder(m_destination);
    m_backupPath = named;
    backup.Close();

    SaveRecord::Own().Mark(m_recordId, SaveRecord::ready);
    if (::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::unlink(m_backupPath.c_str());
        SaveRecord::Own().Remove(m_recordId);
        m_recordId = -1;
        m_backupPath.clear();
        throw FileException::FromErrno(err, m_target);
    }
    m_file.Swap(target);
    m_file.SyncAsWritten(kSyncChunk, kSyncWindow);
}

void SaveFile::OpenStream(int fd)
{
    m_stream = true;
    m_file.AttachStream(fd, m_target);
}

SaveFile::~SaveFile()
{
    if (!m_committed) {
        if (IsInPlace())
            Restore();
        else if (!m_tempPath.empty())
            ::unlink(m_tempPath.c_str());
        if (!IsInPlace())
            SaveRecord::Own().Remove(m_recordId);
    }
    m_cleanup.reset();
}

void SaveFile::Restore() noexcept
{
    const int fd = m_file.Handle();
    const int copy = ::open(m_backupPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    bool restored = false;
    if (copy >= 0) {
        restored = ::ftruncate(fd, 0) == 0 && CopyContent(copy, fd) &&
                   ::futimens(fd, m_oldTimes) == 0 && ::fdatasync(fd) == 0;
        ::close(copy);
    }
    // Unless the target is whole again, the copy is the only whole one: it stays.
    if (restored) {
        ::unlink(m_backupPath.c_str());
        SaveRecord::Own().Remove(m_recordId);
        SyncFolder(m_destination);
    }
    m_file.Close();
}

void SaveFile::Commit()
{
    m_file.SyncData();
    if (m_stream) {
        m_committed = true;
        m_file.CloseChecked();
        return;
    }
    if (IsInPlace()) {
        m_committed = true;
        SaveRecord::Own().Mark(m_recordId, SaveRecord::written);
        m_file.Close();
        ::unlink(m_backupPath.c_str());
        SaveRecord::Own().Remove(m_recordId);
        SyncFolder(m_destination);
        return;
    }
    CommitReplacement();
}

void SaveFile::CommitReplacement()
{
    if (m_tempPath.empty()) {
        m_tempPath = NameHidden(m_file.Handle(), m_destination, m_target);
        m_cleanup = std::make_unique<SignalCleanup>(m_tempPath, SignalCleanup::file);
    }
    const int old = ::open(m_destination.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (::rename(m_tempPath.c_str(), m_destination.c_str()) != 0) {
        const int err = errno;
        if (old >= 0)
            ::close(old);
        throw FileException::FromErrno(err, m_target);
    }
    m_committed = true;
    SaveRecord::Own().Remove(m_recordId);
    m_cleanup.reset();
    m_file.Close();

    // The target is replaced and its data is on disk; only the new name's durability is left.
    // A folder that cannot be synced must not make a save that took effect read as failed.
    SyncFolder(m_destination);
    if (old >= 0)
        CloseAside(old);
}

namespace {

bool IsHiddenNameFor(const std::string& path, const std::string& target)
{
    if (FolderOf(path) != FolderOf(target))
        return false;
    const std::string name = NameOf(path);
    const std::string stem = NameOf(target);
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.')
        return false;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    // The target's name, or the start of it where the whole would not fit.
    const std::string middle = name.substr(1, name.size() - 8);
    return !middle.empty() && stem.compare(0, middle.size(), middle) == 0;
}

// Whether `path` is still a file a save of ours left: a regular file of ours with one link and
// a hidden name of the pattern beside its target. Not followed if it is a link.
bool IsOurLeftover(const std::string& path, const std::string& target, struct stat& st)
{
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_nlink == 1 && IsHiddenNameFor(path, target);
}

// Writes the copy back into the target, which must still be the file the save wrote; true
// once the target holds it on disk, with its old times.
bool WriteBack(const SaveRecordEntry& entry, const struct stat& copyState)
{
    const int target = ::open(entry.target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (target < 0)
        return false;
    const int copy = ::open(entry.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat t {};
    struct stat c {};
    bool done = copy >= 0 && ::fstat(target, &t) == 0 && S_ISREG(t.st_mode) &&
                static_cast<unsigned long long>(t.st_dev) == entry.device &&
                static_cast<unsigned long long>(t.st_ino) == entry.inode &&
                ::fstat(copy, &c) == 0 && c.st_dev == copyState.st_dev &&
                c.st_ino == copyState.st_ino;
    done = done && ::ftruncate(target, 0) == 0 && CopyContent(copy, target) &&
           ::futimens(target, entry.times) == 0 && ::fdatasync(target) == 0;
    if (copy >= 0)
        ::close(copy);
    ::close(target);
    return done;
}

}  // namespace

std::vector<Text> CleanUpUnfinishedSaves(const ScratchFolder& folder)
{
    std::vector<Text> told;
    ForEachAbandonedSaveRecord(folder, [&](const std::vector<SaveRecordEntry>& entries) {
        for (const SaveRecordEntry& entry : entries) {
            struct stat st {};
            if (!IsOurLeftover(entry.path, entry.target, st))
                continue;
            // The target untouched, or already whole with the new content: the copy is spare.
            if (entry.kind == SaveRecordEntry::temporary || !entry.ready || entry.written) {
                ::unlink(entry.path.c_str());
                SyncFolder(entry.path);
                continue;
            }
            if (WriteBack(entry, st)) {
                ::unlink(entry.path.c_str());
                SyncFolder(entry.path);
                told.emplace_back(CORVANE_TEXT("File",
                                               "The file %1 was left half-written by a "
                                               "save that did not finish; its old content "
                                               "has been put back."),
                                  entry.target);
            } else {
                told.emplace_back(CORVANE_TEXT("File",
                                               "The file %1 may be left half-written by a "
                                               "save that did not finish; its old content "
                                               "is kept in %2."),
                                  entry.target, entry.path);
            }
        }
    });
    return told;
}
