#pragma once
// Where the view's text art goes: one character cell after another from a rectangle's top-left
// corner, each cell on opaque black, clipped to the rectangle.

#include <climits>
#include <cstddef>
#include <string_view>

#include "platform/geometry.h"
#include "platform/types.h"
#include "view/font.h"

// One piece of a tile: text in a rectangle that lies relative to the tile's corner.
struct CTextPiece {
    std::string_view text;
    CRect rect;
    COLORREF color = 0;
};

class CTextSurface {
public:
    virtual ~CTextSurface() = default;
    virtual void FillSolidRect(const CRect& rect, COLORREF color) = 0;
    // Texts follow the ampersand rule of menu labels: "&&" shows one ampersand, a lone "&" only
    // marks the next character and shows nothing itself. An empty text draws nothing.
    virtual void DrawText(const CFont& font, std::string_view text, const CRect& rect,
                          COLORREF color) = 0;
    // Draws the pieces in their order as DrawText would, each moved by the corner. The key stands
    // for the pieces: with one font the same key always comes with the same pieces, so that a
    // surface may keep their picture and copy it the next time. Keys are small numbers.
    virtual void DrawTile(const CFont& font, unsigned nKey, const CTextPiece* pPieces,
                          std::size_t nCount, CPoint corner)
    {
        static_cast<void>(nKey);
        for (std::size_t i = 0; i < nCount; ++i) {
            const CRect& r = pPieces[i].rect;
            DrawText(font, pPieces[i].text,
                     CRect(r.left + corner.x, r.top + corner.y, r.right + corner.x,
                           r.bottom + corner.y),
                     pPieces[i].color);
        }
    }
    // Nothing drawn outside this rectangle shows; a surface that clips nothing holds every pixel.
    virtual CRect GetClipBox() const { return CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }
};

// Calls f(index, character) for each character that the ampersand rule leaves on screen,
// index counting shown characters from 0.
template <class F>
void ForEachShownChar(std::string_view text, F&& f)
{
    int shown = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 >= text.size())
                break;
            ++i;
        }
        f(shown++, text[i]);
    }
}
