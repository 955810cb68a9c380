#pragma once
// The four panes of the main window's status bar that the view fills: 0 the column, 1 the row,
// 2 the terrain under the cursor, 3 the map size. Setting a text repaints the pane at once.

#include <string>

class IStatusPanes {
public:
    virtual ~IStatusPanes() = default;
    virtual void SetPaneText(int nPane, const std::string& text) = 0;
};
