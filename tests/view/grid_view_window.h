// SPDX-License-Identifier: MIT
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
#include "view/scroll_bar_state.h"
#include "view/view_keys.h"
#include "view/view_window.h"

// The view's keys and scroll actions in failure messages, by their numbers.
inline std::ostream& operator<<(std::ostream& os, ViewKey key)
{
    return os << "key " << static_cast<int>(key);
}
inline std::ostream& operator<<(std::ostream& os, ScrollAction action)
{
    return os << "action " << static_cast<int>(action);
}

inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

struct ScrollCall {
    int dx = 0;
    int dy = 0;
    std::optional<Rect> clip;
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

class GridViewWindow : public ViewWindow {
public:
    // Fonts measure "/  " as 3 x cellWidth by lineHeight unless SetFontMetrics says otherwise.
    GridViewWindow(int clientWidth, int clientHeight, int barThickness = 14, int cellWidth = 7,
                    int lineHeight = 16);

    Rect GetClientRect() const override { return m_client; }
    int GetScrollBarThickness(Axis) const override { return m_barThickness; }
    void ShowScrollBars(bool show) override { barsShown = show; }
    ScrollExtent GetScrollExtent(Axis axis) const override;
    int SetScrollExtent(Axis axis, const ScrollExtent& extent) override;
    int SetScrollPosition(Axis axis, int position) override;
    void ScrollWindow(int xAmount, int yAmount, const Rect* clipRect) override;
    void InvalidateRect(const Rect* rect) override;
    TextSurface& GetClientDC() override { return m_grid; }
    std::unique_ptr<Font> CreatePointFont(int pointSize, const std::string& faceName) override;
    bool IsControlHeld() const override { return m_ctrl; }
    bool IsShiftHeld() const override { return m_shift; }

    CharGridSurface& grid() { return m_grid; }
    ScrollBarState& bar(Axis axis) { return axis == Axis::horizontal ? m_horz : m_vert; }
    void SetClientSize(int width, int height) { m_client = Rect(0, 0, width, height); }
    void SetFontMetrics(int pointSize, int cellWidth, int lineHeight);
    void SetCtrlHeld(bool held) { m_ctrl = held; }
    void SetShiftHeld(bool held) { m_shift = held; }
    // Runs after each SetScrollExtent and SetScrollPosition, as a bar that appears or goes would
    // change the client.
    std::function<void()> onScrollSet;

    std::vector<ScrollCall> scrolls;
    std::vector<std::optional<Rect>> invalidated;  // nullopt: the whole client area
    std::vector<std::pair<int, std::string>> fontsCreated;
    bool barsShown = false;
    void ClearLogs();

private:
    Rect m_client;
    int m_barThickness;
    CharGridSurface m_grid;
    ScrollBarState m_horz;
    ScrollBarState m_vert;
    std::pair<int, int> m_defaultMetrics;
    std::map<int, std::pair<int, int>> m_metrics;
    bool m_ctrl = false;
    bool m_shift = false;
};
