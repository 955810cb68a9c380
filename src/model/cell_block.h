// SPDX-License-Identifier: MIT
#pragma once
// A block of hexes lifted off a map or read from the clipboard: its cells, row by row, and
// which of them it holds (a copy of an irregular selection has holes). The block also knows the
// parity of the map column its first column came from, because odd columns stand half a hex
// higher than even ones: placed where its first column has the other parity, the block keeps
// its shape only when the cells of one parity move a row (see HexAt).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/geometry.h"
#include "model/terrain.h"

class CellBlock {
public:
    CellBlock() = default;
    // Every hex held, each `fill`.
    CellBlock(int width, int height, MapCell fill = 0, int columnParity = 0)
        : m_width(width), m_height(height), m_parity(columnParity & 1),
          m_cells(Size(width, height), fill), m_held(Size(width, height), 1)
    {
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    // 0 or 1: the parity of the map column the block's column 0 was taken from.
    int ColumnParity() const { return m_parity; }
    void SetColumnParity(int parity) { m_parity = parity & 1; }

    MapCell Cell(int x, int y) const { return m_cells[Index(x, y)]; }
    void SetCell(int x, int y, MapCell cell) { m_cells[Index(x, y)] = cell; }
    // Whether the block holds hex (x, y); a hole is left alone when the block is placed.
    bool Holds(int x, int y) const { return m_held[Index(x, y)] != 0; }
    void SetHolds(int x, int y, bool held) { m_held[Index(x, y)] = held ? 1 : 0; }
    // Row y's cells and its held marks, Width() of each.
    const MapCell* Row(int y) const { return m_cells.data() + Index(0, y); }
    MapCell* Row(int y) { return m_cells.data() + Index(0, y); }
    const std::uint8_t* HeldRow(int y) const { return m_held.data() + Index(0, y); }
    std::uint8_t* HeldRow(int y) { return m_held.data() + Index(0, y); }

    // The map hex that block hex (x, y) lands on when the block's top-left is placed at map
    // hex `at`: (at.x + x, at.y + y) while at.x has the block's column parity. Otherwise the
    // whole block moves half a hex up, the one move by an odd number of columns that keeps
    // every hex's neighbours: columns that were even keep their rows and columns that were odd
    // go a row up. So a placed block looks as it did where it was taken.
    Point HexAt(Point at, int x, int y) const
    {
        const int mapX = at.x + x;
        int mapY = at.y + y;
        if (((at.x ^ m_parity) & 1) != 0) {
            // The column was even in the block's own frame and lands odd, or the reverse.
            const bool wasOdd = ((m_parity + x) & 1) != 0;
            if (wasOdd)
                mapY -= 1;
        }
        return {mapX, mapY};
    }

    // The block row whose hex in column x lands on map row mapY when placed at `at` (see HexAt);
    // it may lie outside the block.
    int RowLandingOn(Point at, int x, int mapY) const
    {
        const bool up = ((at.x ^ m_parity) & 1) != 0 && ((m_parity + x) & 1) != 0;
        return mapY - at.y + (up ? 1 : 0);
    }
    // The map rows the block's hexes land on when placed at `at`: [first, end).
    int FirstRowAt(Point at) const { return at.y - (((at.x ^ m_parity) & 1) != 0 ? 1 : 0); }
    int EndRowAt(Point at) const { return at.y + m_height; }

private:
    static std::size_t Size(int width, int height)
    {
        return width > 0 && height > 0
                   ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                   : 0;
    }
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    int m_parity = 0;
    std::vector<MapCell> m_cells;
    std::vector<std::uint8_t> m_held;
};

class MapStore;
class Selection;
struct SelectionRun;

// Map row y (inside the selection's bounds) across the bounds: its cells, the hexes outside the
// selection clear at elevation 0, and whether each is selected (held may be null). `runs` is
// room for the row's runs. Throws FileException.
void ReadSelectedRow(MapStore& store, const Selection& selection, int y, MapCell* cells,
                     std::uint8_t* held, std::vector<SelectionRun>& runs);

// The hexes of `selection` read from the map as a block of its bounding box: holes where an
// irregular selection leaves hexes out (clear at elevation 0), the parity of the box's first
// column kept. Empty for an empty selection. `isCancelled`, asked between rows, stops the
// reading: the block is then empty. Throws FileException.
CellBlock CopyCellBlock(MapStore& store, const Selection& selection,
                        const std::function<bool(int rowsDone)>& isCancelled = {});

class CellRunWriter;
enum class PaintMode;

// Sets the block down on the map with its top-left at `at` (HexAt says where each hex lands),
// through `writer`, a row at a time from the top: the hexes of `lifted` (may be null) become
// `liftedCell` first, then the block's held hexes go over them in the paint mode. Hexes off the
// map are left out, and each row's changed hexes are written as one run. Throws what the store
// and the writer throw.
void PlaceCellBlock(MapStore& store, CellRunWriter& writer, const CellBlock& block, Point at,
                    PaintMode mode, const Selection* lifted, MapCell liftedCell);
// The block's held hexes placed at `at`, as a selection of a W x H map (those off it left out).
// Throws FileException.
struct SelectionStorage;
Selection HeldSelection(const CellBlock& block, Point at, int mapWidth, int mapHeight,
                        const SelectionStorage& storage);
// About how many hexes PlaceCellBlock writes, for the progress and the choice of a job.
std::uint64_t PlacedHexes(const CellBlock& block, const Selection* lifted);
