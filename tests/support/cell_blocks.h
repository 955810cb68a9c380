// SPDX-License-Identifier: MIT
#pragma once
// What the tests of blocks of hexes compare: where each held hex of a block lands, and maps
// made of a pattern, as the text of their file.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "model/cell_block.h"
#include "model/cell_block_text.h"

// Each held hex of the block as it lands with its top-left at `at` (HexAt), with its cell.
inline std::map<std::pair<int, int>, MapCell> Landing(const CellBlock& block, Point at)
{
    std::map<std::pair<int, int>, MapCell> hexes;
    for (int y = 0; y < block.Height(); ++y)
        for (int x = 0; x < block.Width(); ++x)
            if (block.Holds(x, y)) {
                const Point p = block.HexAt(at, x, y);
                hexes[{p.x, p.y}] = block.Cell(x, y);
            }
    return hexes;
}

// The file of a W x H map whose hex (x, y) is pattern(x, y).
inline std::string PatternMapText(int width, int height,
                                  const std::function<MapCell(int x, int y)>& pattern)
{
    CellBlock map(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            map.SetCell(x, y, pattern(x, y));
    return CellBlockToText(map);
}
