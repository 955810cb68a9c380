// SPDX-License-Identifier: MIT
#pragma once
// Saves a file safely, in one of two ways.
//
// A file of the user's own with one name, or a new file, is replaced: the new content goes to
// an unnamed file in the target's folder (O_TMPFILE), which is flushed to disk, given a hidden
// name and renamed over the target only when every write has succeeded. It has that name only
// for the instant between the two, so a crash leaves nothing behind. Where the file system
// cannot make unnamed files, a hidden named temporary is written instead (removed by the
// signal cleanup when one is installed, as in corvane-map, and listed in the process's
// SaveRecord, so that the next start removes it after a crash).
//
// A file that belongs to someone else, or has other hard links, is written in place, so that
// it keeps its owner and every name sees the new content: its old content is first copied to a
// hidden file beside it, which is removed when the save is done and copied back when it fails
// or is given up. A crash meanwhile leaves that copy, the only whole one; it is listed in the
// process's SaveRecord, so that the next start can put it back (CleanUpUnfinishedSaves).
//
// A target that is no regular file is written in place as a stream, with nothing to put back:
// a pipe, a terminal or another device, and a name of one of the process's own descriptors
// (/dev/stdout, /proc/self/fd/1), which is written through that descriptor, at its position
// and in its append mode, whatever file it is.
//
// A symbolic link is written through, not replaced; an existing target keeps its permissions.
// A target the user may not write is refused, and so is one without its owner's write
// permission, even for root.

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/save_record.h"
#include "platform/signal_cleanup.h"

class SaveFile {
public:
    // Opens the file to write; throws FileException naming the target.
    explicit SaveFile(const std::string& target);
    // Unless Commit succeeded: drops the new file, or puts the old content back.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // The file written; its errors name the target. It syncs as it is written
    // (File::SyncAsWritten), so that Commit's flush is short.
    File& GetFile() { return m_file; }

    // Syncs the data and puts the new file in place of the target, then syncs the folder.
    void Commit();
    // Whether the target is written in place with its old content kept aside (another owner,
    // other hard links).
    bool IsInPlace() const { return !m_backupPath.empty(); }
    // Whether the target is written as a stream (see above).
    bool IsStream() const { return m_stream; }
    // In place: the copy of the old content, for a writer that reads the target it replaces.
    const std::string& GetOldContentPath() const { return m_backupPath; }

    // For tests: every save behaves as on a file system that cannot make unnamed files.
    static void SetUnnamedFilesRefused(bool refused);

private:
    // `group`: the target's group, to keep where the user may; -1 for a new file.
    void OpenReplacement(unsigned mode, long long group);
    void OpenInPlace();
    void OpenStream(int fd);
    void CommitReplacement();
    void Restore() noexcept;

    std::string m_target;
    std::string m_destination;  // the file really written: the end of a chain of links
    std::string m_tempPath;     // a named temporary, where unnamed files cannot be made
    std::string m_backupPath;   // in place: the copy of the old content
    struct timespec m_oldTimes[2] = {};  // in place: what a restore gives back, so that
                                         // watchers see no change
    File m_file;
    std::unique_ptr<SignalCleanup> m_cleanup;
    bool m_committed = false;
    bool m_stream = false;
    long m_recordId = -1;  // the named file's entry in the process's SaveRecord
};

// Deals with the named files of saves whose process is gone, as their records list them (see
// SaveRecord): for the editor's start and each corvane-map command. A file is touched only when
// it is still a regular file of ours with one link and a hidden name of the pattern, beside its
// target; a symbolic link or anyone else's file stays.
//
// A hidden temporary is removed. A copy of a target's old content is removed when the target
// was never cut (the copy was not whole yet) or held the new content whole; otherwise the
// target may be cut short, and the copy is written back into it in place (keeping its owner,
// its other names and its old times) and then removed. When the target is no longer the file
// that was written, or cannot be written back, the copy stays where it is. Returns what the
// user should hear of: each target put back, each copy kept, as a sentence.
std::vector<Text> CleanUpUnfinishedSaves(const ScratchFolder& folder);
