/*
 * Holds the main menu as constant data, popup by popup in display order, and hands it out through
 * one function. Every item carries the command id its choice stands for, so the table and the
 * numbers in res/resource.h must agree.
 */
#include "res/menu_table.h"

#include "res/resource.h"

const std::vector<MenuPopup>& MainMenu()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A separator's text is null: test the id before reading the text. The level items
    // count up from two bases because ID_LEVEL_0 + 9 is 0x801F and the next number, 0x8020, is
    // ID_VIEW_COORDINATES; level 10 therefore starts again at ID_LEVEL_10, 0x8021. In Fire's key
    // text, "&&" stands for a literal ampersand, as a single one would mark a mnemonic.
    static const std::vector<MenuPopup> menu = {
        {"&File",
         {{ID_FILE_NEW, "&New\tCtrl+N"},
          {ID_FILE_OPEN, "&Open...\tCtrl+O"},
          {ID_FILE_SAVE, "&Save\tCtrl+S"},
          {ID_FILE_SAVE_AS, "Save &As..."},
          {0, nullptr},
          {ID_FILE_MRU_FILE1, "Recent File"},
          {0, nullptr},
          {ID_APP_EXIT, "E&xit"}}},
        {"&View", {{ID_VIEW_TOOLBAR, "&Toolbar"}, {ID_VIEW_COORDINATES, "Coordinates"}}},
        {"&Terrain",
         {{ID_TERRAIN_CLEAR, "Clear\tC or Space"},
          {ID_TERRAIN_LIGHT_WOODS, "Light Woods\tL or '"},
          {ID_TERRAIN_HEAVY_WOODS, "Heavy Woods\tH or \""},
          {ID_TERRAIN_MOUNTAIN, "Mountain\tM or ^"},
          {ID_TERRAIN_WATER, "Water\tW or ~"},
          {ID_TERRAIN_ROUGH, "Rough\tR or %"},
          {ID_TERRAIN_BUILDING, "Building\tB or @"},
          {ID_TERRAIN_ROAD, "Road\tO or #"},
          {ID_TERRAIN_BRIDGE, "Bridge\tD or +"},
          {ID_TERRAIN_WALL, "Wall\tA or ="},
          {ID_TERRAIN_FIRE, "Fire\tF or &&"},
          {ID_TERRAIN_SMOKE, "Smoke\tS or :"},
          {ID_TERRAIN_ICE, "Ice\tI or -"},
          {0, nullptr},
          {ID_LEVEL_0 + 0, "Level 0\t0"},
          {ID_LEVEL_0 + 1, "Level 1\t1"},
          {ID_LEVEL_0 + 2, "Level 2\t2"},
          {ID_LEVEL_0 + 3, "Level 3\t3"},
          {ID_LEVEL_0 + 4, "Level 4\t4"},
          {ID_LEVEL_0 + 5, "Level 5\t5"},
          {ID_LEVEL_0 + 6, "Level 6\t6"},
          {ID_LEVEL_0 + 7, "Level 7\t7"},
          {ID_LEVEL_0 + 8, "Level 8\t8"},
          {ID_LEVEL_0 + 9, "Level 9\t9"},
          // Map files hold elevations up to 15; these have no keys.
          {ID_LEVEL_10 + 0, "Level 10"},
          {ID_LEVEL_10 + 1, "Level 11"},
          {ID_LEVEL_10 + 2, "Level 12"},
          {ID_LEVEL_10 + 3, "Level 13"},
          {ID_LEVEL_10 + 4, "Level 14"},
          {ID_LEVEL_10 + 5, "Level 15"}}},
        {"&Help", {{ID_APP_ABOUT, "&About corvane..."}}},
    };
    return menu;
}
