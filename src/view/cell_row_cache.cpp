/*
 * Answers cell reads from three row buffers: a miss inside the span reads that row's whole span
 * once, replacing the buffers in turn, and Begin and End drop them all.
 */
#include "view/cell_row_cache.h"

void CCellRowCache::Begin(int x0, int count)
{
    m_nX0 = x0;
    m_nCount = count;
    for (Row& row : m_rows)
        row.valid = false;
}

void CCellRowCache::End()
{
    m_nCount = 0;
    for (Row& row : m_rows)
        row.valid = false;
}

bool CCellRowCache::GetCell(CMapStore& store, int x, int y, BYTE& cell)
{
    // With m_nCount 0 this also holds for every x from m_nX0 on, so no buffer is touched.
    if (x < m_nX0 || x - m_nX0 >= m_nCount)
        return store.GetCell(x, y, cell);

    if (!store.Contains(x, y)) {
        cell = TERRAIN_OUTSIDE;
        return false;
    }
    Row* found = nullptr;
    for (Row& row : m_rows)
        if (row.valid && row.y == y)
            found = &row;
    if (found == nullptr) {
        found = &m_rows[m_nNext];
        m_nNext = (m_nNext + 1) % m_rows.size();
        found->cells.resize(static_cast<std::size_t>(m_nCount));
        store.GetRow(m_nX0, y, m_nCount, found->cells.data());
        found->y = y;
        found->valid = true;
    }
    cell = found->cells[static_cast<std::size_t>(x - m_nX0)];
    return true;
}
