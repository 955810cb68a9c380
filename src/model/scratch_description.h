#pragma once
// The small text file beside a scratch that lets a later start offer the map back after a
// crash: the map's size, the map file's path (none for a map never saved), the time of the last
// change and whether changes are unsaved.
//
//     corvane scratch 1
//     size W H
//     changed SECONDS-SINCE-1970
//     unsaved 0|1
//     path BYTES-TO-THE-END      (absent for none; the last line, so any name fits)

#include <ctime>
#include <string>

struct CScratchDescription {
    int width = 0;
    int height = 0;
    std::string mapPath;  // empty: none
    std::time_t changed = 0;
    bool unsaved = false;

    // Replaces the file at once and durably (written as "<path>.new", made afresh as
    // CreatePrivateFile makes it, synced, renamed); throws CFileException.
    void Write(const std::string& path) const;
    // False with the reason when the file is missing, unreadable or not a description, and
    // when it is not to be believed: a link, not a regular file of ours, or writable by others.
    bool Read(const std::string& path, std::string& problem);
};
