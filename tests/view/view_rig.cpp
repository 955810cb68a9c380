// SPDX-License-Identifier: MIT
#include "view_rig.h"

#include <gtest/gtest.h>

// Wires a view to its window, document and status panes and sends it the create and size events,
// then offers helpers that set up state between test steps.
ViewRig::ViewRig(int clientWidth, int clientHeight, int barThickness, int cellWidth,
                 int lineHeight)
    : window(clientWidth, clientHeight, barThickness, cellWidth, lineHeight), view(window)
{
    view.SetDocument(&doc);
    view.SetStatusPanes(&panes);
    view.OnCreate();
    view.OnSize(0, clientWidth, clientHeight);
}

void ViewRig::Map(int width, int height)
{
    doc.NewMap(width, height);
    view.SetMapSize(width, height);
}

void ViewRig::Set(int x, int y, MapCell cell)
{
    ASSERT_TRUE(doc.store.SetCell(x, y, cell));
    // Clears the flag whoever set it, so cells must be set before the edits whose IsDirty a test
    // checks.
    doc.store.SetDirty(false);
}

void ViewRig::ScrollTo(int horzPos, int vertPos)
{
    window.SetScrollPosition(Axis::horizontal, horzPos);
    window.SetScrollPosition(Axis::vertical, vertPos);
}

void ViewRig::ClearLogs()
{
    window.ClearLogs();
    panes.log.clear();
}
