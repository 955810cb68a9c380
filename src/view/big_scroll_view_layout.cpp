// SPDX-License-Identifier: MIT
// The view's geometry: font metrics, rulers, scroll ranges and pages, hex origins.

#include "view/big_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kFaceName = "Courier New";
constexpr int kStartPointSize = 120;

// How many whole units fit into a length; a window smaller than its bars and rulers, or a font
// too small to measure, gives a page of 0.
int PageOf(int length, int unit)
{
    if (unit <= 0 || length <= 0)
        return 0;
    return length / unit;
}

}  // namespace

BigScrollView::BigScrollView(ViewWindow& window) : m_window(window) {}

BigScrollView::~BigScrollView() = default;

void BigScrollView::SetMapSize(int width, int height)
{
    // A block floats over the map it was made for only.
    DropFloating();
    m_maxX = width - 1;
    m_maxY = height - 1;
    // On a smaller map the cursor goes to its nearest hex, so that the panes and the pen never
    // show or work on a hex that is not there; without a map it stays where it was. The
    // repaint that a new map brings draws it there.
    if (HasMapSize()) {
        m_cursorX = std::clamp(m_cursorX, 0, m_maxX);
        m_cursorY = std::clamp(m_cursorY, 0, m_maxY);
    }
    RecalcLayout();
}

void BigScrollView::SetZoomFont(int pointSize)
{
    m_font = m_window.CreatePointFont(pointSize, kFaceName);
    RecalcLayout();
}

void BigScrollView::ZoomAt(int pointSize, Point point)
{
    // Where the pointer is on the map, in scroll units with their fractions, before and
    // after the font changes.
    const auto unitsAt = [this](Point p, const Rect& units) {
        const double cell = m_hexPitch / 3.0;
        const double x = p.x - (m_showCoords ? m_rulerWidth : 0);
        const double y = p.y - (m_showCoords ? m_rulerHeight : 0);
        return std::pair{units.left + (cell > 0 ? x / cell : 0.0),
                         units.top + (m_lineHeight > 0 ? y / m_lineHeight : 0.0)};
    };
    const Rect before = GetVisibleUnits();
    const auto [unitX, unitY] = unitsAt(point, before);
    int hexX = 0;
    int hexY = 0;
    const bool overHex = HexAt(before, point, hexX, hexY);

    SetZoomFont(pointSize);
    const auto [offsetX, offsetY] = unitsAt(point, Rect());
    const double idealX = unitX - offsetX;
    const double idealY = unitY - offsetY;

    // The scroll position counts whole cells and lines, so the point lands up to half a cell
    // away from where it was; of the nearest positions the first that keeps the pointer on
    // its hex wins.
    const int nearX = static_cast<int>(std::lround(idealX));
    const int nearY = static_cast<int>(std::lround(idealY));
    const auto keepsHex = [&] {
        for (const int horz : {nearX, nearX - 1, nearX + 1}) {
            for (const int vert : {nearY, nearY - 1, nearY + 1}) {
                SetScrollPositions(horz, vert);
                int x = 0;
                int y = 0;
                if (HexAt(GetVisibleUnits(), point, x, y) && x == hexX && y == hexY) {
                    SetScrollPositions(horz, vert);
                    return true;
                }
            }
        }
        return false;
    };
    // Off the map's middle its edge may stop the view short of the hex.
    if (!overHex || !keepsHex())
        SetScrollPositions(nearX, nearY);
    InvalidateRect(nullptr);
}

void BigScrollView::ZoomKeepingCursor(int pointSize)
{
    SetZoomFont(pointSize);
    if (HasMapSize() && !IsHexVisible(m_cursorX, m_cursorY))
        CentreOn(m_cursorX, m_cursorY);
    InvalidateRect(nullptr);
}

void BigScrollView::RecalcLayout()
{
    Rect rect = m_window.GetClientRect();
    // The bars' thickness comes off whether or not they are shown.
    rect.right -= m_window.GetScrollBarThickness(Axis::vertical);
    rect.bottom -= m_window.GetScrollBarThickness(Axis::horizontal);

    const Size extent = m_font ? m_font->GetTextExtent("/  ") : Size{};
    m_hexPitch = extent.cx;
    m_lineHeight = extent.cy;

    if (m_showCoords) {
        m_rulerWidth = ((CountDigits(m_maxY) + 1) * m_hexPitch) / 3;
        m_rulerHeight = (CountDigits(m_maxX) + 1) * m_lineHeight;
        rect.right -= m_rulerWidth;
        rect.bottom -= m_rulerHeight;
    }

    // The positions stay as far as the new extents allow.
    m_window.SetScrollExtent(Axis::horizontal,
                             {3 * m_maxX + 2, PageOf(rect.Width(), m_hexPitch / 3),
                              m_window.GetScrollExtent(Axis::horizontal).position});
    m_window.SetScrollExtent(Axis::vertical,
                             {2 * m_maxY + 2, PageOf(rect.Height(), m_lineHeight),
                              m_window.GetScrollExtent(Axis::vertical).position});

    // Once more with the client area that the first pass's scroll-bar changes leave.
    if (!m_inLayout) {
        m_inLayout = true;
        RecalcLayout();
        m_inLayout = false;
    }
}

Rect BigScrollView::GetVisibleHexes() const
{
    const Rect units = GetVisibleUnits();
    // A hex is three character cells wide and two lines high.
    const Rect hexes(units.left / 3, units.top / 2, std::min(units.right / 3 + 1, m_maxX + 1),
                      std::min(units.bottom / 2 + 1, m_maxY + 1));
    return hexes.IsRectEmpty() ? Rect() : hexes;
}

Rect BigScrollView::GetVisibleUnits(Rect* rect) const
{
    const ScrollExtent horz = m_window.GetScrollExtent(Axis::horizontal);
    const ScrollExtent vert = m_window.GetScrollExtent(Axis::vertical);
    const Rect units(horz.position, vert.position,
                      std::min(horz.position + horz.page, horz.range - 1),
                      std::min(vert.position + vert.page, vert.range - 1));
    if (rect != nullptr)
        *rect = units;
    return units;
}

void BigScrollView::GetHexOrigin(int x, int y, int& px, int& py) const
{
    GetHexOrigin(GetVisibleUnits(), x, y, px, py);
}

void BigScrollView::GetHexOrigin(const Rect& units, int x, int y, int& px, int& py) const
{
    const int pitch = m_hexPitch;
    const int cell = pitch / 3;
    // Twice the truncated third, not two thirds of the pitch: the scroll position counts cells.
    px = (x - units.left / 3) * pitch - (units.left % 3) * cell;
    py = (2 * y - units.top) * m_lineHeight;
    if (m_showCoords) {
        px += m_rulerWidth;
        py += m_rulerHeight;
    }
}

void BigScrollView::GetHexTopLeft(const Rect& units, int x, int y, int& px, int& py) const
{
    GetHexOrigin(units, x, y, px, py);
    if (x % 2 == 0)
        py += m_lineHeight;  // even columns sit one line lower
}

int BigScrollView::CountDigits(int n)
{
    int digits = 0;
    while (n > 0) {
        n /= 10;
        ++digits;
    }
    return digits;
}

void BigScrollView::SetShowCoords(bool show)
{
    m_showCoords = show;
    RecalcLayout();
    InvalidateRect(nullptr);
}

void BigScrollView::InvalidateRect(const Rect* rect)
{
    m_window.InvalidateRect(rect);
}

int BigScrollView::OnCreate()
{
    m_window.ShowScrollBars(true);
    SetZoomFont(kStartPointSize);
    SetMapSize(0, 0);
    return 0;
}

void BigScrollView::OnSize(unsigned /*type*/, int /*cx*/, int /*cy*/)
{
    // The layout reads the client rectangle itself.
    RecalcLayout();
}

bool BigScrollView::OnEraseBkgnd(TextSurface* /*surface*/)
{
    // OnDraw fills the whole client area itself.
    return true;
}
