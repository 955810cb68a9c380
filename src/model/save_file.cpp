#include "model/save_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#include <vector>

namespace {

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
            throw CFileException::FromErrno(errno, target);
        const std::string link(buf.data(), static_cast<std::size_t>(n));
        path = (!link.empty() && link[0] == '/') ? link : FolderOf(path) + "/" + link;
    }
    throw CFileException::FromErrno(ELOOP, target);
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

CSaveFile::CSaveFile(const std::string& target)
    : m_target(target), m_destination(ResolveLinks(target))
{
    mode_t mode = NewFileMode();
    struct stat existing {};
    const bool exists = ::stat(m_destination.c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode))
            throw CFileException(CFileException::invalidFile, 0, target, "not a regular file");
        // Refused whoever runs the editor: the file's owner has marked it not to be changed.
        if (!(existing.st_mode & S_IWUSR))
            throw CFileException(CFileException::accessDenied, EACCES, target,
                                 "The file " + NameOf(target) + " is read-only.");
        mode = existing.st_mode & 07777;
    }

    std::string pattern = TempPattern(m_destination);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw CFileException::FromErrno(errno, target);
    m_tempPath = name.data();
    m_cleanup = std::make_unique<CSignalCleanup>(m_tempPath, CSignalCleanup::file);
    m_file.Attach(fd, target);
    m_file.SyncAsWritten(kSyncChunk, kSyncWindow);

    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::unlink(m_tempPath.c_str());  // no destructor runs for an unfinished constructor
        m_cleanup.reset();
        throw CFileException::FromErrno(err, target);
    }
    if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
        // Only possible with the right to; otherwise the new file is ours, like any new file.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    }
}

CSaveFile::~CSaveFile()
{
    if (!m_committed && !m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_cleanup.reset();
}

void CSaveFile::Commit()
{
    m_file.SyncData();
    const int old = ::open(m_destination.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (::rename(m_tempPath.c_str(), m_destination.c_str()) != 0) {
        const int err = errno;
        if (old >= 0)
            ::close(old);
        throw CFileException::FromErrno(err, m_target);
    }
    m_committed = true;
    m_cleanup.reset();
    m_file.Close();

    // The target is replaced and its data is on disk; only the new name's durability is left.
    // A folder that cannot be synced must not make a save that took effect read as failed.
    const int dir = ::open(FolderOf(m_destination).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    if (old >= 0)
        CloseAside(old);
}
