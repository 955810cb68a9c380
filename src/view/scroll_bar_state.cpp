#include "view/scroll_bar_state.h"

#include <algorithm>
#include <cstdint>

int CScrollBarState::GetPage() const
{
    return std::clamp(m_nPage, 0, std::max(m_nRange, 0));
}

int CScrollBarState::MaxPos() const
{
    const std::int64_t page = std::max(GetPage(), 1);
    return static_cast<int>(std::max<std::int64_t>(std::int64_t{m_nRange} - page, 0));
}

int CScrollBarState::SetExtent(const ScrollExtent& extent)
{
    m_nRange = extent.range;
    m_nPage = extent.page;
    return SetPosition(extent.position);
}

int CScrollBarState::SetPosition(int position)
{
    m_nPos = std::clamp(position, 0, MaxPos());
    return m_nPos;
}
