/*
 * Keeps a scroll bar's position and thumb inside its range. SetScrollInfo stores the page as given
 * and GetPage limits it on reading, so a page cut by a short range counts in full once the range
 * grows.
 */
#include "platform/scroll_bar_state.h"

#include <algorithm>
#include <cstdint>

UINT CScrollBarState::GetPage() const
{
    // 64 bits, because the length of a full int range does not fit in 32.
    const std::int64_t length = std::max<std::int64_t>(0, std::int64_t{m_nMax} - m_nMin + 1);
    return static_cast<UINT>(std::min<std::int64_t>(m_nPage, length));
}

int CScrollBarState::MaxPos() const
{
    // A page of 0 still shows one unit, so the position stops at nMax rather than one beyond.
    const std::int64_t page = std::max<std::int64_t>(GetPage(), 1);
    // Range 0 to 99 with page 10 gives 90.
    const std::int64_t last = std::int64_t{m_nMax} - page + 1;
    return static_cast<int>(std::max<std::int64_t>(last, m_nMin));
}

int CScrollBarState::SetScrollInfo(const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        m_nMin = info.nMin;
        m_nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        m_nPage = info.nPage;
    if (info.fMask & SIF_POS)
        m_nPos = info.nPos;
    // Clamped after all fields are in, so the new range and page apply together.
    m_nPos = std::clamp(m_nPos, m_nMin, MaxPos());
    if (m_bTracking)
        m_nTrackPos = std::clamp(m_nTrackPos, m_nMin, MaxPos());
    return m_nPos;
}

void CScrollBarState::GetScrollInfo(SCROLLINFO& info, UINT nMask) const
{
    info.fMask = nMask;
    if (nMask & SIF_RANGE) {
        info.nMin = m_nMin;
        info.nMax = m_nMax;
    }
    if (nMask & SIF_PAGE)
        info.nPage = GetPage();
    if (nMask & SIF_POS)
        info.nPos = m_nPos;
    if (nMask & SIF_TRACKPOS)
        info.nTrackPos = m_bTracking ? m_nTrackPos : m_nPos;
}

void CScrollBarState::SetTrackPos(int nTrackPos)
{
    m_bTracking = true;
    m_nTrackPos = std::clamp(nTrackPos, m_nMin, MaxPos());
}
