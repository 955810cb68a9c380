// SPDX-License-Identifier: MIT
#pragma once
// Cells of a few map rows read a span at a time, so that a full repaint costs one read of the
// scratch file per row instead of one per hex. Reads answer exactly as MapStore::GetCell.

#include <array>
#include <vector>

#include "model/map_store.h"

class CellRowCache {
public:
    // Caches columns x0 .. x0 + count - 1 of whatever rows are asked for, until End; every read
    // in between must name the same store.
    void Begin(int x0, int count);
    void End();

    // True inside the map; the cell is 15 outside it. Columns outside the span and reads
    // after End go to the store.
    bool GetCell(MapStore& store, int x, int y, BYTE& cell);

private:
    struct Row {
        int y = 0;
        bool valid = false;
        std::vector<BYTE> cells;
    };

    // A repaint alternates between a row and the one above or below it.
    std::array<Row, 3> m_rows;
    std::size_t m_next = 0;
    int m_x0 = 0;
    int m_count = 0;  // 0 outside Begin .. End
};
