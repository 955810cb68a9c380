// SPDX-License-Identifier: MIT
#pragma once
// The game server's plain-text map format: a header "W H", H lines of W two-character cells
// (terrain character, upper-case hexadecimal elevation) and the trailer "-1" / "-1 -1 -1 -1".

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "model/map_progress.h"
#include "model/map_store.h"
#include "platform/archive.h"
#include "base/text_mark.h"

inline constexpr int kMaxMapSide = 45000;
inline constexpr const char* kScratchFileName = "dswap.$$$";

// Shown translated in the context "MapFormat".
inline constexpr const char* kMsgMapTooSmall = CORVANE_TRANSLATE_NOOP(
    "MapFormat", "The dimensions of the map is either too small or this is not a valid map file.");
inline constexpr const char* kMsgMapTooLarge =
    CORVANE_TRANSLATE_NOOP("MapFormat", "The dimensions of the map is far too large.");

// Reads the number at the start of a header line (after blanks) into `number` and returns the
// rest of the line after its digits. No digits read as 0; any number above kMaxMapSide reads
// as kMaxMapSide + 1, however many digits it has.
std::string ParseNumber(std::string line, int& number);

struct MapLoadResult {
    enum Status {
        loaded,         // the map is in the store (perhaps after an early end of the file)
        emptyFile,      // the file has no bytes at all; refused like sizeTooSmall
        sizeTooSmall,   // header refused; nothing was changed
        sizeTooLarge,   // header refused; nothing was changed
        invalidCell,    // reading stopped at a cell whose terrain character is unknown
        scratchFailed,  // the scratch file could not be opened; the store has no map
    };
    Status status = loaded;
    int width = 0;
    int height = 0;
    // invalidCell: the cell that stopped reading. endedEarly: the first cell the file lacked.
    int row = -1;
    int column = -1;
    bool endedEarly = false;
    // Elevation characters that are not "0".."9", "A".."F" (they read as 15): how many, and the
    // row and column of the first.
    long long badDigits = 0;
    int badDigitRow = -1;
    int badDigitColumn = -1;
    // Rows whose line ends where their last cell's elevation belongs (that cell reads with
    // elevation 0): how many, and the first one's row.
    long long cutRows = 0;
    int cutRow = -1;
};

// How a reader parses the rows of a map file that are all alike (W cells of two characters and
// an LF, 2W + 1 bytes, nothing in them that the reader treats specially): several threads,
// each converting a band of rows at a time where it lies in the file. From the first row that
// is not alike the serial reader takes over, so results, counts and errors are its own.
struct MapReadOptions {
    // 0: the serial reader alone; 1: the calling thread, a band at a time; below 0: as many
    // threads as the process may run on.
    int threads = -1;
    // The most text a thread takes at a time (at least a row); 0: a megabyte, less when many
    // threads share the reader's memory.
    std::size_t bandBytes = 0;
};

// How many threads the process may run on (its CPU affinity, as taskset sets it).
int ReadThreadsAvailable();

// Reads the header line: status loaded with the size when it is accepted, else the refusal.
MapLoadResult ReadMapHeader(Archive& ar);
// Reads the cells after an accepted header into a store already open, empty, for
// result.width x result.height (a fresh scratch of the caller's): reserves the room, then
// appends. A file that ends early loads whole: each missing cell repeats the last cell read
// (clear at elevation 0 when none was). A line end where a cell's elevation belongs gives that
// cell elevation 0 and ends its row: the row is whole when it was the last cell, else reading
// stops there (invalidCell at the next cell) as in a row cut at a cell's start. Sets status,
// row, column, endedEarly and the counts for warnings. Errors of the
// archive or the store are thrown. The rows may be parsed by several threads (MapReadOptions)
// when the archive reads a regular file; progress and a stop come on the calling thread.
void ReadMapCells(Archive& ar, MapStore& store, MapLoadResult& result, MapProgress* progress,
                  const MapReadOptions& options = {});

// The header, then a fresh scratch in the folder (MapStore::Create), then the cells. No
// scratch is made for a refused header. On any result but loaded the caller drops the store,
// which removes the scratch and gives back its room.
MapLoadResult ReadMap(Archive& ar, MapStore& store, const ScratchFolder& folder,
                      MapProgress* progress, const MapReadOptions& options = {});
// As above on the named file (MapStore::Open), for callers that still name their scratch.
MapLoadResult ReadMap(Archive& ar, MapStore& store, const std::string& scratchName,
                      MapProgress* progress, const MapReadOptions& options = {});

// How many hexes of each cell byte a map holds.
using CellCounts = std::array<long long, 256>;
// Reads a map file for its result alone, as MapRowSource's ReadRest gives it (the same
// progress), keeping no rows and making no scratch; with `counts`, sets them to how many hexes
// of each cell byte the map holds as it loads (all 0 when it does not). Parses by several
// threads as ReadMapCells does.
MapLoadResult ScanMap(Archive& ar, MapProgress* progress, CellCounts* counts = nullptr,
                      const MapReadOptions& options = {});

// Reads a map file a row at a time, as ReadMap reads it (the same leniency, results and
// counts for warnings), into a few rows of memory instead of a store: no scratch at all.
// By default every row is read on the calling thread; `options` with threads has the rows that
// are alike parsed ahead by them, a few bands at most, as ReadMapCells parses them, and the
// rows given in order all the same (the progress then moves a band at a time).
class MapRowSource {
public:
    // Reads the header: Result() has the size, or the refusal (then there are no rows).
    // The progress ("Loading Map...", by the cells) lasts until the last row or a stop.
    explicit MapRowSource(Archive& ar, MapProgress* progress = nullptr,
                           const MapReadOptions& options = {0, 0});
    ~MapRowSource();
    MapRowSource(const MapRowSource&) = delete;
    MapRowSource& operator=(const MapRowSource&) = delete;

    // The next row's width cells, good until the next call; null once every row is given or
    // reading stopped at an unknown terrain character (Result() says which). The rows of a
    // file that ends early come all the same, as ReadMap fills them. Archive errors are thrown.
    const BYTE* NextRow();
    // The rows given so far.
    int RowsRead() const { return m_rows; }
    // Reads the rows not yet given, then gives the whole result.
    const MapLoadResult& ReadRest();
    // The result so far: whole after the last row or a stop.
    const MapLoadResult& Result() const { return m_result; }

private:
    struct Impl;
    MapLoadResult m_result;
    int m_rows = 0;
    std::unique_ptr<Impl> m_impl;
};

// Writes the header for width x height, every row from the store and the trailer. Cells
// outside the store's own map are written as "][". The progress ("Saving Map...", 0 to the
// rows) is set to 0 before the first row, then to the rows done: on disk when the archive's
// file syncs as it is written (File::SyncAsWritten), in which case all is put on disk, a chunk
// at a time, before the last position is set.
void WriteMap(Archive& ar, MapStore& store, int width, int height, MapProgress* progress);
// As WriteMap for a blank map (every hex clear at elevation 0) without a store:
// "Creating Map...".
void WriteBlankMap(Archive& ar, int width, int height, MapProgress* progress);
// Reads a map file from `in` as ReadMap would and writes it to `out` as WriteMap would, in
// one pass without a scratch ("Normalizing Map..." by the cells, then "Saving Map..." through
// the last flush). On any result but loaded, `out` holds a part of a map and must be dropped.
MapLoadResult CopyMap(Archive& in, Archive& out, MapProgress* progress);

// Writes a map a row at a time as WriteMap writes it, for a command that makes each row as it
// reads another map's: the header at once, then each row given, then the trailer with Finish.
class MapRowWriter {
public:
    MapRowWriter(Archive& ar, int width, int height);
    void WriteRow(const BYTE* cells);
    // Writes the trailer and everything waiting in the archive.
    void Finish();

private:
    Archive& m_ar;
    std::size_t m_width;
};

// The two characters of one cell as WriteMap writes them.
std::string FormatCell(MapStore& store, int x, int y);

// The header refusal text of a result, or null.
const char* HeaderMessage(const MapLoadResult& result);
