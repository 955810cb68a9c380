// SPDX-License-Identifier: MIT
#pragma once
// Maps left behind by editors that ended without closing: scratches in the folder whose lock
// is free and whose description tells of unsaved changes.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "model/map_store.h"
#include "model/scratch_description.h"
#include "platform/scratch_folder.h"

struct RecoverableMap {
    std::string scratchPath;
    int width = 0;
    int height = 0;
    std::string mapPath;  // empty: the map was never saved ("Untitled")
    // The map file as the lost editor opened or last saved it; none when its description
    // does not say.
    std::optional<FileIdentity> mapFile;
    std::time_t changed = 0;
    // A damaged scratch can only be discarded; `problem` says why, as a sentence.
    bool damaged = false;
    Text problem;
};

// Scans the folder. Scratches held by a running editor are left alone. Free ones whose
// description says nothing is unsaved, or that have no description (the map was never
// changed), are leftovers and are removed here. A draft of the description counts when the
// description itself is missing. The rest are returned, oldest name first; one whose
// description is unreadable or not to be believed (see ScratchDescription::Read), or whose
// length is not W x H, is marked damaged. A missing folder holds nothing; one that fails
// ScratchFolder::Check throws FileException, and nothing in it is touched.
std::vector<RecoverableMap> FindRecoverableMaps(const ScratchFolder& folder);

// Makes the scratch the store's own in place, as MapStore::Adopt; false (reason in the store's
// GetOpenError, none for a damaged map) when it is damaged or another editor took it.
bool AdoptRecoverableMap(const RecoverableMap& map, MapStore& store);

// Moves the maps an earlier version's editors left in `earlier` into `folder`, to be offered
// from there: each scratch no editor holds, with its description and its draft. The
// description goes first and comes back when its scratch cannot follow, so that a crash midway
// leaves no scratch without one, which would count as never changed. A scratch that cannot be
// moved (another file system) stays, to be offered where it is. Nothing is touched when either
// folder is refused (ScratchFolder::Check); `earlier` goes once it is empty.
void MoveEarlierMaps(const ScratchFolder& earlier, const ScratchFolder& folder);

// Removes the scratch and its description, unless another editor holds it meanwhile.
void DiscardRecoverableMap(const RecoverableMap& map);
