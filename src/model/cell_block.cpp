// SPDX-License-Identifier: MIT
#include "model/cell_block.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "model/cell_run_writer.h"
#include "model/map_store.h"
#include "model/paint_mode.h"
#include "model/selection.h"

CellBlock CopyCellBlock(MapStore& store, const Selection& selection,
                        const std::function<bool(int rowsDone)>& isCancelled)
{
    if (selection.IsEmpty())
        return {};
    const Rect box = selection.Bounds();
    CellBlock block(box.Width(), box.Height(), 0, box.left & 1);
    const bool whole = selection.IsRectangle();
    std::vector<SelectionRun> runs;
    for (int y = 0; y < box.Height(); ++y) {
        if (isCancelled && isCancelled(y))
            return {};
        store.GetRow(box.left, box.top + y, box.Width(), block.Row(y));
        if (whole)
            continue;
        // Only the selected runs are held; the rest of the row is a clear hole.
        std::uint8_t* held = block.HeldRow(y);
        MapCell* cells = block.Row(y);
        std::fill(held, held + box.Width(), std::uint8_t{0});
        selection.RowRuns(box.top + y, runs);
        for (const SelectionRun& run : runs)
            std::fill(held + (run.x0 - box.left), held + (run.x1 - box.left), std::uint8_t{1});
        for (int x = 0; x < box.Width(); ++x)
            if (!held[x])
                cells[x] = 0;
    }
    return block;
}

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
    // Placed at a column of the other parity, the block's odd columns go a row up (HexAt):
    // its rows then span one map row more.
    const bool shifted = ((at.x ^ block.ColumnParity()) & 1) != 0;
    int top = block.IsEmpty() ? INT_MAX : at.y - (shifted ? 1 : 0);
    int bottom = block.IsEmpty() ? INT_MIN : at.y + block.Height();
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
        cells = old;
        if (lifted && !lifted->IsEmpty() && y >= lifted->Bounds().top &&
            y < lifted->Bounds().bottom) {
            lifted->RowRuns(y, runs);
            for (const SelectionRun& run : runs)
                std::fill(cells.begin() + (std::max(run.x0, left) - left),
                          cells.begin() + (std::min(run.x1, right) - left), liftedCell);
        }
        for (int x = std::max(0, left - at.x); x < block.Width() && at.x + x < right; ++x) {
            // The block row that lands on map row y in this column.
            const bool up = shifted && ((block.ColumnParity() + x) & 1) != 0;
            const int by = y - at.y + (up ? 1 : 0);
            if (by < 0 || by >= block.Height() || !block.Holds(x, by))
                continue;
            MapCell& cell = cells[static_cast<std::size_t>(at.x + x - left)];
            cell = ApplyBrush(cell, block.Cell(x, by), mode);
        }
        int first = 0;
        while (first < span && cells[first] == old[first])
            ++first;
        if (first == span)
            continue;
        int last = span - 1;
        while (cells[last] == old[last])
            --last;
        writer.WriteRun(left + first, y, last - first + 1, cells.data() + first);
    }
}
