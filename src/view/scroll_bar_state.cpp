// SPDX-License-Identifier: MIT
#include "view/scroll_bar_state.h"

#include <algorithm>
#include <cstdint>

// Clamps against bounds worked out afresh from range and page, so SetExtent must store both before
// it calls SetPosition.
int ScrollBarState::GetPage() const
{
    return std::clamp(m_page, 0, std::max(m_range, 0));
}

int ScrollBarState::MaxPos() const
{
    // The subtraction runs in 64 bits, as a range near INT_MIN less the page would overflow an
    // int.
    const std::int64_t page = std::max(GetPage(), 1);
    return static_cast<int>(std::max<std::int64_t>(std::int64_t{m_range} - page, 0));
}

int ScrollBarState::SetExtent(const ScrollExtent& extent)
{
    m_range = extent.range;
    m_page = extent.page;
    return SetPosition(extent.position);
}

int ScrollBarState::SetPosition(int position)
{
    m_pos = std::clamp(position, 0, MaxPos());
    return m_pos;
}
