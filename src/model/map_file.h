// SPDX-License-Identifier: MIT
#pragma once
// Loading and saving a map file by name.

#include <string>

#include "model/map_format.h"

// Opens `path` for reading (a FIFO, device or folder is refused at once) and reads it with
// ReadMap into a fresh scratch in the folder; a loaded map's description names `path`. Throws
// FileException when the file cannot be opened or read.
MapLoadResult LoadMapFile(const std::string& path, MapStore& store, const ScratchFolder& folder,
                          MapProgress* progress, const MapReadOptions& options = {});
// As above on a named scratch file.
MapLoadResult LoadMapFile(const std::string& path, MapStore& store, const std::string& scratchName,
                          MapProgress* progress, const MapReadOptions& options = {});
// Opens the map file `path` to be read from its start, as LoadMapFile opens it, but a name of
// one of the process's own descriptors (/dev/stdin) reads that descriptor: a regular file
// whole, anything else (a pipe, a terminal) copied to an unnamed file in the folder as it
// arrives, since the readers go back and forth in the file. Throws FileException.
void OpenMapSource(const std::string& path, File& file, const ScratchFolder& folder);
class SaveFile;
// When `save` writes in place over the very file `source` has open, reopens `source` on the
// copy of its old content, so that reading it goes on from what it held. Throws FileException.
void ReadOldContentWhenInPlace(File& source, SaveFile& save);
// Reads the map file `path` for its result alone (ScanMap), with no scratch.
MapLoadResult ScanMapFile(const std::string& path, MapProgress* progress,
                          CellCounts* counts = nullptr, const MapReadOptions& options = {});
// As above on a file opened by OpenMapSource.
MapLoadResult ScanMapFile(File& file, MapProgress* progress, CellCounts* counts = nullptr,
                          const MapReadOptions& options = {});

// Writes the map to `path` with WriteMap through SaveFile: on any error the target is left as
// it was and FileException names it and the reason. The store's changed state is the
// caller's (MapStore::MarkSaved).
void SaveMapFile(const std::string& path, MapStore& store, int width, int height,
                 MapProgress* progress);
// A blank W x H map (WriteBlankMap) written to `path` as SaveMapFile writes.
void SaveBlankMapFile(const std::string& path, int width, int height, MapProgress* progress);
// Loads the map file `from` and saves it as `to` in one pass (CopyMap), without a scratch. `to`
// is replaced only when the map loads; on any other result, or an error, it is left as it was.
MapLoadResult CopyMapFile(const std::string& from, const std::string& to, MapProgress* progress);
// As above from a file opened by OpenMapSource.
MapLoadResult CopyMapFile(File& from, const std::string& to, MapProgress* progress);
