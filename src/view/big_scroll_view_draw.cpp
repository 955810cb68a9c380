// SPDX-License-Identifier: MIT
// The text art: every hex as "/GG\" over "\GE/" with its caps, the outside filler, the edge
// column and the pieces of the coordinate rulers.

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "view/big_scroll_view.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFrameGrey = RGB(200, 200, 200);

constexpr bool IsEven(int n) { return n % 2 == 0; }

// Tile keys beside the 256 cells.
constexpr unsigned kOutsideKey = 256;
constexpr unsigned kOutsideEdgeKey = 257;

constexpr char HexDigit(int n) { return "0123456789ABCDEF"[n & 0x0F]; }

// Rounds towards minus infinity; the clip box may lie anywhere, also far outside the view.
long long FloorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

int Clamp(long long n, int low, int high)
{
    return static_cast<int>(std::clamp<long long>(n, low, high));
}

// The text that shows the two characters: the drawing shows a doubled ampersand as one.
std::string_view PairText(char first, char second, char (&buffer)[4])
{
    std::size_t n = 0;
    for (const char ch : {first, second}) {
        if (ch == '&')
            buffer[n++] = '&';
        buffer[n++] = ch;
    }
    return std::string_view(buffer, n);
}

// Ends the row cache also when the store throws.
class RowCacheScope {
public:
    RowCacheScope(CellRowCache& cache, int x0, int count) : m_cache(cache)
    {
        m_cache.Begin(x0, count);
    }
    ~RowCacheScope() { m_cache.End(); }
    RowCacheScope(const RowCacheScope&) = delete;
    RowCacheScope& operator=(const RowCacheScope&) = delete;

private:
    CellRowCache& m_cache;
};

}  // namespace

bool BigScrollView::ReadCell(int x, int y, BYTE& cell)
{
    if (m_document == nullptr) {
        cell = TERRAIN_OUTSIDE;
        return false;
    }
    try {
        return m_rowCache.GetCell(m_document->GetMapStore(), x, y, cell);
    } catch (const FileException& e) {
        // Drawn as off the map; the document tells the user once the event has ended.
        m_document->ReportTrouble(e.GetText());
        cell = TERRAIN_OUTSIDE;
        return false;
    }
}

void BigScrollView::DrawPiece(TextSurface& dc, std::string_view text, int left, int top,
                               int right, int bottom, COLORREF color)
{
    if (m_font && !text.empty())
        dc.DrawText(*m_font, text, Rect(left, top, right, bottom), color);
}

void BigScrollView::OnDraw(TextSurface* surface)
{
    TextSurface& dc = *surface;
    const Rect client = m_window.GetClientRect();
    const Rect units = GetVisibleUnits();
    // The hexes, whole character cells side by side, cover the map area as far as the edge
    // column and the end of the last row: only the rest is filled first.
    Rect covered;
    if (HasMapSize() && HasCells() && m_hexPitch == 3 * (m_hexPitch / 3)) {
        const Rect settled = GetSettledArea(units);
        covered = Rect(m_showCoords ? m_rulerWidth : 0, m_showCoords ? m_rulerHeight : 0,
                        settled.right, settled.bottom)
                      .Intersect(client);
    }
    if (covered.IsRectEmpty()) {
        dc.FillSolidRect(client, kBlack);
    } else {
        dc.FillSolidRect(Rect(client.left, client.top, client.right, covered.top), kBlack);
        dc.FillSolidRect(Rect(client.left, covered.top, covered.left, covered.bottom), kBlack);
        dc.FillSolidRect(Rect(covered.right, covered.top, client.right, covered.bottom), kBlack);
        dc.FillSolidRect(Rect(client.left, covered.bottom, client.right, client.bottom), kBlack);
    }

    if (HasMapSize() && HasCells()) {
        const Rect clip = dc.GetClipBox();
        const Rect hexes = GetHexesNear(clip, units);
        RowCacheScope cacheScope(m_rowCache, hexes.left, hexes.Width());
        for (int y = hexes.top; y < hexes.bottom; ++y)
            for (int x = hexes.left; x < hexes.right; ++x)
                if (HexMayReach(clip, units, x, y))
                    DrawHex(dc, units, x, y);
        DrawOutlines(dc, units, clip);
        DrawFloatingOutline(dc, units, clip);
    }

    UpdateCursor(dc, units);
}

Rect BigScrollView::GetHexesNear(const Rect& clip, const Rect& units) const
{
    const int P = m_hexPitch;
    const int L = m_lineHeight;
    const int firstX = units.left / 3;
    const int lastX = units.right / 3 + 1;  // the edge column
    const int firstY = units.top / 2;
    const int lastY = units.bottom / 2;
    // Where column firstX and row 0 would start, with a margin as wide as HexMayReach's.
    int px = 0;
    int py = 0;
    GetHexOrigin(units, firstX, 0, px, py);
    int left = Clamp(firstX + FloorDiv(static_cast<long long>(clip.left) - px, P) - 1, firstX,
                     lastX + 1);
    int right = Clamp(firstX + FloorDiv(static_cast<long long>(clip.right) - px, P) + 1, firstX,
                      lastX + 1);
    int top = Clamp(FloorDiv(static_cast<long long>(clip.top) - py - 5 * L, 2 * L), firstY,
                    lastY + 1);
    int bottom = Clamp(FloorDiv(static_cast<long long>(clip.bottom) - py + 2 * L, 2 * L) + 1,
                       firstY, lastY + 1);
    // The first column and the top row also draw the rulers' pieces.
    if (m_showCoords && clip.left < m_rulerWidth) {
        left = firstX;
        right = std::max(right, firstX + 1);
    }
    if (m_showCoords && clip.top < m_rulerHeight) {
        top = firstY;
        bottom = std::max(bottom, firstY + 1);
    }
    return Rect(left, top, std::max(left, right), std::max(top, bottom));
}

bool BigScrollView::HexMayReach(const Rect& clip, const Rect& units, int x, int y) const
{
    const auto reaches = [&clip](const Rect& r) { return !clip.Intersect(r).IsRectEmpty(); };
    int px = 0;
    int py = 0;
    GetHexOrigin(units, x, y, px, py);
    // From two lines above the origin (the hex above, drawn from an even column's top row) to
    // five below (the hex below an odd column's bottom row, and that one's cap).
    const int top = py - 2 * m_lineHeight;
    const int bottom = py + 5 * m_lineHeight;
    if (reaches(Rect(px, top, px + m_hexPitch, bottom)))
        return true;
    if (!m_showCoords)
        return false;
    return (x == units.left / 3 && reaches(Rect(0, top, m_rulerWidth, bottom))) ||
           (y == units.top / 2 && reaches(Rect(px, 0, px + m_hexPitch, m_rulerHeight)));
}

void BigScrollView::DrawHex(int x, int y)
{
    DrawHex(m_window.GetClientDC(), GetVisibleUnits(), x, y);
}

void BigScrollView::DrawHex(TextSurface& dc, const Rect& units, int x, int y)
{
    const int P = m_hexPitch;
    const int C = P / 3;
    const int L = m_lineHeight;

    // The column one beyond the last that the horizontal scroll window reaches.
    const bool edge = (x == units.right / 3 + 1);
    int px = 0;
    int py = 0;
    GetHexTopLeft(units, x, y, px, py);

    if (IsEven(x)) {
        if (y == units.top / 2) {
            std::string_view cap;
            if (edge)
                cap = "\\";
            else if (y == 0)
                cap = "\\][";
            else
                DrawHex(dc, units, x, y - 1);  // its second line fills the line above this hex
            DrawPiece(dc, cap, px, py - L, px + P, py, kFrameGrey);
        }
    } else if (y == m_maxY) {
        DrawPiece(dc, edge ? "/" : "/][", px, py + 2 * L, px + P, py + 3 * L, kFrameGrey);
    } else if (y == units.bottom / 2) {
        DrawHex(dc, units, x, y + 1);  // its first line fills the line below this hex
    }

    BYTE cell = 0;
    const bool inside = ReadCell(x, y, cell);
    // A line or rectangle being dragged shows over the map what pen up will write.
    if (inside && InPreview(x, y))
        cell = ApplyBrush(cell, m_document->GetBrush(), m_document->GetPaintMode());
    // A floating block shows where it would land; what it lifted shows cleared.
    if (inside && IsFloating())
        FloatingCellAt(x, y, cell, cell);
    COLORREF terrainColor = 0;  // GetTerrainGlyph always sets it
    const char glyph = GetTerrainGlyph(cell, terrainColor);

    char upperText[4];
    char lowerText[4];
    std::string_view upper;
    std::string_view lower;
    if (inside) {
        const char above = (glyph == '+') ? '#' : glyph;  // a bridge is "##" over "++"
        const char base = (glyph == ' ') ? '_' : glyph;
        const int elevation = CellElevation(cell);
        upper = PairText(above, above, upperText);
        lower = PairText(base, elevation != 0 ? HexDigit(elevation) : base, lowerText);
    } else if (!edge) {
        upper = lower = "][";
    }

    // The hex's two lines are one tile, whose look depends on nothing but its key: the cell, or
    // which of the two outside looks it has.
    if (m_font) {
        const TextPiece pieces[] = {
            {"/", Rect(0, 0, C, L), kFrameGrey},
            {upper, Rect(C, 0, 3 * C, L), terrainColor},
            {"\\", Rect(0, L, C, 2 * L), kFrameGrey},
            {lower, Rect(C, L, 3 * C, 2 * L), terrainColor},
        };
        const unsigned key = inside ? cell : (edge ? kOutsideEdgeKey : kOutsideKey);
        dc.DrawTile(*m_font, key, pieces, std::size(pieces), Point{px, py});
    }

    if (m_showCoords)
        DrawRulerPieces(dc, x, y, px, py, edge, units);
}

void BigScrollView::DrawRulerPieces(TextSurface& dc, int x, int y, int px, int py, bool edge,
                                     const Rect& units)
{
    const int P = m_hexPitch;
    const int C = P / 3;
    const int L = m_lineHeight;
    constexpr std::string_view kBlank = "   ";
    char text[32];

    if (x == units.left / 3) {
        DrawPiece(dc, kBlank, 0, py - L, m_rulerWidth, py, kFrameGrey);
        if (py >= m_rulerHeight) {
            // Zero-padded to as many digits as the largest row number has; width 0 pads nothing.
            const int n = std::snprintf(text, sizeof text, "%0*d ", CountDigits(m_maxY), y);
            DrawPiece(dc, std::string_view(text, static_cast<std::size_t>(n)), 0, py,
                      m_rulerWidth, py + L, kFrameGrey);
        } else {
            DrawPiece(dc, kBlank, 0, py, m_rulerWidth, py + L, kFrameGrey);
        }
        DrawPiece(dc, kBlank, 0, py + L, m_rulerWidth, py + 2 * L, kFrameGrey);
    }

    if (y == units.top / 2) {
        DrawPiece(dc, kBlank, px, m_rulerHeight - L, px + P, m_rulerHeight, kFrameGrey);
        if (!edge) {
            // The column number stands upright in the middle cell, units digit lowest.
            int v = x;
            int top = m_rulerHeight - 2 * L;
            for (int i = 0, digits = CountDigits(m_maxX); i < digits; ++i) {
                std::string_view digit = kBlank;
                if (px + C >= m_rulerWidth) {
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
