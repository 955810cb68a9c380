// SPDX-License-Identifier: MIT
#include "platform/save_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Keeps a log of the files that saves have under way, so that a later start can deal with what a
// dead process left behind. Add creates the record on first use, locks it and appends an entry;
// Mark and Remove append what becomes of that entry, and Close deletes the record if nothing is
// listed any more. ForEachAbandonedSaveRecord takes the records whose lock is free, replays them
// through ParseSaveRecord and hands over the entries that remain. The mutex guards the descriptor,
// path and count shared by the methods.
constexpr const char* kHeader = "corvane saves 1\n";
constexpr const char* kPrefix = "saves-";
constexpr const char* kSuffix = ".record";
// Far more than any session appends; a larger file is not one of ours.
constexpr std::size_t kMaxRecord = 16 << 20;

bool IsRecordName(const std::string& name)
{
    const std::string prefix = kPrefix;
    const std::string suffix = kSuffix;
    // The size must exceed both parts together, so "saves-.record" is refused and the subtraction
    // below cannot wrap.
    return name.size() > prefix.size() + suffix.size() &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void Field(std::string& out, const std::string& text)
{
    // A path cannot contain NUL, so it ends a field without any escaping, and a field without its
    // NUL is known to be cut short.
    out += text;
    out += '\0';
}

void Field(std::string& out, long long number)
{
    Field(out, std::to_string(number));
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, else the loop could go on forever without progress.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ToNumber(const std::string& text, long long& value)
{
    // The longest value, -9223372036854775808, has 20 characters. Empty text is refused here
    // because strtoll would read it as 0 with `end` at the terminator.
    if (text.empty() || text.size() > 20)
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// Whether the open file is a regular file of ours with one link, still under `path`.
bool IsOurOwnAt(int fd, const std::string& path)
{
    struct stat st {};
    struct stat at {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_nlink == 1 && ::lstat(path.c_str(), &at) == 0 && at.st_dev == st.st_dev &&
           at.st_ino == st.st_ino;
}

}  // namespace

SaveRecord& SaveRecord::Own()
{
    static SaveRecord record;
    return record;
}

// Takes no lock itself: Add, Mark and Remove call it with m_mutex held, and locking that again
// would deadlock.
bool SaveRecord::Append(const std::string& bytes, bool sync)
{
    if (m_fd < 0)
        return false;
    if (!WriteAll(m_fd, bytes))
        return false;
    return !sync || ::fdatasync(m_fd) == 0;
}

long SaveRecord::Add(const SaveRecordEntry& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // After a fork the child shares the parent's open file and its flock. Closing the child's
    // descriptor does not release that lock, whereas an explicit unlock would.
    if (m_fd >= 0 && m_pid != ::getpid()) {
        // The parent's: its lock and its entries stay its own.
        ::close(m_fd);
        m_fd = -1;
        m_path.clear();
        m_live = 0;
    }
    if (m_fd < 0) {
        const ScratchFolder folder = ScratchFolder::FromEnvironment();
        try {
            folder.Prepare();
        } catch (const FileException&) {
            return -1;
        }
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            const std::string path = folder.Path() + "/" + RandomName(kPrefix, kSuffix);
            const int fd =
                ::open(path.c_str(),
                       O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                // Only a taken name is worth another try; other errors would likely meet every
                // name.
                if (errno == EEXIST)
                    continue;
                return -1;
            }
            // A start that took the new file for an abandoned one between the open and the
            // lock may have removed it: then another name is taken.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !IsOurOwnAt(fd, path)) {
                ::close(fd);
                continue;
            }
            m_fd = fd;
            m_path = path;
            m_pid = ::getpid();
            // Not synced by itself: the sync of the first entry puts the header on disk as well.
            if (!Append(kHeader, false)) {
                ::unlink(m_path.c_str());
                ::close(m_fd);
                m_fd = -1;
                return -1;
            }
        }
        if (m_fd < 0)
            return -1;
    }
    // The number is used up even if the append fails, so no two entries of this process share an
    // id.
    const long id = m_nextId++;
    // An entry is eleven fields: the word, id, kind, path, target, device, inode, and seconds and
    // nanoseconds for two times. ParseSaveRecord relies on this count and order.
    std::string bytes;
    Field(bytes, "add");
    Field(bytes, id);
    Field(bytes, std::string(1, static_cast<char>(entry.kind)));
    Field(bytes, entry.path);
    Field(bytes, entry.target);
    Field(bytes, static_cast<long long>(entry.device));
    Field(bytes, static_cast<long long>(entry.inode));
    for (const struct timespec& t : entry.times) {
        Field(bytes, static_cast<long long>(t.tv_sec));
        Field(bytes, static_cast<long long>(t.tv_nsec));
    }
    // On disk before the file it lists has its name.
    if (!Append(bytes, true))
        return -1;
    ++m_live;
    return id;
}

void SaveRecord::Mark(long id, Stage stage)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (id < 0)
        return;
    std::string bytes;
    Field(bytes, stage == ready ? "ready" : "written");
    Field(bytes, id);
    Append(bytes, true);
}

// The entry leaves the count only if its "gone" was written. When the count reaches 0 the file is
// cut back to its header, and as it was opened with O_APPEND, the next entry lands right behind
// that.
void SaveRecord::Remove(long id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (id < 0)
        return;
    std::string bytes;
    Field(bytes, "gone");
    Field(bytes, id);
    // Lost in a crash, it only makes the next start look for a file that is gone.
    if (Append(bytes, false) && --m_live == 0) {
        // Nothing is listed any more: a long session's record stays small.
        [[maybe_unused]] const int truncated =
            ::ftruncate(m_fd, static_cast<off_t>(std::char_traits<char>::length(kHeader)));
    }
}

void SaveRecord::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return;
    // Unlinked while the lock is still held, so no other start can take the record in between.
    // With entries still listed, the file stays for a later start.
    if (m_live == 0)
        ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_live = 0;
}

std::string SaveRecord::Path() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

// Replays the log into the entries not yet gone. A cut tail is accepted and what came before it
// counts; anything malformed gives false, and `entries` may then be partly filled.
bool ParseSaveRecord(const std::string& text, std::vector<SaveRecordEntry>& entries)
{
    entries.clear();
    const std::string header = kHeader;
    if (text.compare(0, header.size(), header) != 0)
        return false;
    std::vector<std::string> fields;
    for (std::size_t at = header.size(); at < text.size();) {
        const std::size_t end = text.find('\0', at);
        if (end == std::string::npos)
            break;  // cut short by a crash
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    const auto find = [&](long long id) {
        return std::find_if(entries.begin(), entries.end(),
                            [id](const SaveRecordEntry& e) { return e.id == id; });
    };
    for (std::size_t i = 0; i < fields.size();) {
        const std::string& op = fields[i];
        long long id = 0;
        // An "add" with fewer than eleven fields left fails this test and reaches the branch below
        // that stops at a cut tail.
        if (op == "add" && i + 11 <= fields.size()) {
            long long numbers[6] = {};
            bool good = ToNumber(fields[i + 1], id) && fields[i + 2].size() == 1;
            // The six numbers are fields i + 5 to i + 10: device, inode, then the two times.
            for (int k = 0; k < 6 && good; ++k)
                good = ToNumber(fields[i + 5 + static_cast<std::size_t>(k)], numbers[k]);
            const char kind = good ? fields[i + 2][0] : 0;
            if (!good ||
                (kind != SaveRecordEntry::temporary && kind != SaveRecordEntry::oldContent))
                return false;
            SaveRecordEntry e;
            e.id = static_cast<long>(id);
            e.kind = static_cast<SaveRecordEntry::Kind>(kind);
            e.path = fields[i + 3];
            e.target = fields[i + 4];
            e.device = static_cast<unsigned long long>(numbers[0]);
            e.inode = static_cast<unsigned long long>(numbers[1]);
            e.times[0] = {static_cast<time_t>(numbers[2]), static_cast<long>(numbers[3])};
            e.times[1] = {static_cast<time_t>(numbers[4]), static_cast<long>(numbers[5])};
            entries.push_back(e);
            i += 11;
        } else if ((op == "ready" || op == "written" || op == "gone") && i + 2 <= fields.size()) {
            if (!ToNumber(fields[i + 1], id))
                return false;
            // A mark whose id is not listed is passed over without an error.
            const auto it = find(id);
            if (it != entries.end()) {
                if (op == "gone")
                    entries.erase(it);
                else if (op == "ready")
                    it->ready = true;
                else
                    it->written = true;
            }
            i += 2;
        } else if (op == "add" || op == "ready" || op == "written" || op == "gone") {
            break;  // cut short by a crash
        } else {
            return false;
        }
    }
    return true;
}

void ForEachAbandonedSaveRecord(
    const ScratchFolder& folder,
    const std::function<void(const std::vector<SaveRecordEntry>&)>& handle)
{
    struct stat st {};
    if (::lstat(folder.Path().c_str(), &st) != 0)
        return;
    try {
        folder.Check();
    } catch (const FileException&) {
        return;  // what others could have planted there names nothing to remove
    }
    // Names are gathered before any record is handled, so the folder is not changed by the unlinks
    // while it is being read.
    std::vector<std::string> paths;
    if (DIR* dir = ::opendir(folder.Path().c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (IsRecordName(entry->d_name))
                paths.push_back(folder.Path() + "/" + entry->d_name);
        ::closedir(dir);
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting on a FIFO
        // under such a name.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Held while it is dealt with, so that a second start leaves it alone; and checked
        // to be still under its name, so that one already dealt with is not read again.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !IsOurOwnAt(fd, path)) {
            ::close(fd);
            continue;
        }
        struct stat size {};
        std::string text;
        bool read = ::fstat(fd, &size) == 0 && static_cast<std::size_t>(size.st_size) <= kMaxRecord;
        if (read) {
            text.resize(static_cast<std::size_t>(size.st_size));
            for (std::size_t done = 0; read && done < text.size();) {
                const ssize_t n =
                    ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
                if (n < 0 && errno == EINTR)
                    continue;
                // An end of file before the expected size counts as a failed read, so a record
                // that shrank is not parsed.
                read = n > 0;
                done += read ? static_cast<std::size_t>(n) : 0;
            }
        }
        std::vector<SaveRecordEntry> entries;
        // The record is removed only after `handle` returns, so a crash during the handling leaves
        // it for the next start. `handle` must therefore cope with entries it has already dealt
        // with. A record that cannot be read or parsed stays in place.
        if (read && ParseSaveRecord(text, entries)) {
            handle(entries);
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
}
