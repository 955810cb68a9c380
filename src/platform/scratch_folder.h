// SPDX-License-Identifier: MIT
#pragma once
// The folder of the editor's scratch files: $CORVANE_SCRATCH_DIR, else $XDG_STATE_HOME/corvane,
// else ~/.local/state/corvane. It is state that must outlive a crash, not a cache that cleaners
// may empty. Each scratch in it is "<name>.scratch", one byte a hex, created
// exclusively and locked (flock) for as long as its editor uses it; beside it "<name>.about"
// describes the map for crash recovery. A scratch whose lock is free belongs to no editor.

#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"

class ScratchFolder {
public:
    // The folder named by the environment, as above; not yet created or checked.
    static ScratchFolder FromEnvironment();
    // Where earlier versions kept their scratches, $XDG_CACHE_HOME/corvane or ~/.cache/corvane,
    // for what they left there; none when CORVANE_SCRATCH_DIR names the folder.
    static std::optional<ScratchFolder> EarlierFromEnvironment();
    explicit ScratchFolder(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // Creates the folder with mode 0700 (and any missing parents) and checks it as Check does.
    void Prepare() const;
    // Checks that the folder is a real folder of ours, not a symbolic link, that no group or
    // other user can write in; throws FileException naming it and saying how to fix it.
    void Check() const;

    // Prepares the folder and creates a scratch of a new unique name in it: O_EXCL, O_NOFOLLOW,
    // mode 0600, locked, checked to be a regular file of ours with one link. The file's path is
    // file.GetFilePath(). Returns false with the reason in `error`.
    bool CreateScratch(File& file, FileException* error = nullptr) const;

    // The paths of the scratches in the folder, sorted; none when the folder is missing.
    std::vector<std::string> ListScratches() const;

    // Whether `path` (links followed) is the same file, by device and inode, as a scratch in this
    // folder that an editor holds, this one or another.
    bool IsLiveScratch(const std::string& path) const;

private:
    std::string m_path;
};

// The description file beside a scratch, and the draft it is written as before it replaces the
// description; a draft left alone tells of a description cut short.
std::string ScratchDescriptionPath(const std::string& scratchPath);
std::string ScratchDescriptionDraftPath(const std::string& scratchPath);

// A name for a new file in the folder: the prefix, sixteen random hex digits, the suffix.
std::string RandomName(const char* prefix, const char* suffix);

// Creates a file in the scratch folder for writing: O_EXCL, O_NOFOLLOW, mode 0600. A leftover
// at that name is removed first, but only when it is a regular file of ours with one link;
// anything else is refused. Throws FileException.
void CreatePrivateFile(const std::string& path, File& file);

// Whether a file beside a scratch may be believed: a regular file of ours that no group or other
// user can write. False with the reason, as a sentence, in `problem`.
bool IsTrustedFile(int fd, Text& problem);

// Opens an existing scratch for reading and writing and locks it, with the checks of
// CreateScratch; fails (sharingViolation) when another editor holds it.
bool OpenExistingScratch(const std::string& path, File& file, FileException* error = nullptr);

// Whether no one holds the scratch's lock (false also when it cannot be opened).
bool IsScratchLockFree(const std::string& path);

// Unlinks a scratch, its description and a draft of it; none need exist.
void RemoveScratch(const std::string& scratchPath);
