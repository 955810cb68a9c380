// SPDX-License-Identifier: MIT
#include "res/toolbar_table.h"

#include "res/resource.h"

// Builds the main toolbar's slots once, on the first call, and returns that list for IDR_MAINFRAME
// and an empty one for any other id.
const std::vector<ToolbarSlot>& ToolbarResource(unsigned id)
{
    static const std::vector<ToolbarSlot> none;
    static const std::vector<ToolbarSlot> mainframe = [] {
        std::vector<ToolbarSlot> slots = {
            {ID_FILE_NEW, 0}, {ID_FILE_OPEN, 1}, {ID_FILE_SAVE, 2}, {0, -1},
            {ID_TOOLBAR_PLACEHOLDER, 3}, {0, -1},
        };
        // Command and picture advance together: i = 4 gives ID_TERRAIN_WATER with picture 8.
        for (int i = 0; i < 13; ++i)
            slots.push_back({ID_TERRAIN_CLEAR + static_cast<unsigned>(i), 4 + i});
        slots.insert(slots.end(), {{0, -1}, {ID_TOOLBAR_PLACEHOLDER, 17}, {0, -1}});
        // Tool pictures start at 19 because 18 is the About button's, which comes last.
        for (int i = 0; i < kToolCount; ++i)
            slots.push_back({ToolCommand(i), 19 + i});
        slots.insert(slots.end(), {{0, -1}, {ID_APP_ABOUT, 18}});
        return slots;
    }();
    return id == IDR_MAINFRAME ? mainframe : none;
}
