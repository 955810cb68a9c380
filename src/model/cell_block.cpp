// SPDX-License-Identifier: MIT
#include "model/cell_block.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "model/cell_run_writer.h"
#include "model/map_store.h"
#include "model/paint_mode.h"
#include "model/selection.h"

// Moves hexes between the map and a CellBlock. Copying reads the selection's bounding box a row at
// a time and blanks what lies between the selected runs, so cells and a non-null held need room
// for the full box width. Placing goes the other way round: it walks map rows, asks the block
// which of its rows lands there, and hands the writer only the stretch that changed. The same row
// lookup turns a placed block into a selection, so both agree on where each hex lands.
void ReadSelectedRow(MapStore& store, const Selection& selection, int y, MapCell* cells,
                     std::uint8_t* held, std::vector<SelectionRun>& runs)
{
    const Rect box = selection.Bounds();
    const int width = box.Width();
    store.GetRow(box.left, y, width, cells);
    if (selection.IsRectangle()) {
        if (held)
            std::fill(held, held + width, std::uint8_t{1});
        return;
    }
    // Only the selected runs are held; the rest of the row is a clear hole.
    selection.RowRuns(y, runs);
    // x is the first box column not yet settled. Each pass clears the gap before a run and jumps
    // past it, so the runs must come left to right without overlap; the fill after the loop clears
    // the tail.
    int x = 0;
    for (const SelectionRun& run : runs) {
        std::fill(cells + x, cells + (run.x0 - box.left), MapCell{0});
        if (held) {
            std::fill(held + x, held + (run.x0 - box.left), std::uint8_t{0});
            std::fill(held + (run.x0 - box.left), held + (run.x1 - box.left), std::uint8_t{1});
        }
        x = run.x1 - box.left;
    }
    std::fill(cells + x, cells + width, MapCell{0});
    if (held)
        std::fill(held + x, held + width, std::uint8_t{0});
}

CellBlock CopyCellBlock(MapStore& store, const Selection& selection,
                        const std::function<bool(int rowsDone)>& isCancelled)
{
    if (selection.IsEmpty())
        return {};
    const Rect box = selection.Bounds();
    // The low bit of box.left is the parity of column 0. Without it HexAt could not tell whether a
    // later placement has to shift columns by a row.
    CellBlock block(box.Width(), box.Height(), 0, box.left & 1);
    std::vector<SelectionRun> runs;
    for (int y = 0; y < box.Height(); ++y) {
        // Asked before each row with the number already read; a yes drops the partly filled block.
        if (isCancelled && isCancelled(y))
            return {};
        ReadSelectedRow(store, selection, box.top + y, block.Row(y), block.HeldRow(y), runs);
    }
    return block;
}

// Counts the whole box, holes and off-map hexes included, and counts hexes that are both lifted
// and covered twice. The factors are widened first so the product is formed in 64 bits.
std::uint64_t PlacedHexes(const CellBlock& block, const Selection* lifted)
{
    const std::uint64_t own = block.IsEmpty() ? 0
                                              : static_cast<std::uint64_t>(block.Width()) *
                                                    static_cast<std::uint64_t>(block.Height());
    return own + (lifted ? lifted->Count() : 0);
}

void PlaceCellBlock(MapStore& store, CellRunWriter& writer, const CellBlock& block, Point at,
                    PaintMode mode, const Selection* lifted, MapCell liftedCell)
{
    const int mapWidth = store.Width();
    const int mapHeight = store.Height();
    // An empty block starts with inverted bounds, so the min and max below take the lifted box
    // unchanged. With nothing lifted either, the bounds stay inverted and the function returns
    // before span is computed.
    int top = block.IsEmpty() ? INT_MAX : block.FirstRowAt(at);
    int bottom = block.IsEmpty() ? INT_MIN : block.EndRowAt(at);
    int left = block.IsEmpty() ? INT_MAX : at.x;
    int right = block.IsEmpty() ? INT_MIN : at.x + block.Width();
    if (lifted && !lifted->IsEmpty()) {
        const Rect box = lifted->Bounds();
        top = std::min(top, box.top);
        bottom = std::max(bottom, box.bottom);
        left = std::min(left, box.left);
        right = std::max(right, box.right);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, mapHeight);
    left = std::max(left, 0);
    right = std::min(right, mapWidth);
    if (top >= bottom || left >= right)
        return;
    const int span = right - left;
    std::vector<MapCell> old(static_cast<std::size_t>(span));
    std::vector<MapCell> cells(static_cast<std::size_t>(span));
    std::vector<SelectionRun> runs;
    for (int y = top; y < bottom; ++y) {
        store.GetRow(left, y, span, old.data());
        // old stays as read, to compare against once lifting and painting are done.
        cells = old;
        if (lifted && !lifted->IsEmpty() && y >= lifted->Bounds().top &&
            y < lifted->Bounds().bottom) {
            lifted->RowRuns(y, runs);
            // Runs are in map columns and the row buffer starts at left, so each run is clipped to
            // the buffer and then shifted.
            for (const SelectionRun& run : runs)
                std::fill(cells.begin() + (std::max(run.x0, left) - left),
                          cells.begin() + (std::min(run.x1, right) - left), liftedCell);
        }
        // Starts at the first block column on the map: with at.x = -3 and left = 0, x begins at 3.
        for (int x = std::max(0, left - at.x); x < block.Width() && at.x + x < right; ++x) {
            // With parity 0 and at = (3, 5) the parities differ, so on map row 4 column 1 gives
            // block row 0 but column 0 gives -1. Such rows must be skipped before Holds, which
            // does not check its index.
            const int by = block.RowLandingOn(at, x, y);
            if (by < 0 || by >= block.Height() || !block.Holds(x, by))
                continue;
            MapCell& cell = cells[static_cast<std::size_t>(at.x + x - left)];
            // Lifting has already been applied to cell, so where a block overlaps its old place
            // the paint mode works on liftedCell.
            cell = ApplyBrush(cell, block.Cell(x, by), mode);
        }
        int first = 0;
        while (first < span && cells[first] == old[first])
            ++first;
        if (first == span)
            continue;
        // This scan needs no lower bound because it stops at first at the latest. Old 1 1 2 3
        // against new 1 5 2 7 gives first 1 and last 3: one run of three hexes, the unchanged 2
        // rewritten as it was.
        int last = span - 1;
        while (cells[last] == old[last])
            --last;
        writer.WriteRun(left + first, y, last - first + 1, cells.data() + first);
    }
}

Selection HeldSelection(const CellBlock& block, Point at, int mapWidth, int mapHeight,
                        const SelectionStorage& storage)
{
    SelectionBuilder builder(mapWidth, mapHeight, storage);
    if (block.IsEmpty())
        return builder.Finish();
    for (int y = block.FirstRowAt(at); y < block.EndRowAt(at); ++y) {
        int from = -1;
        // Goes one column past the block, where held is false, so a run reaching the right edge is
        // closed too. Columns 1 and 2 held in a block of width 3 at at.x = 10 give Add(y, 11, 13),
        // the end being exclusive.
        for (int x = 0; x <= block.Width(); ++x) {
            const int by = x < block.Width() ? block.RowLandingOn(at, x, y) : -1;
            const bool held = by >= 0 && by < block.Height() && block.Holds(x, by);
            if (held && from < 0)
                from = x;
            if (!held && from >= 0) {
                builder.Add(y, at.x + from, at.x + x);
                from = -1;
            }
        }
    }
    return builder.Finish();
}
