/*
 * Stands in for a screen by turning pixel drawing into a grid of characters and colours that tests
 * can compare as text. FillSolidRect and DrawText map pixel rectangles to cells and write them
 * through CellAt; Text and Colours read the same cells back as strings. Cells keep their content
 * until overdrawn, so what is read back is the sum of the drawing so far, while the draw counter
 * starts again at each TakeDrawCount.
 */
#include "char_grid_surface.h"

#include <gtest/gtest.h>

CCharGridSurface::CCharGridSurface(int cellWidth, int lineHeight, int columns, int lines)
    : m_nCellWidth(cellWidth), m_nLineHeight(lineHeight), m_nColumns(columns), m_nLines(lines),
      m_cells(static_cast<std::size_t>(columns * lines))
{
}

CCharGridSurface::Cell* CCharGridSurface::CellAt(int column, int line)
{
    if (column < 0 || column >= m_nColumns || line < 0 || line >= m_nLines)
        return nullptr;
    return &m_cells[static_cast<std::size_t>(line * m_nColumns + column)];
}

// The position must be on the grid, because the pointer from CellAt is used without a null check.
char CCharGridSurface::At(int column, int line) const
{
    return const_cast<CCharGridSurface*>(this)->CellAt(column, line)->ch;
}

COLORREF CCharGridSurface::ColourAt(int column, int line) const
{
    return const_cast<CCharGridSurface*>(this)->CellAt(column, line)->color;
}

int CCharGridSurface::TakeDrawCount()
{
    const int n = m_nDrawn;
    m_nDrawn = 0;
    return n;
}

void CCharGridSurface::FillSolidRect(const CRect& rect, COLORREF color)
{
    for (int line = 0; line < m_nLines; ++line)
        for (int column = 0; column < m_nColumns; ++column) {
            const CRect cell(column * m_nCellWidth, line * m_nLineHeight,
                             (column + 1) * m_nCellWidth, (line + 1) * m_nLineHeight);
            // A cell is blanked only if the rectangle covers it whole; one covered in part keeps
            // its character and colour.
            if (cell.Intersect(rect) == cell)
                *CellAt(column, line) = Cell{' ', color};
        }
}

void CCharGridSurface::DrawText(const CFont& /*font*/, std::string_view text, const CRect& rect,
                                COLORREF color)
{
    // Both sizes are divisors below, so zero must not get through.
    if (m_nCellWidth <= 0 || m_nLineHeight <= 0)
        return;
    ForEachShownChar(text, [&](int index, char ch) {
        const CRect box(rect.left + index * m_nCellWidth, rect.top,
                        rect.left + (index + 1) * m_nCellWidth, rect.top + m_nLineHeight);
        // Tested before the alignment, so a clipped character is neither counted nor reported. The
        // return ends this character only.
        if (box.Intersect(rect) != box)
            return;  // clipped
        if (box.left % m_nCellWidth != 0 || box.top % m_nLineHeight != 0) {
            ADD_FAILURE() << "text \"" << text << "\" off the grid at " << box.left << ", "
                          << box.top;
            return;
        }
        // Counted before the lookup, so an aligned character beyond the grid counts too: at width
        // 7, left -7 gives column -1 and no cell.
        ++m_nDrawn;
        if (Cell* cell = CellAt(box.left / m_nCellWidth, box.top / m_nLineHeight))
            *cell = Cell{ch, color};
    });
}

std::vector<std::string> CCharGridSurface::Text() const
{
    std::vector<std::string> lines;
    for (int line = 0; line < m_nLines; ++line) {
        std::string text;
        for (int column = 0; column < m_nColumns; ++column)
            text += At(column, line);
        // On a blank line find_last_not_of gives npos, and adding 1 wraps to 0, leaving an empty
        // string.
        lines.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::vector<std::string> CCharGridSurface::Colours(const std::map<COLORREF, char>& key) const
{
    // Text trims only at the ends, so its indexes still match the grid's columns and lines.
    std::vector<std::string> lines = Text();
    for (int line = 0; line < static_cast<int>(lines.size()); ++line)
        for (int column = 0; column < static_cast<int>(lines[line].size()); ++column) {
            if (lines[line][column] == ' ')
                continue;
            const auto found = key.find(ColourAt(column, line));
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
    };
    return key;
}
