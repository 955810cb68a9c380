// SPDX-License-Identifier: MIT
#pragma once
// The small text file beside a scratch that lets a later start offer the map back after a
// crash: the map's size, the map file's path (none for a map never saved), the time of the last
// change and whether changes are unsaved.
//
//     corvane scratch 1
//     size W H
//     changed SECONDS-SINCE-1970
//     unsaved 0|1
//     file DEVICE INODE SIZE SECONDS NANOSECONDS   (absent when not known)
//     path BYTES-TO-THE-END      (absent for none; the last line, so any name fits)
//
// The file line is the map file as it was opened or last saved, so that a recovery can tell
// whether someone saved over it since. A description written before it was kept reads as one
// that does not know the file.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "platform/text.h"

// A file as stat(2) saw it: what changes when anyone writes or replaces it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSec = 0;
    std::int64_t modifiedNsec = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct ScratchDescription {
    int width = 0;
    int height = 0;
    std::string mapPath;  // empty: none
    std::optional<FileIdentity> mapFile;  // the map file as opened or last saved
    std::time_t changed = 0;
    bool unsaved = false;

    // Replaces the file at once and durably (written as "<path>.new", made afresh as
    // CreatePrivateFile makes it, synced, renamed); throws FileException.
    void Write(const std::string& path) const;
    // False with the reason when the file is missing, unreadable or not a description, and
    // when it is not to be believed: a link, not a regular file of ours, or writable by others.
    bool Read(const std::string& path, Text& problem);
};
