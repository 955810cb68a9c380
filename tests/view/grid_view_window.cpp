/*
 * Answers the view's window calls without a real window. Scroll calls act on two bar states,
 * drawing goes to a character grid, and pixel moves, marked rectangles and created fonts are
 * logged for tests to compare. The grid is sized once at construction, so a later SetClientSize
 * changes what the view measures but not the grid.
 */
#include "grid_view_window.h"

#include "platform/key_codes.h"

namespace {

// Rounds up so that a partly covered edge cell still has a place: 400 pixels of 7 give 58 cells. A
// cell size of zero gives no cells instead of a division by zero.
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

int CGridViewWindow::GetSystemMetrics(int nIndex) const
{
    return (nIndex == SM_CXVSCROLL || nIndex == SM_CYHSCROLL) ? m_nBarThickness : 0;
}

void CGridViewWindow::ShowScrollBar(int nBar, BOOL bShow)
{
    if (nBar == SB_BOTH)
        barsShown = bShow != FALSE;
}

void CGridViewWindow::GetScrollInfo(int nBar, SCROLLINFO& info, UINT nMask) const
{
    (nBar == SB_HORZ ? m_horz : m_vert).GetScrollInfo(info, nMask);
}

int CGridViewWindow::SetScrollInfo(int nBar, const SCROLLINFO& info, BOOL /*bRedraw*/)
{
    const int pos = bar(nBar).SetScrollInfo(info);
    // Runs once the bar holds its new state, so the view's next GetClientRect sees any size the
    // hook sets.
    if (onSetScrollInfo)
        onSetScrollInfo();
    return pos;
}

void CGridViewWindow::ScrollWindow(int xAmount, int yAmount, const CRect* pClip)
{
    scrolls.push_back(ScrollCall{xAmount, yAmount,
                                 pClip ? std::optional<CRect>(*pClip) : std::nullopt});
}

void CGridViewWindow::InvalidateRect(const CRect* pRect, BOOL /*bErase*/)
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

int CGridViewWindow::GetKeyState(UINT nVirtKey) const
{
    // Negative, with the high bit set, is how Windows reports a key held down.
    return (nVirtKey == VK_CONTROL && m_bCtrl) ? -128 : 0;
}

void CGridViewWindow::ClearLogs()
{
    // The fontsCreated log is kept.
    scrolls.clear();
    invalidated.clear();
    m_grid.TakeDrawCount();
}
