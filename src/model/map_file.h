#pragma once
// Loading and saving a map file by name.

#include <string>

#include "model/map_format.h"

// Opens `path` for reading (a FIFO, device or folder is refused at once) and reads it with
// ReadMap into a fresh scratch in the folder; a loaded map's description names `path`. Throws
// CFileException when the file cannot be opened or read.
MapLoadResult LoadMapFile(const std::string& path, CMapStore& store, const CScratchFolder& folder,
                          CMapProgress* progress, const MapReadOptions& options = {});
// As above on a named scratch file.
MapLoadResult LoadMapFile(const std::string& path, CMapStore& store, const std::string& scratchName,
                          CMapProgress* progress, const MapReadOptions& options = {});
// Reads the map file `path` for its result alone (ScanMap), with no scratch.
MapLoadResult ScanMapFile(const std::string& path, CMapProgress* progress,
                          CellCounts* counts = nullptr, const MapReadOptions& options = {});

// Writes the map to `path` with WriteMap through CSaveFile: on any error the target is left as
// it was and CFileException names it and the reason. The store's changed state is the
// caller's (CMapStore::MarkSaved).
void SaveMapFile(const std::string& path, CMapStore& store, int width, int height,
                 CMapProgress* progress);
// A blank W x H map (WriteBlankMap) written to `path` as SaveMapFile writes.
void SaveBlankMapFile(const std::string& path, int width, int height, CMapProgress* progress);
// Loads the map file `from` and saves it as `to` in one pass (CopyMap), without a scratch. `to`
// is replaced only when the map loads; on any other result, or an error, it is left as it was.
MapLoadResult CopyMapFile(const std::string& from, const std::string& to, CMapProgress* progress);
