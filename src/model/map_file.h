#pragma once
// Loading and saving a map file by name.

#include <string>

#include "model/map_format.h"

// Opens `path` for reading and reads it with ReadMap; throws CFileException when the file
// cannot be opened or read.
MapLoadResult LoadMapFile(const std::string& path, CMapStore& store,
                          const std::string& scratchName, CMapProgress* progress);

// Writes the map to `path` with WriteMap through CSaveFile: on any error the target is left as
// it was and CFileException names it and the reason.
void SaveMapFile(const std::string& path, CMapStore& store, int width, int height,
                 CMapProgress* progress);
