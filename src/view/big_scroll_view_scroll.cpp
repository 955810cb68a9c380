// The scroll bars' codes turned into positions and pixel moves, and the keys.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/key_codes.h"
#include "view/big_scroll_view.h"

namespace {

// Which way along its bar a code goes: -1 up or left, 1 down or right, 0 for neither. A thumb
// goes the way the position moved.
int ScrollDirection(UINT nSBCode, int posMoved)
{
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
    case SB_TOP: return -1;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
    case SB_BOTTOM: return 1;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return (posMoved > 0) - (posMoved < 0);
    default: return 0;
    }
}

}  // namespace

void CBigScrollView::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* /*pScrollBar*/)
{
    Scroll(SB_HORZ, nSBCode);
}

void CBigScrollView::OnVScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* /*pScrollBar*/)
{
    Scroll(SB_VERT, nSBCode);
}

void CBigScrollView::Scroll(int nBar, UINT nSBCode)
{
    const bool horz = (nBar == SB_HORZ);
    const CRect before = GetVisibleUnits();
    SCROLLINFO info;
    m_window.GetScrollInfo(nBar, info, SIF_ALL);
    const int old = info.nPos;
    const int page = static_cast<int>(info.nPage);
    const int lineBound = info.nMax - page + 1;

    // The message's own position is 16 bits; the bar's track position is not.
    int pos = old;
    switch (nSBCode) {
    case SB_LINEUP:
        pos = std::max(old - 1, info.nMin);
        break;
    case SB_LINEDOWN:
        pos = std::min(old + 1, lineBound);
        break;
    case SB_PAGEUP:
        pos = std::max(old - page, info.nMin);
        break;
    case SB_PAGEDOWN:
        // A horizontal page goes as far as a line; a vertical one stops one line short.
        pos = horz ? std::min(old + page, lineBound)
                   : std::max(std::min(old + page, lineBound - 1), info.nMin);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = info.nTrackPos;
        break;
    case SB_TOP:
        pos = info.nMin;
        break;
    case SB_BOTTOM:
        pos = lineBound;
        break;
    default:
        break;
    }

    SCROLLINFO set;
    set.fMask = SIF_POS;
    set.nPos = pos;
    // The bar may clamp further (an empty range, a page of 0): the picture follows the bar.
    pos = m_window.SetScrollInfo(nBar, set, TRUE);

    const int oldCursorX = m_nCursorX;
    const int oldCursorY = m_nCursorY;
    switch (nSBCode) {
    case SB_PAGEUP:
        // The last column or row of the new page.
        (horz ? m_nCursorX : m_nCursorY) = (pos + page) / (horz ? 3 : 2);
        break;
    case SB_PAGEDOWN:
        // The first column or row of the new page.
        (horz ? m_nCursorX : m_nCursorY) = pos / (horz ? 3 : 2);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
    case SB_TOP:
    case SB_BOTTOM:
        // Jumps of the thumb: the cursor row follows the first visible row.
        if (!horz)
            m_nCursorY = pos / 2;
        break;
    default:
        break;
    }

    const int units = old - pos;
    const int distance = units * (horz ? m_nHexPitch / 3 : m_nLineHeight);
    const int dx = horz ? distance : 0;
    const int dy = horz ? 0 : distance;

    const CRect client = m_window.GetClientRect();
    const CRect mapArea = m_bShowCoords
                              ? CRect(m_nRulerWidth, m_nRulerHeight, client.right, client.bottom)
                              : client;
    if (distance != 0) {
        m_window.ScrollWindow(dx, dy, m_bShowCoords ? &mapArea : nullptr);
        InvalidateUnsettled(before, dx, dy, mapArea);
    }
    if (m_bShowCoords) {
        // Only the map area moves. Both rulers are drawn again whole: a horizontal scroll
        // changes the column numbers and, with the parity of the first column, the lines of
        // the row numbers; a vertical one changes the row numbers.
        const CRect leftBand(0, 0, m_nRulerWidth, client.bottom);
        const CRect topBand(0, 0, client.right, m_nRulerHeight);
        m_window.InvalidateRect(&leftBand, TRUE);
        m_window.InvalidateRect(&topBand, TRUE);
    }

    if (m_nCursorX != oldCursorX || m_nCursorY != oldCursorY) {
        // The old outline where the pixels have taken it, and the new cursor, which the
        // repaint draws. A drag's end moves. A stroke follows the jump along the hex line
        // only where the cursor went the code's way; at the map's edge a page can take it
        // back, and then only the hex it lands on is painted.
        const CRect visible = GetVisibleUnits();
        for (const CRect& side : GetCursorSides(visible, oldCursorX, oldCursorY))
            InvalidateRect(&side, TRUE);
        const CRect reach = GetCursorReach(visible);
        InvalidateRect(&reach, TRUE);
        const int moved = horz ? m_nCursorX - oldCursorX : m_nCursorY - oldCursorY;
        FollowCursor(moved * ScrollDirection(nSBCode, pos - old) > 0);
    }
}

CRect CBigScrollView::GetSettledArea(const CRect& units) const
{
    int edgeLeft = 0;
    int unused = 0;
    GetHexOrigin(units, units.right / 3 + 1, 0, edgeLeft, unused);
    int lastRow = 0;
    GetHexOrigin(units, 0, units.bottom / 2, unused, lastRow);
    // The last row's hex in an even column ends three lines below the row's origin.
    return CRect(INT_MIN, INT_MIN, edgeLeft, lastRow + 3 * m_nLineHeight);
}

void CBigScrollView::InvalidateUnsettled(const CRect& before, int dx, int dy,
                                         const CRect& mapArea)
{
    if (!HasCells() || std::abs(dx) >= mapArea.Width() || std::abs(dy) >= mapArea.Height())
        return;  // the move left nothing to keep
    const CRect after = GetVisibleUnits();
    const CRect moved = GetSettledArea(before);
    const CRect settled = GetSettledArea(after);
    // The strip the move uncovered is marked already.
    const CRect kept = CRect(mapArea.left + std::max(dx, 0), mapArea.top + std::max(dy, 0),
                             mapArea.right + std::min(dx, 0), mapArea.bottom + std::min(dy, 0));
    // Where the edge column or the last row stays the same, it moved with the rest: only a
    // new one, or an edge column whose top row changed, leaves the wrong picture beyond.
    const bool newEdge = before.right / 3 != after.right / 3 || before.top / 2 != after.top / 2;
    const bool newLastRow = before.bottom / 2 != after.bottom / 2;
    const int right = newEdge ? std::min(moved.right + dx, settled.right) : kept.right;
    const int bottom = newLastRow ? std::min(moved.bottom + dy, settled.bottom) : kept.bottom;
    for (const CRect& band : {CRect(right, kept.top, kept.right, kept.bottom),
                              CRect(kept.left, bottom, std::min(right, kept.right), kept.bottom)}) {
        const CRect unsettled = band.Intersect(kept);
        if (!unsettled.IsRectEmpty())
            InvalidateRect(&unsettled, TRUE);
    }
}

void CBigScrollView::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    const auto ctrlHeld = [this] { return m_window.GetKeyState(VK_CONTROL) < 0; };
    switch (nChar) {
    case VK_LEFT:
        if (ctrlHeld())
            OnHScroll(SB_PAGELEFT, 0, nullptr);
        else
            MoveCursor(-1, 0);
        break;
    case VK_UP:
        if (ctrlHeld())
            OnVScroll(SB_PAGEUP, 0, nullptr);
        else
            MoveCursor(0, -1);
        break;
    case VK_RIGHT:
        if (ctrlHeld())
            OnHScroll(SB_PAGERIGHT, 0, nullptr);
        else
            MoveCursor(1, 0);
        break;
    case VK_DOWN:
        if (ctrlHeld())
            OnVScroll(SB_PAGEDOWN, 0, nullptr);
        else
            MoveCursor(0, 1);
        break;
    case VK_NEXT:
        OnVScroll(SB_PAGEDOWN, 0, nullptr);
        break;
    case VK_PRIOR:
        OnVScroll(SB_PAGEUP, 0, nullptr);
        break;
    // Home and End go to the row's ends, with Ctrl to the map's corners.
    case VK_HOME:
        JumpCursor(0, ctrlHeld() ? 0 : m_nCursorY);
        break;
    case VK_END:
        JumpCursor(m_nMaxX, ctrlHeld() ? m_nMaxY : m_nCursorY);
        break;
    case VK_INSERT:
        PenDown();
        break;
    case VK_ESCAPE:
        CancelDrag();
        break;
    default:
        break;
    }
}

void CBigScrollView::OnKeyUp(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar == VK_INSERT)
        PenUp();
}
