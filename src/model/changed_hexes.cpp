// SPDX-License-Identifier: MIT
#include "model/changed_hexes.h"

#include <algorithm>

namespace {

// A box may be this many times the hexes written into it, plus some slack for small strokes,
// before a further run starts another.
constexpr long long kSpread = 4;
constexpr long long kSlack = 4096;

long long Area(const Rect& box)
{
    return static_cast<long long>(box.Width()) * box.Height();
}

}  // namespace

std::optional<Rect> ChangedHexes::Add(int x, int y, int count)
{
    if (count <= 0)
        return std::nullopt;
    const Rect run(x, y, x + count, y + 1);
    if (m_box.IsRectEmpty()) {
        m_box = run;
        m_written = count;
        return std::nullopt;
    }
    const Rect both(std::min(m_box.left, run.left), std::min(m_box.top, run.top),
                     std::max(m_box.right, run.right), std::max(m_box.bottom, run.bottom));
    if (Area(both) <= kSpread * (m_written + count) + kSlack) {
        m_box = both;
        m_written += count;
        return std::nullopt;
    }
    const Rect closed = m_box;
    m_box = run;
    m_written = count;
    return closed;
}

std::optional<Rect> ChangedHexes::Take()
{
    if (m_box.IsRectEmpty())
        return std::nullopt;
    const Rect box = m_box;
    m_box = Rect();
    m_written = 0;
    return box;
}
