// SPDX-License-Identifier: MIT
#include "platform/file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// A file-size limit must give EFBIG from write(), not kill the editor with SIGXFSZ.
void IgnoreFileSizeSignal()
{
    // The initialiser of a static local runs once, even with several threads, so later calls cost
    // only a check.
    static const bool done = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

FileException Refusal(FileException::Cause cause, const std::string& name, Text reason)
{
    // The system error number is 0 because no call failed: the file was opened or examined and
    // then turned down for the given reason.
    return FileException(cause, 0, name, reason);
}

}  // namespace

Text NotRegularReason(unsigned mode)
{
    // Whole sentences: how the kind is said changes the words around it in other languages.
    if (S_ISDIR(mode))
        return Text(CORVANE_TEXT("File",
                                  "This is not a regular file but a folder; only map "
                                  "files are read."));
    if (S_ISFIFO(mode))
        return Text(CORVANE_TEXT("File",
                                  "This is not a regular file but a FIFO; only map "
                                  "files are read."));
    if (S_ISCHR(mode))
        return Text(CORVANE_TEXT("File",
                                  "This is not a regular file but a character device; "
                                  "only map files are read."));
    if (S_ISBLK(mode))
        return Text(CORVANE_TEXT("File",
                                  "This is not a regular file but a block device; only "
                                  "map files are read."));
    if (S_ISSOCK(mode))
        return Text(CORVANE_TEXT("File",
                                  "This is not a regular file but a socket; only map "
                                  "files are read."));
    return Text(CORVANE_TEXT("File",
                              "This is not a regular file but a special file; only map "
                              "files are read."));
}

int OpenUnnamedFile(const std::string& folder, unsigned mode)
{
    // The file has no name in the folder, so it vanishes with its last descriptor unless
    // NameUnnamedFile links it first. The errors that mean "not supported here" are folded into
    // EOPNOTSUPP, the one value OpenAnonymousFile tests before it falls back.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    // Kernels without O_TMPFILE read it as O_DIRECTORY and answer EISDIR.
    if (fd < 0 && (errno == EISDIR || errno == EINVAL))
        errno = EOPNOTSUPP;
    return fd;
}

bool NameUnnamedFile(int fd, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // Following the /proc link leads to the open file itself, which needs no special capability.
    // linkat does not replace an existing name: it fails with EEXIST.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // ENOENT can also mean that the target's folder is gone. Only when /proc/self/fd itself cannot
    // be reached is the second way worth trying.
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0)
        return false;
    // No /proc: the descriptor itself, which needs CAP_DAC_READ_SEARCH.
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

int OpenAnonymousFile(const std::string& folder, const std::string& prefix)
{
    const int fd = OpenUnnamedFile(folder, 0600);
    if (fd >= 0 || errno != EOPNOTSUPP)
        return fd;
    // The fallback has a name for a moment: mkostemp replaces the six X in place with a name not
    // yet taken and creates the file with mode 0600, and the unlink then leaves just the
    // descriptor.
    std::string name = folder + "/" + prefix + "XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

namespace {

// Whether `folder` is this process's (or this thread's) folder of descriptors.
bool IsOwnDescriptorFolder(const std::string& folder)
{
    struct stat here {};
    // Compared by device and inode, not by spelling, so that a folder reached through a link, such
    // as /dev/fd, is recognised too.
    if (::stat(folder.c_str(), &here) != 0 || !S_ISDIR(here.st_mode))
        return false;
    for (const char* own : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat st {};
        if (::stat(own, &st) == 0 && st.st_dev == here.st_dev && st.st_ino == here.st_ino)
            return true;
    }
    return false;
}

}  // namespace

int DescriptorNamedBy(const std::string& path)
{
    std::string name = path;
    // Links are followed one at a time, because a plain stat would go straight through to the open
    // file and lose the descriptor's number. "/dev/stdin", for instance, is commonly a link to
    // "/proc/self/fd/0": the first pass reads the link, the second finds the last part "0" in the
    // descriptor folder and returns 0. The bound of 40 ends a circle of links.
    for (int hops = 0; hops < 40; ++hops) {
        const std::size_t slash = name.rfind('/');
        const std::string folder =
            slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
        const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
        // At most nine digits, so that the number fits an int and stoi cannot throw.
        if (!last.empty() && last.size() < 10 &&
            last.find_first_not_of("0123456789") == std::string::npos &&
            IsOwnDescriptorFolder(folder)) {
            const int fd = std::stoi(last);
            // A number that is not open gives -1, the same answer as a path that names no
            // descriptor.
            return ::fcntl(fd, F_GETFD) >= 0 ? fd : -1;
        }
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return -1;
        char buf[PATH_MAX + 1];
        const ssize_t n = ::readlink(name.c_str(), buf, PATH_MAX);
        if (n <= 0)
            return -1;
        // readlink does not terminate what it writes, so the length comes from its result.
        const std::string link(buf, static_cast<std::size_t>(n));
        // A relative link counts from the folder that holds the link, not from the working
        // directory.
        name = link[0] == '/' ? link : folder + "/" + link;
    }
    return -1;
}

File::~File()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool File::Open(const std::string& name, unsigned flags, FileException* error)
{
    // Whatever was open is given up first, even if the new open then fails. Each failure below is
    // thrown as a FileException and caught at the end, where it becomes the false result.
    Close();
    IgnoreFileSizeSignal();
    try {
        const bool create = flags & modeCreate;
        const bool exclusive = flags & shareExclusive;
        int oflags = O_CLOEXEC;
        if (flags & modeReadWrite)
            oflags |= O_RDWR;
        else if (flags & modeWrite)
            oflags |= O_WRONLY;
        else
            oflags |= O_RDONLY;
        // O_TRUNC is left out on purpose of order: the file is emptied only after the lock and the
        // checks below have passed, so a refused file keeps its contents.
        if (create)
            oflags |= O_CREAT | O_NOFOLLOW;
        else
            oflags |= O_NONBLOCK;  // a FIFO or a device must not hold the open; cleared below

        int fd = ::open(name.c_str(), oflags, 0600);
        if (fd < 0) {
            // With O_NOFOLLOW a link as the last part of the name gives ELOOP, which gets its own
            // wording here.
            if (errno == ELOOP && create)
                throw Refusal(
                    FileException::accessDenied, name,
                    Text(CORVANE_TEXT("File", "the name is a symbolic link; it is not followed")));
            throw FileException::FromErrno(errno, name);
        }
        // Stored before the checks, so that the Close in the handler releases the descriptor
        // whichever of them fails.
        m_fd = fd;
        m_name = name;
        m_pos = 0;

        // LOCK_NB makes a lock held elsewhere an immediate refusal instead of a wait. The lock
        // belongs to the open file and goes when its last descriptor is closed.
        if (exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EWOULDBLOCK)
                throw FileException(
                    FileException::sharingViolation, err, name,
                    Text(CORVANE_TEXT("File",
                                       "the file is in use by another program (is another copy of "
                                       "the editor running in this folder?)")));
            throw FileException::FromErrno(err, name);
        }

        // Asked of the descriptor, not the name, so that the answers hold for the very file opened
        // even if the name is changed meanwhile.
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            throw FileException::FromErrno(errno, name);
        if (!S_ISREG(st.st_mode))
            throw Refusal(FileException::invalidFile, name, NotRegularReason(st.st_mode));
        if (oflags & O_NONBLOCK) {
            // The other status flags are read and put back, since F_SETFL sets them together.
            const int status = ::fcntl(fd, F_GETFL);
            if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
                throw FileException::FromErrno(errno, name);
        }
        if (create) {
            if (st.st_uid != ::geteuid())
                throw Refusal(
                    FileException::accessDenied, name,
                    Text(CORVANE_TEXT("File",
                                       "the file belongs to another user; it is not overwritten")));
            // Emptying a file with a second hard link would also empty it under its other name. A
            // count of 0, a file already unlinked, is refused as well.
            if (st.st_nlink != 1)
                throw Refusal(FileException::accessDenied, name,
                              Text(CORVANE_TEXT(
                                  "File", "the file has other hard links; it is not overwritten")));
            if (::ftruncate(fd, 0) != 0)
                throw FileException::FromErrno(errno, name);
        }
        return true;
    } catch (FileException& e) {
        Close();
        if (error)
            *error = e;
        return false;
    }
}

void File::Attach(int fd, const std::string& name)
{
    // Close also resets the position and the counts, so m_pos starts at 0 wherever the descriptor
    // itself stands. From here on the File owns the descriptor and closes it.
    Close();
    IgnoreFileSizeSignal();
    m_fd = fd;
    m_name = name;
}

void File::AttachStream(int fd, const std::string& name)
{
    Attach(fd, name);
    // Set after Attach, whose Close clears it.
    m_stream = true;
}

void File::CloseChecked()
{
    const int fd = m_fd;
    // The descriptor is taken out first, so that Close resets the other fields without closing it,
    // and it is closed just once below. Close leaves m_name alone, so Fail can still name the
    // file. EINTR is no failure here: on Linux the descriptor is released all the same.
    m_fd = -1;
    Close();
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        Fail(errno);
}

void File::Swap(File& other)
{
    std::swap(m_stream, other.m_stream);
    std::swap(m_fd, other.m_fd);
    std::swap(m_pos, other.m_pos);
    m_name.swap(other.m_name);
    std::swap(m_written, other.m_written);
    std::swap(m_chunk, other.m_chunk);
    std::swap(m_window, other.m_window);
    std::swap(m_started, other.m_started);
    std::swap(m_synced, other.m_synced);
}

void File::Close()
{
    if (m_fd >= 0) {
        // Closing a descriptor cannot lose data that was written with pwrite; its result is
        // only meaningful after writes, which SyncData checks.
        ::close(m_fd);
        m_fd = -1;
    }
    m_pos = 0;
    m_stream = false;
    m_written = 0;
    m_chunk = 0;
    m_started = 0;
    m_synced = 0;
}

void File::Fail(int err) const
{
    throw FileException::FromErrno(err, m_name);
}

std::uint64_t File::Seek(std::int64_t offset, SeekPosition from)
{
    std::int64_t base = 0;
    if (from == current)
        base = static_cast<std::int64_t>(m_pos);
    else if (from == end)
        base = static_cast<std::int64_t>(GetLength());
    // A target past the end is allowed and changes nothing on disk; a later write there leaves a
    // gap that reads as zeros.
    const std::int64_t target = base + offset;
    if (target < 0)
        Fail(EINVAL);
    m_pos = static_cast<std::uint64_t>(target);
    return m_pos;
}

std::uint64_t File::GetLength() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        Fail(errno);
    return static_cast<std::uint64_t>(st.st_size);
}

void File::SetLength(std::uint64_t length)
{
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        Fail(errno);
}

std::size_t File::Read(void* buffer, std::size_t count)
{
    // m_pos moves by what was delivered and stays put when ReadAt throws.
    const std::size_t n = ReadAt(m_pos, buffer, count);
    m_pos += n;
    return n;
}

void File::Write(const void* buffer, std::size_t count)
{
    WriteAt(m_pos, buffer, count);
    m_pos += count;
}

std::size_t File::ReadAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    // A single call may deliver less than asked, so the loop goes on until the count is met or a
    // read gives 0, the end of the file. A short result therefore means the end. For a stream the
    // offset is ignored, as the bytes come in order.
    while (done < count) {
        const ssize_t n = m_stream ? ::read(m_fd, p + done, count - done)
                                   : ::pread(m_fd, p + done, count - done,
                                             static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void File::WriteAt(std::uint64_t offset, const void* buffer, std::size_t count)
{
    // Counted only once the whole block is written; if PutAt throws, the written length does not
    // grow.
    PutAt(offset, buffer, count);
    NoteWritten(offset + count);
}

void File::PutAt(std::uint64_t offset, const void* buffer, std::size_t count) const
{
    const auto* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // A stream is written in order by one writer: its own position is the offset.
        const ssize_t n = m_stream ? ::write(m_fd, p + done, count - done)
                                   : ::pwrite(m_fd, p + done, count - done,
                                              static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        // Treated as a full disk, because trying again after a write of nothing could loop
        // forever.
        if (n == 0)
            Fail(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

void File::SyncAsWritten(std::size_t chunk, std::size_t window)
{
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    if (m_stream)
        return;
    // A chunk of 0 means that write-back is off, as at the start. The window is at least one
    // chunk. The marks keep m_synced <= m_started <= m_written: bytes waited for, bytes whose
    // write-back has begun and bytes written.
    m_chunk = chunk;
    m_window = std::max(window, chunk);
    m_started = m_synced = 0;
#else
    (void)chunk;
    (void)window;
#endif
}

std::uint64_t File::GetDoneLength() const
{
    // Without write-back nothing is known about the disk, so the length written stands in for
    // progress.
    return m_chunk ? m_synced : m_written;
}

void File::NoteWritten(std::uint64_t end)
{
    // The furthest end counts, so writing again over an earlier part does not lower it. Such a
    // part is not started again either; it is left to SyncData.
    m_written = std::max(m_written, end);
    if (!m_chunk || m_written - m_started < m_chunk)
        return;
    // Whole chunks are started and the remainder waits. With a chunk of 8, a window of 8, nothing
    // started and 21 bytes written, the end is 21 - 21 % 8 = 16; the loop then waits for the first
    // 8, which leaves 8 under way, no more than the window.
    StartWriteBack(m_written - (m_written - m_started) % m_chunk);
    // m_chunk is tested again because WaitWriteBack may switch write-back off without moving
    // m_synced, and the loop would then never end.
    while (m_chunk && m_started - m_synced > m_window)
        WaitWriteBack(m_synced + m_chunk);
}

void File::StartWriteBack(std::uint64_t end)
{
    // Begins writing the range out without waiting for it to finish. The end must lie past
    // m_started: to this call a length of 0 means everything up to the end of the file.
    if (::sync_file_range(m_fd, static_cast<off_t>(m_started),
                          static_cast<off_t>(end - m_started), SYNC_FILE_RANGE_WRITE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ESPIPE)
            Fail(errno);
        m_chunk = 0;  // not for this file: the final SyncData does it all
        return;
    }
    m_started = end;
}

void File::WaitWriteBack(std::uint64_t end)
{
    // Held to what has been started, so a caller may pass a whole chunk even when less is left.
    end = std::min(end, m_started);
    // Waits for the range to be written out. This covers neither the file's metadata nor the
    // drive's own cache, so SyncData is still needed at the end.
    if (::sync_file_range(m_fd, static_cast<off_t>(m_synced), static_cast<off_t>(end - m_synced),
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                              SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ESPIPE)
            Fail(errno);
        m_chunk = 0;
        return;
    }
    m_synced = end;
}

// Does one chunk's worth of waiting a call, so that a caller can show progress between calls. With
// a chunk of 8, 21 written, 16 started and 8 synced, the first call starts the rest, waits up to
// 16 and returns true; the second waits up to 21 and returns false. False also comes when
// write-back is off, so it does not prove that the data is on disk.
bool File::SyncStep()
{
    if (!m_chunk)
        return false;
    if (m_started < m_written)
        StartWriteBack(m_written);
    if (m_chunk && m_synced < m_started)
        WaitWriteBack(m_synced + m_chunk);
    return m_chunk && m_synced < m_written;
}

void File::Reserve(std::uint64_t length)
{
    // fallocate rejects a length of 0 with EINVAL.
    if (length == 0)
        return;
    const auto noSpace = [&](int err) {
        return FileException(
            FileException::diskFull, err, m_name,
            Text(CORVANE_TEXT(
                      "File",
                      "there is not enough free disk space for the map (%1 bytes are needed)"),
                  std::to_string(length)));
    };
    // Refused before trying: a reservation larger than the free space fills the disk for as
    // long as the file system takes to give up, and other writers fail meanwhile.
    struct statvfs space {};
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. If the query itself
    // fails, the reservation is simply tried.
    if (::fstatvfs(m_fd, &space) == 0 &&
        static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize < length)
        throw noSpace(ENOSPC);
    // KEEP_SIZE sets the room aside without changing the file's length, so the file does not seem
    // longer than what has been written.
    if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) == 0)
        return;
    // Kept at once, because the calls below may overwrite errno.
    const int err = errno;
    if (err == EOPNOTSUPP || err == ENOSYS)
        return;  // the file system cannot reserve; the writes themselves will tell
    // Some file systems keep what they managed to reserve before giving up: give it back. A
    // failure here leaves only the room reserved. (A named result: the fortified C library
    // warns about a call whose result is cast away.)
    [[maybe_unused]] const int truncated = ::ftruncate(m_fd, static_cast<off_t>(GetLength()));
    // A used-up quota is reported like a full disk, with the bytes needed; other errors go out
    // under their own number.
    if (err == ENOSPC || err == EDQUOT)
        throw noSpace(err);
    Fail(err);
}

void File::SyncData()
{
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION  // a fuzzer's saves need not reach the disk
    // A pipe or a terminal has nothing to sync; its errors show in the writes and the close.
    if (::fdatasync(m_fd) != 0 && !(m_stream && (errno == EINVAL || errno == EROFS)))
        Fail(errno);
#endif
}
