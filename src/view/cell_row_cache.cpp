// SPDX-License-Identifier: MIT
#include "view/cell_row_cache.h"

// Serves cells from up to three row spans, refilled in rotation; starting or ending a span marks
// them stale, and a count of 0 sends every read to the store.
void CellRowCache::Begin(int x0, int count)
{
    m_x0 = x0;
    m_count = count;
    for (Row& row : m_rows)
        row.valid = false;
}

void CellRowCache::End()
{
    m_count = 0;
    for (Row& row : m_rows)
        row.valid = false;
}

bool CellRowCache::GetCell(MapStore& store, int x, int y, BYTE& cell)
{
    if (x < m_x0 || x - m_x0 >= m_count)
        return store.GetCell(x, y, cell);

    // Tested before the lookup, so that a row outside the map never takes a slot from a useful
    // one.
    if (!store.Contains(x, y)) {
        cell = TERRAIN_OUTSIDE;
        return false;
    }
    Row* found = nullptr;
    for (Row& row : m_rows)
        if (row.valid && row.y == y)
            found = &row;
    if (found == nullptr) {
        found = &m_rows[m_next];
        m_next = (m_next + 1) % m_rows.size();
        found->cells.resize(static_cast<std::size_t>(m_count));
        store.GetRow(m_x0, y, m_count, found->cells.data());
        found->y = y;
        found->valid = true;
    }
    cell = found->cells[static_cast<std::size_t>(x - m_x0)];
    return true;
}
