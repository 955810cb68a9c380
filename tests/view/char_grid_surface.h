#pragma once
// A screen of character cells for testing the view: it records which character in which colour
// lands in each cell, so a drawing reads back as text art.

#include <map>
#include <string>
#include <vector>

#include "view/text_surface.h"

// Fake metrics: every character is cellWidth pixels wide and lineHeight pixels high.
class CGridFont : public CFont {
public:
    CGridFont(int cellWidth, int lineHeight) : m_nCellWidth(cellWidth), m_nLineHeight(lineHeight) {}
    CSize GetTextExtent(std::string_view text) const override
    {
        return CSize{static_cast<int>(text.size()) * m_nCellWidth, m_nLineHeight};
    }

private:
    int m_nCellWidth;
    int m_nLineHeight;
};

class CCharGridSurface : public CTextSurface {
public:
    // A grid of columns x lines cells, each cellWidth x lineHeight pixels.
    CCharGridSurface(int cellWidth, int lineHeight, int columns, int lines);

    void FillSolidRect(const CRect& rect, COLORREF color) override;
    // A character lands in its cell if the cell lies wholly inside the rectangle; text that is
    // not aligned to the cells is a test failure.
    void DrawText(const CFont& font, std::string_view text, const CRect& rect,
                  COLORREF color) override;

    // The screen line by line, trailing blanks and blank lines at the end removed.
    std::vector<std::string> Text() const;
    // The same shape, each character shown as the key letter of its colour ('?' for a colour
    // the key lacks); blank cells stay blank, since a blank's colour does not show.
    std::vector<std::string> Colours(const std::map<COLORREF, char>& key) const;
    char At(int column, int line) const;
    COLORREF ColourAt(int column, int line) const;
    // How many characters were drawn since the last call.
    int TakeDrawCount();

private:
    struct Cell {
        char ch = ' ';
        COLORREF color = 0;
    };
    Cell* CellAt(int column, int line);

    int m_nCellWidth;
    int m_nLineHeight;
    int m_nColumns;
    int m_nLines;
    int m_nDrawn = 0;
    std::vector<Cell> m_cells;
};

// The colour letters the tests use.
const std::map<COLORREF, char>& ColourKey();
