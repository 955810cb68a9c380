// SPDX-License-Identifier: MIT
#pragma once
// The view font on Qt: "Courier New" through Qt's font matching, sized in tenths of a point at
// the screen's resolution, fully hinted so that every advance is a whole number of pixels.
// It keeps each glyph it has drawn once, per colour, as a ready character cell.
//
// Its pixels are device pixels: on a screen of device pixel ratio r the font is made r times
// the point size, so that its cells and glyphs are as sharp as the screen.

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "base/types.h"
#include "view/font.h"

class ViewFont : public Font {
public:
    ViewFont(int pointSize, const QString& faceName, qreal devicePixelRatio = 1.0);

    Size GetTextExtent(std::string_view text) const override;

    const QFont& qfont() const { return m_font; }
    // One character cell: the advance of a character and the height of a line.
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }

    // The glyphs of one colour; a cell stays empty until its glyph is drawn.
    struct GlyphTable {
        COLORREF color = 0;
        std::array<std::vector<std::uint32_t>, 256> cells;
    };
    const GlyphTable& GetGlyphs(COLORREF color) const;
    // The glyph of a byte (Latin-1) on black, GetCellWidth() x GetCellHeight() pixels of
    // QImage::Format_RGB32, row by row. Drawn on first use.
    const std::uint32_t* GetGlyphCell(const GlyphTable& table, unsigned char ch) const
    {
        if (table.cells[ch].empty())
            DrawGlyph(const_cast<GlyphTable&>(table), ch);
        return table.cells[ch].data();
    }

    // The picture of the pieces a tile key stands for (TextSurface::DrawTile), made by the
    // surface on first use. Only a tile whose pieces cover its box is kept as a picture.
    struct Tile {
        bool made = false;
        bool whole = false;
        Rect box;  // relative to the tile's corner
        std::vector<std::uint32_t> pixels;  // box.Width() x box.Height(), row by row
    };
    // Null for a key too large to keep.
    Tile* GetTile(unsigned key) const;

private:
    void DrawGlyph(GlyphTable& table, unsigned char ch) const;

    QFont m_font;
    int m_ascent = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    // A handful of colours are in use: a short scan finds the table.
    mutable std::vector<std::unique_ptr<GlyphTable>> m_tables;
    mutable std::vector<Tile> m_tiles;  // by key
};
