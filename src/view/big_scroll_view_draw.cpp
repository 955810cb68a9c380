// The text art: every hex as "/GG\" over "\GE/" with its caps, the outside filler, the edge
// column and the pieces of the coordinate rulers.

#include <cstdio>

#include "view/big_scroll_view.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFrameGrey = RGB(200, 200, 200);

constexpr bool IsEven(int n) { return n % 2 == 0; }

constexpr char HexDigit(int n) { return "0123456789ABCDEF"[n & 0x0F]; }

// Ends the row cache also when the store throws.
class CRowCacheScope {
public:
    CRowCacheScope(CCellRowCache& cache, CMapStore* pStore, int x0, int count) : m_cache(cache)
    {
        m_cache.Begin(pStore, x0, count);
    }
    ~CRowCacheScope() { m_cache.End(); }
    CRowCacheScope(const CRowCacheScope&) = delete;
    CRowCacheScope& operator=(const CRowCacheScope&) = delete;

private:
    CCellRowCache& m_cache;
};

}  // namespace

bool CBigScrollView::ReadCell(int x, int y, BYTE& cell)
{
    if (m_pDocument == nullptr) {
        cell = TERRAIN_OUTSIDE;
        return false;
    }
    return m_rowCache.GetCell(m_pDocument->GetMapStore(), x, y, cell);
}

void CBigScrollView::DrawPiece(CTextSurface& dc, std::string_view text, int left, int top,
                               int right, int bottom, COLORREF color)
{
    if (m_pFont && !text.empty())
        dc.DrawText(*m_pFont, text, CRect(left, top, right, bottom), color);
}

void CBigScrollView::OnDraw(CTextSurface* pDC)
{
    pDC->FillSolidRect(m_window.GetClientRect(), kBlack);

    if (!HasMapSize()) {
        for (int pane = 0; pane < 4; ++pane)
            SetPaneText(pane, "");
    } else if (HasCells()) {
        const CRect units = GetVisibleUnits();
        const int firstX = units.left / 3;
        const int lastX = units.right / 3 + 1;  // the edge column
        CMapStore* pStore = m_pDocument ? &m_pDocument->GetMapStore() : nullptr;
        CRowCacheScope cacheScope(m_rowCache, pStore, firstX, lastX - firstX + 1);
        for (int y = units.top / 2; y <= units.bottom / 2; ++y)
            for (int x = firstX; x <= lastX; ++x)
                DrawHex(x, y);
    }

    UpdateCursor();
}

void CBigScrollView::DrawHex(int x, int y)
{
    const CRect units = GetVisibleUnits();
    CTextSurface& dc = m_window.GetClientDC();
    const int P = m_nHexPitch;
    const int C = P / 3;
    const int L = m_nLineHeight;

    // The column one beyond the last that the horizontal scroll window reaches.
    const bool edge = (x == units.right / 3 + 1);
    int px = 0;
    int py = 0;
    GetHexOrigin(x, y, px, py);

    if (IsEven(x)) {
        if (y == units.top / 2) {
            std::string_view cap;
            if (edge)
                cap = "\\";
            else if (y == 0)
                cap = "\\][";
            else
                DrawHex(x, y - 1);  // its second line fills the line above this hex
            DrawPiece(dc, cap, px, py, px + P, py + L, kFrameGrey);
        }
        py += L;  // even columns sit one line lower
    } else if (y == m_nMaxY) {
        DrawPiece(dc, edge ? "/" : "/][", px, py + 2 * L, px + P, py + 3 * L, kFrameGrey);
    } else if (y == units.bottom / 2) {
        DrawHex(x, y + 1);  // its first line fills the line below this hex
    }

    DrawPiece(dc, "/", px, py, px + C, py + L, kFrameGrey);

    BYTE cell = 0;
    const bool inside = ReadCell(x, y, cell);
    COLORREF terrainColor = kFrameGrey;
    const char glyph = GetTerrainGlyph(cell, terrainColor);

    // The drawing shows a doubled ampersand as one.
    char upper[4] = {};
    char lower[4] = {};
    if (inside) {
        if (glyph == '+') {
            upper[0] = upper[1] = '#';
        } else if (glyph == '&') {
            upper[0] = upper[1] = upper[2] = upper[3] = '&';
        } else {
            upper[0] = upper[1] = glyph;
        }
        const char base = (glyph == ' ') ? '_' : glyph;
        const int elevation = CellElevation(cell);
        if (elevation != 0) {
            if (glyph == '&') {
                lower[0] = lower[1] = '&';
                lower[2] = HexDigit(elevation);
            } else {
                lower[0] = base;
                lower[1] = HexDigit(elevation);
            }
        } else if (glyph == '&') {
            lower[0] = lower[1] = lower[2] = lower[3] = '&';
        } else {
            lower[0] = lower[1] = base;
        }
    } else if (!edge) {
        upper[0] = lower[0] = ']';
        upper[1] = lower[1] = '[';
    }
    auto textOf = [](const char(&piece)[4]) {
        std::size_t n = 0;
        while (n < 4 && piece[n] != '\0')
            ++n;
        return std::string_view(piece, n);
    };

    DrawPiece(dc, textOf(upper), px + C, py, px + 3 * C, py + L, terrainColor);
    DrawPiece(dc, "\\", px, py + L, px + C, py + 2 * L, kFrameGrey);
    DrawPiece(dc, textOf(lower), px + C, py + L, px + 3 * C, py + 2 * L, terrainColor);

    if (m_bShowCoords)
        DrawRulerPieces(dc, x, y, px, py, edge, units);
}

void CBigScrollView::DrawRulerPieces(CTextSurface& dc, int x, int y, int px, int py, bool edge,
                                     const CRect& units)
{
    const int P = m_nHexPitch;
    const int C = P / 3;
    const int L = m_nLineHeight;
    constexpr std::string_view kBlank = "   ";
    char text[32];

    if (x == units.left / 3) {
        DrawPiece(dc, kBlank, 0, py - L, m_nRulerWidth, py, kFrameGrey);
        if (py >= m_nRulerHeight) {
            // Zero-padded to as many digits as the largest row number has; width 0 pads nothing.
            const int n = std::snprintf(text, sizeof text, "%0*d ", CountDigits(m_nMaxY), y);
            DrawPiece(dc, std::string_view(text, static_cast<std::size_t>(n)), 0, py,
                      m_nRulerWidth, py + L, kFrameGrey);
        } else {
            DrawPiece(dc, kBlank, 0, py, m_nRulerWidth, py + L, kFrameGrey);
        }
        DrawPiece(dc, kBlank, 0, py + L, m_nRulerWidth, py + 2 * L, kFrameGrey);
    }

    if (y == units.top / 2) {
        DrawPiece(dc, kBlank, px, m_nRulerHeight - L, px + P, m_nRulerHeight, kFrameGrey);
        if (!edge) {
            // The column number stands upright in the middle cell, units digit lowest.
            int v = x;
            int top = m_nRulerHeight - 2 * L;
            for (int i = 0, digits = CountDigits(m_nMaxX); i < digits; ++i) {
                std::string_view digit = kBlank;
                if (px + C >= m_nRulerWidth) {
                    const int n = std::snprintf(text, sizeof text, " %d ", v % 10);
                    digit = std::string_view(text, static_cast<std::size_t>(n));
                }
                DrawPiece(dc, digit, px, top, px + P, top + L, kFrameGrey);
                top -= L;
                v /= 10;
            }
        }
    }
}
