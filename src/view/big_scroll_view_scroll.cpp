// SPDX-License-Identifier: MIT
// The scroll bars' actions turned into positions and pixel moves, and the keys.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "view/big_scroll_view.h"

namespace {

// Which way along its bar an action goes: -1 up or left, 1 down or right, 0 for neither. A
// thumb goes the way the position moved.
int ScrollDirection(ScrollAction action, int posMoved)
{
    switch (action) {
    case ScrollAction::lineUp:
    case ScrollAction::pageUp:
    case ScrollAction::toTop: return -1;
    case ScrollAction::lineDown:
    case ScrollAction::pageDown:
    case ScrollAction::toBottom: return 1;
    case ScrollAction::toPosition: return (posMoved > 0) - (posMoved < 0);
    default: return 0;
    }
}

}  // namespace

void BigScrollView::OnScroll(Axis axis, ScrollAction action, int thumbPos)
{
    const bool horz = (axis == Axis::horizontal);
    const Rect before = GetVisibleUnits();
    const ScrollExtent extent = m_window.GetScrollExtent(axis);
    const int old = extent.position;
    const int page = extent.page;
    const int lineBound = extent.range - page;

    int pos = old;
    switch (action) {
    case ScrollAction::lineUp:
        pos = std::max(old - 1, 0);
        break;
    case ScrollAction::lineDown:
        pos = std::min(old + 1, lineBound);
        break;
    case ScrollAction::pageUp:
        pos = std::max(old - page, 0);
        break;
    case ScrollAction::pageDown:
        // A horizontal page goes as far as a line; a vertical one stops one line short.
        pos = horz ? std::min(old + page, lineBound)
                   : std::max(std::min(old + page, lineBound - 1), 0);
        break;
    case ScrollAction::toPosition:
        pos = thumbPos;
        break;
    case ScrollAction::toTop:
        pos = 0;
        break;
    case ScrollAction::toBottom:
        pos = lineBound;
        break;
    default:
        break;
    }

    // The bar may clamp further (an empty range, a page of 0): the picture follows the bar.
    pos = m_window.SetScrollPosition(axis, pos);

    const int oldCursorX = m_cursorX;
    const int oldCursorY = m_cursorY;
    switch (action) {
    case ScrollAction::pageUp:
        // The last column or row of the new page.
        (horz ? m_cursorX : m_cursorY) = (pos + page) / (horz ? 3 : 2);
        break;
    case ScrollAction::pageDown:
        // The first column or row of the new page.
        (horz ? m_cursorX : m_cursorY) = pos / (horz ? 3 : 2);
        break;
    case ScrollAction::toPosition:
    case ScrollAction::toTop:
    case ScrollAction::toBottom:
        // Jumps of the thumb: the cursor row follows the first visible row.
        if (!horz)
            m_cursorY = pos / 2;
        break;
    default:
        break;
    }

    const int units = old - pos;
    const int distance = units * (horz ? m_hexPitch / 3 : m_lineHeight);
    const int dx = horz ? distance : 0;
    const int dy = horz ? 0 : distance;

    const Rect client = m_window.GetClientRect();
    const Rect mapArea = m_showCoords
                              ? Rect(m_rulerWidth, m_rulerHeight, client.right, client.bottom)
                              : client;
    if (distance != 0) {
        m_window.ScrollWindow(dx, dy, m_showCoords ? &mapArea : nullptr);
        InvalidateUnsettled(before, dx, dy, mapArea);
    }
    if (m_showCoords) {
        // Only the map area moves. Both rulers are drawn again whole: a horizontal scroll
        // changes the column numbers and, with the parity of the first column, the lines of
        // the row numbers; a vertical one changes the row numbers.
        const Rect leftBand(0, 0, m_rulerWidth, client.bottom);
        const Rect topBand(0, 0, client.right, m_rulerHeight);
        m_window.InvalidateRect(&leftBand);
        m_window.InvalidateRect(&topBand);
    }

    if (m_cursorX != oldCursorX || m_cursorY != oldCursorY) {
        // The old outline where the pixels have taken it, and the new cursor, which the
        // repaint draws. A drag's end moves. A stroke follows the jump along the hex line
        // only where the cursor went the action's way; at the map's edge a page can take it
        // back, and then only the hex it lands on is painted.
        const Rect visible = GetVisibleUnits();
        for (const Rect& side : GetCursorSides(visible, oldCursorX, oldCursorY))
            InvalidateRect(&side);
        const Rect reach = GetCursorReach(visible);
        InvalidateRect(&reach);
        const int moved = horz ? m_cursorX - oldCursorX : m_cursorY - oldCursorY;
        FollowCursor(moved * ScrollDirection(action, pos - old) > 0);
    }
}

Rect BigScrollView::GetSettledArea(const Rect& units) const
{
    int edgeLeft = 0;
    int unused = 0;
    GetHexOrigin(units, units.right / 3 + 1, 0, edgeLeft, unused);
    int lastRow = 0;
    GetHexOrigin(units, 0, units.bottom / 2, unused, lastRow);
    // The last row's hex in an even column ends three lines below the row's origin.
    return Rect(INT_MIN, INT_MIN, edgeLeft, lastRow + 3 * m_lineHeight);
}

void BigScrollView::InvalidateUnsettled(const Rect& before, int dx, int dy,
                                         const Rect& mapArea)
{
    if (!HasCells() || std::abs(dx) >= mapArea.Width() || std::abs(dy) >= mapArea.Height())
        return;  // the move left nothing to keep
    const Rect after = GetVisibleUnits();
    const Rect moved = GetSettledArea(before);
    const Rect settled = GetSettledArea(after);
    // The strip the move uncovered is marked already.
    const Rect kept = Rect(mapArea.left + std::max(dx, 0), mapArea.top + std::max(dy, 0),
                             mapArea.right + std::min(dx, 0), mapArea.bottom + std::min(dy, 0));
    // Where the edge column or the last row stays the same, it moved with the rest: only a
    // new one, or an edge column whose top row changed, leaves the wrong picture beyond.
    const bool newEdge = before.right / 3 != after.right / 3 || before.top / 2 != after.top / 2;
    const bool newLastRow = before.bottom / 2 != after.bottom / 2;
    const int right = newEdge ? std::min(moved.right + dx, settled.right) : kept.right;
    const int bottom = newLastRow ? std::min(moved.bottom + dy, settled.bottom) : kept.bottom;
    for (const Rect& band : {Rect(right, kept.top, kept.right, kept.bottom),
                              Rect(kept.left, bottom, std::min(right, kept.right), kept.bottom)}) {
        const Rect unsettled = band.Intersect(kept);
        if (!unsettled.IsRectEmpty())
            InvalidateRect(&unsettled);
    }
}

void BigScrollView::OnKeyDown(ViewKey key)
{
    const auto ctrlHeld = [this] { return m_window.IsControlHeld(); };
    switch (key) {
    case ViewKey::left:
        if (ctrlHeld())
            OnScroll(Axis::horizontal, ScrollAction::pageUp);
        else
            MoveCursor(-1, 0);
        break;
    case ViewKey::up:
        if (ctrlHeld())
            OnScroll(Axis::vertical, ScrollAction::pageUp);
        else
            MoveCursor(0, -1);
        break;
    case ViewKey::right:
        if (ctrlHeld())
            OnScroll(Axis::horizontal, ScrollAction::pageDown);
        else
            MoveCursor(1, 0);
        break;
    case ViewKey::down:
        if (ctrlHeld())
            OnScroll(Axis::vertical, ScrollAction::pageDown);
        else
            MoveCursor(0, 1);
        break;
    case ViewKey::pageDown:
        OnScroll(Axis::vertical, ScrollAction::pageDown);
        break;
    case ViewKey::pageUp:
        OnScroll(Axis::vertical, ScrollAction::pageUp);
        break;
    // Home and End go to the row's ends, with Ctrl to the map's corners.
    case ViewKey::home:
        JumpCursor(0, ctrlHeld() ? 0 : m_cursorY);
        break;
    case ViewKey::end:
        JumpCursor(m_maxX, ctrlHeld() ? m_maxY : m_cursorY);
        break;
    case ViewKey::insert:
        PenDown();
        break;
    case ViewKey::escape:
        OnEscape();
        break;
    default:
        break;
    }
}

void BigScrollView::OnKeyUp(ViewKey key)
{
    if (key == ViewKey::insert)
        PenUp();
}
