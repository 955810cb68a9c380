// SPDX-License-Identifier: MIT
#pragma once
// A screen of character cells for testing the view: it records which character in which colour
// lands in each cell, so a drawing reads back as text art.

#include <map>
#include <string>
#include <vector>

#include "view/text_surface.h"

// Fake metrics: every character is cellWidth pixels wide and lineHeight pixels high.
class GridFont : public Font {
public:
    GridFont(int cellWidth, int lineHeight) : m_cellWidth(cellWidth), m_lineHeight(lineHeight) {}
    Size GetTextExtent(std::string_view text) const override
    {
        return Size{static_cast<int>(text.size()) * m_cellWidth, m_lineHeight};
    }

private:
    int m_cellWidth;
    int m_lineHeight;
};

class CharGridSurface : public TextSurface {
public:
    // A grid of columns x lines cells, each cellWidth x lineHeight pixels.
    CharGridSurface(int cellWidth, int lineHeight, int columns, int lines);

    void FillSolidRect(const Rect& rect, COLORREF color) override;
    // A character lands in its cell if the cell lies wholly inside the rectangle; text that is
    // not aligned to the cells is a test failure.
    void DrawText(const Font& font, std::string_view text, const Rect& rect,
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

    int m_cellWidth;
    int m_lineHeight;
    int m_columns;
    int m_lines;
    int m_drawn = 0;
    std::vector<Cell> m_cells;
};

// The colour letters the tests use.
const std::map<COLORREF, char>& ColourKey();
