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

CBigScrollView::CBigScrollView(IViewWindow& window) : m_window(window) {}

CBigScrollView::~CBigScrollView() = default;

void CBigScrollView::SetMapSize(int nWidth, int nHeight)
{
    m_nMaxX = nWidth - 1;
    m_nMaxY = nHeight - 1;
    // On a smaller map the cursor goes to its nearest hex, so that the panes and the pen never
    // show or work on a hex that is not there; without a map it stays where it was. The
    // repaint that a new map brings draws it there.
    if (HasMapSize()) {
        m_nCursorX = std::clamp(m_nCursorX, 0, m_nMaxX);
        m_nCursorY = std::clamp(m_nCursorY, 0, m_nMaxY);
    }
    RecalcLayout();
}

void CBigScrollView::SetZoomFont(int nPointSize)
{
    m_pFont = m_window.CreatePointFont(nPointSize, kFaceName);
    RecalcLayout();
}

void CBigScrollView::ZoomAt(int nPointSize, CPoint point)
{
    // Where the pointer is on the map, in scroll units with their fractions, before and
    // after the font changes.
    const auto unitsAt = [this](CPoint p, const CRect& units) {
        const double cell = m_nHexPitch / 3.0;
        const double x = p.x - (m_bShowCoords ? m_nRulerWidth : 0);
        const double y = p.y - (m_bShowCoords ? m_nRulerHeight : 0);
        return std::pair{units.left + (cell > 0 ? x / cell : 0.0),
                         units.top + (m_nLineHeight > 0 ? y / m_nLineHeight : 0.0)};
    };
    const CRect before = GetVisibleUnits();
    const auto [unitX, unitY] = unitsAt(point, before);
    int hexX = 0;
    int hexY = 0;
    const bool overHex = HexAt(before, point, hexX, hexY);

    SetZoomFont(nPointSize);
    const auto [offsetX, offsetY] = unitsAt(point, CRect());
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

void CBigScrollView::ZoomKeepingCursor(int nPointSize)
{
    SetZoomFont(nPointSize);
    if (HasMapSize() && !IsHexVisible(m_nCursorX, m_nCursorY))
        CentreOn(m_nCursorX, m_nCursorY);
    InvalidateRect(nullptr);
}

void CBigScrollView::RecalcLayout()
{
    CRect rect = m_window.GetClientRect();
    // The bars' thickness comes off whether or not they are shown.
    rect.right -= m_window.GetScrollBarThickness(Axis::vertical);
    rect.bottom -= m_window.GetScrollBarThickness(Axis::horizontal);

    const CSize extent = m_pFont ? m_pFont->GetTextExtent("/  ") : CSize{};
    m_nHexPitch = extent.cx;
    m_nLineHeight = extent.cy;

    if (m_bShowCoords) {
        m_nRulerWidth = ((CountDigits(m_nMaxY) + 1) * m_nHexPitch) / 3;
        m_nRulerHeight = (CountDigits(m_nMaxX) + 1) * m_nLineHeight;
        rect.right -= m_nRulerWidth;
        rect.bottom -= m_nRulerHeight;
    }

    // The positions stay as far as the new extents allow.
    m_window.SetScrollExtent(Axis::horizontal,
                             {3 * m_nMaxX + 2, PageOf(rect.Width(), m_nHexPitch / 3),
                              m_window.GetScrollExtent(Axis::horizontal).position});
    m_window.SetScrollExtent(Axis::vertical,
                             {2 * m_nMaxY + 2, PageOf(rect.Height(), m_nLineHeight),
                              m_window.GetScrollExtent(Axis::vertical).position});

    // Once more with the client area that the first pass's scroll-bar changes leave.
    if (!m_bInLayout) {
        m_bInLayout = true;
        RecalcLayout();
        m_bInLayout = false;
    }
}

CRect CBigScrollView::GetVisibleHexes() const
{
    const CRect units = GetVisibleUnits();
    // A hex is three character cells wide and two lines high.
    const CRect hexes(units.left / 3, units.top / 2, std::min(units.right / 3 + 1, m_nMaxX + 1),
                      std::min(units.bottom / 2 + 1, m_nMaxY + 1));
    return hexes.IsRectEmpty() ? CRect() : hexes;
}

CRect CBigScrollView::GetVisibleUnits(CRect* pRect) const
{
    const ScrollExtent horz = m_window.GetScrollExtent(Axis::horizontal);
    const ScrollExtent vert = m_window.GetScrollExtent(Axis::vertical);
    const CRect units(horz.position, vert.position,
                      std::min(horz.position + horz.page, horz.range - 1),
                      std::min(vert.position + vert.page, vert.range - 1));
    if (pRect != nullptr)
        *pRect = units;
    return units;
}

void CBigScrollView::GetHexOrigin(int x, int y, int& px, int& py) const
{
    GetHexOrigin(GetVisibleUnits(), x, y, px, py);
}

void CBigScrollView::GetHexOrigin(const CRect& units, int x, int y, int& px, int& py) const
{
    const int pitch = m_nHexPitch;
    const int cell = pitch / 3;
    // Twice the truncated third, not two thirds of the pitch: the scroll position counts cells.
    px = (x - units.left / 3) * pitch - (units.left % 3) * cell;
    py = (2 * y - units.top) * m_nLineHeight;
    if (m_bShowCoords) {
        px += m_nRulerWidth;
        py += m_nRulerHeight;
    }
}

void CBigScrollView::GetHexTopLeft(const CRect& units, int x, int y, int& px, int& py) const
{
    GetHexOrigin(units, x, y, px, py);
    if (x % 2 == 0)
        py += m_nLineHeight;  // even columns sit one line lower
}

int CBigScrollView::CountDigits(int n)
{
    int digits = 0;
    while (n > 0) {
        n /= 10;
        ++digits;
    }
    return digits;
}

void CBigScrollView::SetShowCoords(bool bShow)
{
    m_bShowCoords = bShow;
    RecalcLayout();
    InvalidateRect(nullptr);
}

void CBigScrollView::InvalidateRect(const CRect* pRect)
{
    m_window.InvalidateRect(pRect);
}

int CBigScrollView::OnCreate()
{
    m_window.ShowScrollBars(true);
    SetZoomFont(kStartPointSize);
    SetMapSize(0, 0);
    return 0;
}

void CBigScrollView::OnSize(unsigned /*nType*/, int /*cx*/, int /*cy*/)
{
    // The layout reads the client rectangle itself.
    RecalcLayout();
}

bool CBigScrollView::OnEraseBkgnd(CTextSurface* /*pDC*/)
{
    // OnDraw fills the whole client area itself.
    return true;
}
