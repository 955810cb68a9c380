// SPDX-License-Identifier: MIT
#pragma once
// Where the view's text art goes: one character cell after another from a rectangle's top-left
// corner, each cell on opaque black, clipped to the rectangle.

#include <climits>
#include <cstddef>
#include <string_view>

#include "base/geometry.h"
#include "base/types.h"
#include "view/font.h"

// One piece of a tile: text in a rectangle that lies relative to the tile's corner.
struct TextPiece {
    std::string_view text;
    Rect rect;
    COLORREF color = 0;
};

class TextSurface {
public:
    virtual ~TextSurface() = default;
    virtual void FillSolidRect(const Rect& rect, COLORREF color) = 0;
    // Texts follow the ampersand rule of menu labels: "&&" shows one ampersand, a lone "&" only
    // marks the next character and shows nothing itself. An empty text draws nothing.
    virtual void DrawText(const Font& font, std::string_view text, const Rect& rect,
                          COLORREF color) = 0;
    // Draws the pieces in their order as DrawText would, each moved by the corner. The key stands
    // for the pieces: with one font the same key always comes with the same pieces, so that a
    // surface may keep their picture and copy it the next time. Keys are small numbers.
    virtual void DrawTile(const Font& font, unsigned key, const TextPiece* pieces,
                          std::size_t pieceCount, Point corner)
    {
        static_cast<void>(key);
        for (std::size_t i = 0; i < pieceCount; ++i) {
            const Rect& r = pieces[i].rect;
            DrawText(font, pieces[i].text,
                     Rect(r.left + corner.x, r.top + corner.y, r.right + corner.x,
                           r.bottom + corner.y),
                     pieces[i].color);
        }
    }
    // Nothing drawn outside this rectangle shows; a surface that clips nothing holds every pixel.
    virtual Rect GetClipBox() const { return Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }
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
