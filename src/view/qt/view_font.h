#pragma once
// The view font on Qt: "Courier New" through Qt's font matching, sized in tenths of a point at
// the screen's resolution, fully hinted so that every advance is a whole number of pixels.
// It keeps each glyph it has drawn once, per colour, as a ready character cell.

#include <QFont>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/font.h"
#include "platform/types.h"

class CViewFont : public CFont {
public:
    CViewFont(int nPointSize, const QString& faceName);

    CSize GetTextExtent(std::string_view text) const override;

    const QFont& qfont() const { return m_font; }
    int GetAscent() const { return m_nAscent; }
    // One character cell: the advance of a character and the height of a line.
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }

    // The glyph of a byte (Latin-1) in a colour on black, GetCellWidth() x GetCellHeight()
    // pixels of QImage::Format_RGB32, row by row. Drawn on first use.
    const std::uint32_t* GetGlyphCell(unsigned char ch, COLORREF color) const;

private:
    struct GlyphTable {
        COLORREF color = 0;
        std::bitset<256> drawn;
        std::array<std::vector<std::uint32_t>, 256> cells;
    };
    GlyphTable& TableFor(COLORREF color) const;
    void DrawGlyph(GlyphTable& table, unsigned char ch) const;

    QFont m_font;
    int m_nAscent = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    // A handful of colours are in use; the last one asked for is usually asked for again.
    mutable std::vector<std::unique_ptr<GlyphTable>> m_tables;
    mutable GlyphTable* m_pLastTable = nullptr;
};
