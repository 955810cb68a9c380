#pragma once
// Cells of a few map rows read a span at a time, so that a full repaint costs one read of the
// scratch file per row instead of one per hex. Reads answer exactly as CMapStore::GetCell.

#include <array>
#include <vector>

#include "model/map_store.h"

class CCellRowCache {
public:
    // Caches columns x0 .. x0 + count - 1 of whatever rows are asked for, until End.
    void Begin(CMapStore* pStore, int x0, int count);
    void End();
    bool IsActive() const { return m_pStore != nullptr; }

    // True inside the map; the cell is 15 outside it. Columns outside the span and reads
    // while inactive go to the store.
    bool GetCell(CMapStore& store, int x, int y, BYTE& cell);

private:
    struct Row {
        int y = 0;
        bool valid = false;
        std::vector<BYTE> cells;
    };

    // A repaint alternates between a row and the one above or below it.
    std::array<Row, 3> m_rows;
    std::size_t m_nNext = 0;
    CMapStore* m_pStore = nullptr;
    int m_nX0 = 0;
    int m_nCount = 0;
};
