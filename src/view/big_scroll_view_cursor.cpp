// The cursor hex, painting with the document's brush, the hit test and the status panes.

#include <algorithm>
#include <cstdio>

#include "platform/key_codes.h"
#include "view/big_scroll_view.h"

namespace {

constexpr COLORREF kCursorCyan = RGB(0, 255, 255);

constexpr bool IsEven(int n) { return n % 2 == 0; }

std::string Format(const char* format, int a)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string Format(const char* format, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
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

    SetPaneText(0, Format("X Pos: %d", m_nCursorX));
    SetPaneText(1, Format("Y Pos: %d", m_nCursorY));
    SetPaneText(3, Format("Map Size: %d x %d", m_nMaxX + 1, m_nMaxY + 1));
    BYTE cell = TERRAIN_OUTSIDE;
    ReadCell(m_nCursorX, m_nCursorY, cell);
    SetPaneText(2, DescribeTerrain(cell));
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

    const CRect units = GetVisibleUnits();
    const int targetX = m_nCursorX + dx;
    const int targetY = m_nCursorY + dy;
    if (targetX < units.left / 3 || targetX > units.right / 3 || targetY < units.top / 2 ||
        targetY > units.bottom / 2) {
        // One hex step along every axis that moves, however far the target lies.
        if (dy != 0)
            for (int i = 0; i < 2; ++i)
                OnVScroll(dy > 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
        if (dx != 0)
            for (int i = 0; i < 3; ++i)
                OnHScroll(dx > 0 ? SB_LINERIGHT : SB_LINELEFT, 0, nullptr);
    }

    // The old outline, where the scrolling has now put it.
    for (const CRect& side : GetCursorSides(GetVisibleUnits(), m_nCursorX, m_nCursorY))
        InvalidateRect(&side, TRUE);

    // The negative test first: with no map a forward move leaves -1.
    m_nCursorX += dx;
    if (m_nCursorX < 0)
        m_nCursorX = 0;
    else if (m_nCursorX > m_nMaxX)
        m_nCursorX = m_nMaxX;
    m_nCursorY += dy;
    if (m_nCursorY < 0)
        m_nCursorY = 0;
    else if (m_nCursorY > m_nMaxY)
        m_nCursorY = m_nMaxY;

    FollowCursor();
    UpdateCursor();
}

void CBigScrollView::CentreOn(int x, int y)
{
    if (!HasMapSize())
        return;
    x = std::clamp(x, 0, m_nMaxX);
    y = std::clamp(y, 0, m_nMaxY);
    const CRect before = GetVisibleUnits();
    for (const CRect& side : GetCursorSides(before, m_nCursorX, m_nCursorY))
        InvalidateRect(&side, TRUE);

    // A hex spans character cells 3x to 3x + 4 and lines 2y to 2y + 2, an even column's one
    // line lower; the bars keep the positions within the map.
    SCROLLINFO horz;
    SCROLLINFO vert;
    m_window.GetScrollInfo(SB_HORZ, horz, SIF_ALL);
    m_window.GetScrollInfo(SB_VERT, vert, SIF_ALL);
    SCROLLINFO set;
    set.fMask = SIF_POS;
    set.nPos = 3 * x + 2 - static_cast<int>(horz.nPage) / 2;
    m_window.SetScrollInfo(SB_HORZ, set, TRUE);
    set.nPos = 2 * y + 1 + (IsEven(x) ? 1 : 0) - static_cast<int>(vert.nPage) / 2;
    m_window.SetScrollInfo(SB_VERT, set, TRUE);
    if (GetVisibleUnits() != before)
        InvalidateRect(nullptr, TRUE);

    m_nCursorX = x;
    m_nCursorY = y;
    FollowCursor();
    UpdateCursor();
}

void CBigScrollView::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    if (!HasMapSize() || m_nHexPitch <= 0 || m_nLineHeight <= 0)
        return;
    const int P = m_nHexPitch;
    const int L = m_nLineHeight;
    const CRect units = GetVisibleUnits();

    // Into pixels of the whole map's text grid.
    int X = point.x + (P * units.left) / 3;
    int Y = point.y + L * units.top;
    if (m_bShowCoords) {
        // Both rulers are tested on the converted point, anchored at 0.
        if (PtInRect(CRect(0, 0, m_nRulerWidth, L * units.bottom), CPoint{X, Y}))
            return;
        if (PtInRect(CRect(0, 0, P * units.right, m_nRulerHeight), CPoint{X, Y}))
            return;
        X -= m_nRulerWidth;
        Y -= m_nRulerHeight;
    }

    const int col = X / P;
    int line = Y / L;
    // Odd columns own lines 2r and 2r + 1, even columns 2r + 1 and 2r + 2 (and line 0).
    if (IsEven(col) == IsEven(line))
        --line;
    const int row = line / 2;
    MoveCursor(col - m_nCursorX, row - m_nCursorY);
}

void CBigScrollView::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    PenDown();
}

void CBigScrollView::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/)
{
    PenUp();
}
