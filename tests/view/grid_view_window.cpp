// SPDX-License-Identifier: MIT
#include "grid_view_window.h"


namespace {

// Rounds up, so a cell only partly inside the client still counts: 400 pixels at 7 give 406 / 7 =
// 58 cells, and 300 at 16 give 19. A cell size of zero or less gives 0 instead of dividing by it.
int CellsFor(int pixels, int cell)
{
    return cell > 0 ? (pixels + cell - 1) / cell : 0;
}

}  // namespace

GridViewWindow::GridViewWindow(int clientWidth, int clientHeight, int barThickness,
                                 int cellWidth, int lineHeight)
    : m_client(0, 0, clientWidth, clientHeight), m_barThickness(barThickness),
      m_grid(cellWidth, lineHeight, CellsFor(clientWidth, cellWidth),
             CellsFor(clientHeight, lineHeight)),
      m_defaultMetrics(cellWidth, lineHeight)
{
}

ScrollExtent GridViewWindow::GetScrollExtent(Axis axis) const
{
    return (axis == Axis::horizontal ? m_horz : m_vert).GetExtent();
}

int GridViewWindow::SetScrollExtent(Axis axis, const ScrollExtent& extent)
{
    // The position is taken before the callback runs, so a handler that resizes the client cannot
    // change what this call returns.
    const int pos = bar(axis).SetExtent(extent);
    if (onScrollSet)
        onScrollSet();
    return pos;
}

int GridViewWindow::SetScrollPosition(Axis axis, int position)
{
    const int pos = bar(axis).SetPosition(position);
    if (onScrollSet)
        onScrollSet();
    return pos;
}

void GridViewWindow::ScrollWindow(int xAmount, int yAmount, const Rect* clipRect)
{
    // The rectangle is copied, as the caller's may be gone when a test reads the log.
    scrolls.push_back(ScrollCall{xAmount, yAmount,
                                 clipRect ? std::optional<Rect>(*clipRect) : std::nullopt});
}

void GridViewWindow::InvalidateRect(const Rect* rect)
{
    invalidated.push_back(rect ? std::optional<Rect>(*rect) : std::nullopt);
}

void GridViewWindow::SetFontMetrics(int pointSize, int cellWidth, int lineHeight)
{
    m_metrics[pointSize] = {cellWidth, lineHeight};
}

std::unique_ptr<Font> GridViewWindow::CreatePointFont(int pointSize,
                                                        const std::string& faceName)
{
    fontsCreated.emplace_back(pointSize, faceName);
    const auto found = m_metrics.find(pointSize);
    // A size never given to SetFontMetrics gets the constructor's cell.
    const auto [cell, line] = found == m_metrics.end() ? m_defaultMetrics : found->second;
    return std::make_unique<GridFont>(cell, line);
}

// Leaves fontsCreated alone, so fonts made before a clear can still be checked after it.
void GridViewWindow::ClearLogs()
{
    scrolls.clear();
    invalidated.clear();
    m_grid.TakeDrawCount();
}
