#include "model/changed_hexes.h"

#include <algorithm>

namespace {

// A box may be this many times the hexes written into it, plus some slack for small strokes,
// before a further run starts another.
constexpr long long kSpread = 4;
constexpr long long kSlack = 4096;

long long Area(const CRect& box)
{
    return static_cast<long long>(box.Width()) * box.Height();
}

}  // namespace

std::optional<CRect> CChangedHexes::Add(int x, int y, int count)
{
    if (count <= 0)
        return std::nullopt;
    const CRect run(x, y, x + count, y + 1);
    if (m_box.IsRectEmpty()) {
        m_box = run;
        m_nWritten = count;
        return std::nullopt;
    }
    const CRect both(std::min(m_box.left, run.left), std::min(m_box.top, run.top),
                     std::max(m_box.right, run.right), std::max(m_box.bottom, run.bottom));
    if (Area(both) <= kSpread * (m_nWritten + count) + kSlack) {
        m_box = both;
        m_nWritten += count;
        return std::nullopt;
    }
    const CRect closed = m_box;
    m_box = run;
    m_nWritten = count;
    return closed;
}

std::optional<CRect> CChangedHexes::Take()
{
    if (m_box.IsRectEmpty())
        return std::nullopt;
    const CRect box = m_box;
    m_box = CRect();
    m_nWritten = 0;
    return box;
}
