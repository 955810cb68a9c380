// SPDX-License-Identifier: MIT
#pragma once
// Named files a save makes beside its target (a hidden temporary where unnamed files cannot be
// made, the copy of a target's old content while it is written in place) outlive a crash. So
// each is listed, before it gets its name, in a record of its process's own in the scratch
// folder, "saves-<random>.record", and struck off once it is renamed or removed. The record is
// made with O_EXCL and O_NOFOLLOW, mode 0600, and locked (flock) for the life of the process:
// a record whose lock is free belongs to a process that is gone, and the next start deals with
// what it lists (see CleanUpUnfinishedSaves in model/save_file.h).
//
// The record is a header line, then entries appended one after another, each a run of fields
// ended by NUL: "add ID KIND PATH TARGET DEV INO ATIME-S ATIME-NS MTIME-S MTIME-NS", "written ID",
// "gone ID". Appends only, so a crash can at worst cut the last entry short, which is ignored.

#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scratch_folder.h"

struct SaveRecordEntry {
    enum Kind : char { temporary = 't', oldContent = 'c' };
    long id = 0;
    Kind kind = temporary;
    std::string path;    // the named file
    std::string target;  // the file it stands for: replaced by it, or written in place
    // oldContent: the target's device and inode, and its times before the save touched it.
    unsigned long long device = 0;
    unsigned long long inode = 0;
    struct timespec times[2] = {};
    // oldContent: the copy was whole and on disk, and the target about to be cut.
    bool ready = false;
    // oldContent: the target held the new content whole and on disk.
    bool written = false;
};

class SaveRecord {
public:
    // The process's own record, in the folder ScratchFolder::FromEnvironment() names at the
    // time it is first needed; made at the first Add.
    static SaveRecord& Own();

    SaveRecord() = default;
    ~SaveRecord() { Close(); }
    SaveRecord(const SaveRecord&) = delete;
    SaveRecord& operator=(const SaveRecord&) = delete;

    // Lists a file about to be named, durably; returns its id, or -1 when no record can be kept
    // (the scratch folder is refused or cannot be written): the save goes on without.
    long Add(const SaveRecordEntry& entry);
    enum Stage { ready, written };
    // Notes how far the save of an oldContent entry got (see SaveRecordEntry); nothing for -1.
    void Mark(long id, Stage stage);
    // Strikes the file off once it is renamed or removed; nothing for -1.
    void Remove(long id);

    // Gives the record up: removed when it lists nothing, else left for the next start. The
    // next Add makes a new one.
    void Close();
    // The record's path; empty while there is none.
    std::string Path() const;

private:
    bool Append(const std::string& bytes, bool sync);

    mutable std::mutex m_mutex;
    int m_fd = -1;
    std::string m_path;
    long m_nextId = 1;
    long m_live = 0;
    int m_pid = 0;  // a child of a fork keeps no record of its parent's
};

// The entries still open in a record's text, in the order they were added; false when the text
// is not a record.
bool ParseSaveRecord(const std::string& text, std::vector<SaveRecordEntry>& entries);

// Each record in the folder whose owner is gone: locked, read and handed to `handle`, then
// removed. Records held by a live process are left alone, and so is anything that is not a
// regular file of ours with one link. A missing folder holds none; a folder that fails
// ScratchFolder::Check is not looked into.
void ForEachAbandonedSaveRecord(
    const ScratchFolder& folder,
    const std::function<void(const std::vector<SaveRecordEntry>&)>& handle);
