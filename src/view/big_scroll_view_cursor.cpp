// The cursor hex, painting with the document's brush, the hit test and the status panes.

#include <algorithm>
#include <utility>

#include "view/big_scroll_view.h"

namespace {

constexpr COLORREF kCursorCyan = RGB(0, 255, 255);

constexpr bool IsEven(int n) { return n % 2 == 0; }

// Whether column x, or row y, lies among the visible ones (the last one partly seen counts).
bool IsColumnVisible(const CRect& units, int x)
{
    return x >= units.left / 3 && x <= units.right / 3;
}

bool IsRowVisible(const CRect& units, int y)
{
    return y >= units.top / 2 && y <= units.bottom / 2;
}

}  // namespace

void CBigScrollView::SetPaneText(int nPane, const std::string& text)
{
    if (m_pStatusPanes != nullptr)
        m_pStatusPanes->SetPaneText(nPane, text);
}

void CBigScrollView::UpdateCursor()
{
    UpdateCursor(m_window.GetClientDC(), GetVisibleUnits());
}

void CBigScrollView::UpdateCursor(CTextSurface& dc, const CRect& units)
{
    // The pen writes at its events (big_scroll_view_tools.cpp), never from here: this also
    // runs inside a repaint.
    if (!HasMapSize()) {
        for (int pane = 0; pane < 4; ++pane)
            SetPaneText(pane, "");
        return;
    }

    // Only the four slanted sides; the hex's inside stays as drawn. The rulers stay readable:
    // a side under them is left out (sides and rulers both keep to whole character cells).
    const int L = m_nLineHeight;
    const auto [left, right] = GetCursorSides(units, m_nCursorX, m_nCursorY);
    const auto side = [&](std::string_view text, const CRect& cell) {
        if (InMapArea(cell))
            DrawPiece(dc, text, cell.left, cell.top, cell.right, cell.bottom, kCursorCyan);
    };
    side("/", CRect(left.left, left.top, left.right, left.top + L));
    side("/", CRect(right.left, right.top + L, right.right, right.bottom));
    side("\\", CRect(right.left, right.top, right.right, right.top + L));
    side("\\", CRect(left.left, left.top + L, left.right, left.bottom));

    BYTE cell = TERRAIN_OUTSIDE;
    ReadCell(m_nCursorX, m_nCursorY, cell);
    if (m_pStatusPanes)
        m_pStatusPanes->ShowCursor(m_nCursorX, m_nCursorY, cell, m_nMaxX + 1, m_nMaxY + 1);
}

std::array<CRect, 2> CBigScrollView::GetCursorSides(const CRect& units, int x, int y) const
{
    const int P = m_nHexPitch;
    const int C = P / 3;
    const int L = m_nLineHeight;
    int px = 0;
    int py = 0;
    GetHexTopLeft(units, x, y, px, py);
    return {CRect(px, py, px + C, py + 2 * L), CRect(px + P, py, px + P + C, py + 2 * L)};
}

CRect CBigScrollView::GetCursorReach(const CRect& units) const
{
    const int P = m_nHexPitch;
    const int L = m_nLineHeight;
    int px = 0;
    int py = 0;
    GetHexOrigin(units, m_nCursorX, m_nCursorY, px, py);
    // As far as HexMayReach looks, and the right side of the outline in the next column.
    return CRect(px, py - 2 * L, px + P + P / 3, py + 5 * L);
}

bool CBigScrollView::InMapArea(const CRect& rect) const
{
    return !m_bShowCoords || (rect.left >= m_nRulerWidth && rect.top >= m_nRulerHeight);
}

void CBigScrollView::MoveCursor(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;

    if (!IsHexVisible(m_nCursorX + dx, m_nCursorY + dy)) {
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
    SetCursor(limit(m_nCursorX + dx, m_nMaxX), limit(m_nCursorY + dy, m_nMaxY));
}

void CBigScrollView::SetCursor(int x, int y)
{
    // The old outline, where any scrolling has now put it.
    for (const CRect& side : GetCursorSides(GetVisibleUnits(), m_nCursorX, m_nCursorY))
        InvalidateRect(&side);
    m_nCursorX = x;
    m_nCursorY = y;
    FollowCursor();
    UpdateCursor();
}

bool CBigScrollView::HexAt(CPoint point, int& x, int& y) const
{
    return HexAt(GetVisibleUnits(), point, x, y);
}

bool CBigScrollView::HexAt(const CRect& units, CPoint point, int& x, int& y) const
{
    if (!HasMapSize() || m_nHexPitch <= 0 || m_nLineHeight <= 0)
        return false;
    const int P = m_nHexPitch;
    const int L = m_nLineHeight;

    // The rulers stay put while the map scrolls under them: they are tested in client pixels.
    // A point outside the client area, as a drag gives, is over the map beyond the view.
    if (m_bShowCoords && PtInRect(m_window.GetClientRect(), point) &&
        (point.x < m_nRulerWidth || point.y < m_nRulerHeight))
        return false;

    // Into pixels of the whole map's text grid.
    int X = point.x + (P * units.left) / 3;
    int Y = point.y + L * units.top;
    if (m_bShowCoords) {
        X -= m_nRulerWidth;
        Y -= m_nRulerHeight;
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

void CBigScrollView::OnMouseMove(unsigned /*nFlags*/, CPoint point)
{
    int col = 0;
    int row = 0;
    if (HexAt(point, col, row))
        MoveCursor(col - m_nCursorX, row - m_nCursorY);
}

bool CBigScrollView::IsHexVisible(int x, int y) const
{
    const CRect units = GetVisibleUnits();
    return IsColumnVisible(units, x) && IsRowVisible(units, y);
}

void CBigScrollView::CentreOn(int x, int y)
{
    PlaceCursor(x, y, true);
}

void CBigScrollView::JumpCursor(int x, int y)
{
    PlaceCursor(x, y, false);
}

void CBigScrollView::PlaceCursor(int x, int y, bool bAlwaysCentre)
{
    if (!HasMapSize())
        return;
    x = std::clamp(x, 0, m_nMaxX);
    y = std::clamp(y, 0, m_nMaxY);

    const ScrollExtent horz = m_window.GetScrollExtent(Axis::horizontal);
    const ScrollExtent vert = m_window.GetScrollExtent(Axis::vertical);
    const CRect units = GetVisibleUnits();
    // The hex's middle: it spans cells 3x to 3x + 4 with its outline, and two lines from 2y,
    // one lower in even columns.
    const int middleX = 3 * x + 2;
    const int middleY = 2 * y + (IsEven(x) ? 1 : 0) + 1;
    int horzPos = horz.position;
    int vertPos = vert.position;
    if (bAlwaysCentre || !IsColumnVisible(units, x))
        horzPos = middleX - horz.page / 2;
    if (bAlwaysCentre || !IsRowVisible(units, y))
        vertPos = middleY - vert.page / 2;

    ScrollToUnits(horzPos, vertPos);
    SetCursor(x, y);
}

bool CBigScrollView::SetScrollPositions(int horzPos, int vertPos)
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

void CBigScrollView::ScrollToUnits(int horzPos, int vertPos)
{
    // A jump: every pixel is new, the rulers' numbers with them.
    if (SetScrollPositions(horzPos, vertPos))
        InvalidateRect(nullptr);
}

void CBigScrollView::OnLButtonDown(unsigned /*nFlags*/, CPoint /*point*/)
{
    PenDown();
}

void CBigScrollView::OnLButtonUp(unsigned /*nFlags*/, CPoint /*point*/)
{
    PenUp();
}
