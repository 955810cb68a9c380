// SPDX-License-Identifier: MIT
#include "char_grid_surface.h"

#include <gtest/gtest.h>

// An in-memory drawing surface for tests: fills and text land in a grid of character cells, each
// holding one character and one colour, which can be read back as lines of strings. Drawing takes
// pixel coordinates and turns them into cells by the cell width and line height. Text gives the
// characters, and Colours replaces each of them with a letter looked up by its colour. A running
// count of drawn characters is kept beside the cells.
CharGridSurface::CharGridSurface(int cellWidth, int lineHeight, int columns, int lines)
    : m_cellWidth(cellWidth), m_lineHeight(lineHeight), m_columns(columns), m_lines(lines),
      m_cells(static_cast<std::size_t>(columns * lines))
{
}

CharGridSurface::Cell* CharGridSurface::CellAt(int column, int line)
{
    if (column < 0 || column >= m_columns || line < 0 || line >= m_lines)
        return nullptr;
    return &m_cells[static_cast<std::size_t>(line * m_columns + column)];
}

char CharGridSurface::At(int column, int line) const
{
    return const_cast<CharGridSurface*>(this)->CellAt(column, line)->ch;
}

COLORREF CharGridSurface::ColourAt(int column, int line) const
{
    return const_cast<CharGridSurface*>(this)->CellAt(column, line)->color;
}

// Reading resets the count, so each call reports only the characters drawn since the previous one.
int CharGridSurface::TakeDrawCount()
{
    const int n = m_drawn;
    m_drawn = 0;
    return n;
}

void CharGridSurface::FillSolidRect(const Rect& rect, COLORREF color)
{
    for (int line = 0; line < m_lines; ++line)
        for (int column = 0; column < m_columns; ++column) {
            const Rect cell(column * m_cellWidth, line * m_lineHeight,
                             (column + 1) * m_cellWidth, (line + 1) * m_lineHeight);
            // Only cells wholly inside the rectangle are blanked. With cells 8 wide, a fill from x
            // = 4 to 16 leaves column 0 as it was and clears column 1.
            if (cell.Intersect(rect) == cell)
                *CellAt(column, line) = Cell{' ', color};
        }
}

void CharGridSurface::DrawText(const Font& /*font*/, std::string_view text, const Rect& rect,
                                COLORREF color)
{
    // Both sizes are divisors below.
    if (m_cellWidth <= 0 || m_lineHeight <= 0)
        return;
    ForEachShownChar(text, [&](int index, char ch) {
        const Rect box(rect.left + index * m_cellWidth, rect.top,
                        rect.left + (index + 1) * m_cellWidth, rect.top + m_lineHeight);
        // Clipping comes before the grid check, so a character that does not fit wholly in rect is
        // neither counted nor reported as misaligned.
        if (box.Intersect(rect) != box)
            return;  // clipped
        if (box.left % m_cellWidth != 0 || box.top % m_lineHeight != 0) {
            ADD_FAILURE() << "text \"" << text << "\" off the grid at " << box.left << ", "
                          << box.top;
            return;
        }
        // Counted even when the box lies beyond the grid, where CellAt gives null and nothing is
        // stored.
        ++m_drawn;
        if (Cell* cell = CellAt(box.left / m_cellWidth, box.top / m_lineHeight))
            *cell = Cell{ch, color};
    });
}

std::vector<std::string> CharGridSurface::Text() const
{
    std::vector<std::string> lines;
    for (int line = 0; line < m_lines; ++line) {
        std::string text;
        for (int column = 0; column < m_columns; ++column)
            text += At(column, line);
        // For an all-blank row find_last_not_of gives npos, and adding 1 wraps to 0, leaving an
        // empty string.
        lines.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    // Only trailing empty lines go; those above stay, so an index into the result is still the
    // grid row, which Colours relies on.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::vector<std::string> CharGridSurface::Colours(const std::map<COLORREF, char>& key) const
{
    std::vector<std::string> lines = Text();
    for (int line = 0; line < static_cast<int>(lines.size()); ++line)
        for (int column = 0; column < static_cast<int>(lines[line].size()); ++column) {
            // Blanks stay blank, so the colour of a fill never shows here.
            if (lines[line][column] == ' ')
                continue;
            const auto found = key.find(ColourAt(column, line));
            // A colour absent from the key shows as '?'.
            lines[line][column] = found == key.end() ? '?' : found->second;
        }
    return lines;
}

const std::map<COLORREF, char>& ColourKey()
{
    static const std::map<COLORREF, char> key{
        {RGB(200, 200, 200), 'G'},  // frame grey, clear, road, outside
        {RGB(0, 255, 255), 'c'},    // cursor cyan, shallow water
        {RGB(0, 0, 200), 'B'},      // deep water
        {RGB(255, 0, 0), 'R'},      // fire
        {RGB(255, 255, 255), 'W'},  // building, bridge, wall, ice
        {RGB(150, 150, 0), 'M'},    // mountain
        {RGB(0, 200, 0), 'l'},      // light woods
        {RGB(0, 150, 0), 'h'},      // heavy woods
        {RGB(255, 255, 0), 'Y'},    // rough
        {RGB(150, 150, 150), 's'},  // smoke
        {RGB(255, 0, 255), 'O'},    // a floating block's outline, the selection's second dash
    };
    return key;
}
