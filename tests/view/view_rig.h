// SPDX-License-Identifier: MIT
#pragma once
// A view on the character grid with a document whose map lives in a private temp folder and a
// status bar that records its panes.

#include <string>
#include <utility>
#include <vector>

#include "grid_view_window.h"
#include "test_document.h"
#include "view/big_scroll_view.h"

class PaneRecorder : public StatusPanes {
public:
    void SetPaneText(int pane, const std::string& text) override
    {
        texts.at(static_cast<std::size_t>(pane)) = text;
        log.emplace_back(pane, text);
    }
    std::vector<std::string> texts = std::vector<std::string>(4);
    std::vector<std::pair<int, std::string>> log;
};

struct ViewRig {
    // The view created and sized in a client area of the given pixels; fake metrics pitch 21
    // (cells of 7) and line height 16 unless given.
    explicit ViewRig(int clientWidth = 400, int clientHeight = 300, int barThickness = 14,
                     int cellWidth = 7, int lineHeight = 16);

    // A new map in the store, its size given to the view.
    void Map(int width, int height);
    // Sets cells without counting the map as changed.
    void Set(int x, int y, MapCell cell);
    void Paint() { view.OnDraw(&window.grid()); }
    void ScrollTo(int horzPos, int vertPos);
    std::vector<std::string> Text() { return window.grid().Text(); }
    std::vector<std::string> Colours() { return window.grid().Colours(ColourKey()); }
    void ClearLogs();

    GridViewWindow window;
    TestDocument doc;
    PaneRecorder panes;
    BigScrollView view;
};
