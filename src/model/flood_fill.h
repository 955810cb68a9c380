// SPDX-License-Identifier: MIT
#pragma once
// Flood fill: lays the brush on every hex of the region around a start hex, the region being
// the hexes connected to it through the six neighbours of each hex (hex_grid.h) that are in
// the same region as it in the paint mode (SameRegion). It works a row run at a time: rows
// are read whole from the store, bands of them in one go, into a bounded cache that keeps each
// row's region as a bit a hex, which the fill searches and clears. A band's rows go to the
// caller's writer together when the band leaves the cache, painted as they go, each changed row
// as one run from its first to its last changed hex. The fill works a 64-hex word of a row at
// a time, a run that crosses words whole; the hexes still to be looked at wait on a span stack
// that spills to a file when it grows. Its memory stays within the two limits below whatever
// the map's size and the region's shape (the bits add an eighth to the cache, and a band's
// cells as read are kept for a writer that wants them, the undo journal); nothing the size of
// the whole map is held.

#include <cstdint>
#include <functional>
#include <string>

#include "model/cell_run_writer.h"
#include "model/map_progress.h"
#include "model/map_store.h"
#include "model/paint_mode.h"
#include "model/span_stack.h"
#include "base/geometry.h"

// The rows the fill keeps in memory at once, in bytes (at least four rows are kept), and an
// eighth more for their bits.
inline constexpr std::size_t kFillRowCacheBytes = std::size_t{24} << 20;

class Selection;

struct FillOptions {
    // Where the span stack's spill file goes if it is needed: beside the scratch.
    std::string spillFolder;
    // "Filling..." (or progressText) over the hexes changed so far, of W x H at most; may be
    // null.
    MapProgress* progress = nullptr;
    // Marked in the context "Progress"; null: "Filling...". Other work that walks a region
    // with the fill names itself.
    const char* progressText = nullptr;
    // Asked before each run of hexes; true stops the fill there. May be empty.
    std::function<bool()> isCancelled;
    std::size_t rowCacheBytes = kFillRowCacheBytes;
    std::size_t stackMemorySpans = kSpanStackMemorySpans;
    // Null or empty: the whole map. Otherwise the region stops at the selection's edge; hexes
    // outside it that lie between filled ones of a row may go to the writer painted, for a
    // writer that clips to the selection to leave out.
    const Selection* within = nullptr;
};

struct FillResult {
    // Hexes given a new value. Each hex filled really changes: its new value is out of the
    // region, which is also what keeps a hex from being filled twice.
    std::uint64_t changedCount = 0;
    // The hexes changed lie in columns left .. right - 1 and rows top .. bottom - 1: what the
    // view repaints. Empty when nothing changed.
    Rect changed;
    // Stopped by isCancelled: the hexes changed until then have all gone through the writer
    // (and are counted above), so that the caller can take them back through the journal.
    bool cancelled = false;
    // The most spans that waited in the spill file at once (0: it was never needed).
    std::uint64_t spilledSpans = 0;
};

// Fills from `start` with `brush` in `mode`. Returns at once, changing nothing, when the start
// is off the map or when the brush would leave its hexes in the region (a water hex painted
// water). Errors of the store, the writer or the spill file are thrown as FileException; the
// changes written through the writer by then stay written.
FillResult FloodFill(MapStore& store, CellRunWriter& writer, Point start, MapCell brush,
                      PaintMode mode, const FillOptions& options);
