// SPDX-License-Identifier: MIT
#include "model/map_colour.h"

// Both functions answer from one 256-entry table of terrain colours, built by the first call and
// kept for the life of the program.
COLORREF MapPixelColour(MapCell cell)
{
    return MapPixelPalette()[cell];
}

const std::array<COLORREF, 256>& MapPixelPalette()
{
    static const std::array<COLORREF, 256> palette = [] {
        std::array<COLORREF, 256> colours{};
        for (int value = 0; value < 256; ++value) {
            COLORREF colour = 0;
            const char glyph = GetTerrainGlyph(static_cast<MapCell>(value), colour);
            // A glyph of char -1 counts as blank too, whatever colour came with it.
            colours[value] = glyph == ' ' || glyph == static_cast<char>(-1) ? RGB(0, 0, 0) : colour;
        }
        return colours;
    }();
    return palette;
}
