// SPDX-License-Identifier: MIT
#include "model/scratch_description.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/map_format.h"
#include "platform/file.h"
#include "platform/scratch_folder.h"

namespace {

// Write puts this first and Read compares it byte for byte, newline included, so any change here
// makes descriptions already on disk read as damaged.
constexpr const char* kMagic = "corvane scratch 1\n";
constexpr std::size_t kMaxDescription = 64 * 1024;

}  // namespace

// Builds the whole text in memory, writes it to a second file in the same folder and renames that
// over `path`, so a reader finds either the old description or the new one, not a half-written
// one.
void ScratchDescription::Write(const std::string& path) const
{
    // Roomy enough for both uses: the file line, the longer one, takes at most 110 characters with
    // five 20-character numbers. The path has no such bound, so it is appended to the string
    // instead.
    char head[160];
    std::snprintf(head, sizeof head, "%ssize %d %d\nchanged %lld\nunsaved %d\n", kMagic, width,
                  height, static_cast<long long>(changed), unsaved ? 1 : 0);
    std::string text = head;
    if (mapFile) {
        std::snprintf(head, sizeof head, "file %llu %llu %lld %lld %lld\n",
                      static_cast<unsigned long long>(mapFile->device),
                      static_cast<unsigned long long>(mapFile->inode),
                      static_cast<long long>(mapFile->size),
                      static_cast<long long>(mapFile->modifiedSec),
                      static_cast<long long>(mapFile->modifiedNsec));
        text += head;
    }
    if (!mapPath.empty())
        text += "path " + mapPath + "\n";

    const std::string temp = path + ".new";
    // Made afresh, never opened as found: a draft someone else made could be theirs to edit.
    File file;
    CreatePrivateFile(temp, file);
    try {
        file.Write(text.data(), text.size());
        file.SyncData();
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    file.Close();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Kept before unlink, which may set errno itself.
        const int err = errno;
        ::unlink(temp.c_str());
        throw FileException::FromErrno(err, path);
    }
    // The new name on disk too, so that after a power cut the scratch's changes are not found
    // without the description that tells of them.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    // The folder keeps its slash: "/a/b" gives "/a/". For a bare name npos + 1 wraps to 0, the
    // folder is empty and "." is opened.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

// Fills the members as it parses, so after false some may already hold new values and none should
// be used.
bool ScratchDescription::Read(const std::string& path, Text& problem)
{
    // O_NOFOLLOW makes a link fail with ELOOP, told apart below; O_NONBLOCK keeps a pipe under
    // this name from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = errno == ELOOP
                      ? Text(CORVANE_TEXT("Scratch",
                                           "Its description is a symbolic "
                                           "link; it is not followed."))
                      : Text(CORVANE_TEXT("Scratch", "Its description cannot be read: %1."),
                              std::strerror(errno));
        return false;
    }
    File file;
    file.Attach(fd, path);
    // What it says decides where a recovered map is saved: only our own, unshared file counts.
    Text distrust;
    // Asked of the descriptor, not the path, so the file judged is the one read.
    if (!IsTrustedFile(fd, distrust)) {
        problem = Text(CORVANE_TEXT("Scratch", "Its description is not believed. %1"), distrust);
        return false;
    }
    // One byte over the limit, so that a file too long shows as such instead of being cut
    // unnoticed.
    std::string text(kMaxDescription + 1, '\0');
    try {
        text.resize(file.Read(text.data(), text.size()));
    } catch (const FileException& e) {
        problem =
            Text(CORVANE_TEXT("Scratch", "Its description cannot be read: %1"), e.GetReason());
        return false;
    }
    long long seconds = 0;
    int dirty = -1;
    int consumed = 0;
    const std::size_t magic = std::strlen(kMagic);
    // %n is not counted in the 4. For "size 40 30", "changed 0", "unsaved 1" it gives 31, so the
    // rest starts at 18 + 31 = 49.
    if (text.size() > kMaxDescription || text.compare(0, magic, kMagic) != 0 ||
        std::sscanf(text.c_str() + magic, "size %d %d\nchanged %lld\nunsaved %d\n%n", &width,
                    &height, &seconds, &dirty, &consumed) != 4 ||
        consumed == 0 || width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide ||
        (dirty != 0 && dirty != 1)) {
        problem = Text(CORVANE_TEXT("Scratch", "Its description is damaged."));
        return false;
    }
    changed = static_cast<std::time_t>(seconds);
    unsaved = dirty == 1;
    std::string rest = text.substr(magic + static_cast<std::size_t>(consumed));
    mapFile.reset();
    if (rest.compare(0, 5, "file ") == 0) {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = -1;
        long long sec = 0;
        long long nsec = -1;
        int used = 0;
        // A newline in a scanf format also matches nothing, so the last character consumed is
        // checked: a line cut off inside its last number is refused.
        if (std::sscanf(rest.c_str(), "file %llu %llu %lld %lld %lld\n%n", &device, &inode,
                        &size, &sec, &nsec, &used) != 5 ||
            used == 0 || rest[static_cast<std::size_t>(used) - 1] != '\n' || size < 0 ||
            nsec < 0 || nsec > 999999999) {
            problem = Text(CORVANE_TEXT("Scratch", "Its description is damaged."));
            return false;
        }
        mapFile = FileIdentity{device, inode, size, sec, nsec};
        rest.erase(0, static_cast<std::size_t>(used));
    }
    mapPath.clear();
    if (!rest.empty()) {
        // At least 7 bytes: "path ", one byte of name and the newline.
        if (rest.compare(0, 5, "path ") != 0 || rest.size() < 7 || rest.back() != '\n') {
            problem = Text(CORVANE_TEXT("Scratch", "Its description is damaged."));
            return false;
        }
        // Drops the 5 bytes in front and the final newline only, so newlines within the name
        // survive: "path /m" and its newline are 8 bytes, of which 2 are kept.
        mapPath = rest.substr(5, rest.size() - 6);
    }
    return true;
}
