// SPDX-License-Identifier: MIT
#include "model/map_recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <utility>

#include "model/scratch_description.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames `from` to `to`, never over a file already there; true also when there is nothing to
// move.
bool MoveTo(const std::string& from, const std::string& to)
{
    if (!Exists(from))
        return true;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot promise that: the name is looked at first.
    return errno == EINVAL && !Exists(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::vector<RecoverableMap> FindRecoverableMaps(const ScratchFolder& folder)
{
    std::vector<RecoverableMap> found;
    struct stat st {};
    if (::lstat(folder.Path().c_str(), &st) != 0 && errno == ENOENT)
        return found;
    // Nothing in a folder others can write in is believed, or removed.
    folder.Check();
    for (const std::string& path : folder.ListScratches()) {
        // Held while it is judged, so that no editor takes it, or is taken for dead, meanwhile.
        File file;
        if (!OpenExistingScratch(path, file))
            continue;
        // A draft alone is a description whose rename a crash cut short: its changes may
        // already be in the scratch.
        std::string descriptionPath = ScratchDescriptionPath(path);
        if (::lstat(descriptionPath.c_str(), &st) != 0 && errno == ENOENT)
            descriptionPath = ScratchDescriptionDraftPath(path);
        if (::lstat(descriptionPath.c_str(), &st) != 0 && errno == ENOENT) {
            RemoveScratch(path);  // never changed: nothing to offer
            continue;
        }
        RecoverableMap map;
        map.scratchPath = path;
        ScratchDescription about;
        if (!about.Read(descriptionPath, map.problem)) {
            map.damaged = true;
            found.push_back(map);
            continue;
        }
        if (!about.unsaved) {
            RemoveScratch(path);
            continue;
        }
        map.width = about.width;
        map.height = about.height;
        map.mapPath = about.mapPath;
        map.mapFile = about.mapFile;
        map.changed = about.changed;
        const std::uint64_t expected = static_cast<std::uint64_t>(about.width) * about.height;
        std::uint64_t length = 0;
        try {
            length = file.GetLength();
        } catch (const FileException& e) {
            map.damaged = true;
            map.problem =
                Text(CORVANE_TEXT("Scratch", "Its length cannot be read: %1"), e.GetReason());
        }
        if (!map.damaged && length != expected) {
            map.damaged = true;
            map.problem = Text(CORVANE_TEXT("Scratch", "It holds %1 hexes, not %2 x %3 = %4."),
                                std::to_string(length), std::to_string(about.width),
                                std::to_string(about.height), std::to_string(expected));
        }
        found.push_back(map);
    }
    return found;
}

bool AdoptRecoverableMap(const RecoverableMap& map, MapStore& store)
{
    if (map.damaged)
        return false;
    if (!store.Adopt(map.scratchPath, map.width, map.height, map.mapPath))
        return false;
    // Kept for the next description: the file is still what the lost editor last had.
    store.SetMapFile(map.mapFile);
    return true;
}

void MoveEarlierMaps(const ScratchFolder& earlier, const ScratchFolder& folder)
{
    if (!Exists(earlier.Path()))
        return;
    try {
        earlier.Check();
        folder.Prepare();
    } catch (const FileException&) {
        return;
    }
    for (const std::string& path : earlier.ListScratches()) {
        // Held while it moves, so that no editor takes it meanwhile; the lock goes with it.
        File file;
        if (!OpenExistingScratch(path, file))
            continue;
        const std::string target = folder.Path() + path.substr(earlier.Path().size());
        const std::pair<std::string, std::string> moves[] = {
            {ScratchDescriptionPath(path), ScratchDescriptionPath(target)},
            {ScratchDescriptionDraftPath(path), ScratchDescriptionDraftPath(target)},
            {path, target},
        };
        for (std::size_t done = 0; done < std::size(moves); ++done) {
            if (MoveTo(moves[done].first, moves[done].second))
                continue;
            while (done-- > 0)
                MoveTo(moves[done].second, moves[done].first);
            break;
        }
    }
    ::rmdir(earlier.Path().c_str());  // only once nothing is left in it
}

void DiscardRecoverableMap(const RecoverableMap& map)
{
    File file;
    if (OpenExistingScratch(map.scratchPath, file))
        RemoveScratch(map.scratchPath);
}
