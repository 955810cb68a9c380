// SPDX-License-Identifier: MIT
#pragma once
// A pencil stroke for the benchmarks that follow edits: `hexes` hexes along a diagonal with a
// bend, from a random place of a side x side map, written to the store; the boxes of changed
// hexes come back gathered as the document gathers them.

#include <random>
#include <vector>

#include "base/geometry.h"
#include "model/changed_hexes.h"
#include "model/map_store.h"

inline std::vector<Rect> PaintStroke(MapStore& store, std::mt19937& random, int side, int hexes,
                                     BYTE cell)
{
    std::vector<Rect> boxes;
    ChangedHexes changed;
    int x = static_cast<int>(random() % static_cast<unsigned>(side - 200));
    int y = static_cast<int>(random() % static_cast<unsigned>(side - 200));
    for (int i = 0; i < hexes; ++i) {
        store.SetCell(x, y, cell);
        if (auto closed = changed.Add(x, y, 1))
            boxes.push_back(*closed);
        ++x;
        if (i % 3 != 0)
            ++y;
    }
    if (auto last = changed.Take())
        boxes.push_back(*last);
    return boxes;
}
