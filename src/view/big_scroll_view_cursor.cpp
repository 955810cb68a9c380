// SPDX-License-Identifier: MIT
// The cursor hex, painting with the document's brush, the hit test and the status panes.

#include <algorithm>
#include <utility>

#include "view/big_scroll_view.h"

namespace {

constexpr COLORREF kCursorCyan = RGB(0, 255, 255);

constexpr bool IsEven(int n) { return n % 2 == 0; }

// Whether column x, or row y, lies among the visible ones (the last one partly seen counts).
bool IsColumnVisible(const Rect& units, int x)
{
    return x >= units.left / 3 && x <= units.right / 3;
}

bool IsRowVisible(const Rect& units, int y)
{
    return y >= units.top / 2 && y <= units.bottom / 2;
}

}  // namespace

void BigScrollView::SetPaneText(int pane, const std::string& text)
{
    if (m_statusPanes != nullptr)
        m_statusPanes->SetPaneText(pane, text);
}

void BigScrollView::UpdateCursor()
{
    UpdateCursor(m_window.GetClientDC(), GetVisibleUnits());
}

void BigScrollView::UpdateCursor(TextSurface& dc, const Rect& units)
{
    // The pen writes at its events (big_scroll_view_tools.cpp), never from here: this also
    // runs inside a repaint.
    if (!HasMapSize()) {
        for (int pane = 0; pane < 4; ++pane)
            SetPaneText(pane, "");
        return;
    }

    DrawCursorOutline(dc, units);

    BYTE cell = TERRAIN_OUTSIDE;
    ReadCell(m_cursorX, m_cursorY, cell);
    if (m_statusPanes)
        m_statusPanes->ShowCursor(m_cursorX, m_cursorY, cell, m_maxX + 1, m_maxY + 1);
}

void BigScrollView::DrawCursorOutline(TextSurface& dc, const Rect& units)
{
    // Only the four slanted sides; the hex's inside stays as drawn. The rulers stay readable:
    // a side under them is left out (sides and rulers both keep to whole character cells).
    const int L = m_lineHeight;
    const auto [left, right] = GetCursorSides(units, m_cursorX, m_cursorY);
    const auto side = [&](std::string_view text, const Rect& cell) {
        if (InMapArea(cell))
            DrawPiece(dc, text, cell.left, cell.top, cell.right, cell.bottom, kCursorCyan);
    };
    side("/", Rect(left.left, left.top, left.right, left.top + L));
    side("/", Rect(right.left, right.top + L, right.right, right.bottom));
    side("\\", Rect(right.left, right.top, right.right, right.top + L));
    side("\\", Rect(left.left, left.top + L, left.right, left.bottom));
}

std::array<Rect, 2> BigScrollView::GetCursorSides(const Rect& units, int x, int y) const
{
    const int P = m_hexPitch;
    const int C = P / 3;
    const int L = m_lineHeight;
    int px = 0;
    int py = 0;
    GetHexTopLeft(units, x, y, px, py);
    return {Rect(px, py, px + C, py + 2 * L), Rect(px + P, py, px + P + C, py + 2 * L)};
}

Rect BigScrollView::GetCursorReach(const Rect& units) const
{
    const int P = m_hexPitch;
    const int L = m_lineHeight;
    int px = 0;
    int py = 0;
    GetHexOrigin(units, m_cursorX, m_cursorY, px, py);
    // As far as HexMayReach looks, and the right side of the outline in the next column.
    return Rect(px, py - 2 * L, px + P + P / 3, py + 5 * L);
}

bool BigScrollView::InMapArea(const Rect& rect) const
{
    return !m_showCoords || (rect.left >= m_rulerWidth && rect.top >= m_rulerHeight);
}

void BigScrollView::MoveCursor(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;

    if (!IsHexVisible(m_cursorX + dx, m_cursorY + dy)) {
        // One hex step along every axis that moves, however far the target lies.
        if (dy != 0)
            for (int i = 0; i < 2; ++i)
                OnScroll(Axis::vertical, dy > 0 ? ScrollAction::lineDown : ScrollAction::lineUp);
        if (dx != 0)
            for (int i = 0; i < 3; ++i)
                OnScroll(Axis::horizontal, dx > 0 ? ScrollAction::lineDown : ScrollAction::lineUp);
    }

    // The negative test first: with no map a forward move leaves -1.
    const auto limit = [](int n, int max) { return n < 0 ? 0 : n > max ? max : n; };
    SetCursor(limit(m_cursorX + dx, m_maxX), limit(m_cursorY + dy, m_maxY));
}

void BigScrollView::SetCursor(int x, int y)
{
    // The old outline, where any scrolling has now put it.
    for (const Rect& side : GetCursorSides(GetVisibleUnits(), m_cursorX, m_cursorY))
        InvalidateRect(&side);
    m_cursorX = x;
    m_cursorY = y;
    FollowCursor();
    UpdateCursor();
}

bool BigScrollView::HexAt(Point point, int& x, int& y) const
{
    return HexAt(GetVisibleUnits(), point, x, y);
}

bool BigScrollView::HexAt(const Rect& units, Point point, int& x, int& y) const
{
    if (!HasMapSize() || m_hexPitch <= 0 || m_lineHeight <= 0)
        return false;
    const int P = m_hexPitch;
    const int L = m_lineHeight;

    // The rulers stay put while the map scrolls under them: they are tested in client pixels.
    // A point outside the client area, as a drag gives, is over the map beyond the view.
    if (m_showCoords && PtInRect(m_window.GetClientRect(), point) &&
        (point.x < m_rulerWidth || point.y < m_rulerHeight))
        return false;

    // Into pixels of the whole map's text grid.
    int X = point.x + (P * units.left) / 3;
    int Y = point.y + L * units.top;
    if (m_showCoords) {
        X -= m_rulerWidth;
        Y -= m_rulerHeight;
    }

    const int col = X / P;
    int line = Y / L;
    // Odd columns own lines 2r and 2r + 1, even columns 2r + 1 and 2r + 2 (and line 0).
    if (IsEven(col) == IsEven(line))
        --line;
    x = col;
    y = line / 2;
    return true;
}

void BigScrollView::OnMouseMove(unsigned /*flags*/, Point point)
{
    int col = 0;
    int row = 0;
    if (HexAt(point, col, row))
        MoveCursor(col - m_cursorX, row - m_cursorY);
    // Also when the pointer stays on the cursor's hex: a click sets the block down there.
    FollowGrip();
}

bool BigScrollView::IsHexVisible(int x, int y) const
{
    const Rect units = GetVisibleUnits();
    return IsColumnVisible(units, x) && IsRowVisible(units, y);
}

void BigScrollView::CentreOn(int x, int y)
{
    PlaceCursor(x, y, true);
}

void BigScrollView::JumpCursor(int x, int y)
{
    PlaceCursor(x, y, false);
}

void BigScrollView::PlaceCursor(int x, int y, bool alwaysCentre)
{
    if (!HasMapSize())
        return;
    x = std::clamp(x, 0, m_maxX);
    y = std::clamp(y, 0, m_maxY);

    const ScrollExtent horz = m_window.GetScrollExtent(Axis::horizontal);
    const ScrollExtent vert = m_window.GetScrollExtent(Axis::vertical);
    const Rect units = GetVisibleUnits();
    // The hex's middle: it spans cells 3x to 3x + 4 with its outline, and two lines from 2y,
    // one lower in even columns.
    const int middleX = 3 * x + 2;
    const int middleY = 2 * y + (IsEven(x) ? 1 : 0) + 1;
    int horzPos = horz.position;
    int vertPos = vert.position;
    if (alwaysCentre || !IsColumnVisible(units, x))
        horzPos = middleX - horz.page / 2;
    if (alwaysCentre || !IsRowVisible(units, y))
        vertPos = middleY - vert.page / 2;

    ScrollToUnits(horzPos, vertPos);
    SetCursor(x, y);
}

bool BigScrollView::SetScrollPositions(int horzPos, int vertPos)
{
    bool moved = false;
    for (const auto& [axis, pos] :
         {std::pair{Axis::horizontal, horzPos}, std::pair{Axis::vertical, vertPos}}) {
        const int old = m_window.GetScrollExtent(axis).position;
        // The bar clamps the position to its range.
        moved |= m_window.SetScrollPosition(axis, std::max(pos, 0)) != old;
    }
    return moved;
}

void BigScrollView::ScrollToUnits(int horzPos, int vertPos)
{
    // A jump: every pixel is new, the rulers' numbers with them.
    if (SetScrollPositions(horzPos, vertPos))
        InvalidateRect(nullptr);
}

void BigScrollView::OnLButtonDown(unsigned flags, Point point)
{
    if (IsFloating()) {
        // Where the click is, not where the last move left it.
        OnMouseMove(flags, point);
        PlaceFloating(m_window.IsControlHeld());
        return;
    }
    struct Pressing {
        bool& flag;
        ~Pressing() { flag = false; }
    } pressing{m_pressing};
    m_pressing = true;
    PenDown();
}

void BigScrollView::OnLButtonUp(unsigned flags, Point point)
{
    if (IsFloating() && m_float.placeOnRelease) {
        OnMouseMove(flags, point);
        PlaceFloating(m_window.IsControlHeld());
    }
    PenUp();
}
