// SPDX-License-Identifier: MIT
#pragma once
// The four panes of the main window's status bar that the view fills: 0 the column, 1 the row,
// 2 the terrain under the cursor, 3 the map size. Setting a text repaints the pane at once.

#include <string>

#include "model/terrain.h"

class StatusPanes {
public:
    virtual ~StatusPanes() = default;
    virtual void SetPaneText(int pane, const std::string& text) = 0;
    // The cursor's hex, the cell there and the map's size in panes 0 to 3. By default in
    // English ("X Pos: 3", "Level 2 Water", "Map Size: 72 x 40"); the window puts them in the
    // user's language.
    virtual void ShowCursor(int x, int y, MapCell cell, int width, int height)
    {
        SetPaneText(0, "X Pos: " + std::to_string(x));
        SetPaneText(1, "Y Pos: " + std::to_string(y));
        SetPaneText(3, "Map Size: " + std::to_string(width) + " x " + std::to_string(height));
        SetPaneText(2, DescribeTerrain(cell));
    }
};
