#pragma once
// The view's window services for tests: a client area of a chosen size drawn as a character
// grid, two scroll-bar states, and a log of every pixel move and every rectangle marked.

#include <functional>
#include <map>
#include <ostream>
#include <optional>
#include <utility>
#include <vector>

#include "char_grid_surface.h"
#include "platform/scroll_bar_state.h"
#include "view/view_window.h"

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

struct ScrollCall {
    int dx = 0;
    int dy = 0;
    std::optional<CRect> clip;
    bool operator==(const ScrollCall&) const = default;
};

inline void PrintTo(const ScrollCall& call, std::ostream* os)
{
    *os << "scroll " << call.dx << ", " << call.dy << " in ";
    if (call.clip)
        PrintTo(*call.clip, os);
    else
        *os << "the client area";
}

class CGridViewWindow : public IViewWindow {
public:
    // Fonts measure "/  " as 3 x cellWidth by lineHeight unless SetFontMetrics says otherwise.
    CGridViewWindow(int clientWidth, int clientHeight, int barThickness = 14, int cellWidth = 7,
                    int lineHeight = 16);

    CRect GetClientRect() const override { return m_client; }
    int GetSystemMetrics(int nIndex) const override;
    void ShowScrollBar(int nBar, BOOL bShow) override;
    void GetScrollInfo(int nBar, SCROLLINFO& info, UINT nMask) const override;
    int SetScrollInfo(int nBar, const SCROLLINFO& info, BOOL bRedraw) override;
    void ScrollWindow(int xAmount, int yAmount, const CRect* pClip) override;
    void InvalidateRect(const CRect* pRect, BOOL bErase) override;
    CTextSurface& GetClientDC() override { return m_grid; }
    std::unique_ptr<CFont> CreatePointFont(int nPointSize, const std::string& faceName) override;
    int GetKeyState(UINT nVirtKey) const override;

    CCharGridSurface& grid() { return m_grid; }
    CScrollBarState& bar(int nBar) { return nBar == SB_HORZ ? m_horz : m_vert; }
    void SetClientSize(int width, int height) { m_client = CRect(0, 0, width, height); }
    void SetFontMetrics(int nPointSize, int cellWidth, int lineHeight);
    void SetCtrlHeld(bool held) { m_bCtrl = held; }
    // Runs after each SetScrollInfo, as a bar that appears or goes would change the client.
    std::function<void()> onSetScrollInfo;

    std::vector<ScrollCall> scrolls;
    std::vector<std::optional<CRect>> invalidated;  // nullopt: the whole client area
    std::vector<std::pair<int, std::string>> fontsCreated;
    bool barsShown = false;
    void ClearLogs();

private:
    CRect m_client;
    int m_nBarThickness;
    CCharGridSurface m_grid;
    CScrollBarState m_horz;
    CScrollBarState m_vert;
    std::pair<int, int> m_defaultMetrics;
    std::map<int, std::pair<int, int>> m_metrics;
    bool m_bCtrl = false;
};
