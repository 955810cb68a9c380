// SPDX-License-Identifier: MIT
#include "res/menu_table.h"

#include <QCoreApplication>

#include "base/terrain_names.h"
#include "res/resource.h"

// Builds the main menu as plain data, a table of popups and their command ids, with no widgets or
// actions in it. MainMenu fills the table on its first call and hands out the same one afterwards.
// The table keeps the English texts, and MenuText turns one of them into the user's language when
// it is asked for, so the two work as a pair: take a title or an item's text from the table, then
// pass it through MenuText. The terrain names come from the shared kTerrainMenuNames, which carry
// the same translation context as the texts written here.
const std::vector<MenuPopup>& MainMenu()
{
    // Each terrain name's index must equal its command's offset from ID_TERRAIN_CLEAR:
    // ID_TERRAIN_WATER is 0x800B - 0x8007 = 4, and name 4 is "Water". The levels need two bases
    // because their numbers are not contiguous: ID_LEVEL_0 + 9 is 0x801F, but 0x8020 is
    // ID_VIEW_COORDINATES, so level 10 starts afresh at ID_LEVEL_10, 0x8021. A separator's text is
    // null, so look at the id before using the text. No letter is marked twice within a popup or
    // among the titles; a second use would make that mnemonic ambiguous.
    static const std::vector<MenuPopup> menu = {
        {QT_TRANSLATE_NOOP("MainMenu", "&File"),
         {{ID_FILE_NEW, QT_TRANSLATE_NOOP("MainMenu", "&New")},
          {ID_FILE_OPEN, QT_TRANSLATE_NOOP("MainMenu", "&Open...")},
          {ID_FILE_SAVE, QT_TRANSLATE_NOOP("MainMenu", "&Save")},
          {ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("MainMenu", "Save &As...")},
          {ID_FILE_EXPORT_IMAGE, QT_TRANSLATE_NOOP("MainMenu", "&Export Image...")},
          {0, nullptr},
          {ID_FILE_MRU_FILE1, QT_TRANSLATE_NOOP("MainMenu", "Recent File")},
          {0, nullptr},
          {ID_APP_EXIT, QT_TRANSLATE_NOOP("MainMenu", "E&xit")},
          {ID_APP_QUIT, QT_TRANSLATE_NOOP("MainMenu", "&Quit")}}},
        // The texts name the step once there is one ("&Undo Paint").
        {QT_TRANSLATE_NOOP("MainMenu", "&Edit"),
         {{ID_EDIT_UNDO, QT_TRANSLATE_NOOP("MainMenu", "&Undo")},
          {ID_EDIT_REDO, QT_TRANSLATE_NOOP("MainMenu", "&Redo")},
          {0, nullptr},
          {ID_EDIT_CLEAR, QT_TRANSLATE_NOOP("MainMenu", "C&lear")},
          {ID_EDIT_SELECT_ALL, QT_TRANSLATE_NOOP("MainMenu", "Select &All")},
          {ID_EDIT_SELECT_NONE, QT_TRANSLATE_NOOP("MainMenu", "Select &None")},
          {ID_EDIT_INVERT_SELECTION, QT_TRANSLATE_NOOP("MainMenu", "&Invert Selection")},
          {ID_EDIT_SELECT_SAME_EVERYWHERE,
           QT_TRANSLATE_NOOP("MainMenu", "Select Same &Everywhere")},
          {0, nullptr},
          {ID_EDIT_GO_TO_HEX, QT_TRANSLATE_NOOP("MainMenu", "&Go to Hex...")}}},
        {QT_TRANSLATE_NOOP("MainMenu", "&View"),
         {{ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("MainMenu", "&Toolbar")},
          {ID_VIEW_COORDINATES, QT_TRANSLATE_NOOP("MainMenu", "Coordinates")},
          {ID_VIEW_OVERVIEW, QT_TRANSLATE_NOOP("MainMenu", "&Overview")},
          {ID_VIEW_FULL_SCREEN, QT_TRANSLATE_NOOP("MainMenu", "&Full Screen")},
          {0, nullptr},
          {ID_VIEW_ZOOM_IN, QT_TRANSLATE_NOOP("MainMenu", "Zoom &In")},
          {ID_VIEW_ZOOM_OUT, QT_TRANSLATE_NOOP("MainMenu", "Zoom O&ut")},
          {ID_VIEW_ZOOM_RESET, QT_TRANSLATE_NOOP("MainMenu", "&Actual Size")}}},
        {QT_TRANSLATE_NOOP("MainMenu", "&Terrain"),
         {{ID_TERRAIN_CLEAR, kTerrainMenuNames[0]},
          {ID_TERRAIN_LIGHT_WOODS, kTerrainMenuNames[1]},
          {ID_TERRAIN_HEAVY_WOODS, kTerrainMenuNames[2]},
          {ID_TERRAIN_MOUNTAIN, kTerrainMenuNames[3]},
          {ID_TERRAIN_WATER, kTerrainMenuNames[4]},
          {ID_TERRAIN_ROUGH, kTerrainMenuNames[5]},
          {ID_TERRAIN_BUILDING, kTerrainMenuNames[6]},
          {ID_TERRAIN_ROAD, kTerrainMenuNames[7]},
          {ID_TERRAIN_BRIDGE, kTerrainMenuNames[8]},
          {ID_TERRAIN_WALL, kTerrainMenuNames[9]},
          {ID_TERRAIN_FIRE, kTerrainMenuNames[10]},
          {ID_TERRAIN_SMOKE, kTerrainMenuNames[11]},
          {ID_TERRAIN_ICE, kTerrainMenuNames[12]},
          {0, nullptr},
          {ID_LEVEL_0 + 0, QT_TRANSLATE_NOOP("MainMenu", "Level 0")},
          {ID_LEVEL_0 + 1, QT_TRANSLATE_NOOP("MainMenu", "Level 1")},
          {ID_LEVEL_0 + 2, QT_TRANSLATE_NOOP("MainMenu", "Level 2")},
          {ID_LEVEL_0 + 3, QT_TRANSLATE_NOOP("MainMenu", "Level 3")},
          {ID_LEVEL_0 + 4, QT_TRANSLATE_NOOP("MainMenu", "Level 4")},
          {ID_LEVEL_0 + 5, QT_TRANSLATE_NOOP("MainMenu", "Level 5")},
          {ID_LEVEL_0 + 6, QT_TRANSLATE_NOOP("MainMenu", "Level 6")},
          {ID_LEVEL_0 + 7, QT_TRANSLATE_NOOP("MainMenu", "Level 7")},
          {ID_LEVEL_0 + 8, QT_TRANSLATE_NOOP("MainMenu", "Level 8")},
          {ID_LEVEL_0 + 9, QT_TRANSLATE_NOOP("MainMenu", "Level 9")},
          // Map files hold elevations up to 15; 10 to 15 have no keys.
          {ID_LEVEL_10 + 0, QT_TRANSLATE_NOOP("MainMenu", "Level 10")},
          {ID_LEVEL_10 + 1, QT_TRANSLATE_NOOP("MainMenu", "Level 11")},
          {ID_LEVEL_10 + 2, QT_TRANSLATE_NOOP("MainMenu", "Level 12")},
          {ID_LEVEL_10 + 3, QT_TRANSLATE_NOOP("MainMenu", "Level 13")},
          {ID_LEVEL_10 + 4, QT_TRANSLATE_NOOP("MainMenu", "Level 14")},
          {ID_LEVEL_10 + 5, QT_TRANSLATE_NOOP("MainMenu", "Level 15")}}},
        {QT_TRANSLATE_NOOP("MainMenu", "T&ools"),
         {{ID_TOOL_PENCIL, QT_TRANSLATE_NOOP("MainMenu", "&Pencil")},
          {ID_TOOL_LINE, QT_TRANSLATE_NOOP("MainMenu", "&Line")},
          {ID_TOOL_RECTANGLE, QT_TRANSLATE_NOOP("MainMenu", "&Rectangle")},
          {ID_TOOL_FILL, QT_TRANSLATE_NOOP("MainMenu", "&Fill")},
          {ID_TOOL_SELECT, QT_TRANSLATE_NOOP("MainMenu", "Selec&t")},
          {ID_TOOL_SELECT_SAME, QT_TRANSLATE_NOOP("MainMenu", "Select Sa&me")},
          {0, nullptr},
          {ID_TOOL_PICK, QT_TRANSLATE_NOOP("MainMenu", "P&ick")},
          {ID_BRUSH_SMALLER, QT_TRANSLATE_NOOP("MainMenu", "&Smaller Brush")},
          {ID_BRUSH_LARGER, QT_TRANSLATE_NOOP("MainMenu", "Lar&ger Brush")},
          {0, nullptr},
          {ID_PAINT_TERRAIN_ELEVATION, QT_TRANSLATE_NOOP("MainMenu", "Paint Terrain and Elevation")},
          {ID_PAINT_TERRAIN_ONLY, QT_TRANSLATE_NOOP("MainMenu", "Paint Terrain Only")},
          {ID_PAINT_ELEVATION_ONLY, QT_TRANSLATE_NOOP("MainMenu", "Paint Elevation Only")}}},
        {QT_TRANSLATE_NOOP("MainMenu", "&Help"),
         {{ID_HELP_KEYS, QT_TRANSLATE_NOOP("MainMenu", "&Keyboard Shortcuts")},
          {0, nullptr},
          {ID_APP_ABOUT, QT_TRANSLATE_NOOP("MainMenu", "&About corvane...")}}},
    };
    // The reference stays good until the program exits, and so do the text pointers, which point
    // to string literals. Since the texts are untranslated, the table need not be rebuilt when the
    // language changes.
    return menu;
}

// The lookup key is the exact English text, with its "&" and dots: "Save &As..." finds its
// translation, "Save As" would not. Changing a text in the table therefore cuts it off from its
// existing translations until they are updated too.
QString MenuText(const char* text)
{
    // The context must match the one in the table's marks, or no translation is found. The
    // translators are asked on each call, so a text fetched earlier keeps its old language.
    return QCoreApplication::translate("MainMenu", text);
}
