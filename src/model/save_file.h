#pragma once
// Saves a file safely, in one of two ways.
//
// A file of the user's own with one name, or a new file, is replaced: the new content goes to
// an unnamed file in the target's folder (O_TMPFILE), which is flushed to disk, given a hidden
// name and renamed over the target only when every write has succeeded. It has that name only
// for the instant between the two, so a crash leaves nothing behind. Where the file system
// cannot make unnamed files, a hidden named temporary is written instead (removed by the
// signal cleanup when one is installed, as in corvane-map).
//
// A file that belongs to someone else, or has other hard links, is written in place, so that
// it keeps its owner and every name sees the new content: its old content is first copied to a
// hidden file beside it, which is removed when the save is done and copied back when it fails
// or is given up. A crash meanwhile leaves that copy, the only whole one, for the user.
//
// A symbolic link is written through, not replaced; an existing target keeps its permissions.
// A target the user may not write is refused, and so is one without its owner's write
// permission, even for root.

#include <ctime>
#include <memory>
#include <string>

#include "platform/file.h"
#include "platform/signal_cleanup.h"

class CSaveFile {
public:
    // Opens the file to write; throws CFileException naming the target.
    explicit CSaveFile(const std::string& target);
    // Unless Commit succeeded: drops the new file, or puts the old content back.
    ~CSaveFile();
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // The file written; its errors name the target. It syncs as it is written
    // (CFile::SyncAsWritten), so that Commit's flush is short.
    CFile& File() { return m_file; }

    // Syncs the data and puts the new file in place of the target, then syncs the folder.
    void Commit();
    // Whether the target is written in place (another owner, other hard links).
    bool IsInPlace() const { return !m_backupPath.empty(); }
    // In place: the copy of the old content, for a writer that reads the target it replaces.
    const std::string& GetOldContentPath() const { return m_backupPath; }

private:
    // `group`: the target's group, to keep where the user may; -1 for a new file.
    void OpenReplacement(unsigned mode, long long group);
    void OpenInPlace();
    void CommitReplacement();
    void Restore() noexcept;

    std::string m_target;
    std::string m_destination;  // the file really written: the end of a chain of links
    std::string m_tempPath;     // a named temporary, where unnamed files cannot be made
    std::string m_backupPath;   // in place: the copy of the old content
    struct timespec m_oldTimes[2] = {};  // in place: what a restore gives back, so that
                                         // watchers see no change
    CFile m_file;
    std::unique_ptr<CSignalCleanup> m_cleanup;
    bool m_committed = false;
};
