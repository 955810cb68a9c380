#include "view/cell_row_cache.h"

void CCellRowCache::Begin(CMapStore* pStore, int x0, int count)
{
    m_pStore = (pStore != nullptr && count > 0) ? pStore : nullptr;
    m_nX0 = x0;
    m_nCount = count;
    for (Row& row : m_rows)
        row.valid = false;
}

void CCellRowCache::End()
{
    m_pStore = nullptr;
    for (Row& row : m_rows)
        row.valid = false;
}

bool CCellRowCache::GetCell(CMapStore& store, int x, int y, BYTE& cell)
{
    if (m_pStore != &store || x < m_nX0 || x - m_nX0 >= m_nCount)
        return store.GetCell(x, y, cell);

    const bool inside =
        store.HasMap() && x >= 0 && x < store.m_nWidth && y >= 0 && y < store.m_nHeight;
    if (!inside) {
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
