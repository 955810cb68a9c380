#include "grid_view_window.h"


namespace {

int CellsFor(int pixels, int cell)
{
    return cell > 0 ? (pixels + cell - 1) / cell : 0;
}

}  // namespace

CGridViewWindow::CGridViewWindow(int clientWidth, int clientHeight, int barThickness,
                                 int cellWidth, int lineHeight)
    : m_client(0, 0, clientWidth, clientHeight), m_nBarThickness(barThickness),
      m_grid(cellWidth, lineHeight, CellsFor(clientWidth, cellWidth),
             CellsFor(clientHeight, lineHeight)),
      m_defaultMetrics(cellWidth, lineHeight)
{
}

ScrollExtent CGridViewWindow::GetScrollExtent(Axis axis) const
{
    return (axis == Axis::horizontal ? m_horz : m_vert).GetExtent();
}

int CGridViewWindow::SetScrollExtent(Axis axis, const ScrollExtent& extent)
{
    const int pos = bar(axis).SetExtent(extent);
    if (onScrollSet)
        onScrollSet();
    return pos;
}

int CGridViewWindow::SetScrollPosition(Axis axis, int position)
{
    const int pos = bar(axis).SetPosition(position);
    if (onScrollSet)
        onScrollSet();
    return pos;
}

void CGridViewWindow::ScrollWindow(int xAmount, int yAmount, const CRect* pClip)
{
    scrolls.push_back(ScrollCall{xAmount, yAmount,
                                 pClip ? std::optional<CRect>(*pClip) : std::nullopt});
}

void CGridViewWindow::InvalidateRect(const CRect* pRect)
{
    invalidated.push_back(pRect ? std::optional<CRect>(*pRect) : std::nullopt);
}

void CGridViewWindow::SetFontMetrics(int nPointSize, int cellWidth, int lineHeight)
{
    m_metrics[nPointSize] = {cellWidth, lineHeight};
}

std::unique_ptr<CFont> CGridViewWindow::CreatePointFont(int nPointSize,
                                                        const std::string& faceName)
{
    fontsCreated.emplace_back(nPointSize, faceName);
    const auto found = m_metrics.find(nPointSize);
    const auto [cell, line] = found == m_metrics.end() ? m_defaultMetrics : found->second;
    return std::make_unique<CGridFont>(cell, line);
}

void CGridViewWindow::ClearLogs()
{
    scrolls.clear();
    invalidated.clear();
    m_grid.TakeDrawCount();
}
