// SPDX-License-Identifier: MIT
#include "res/string_table.h"

#include <array>
#include <utility>

#include <QCoreApplication>

#include "res/resource.h"

namespace {

// Keeps the program's texts in one table keyed by resource number and looks them up by a linear
// search. LoadResString finds the row and translates its text at the time of the call; AppTitle
// and TooltipOf both build on it, while AppVersion takes its text from a build macro instead. A
// command's prompt and tooltip are one string and so one translation, which has to keep the line
// break between them for TooltipOf to find the tip. The status pane rows have no line break, and
// their sample values show the kind of text each pane holds.
const std::pair<unsigned, const char*> kStrings[] = {
    {AFX_IDS_APP_TITLE, QT_TRANSLATE_NOOP("StringTable", "corvane")},
    {IDR_MAINFRAME,
     QT_TRANSLATE_NOOP("StringTable", "corvane\n\nCorvan\n\n\nCorvane.Document\nCorvan Document")},
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("StringTable", "Create a new document\nNew")},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("StringTable", "Open an existing document\nOpen")},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("StringTable", "Save the active document\nSave")},
    {ID_FILE_SAVE_AS,
     QT_TRANSLATE_NOOP("StringTable", "Save the active document with a new name\nSave As")},
    {ID_FILE_EXPORT_IMAGE,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "Write a picture of the map, or of the part shown, as a PNG file\nExport Image")},
    {ID_APP_EXIT,
     QT_TRANSLATE_NOOP("StringTable", "Quit the application; prompts to save documents\nExit")},
    {ID_APP_QUIT,
     QT_TRANSLATE_NOOP("StringTable", "Quit the application; prompts to save documents\nQuit")},
    {ID_VIEW_FULL_SCREEN,
     QT_TRANSLATE_NOOP("StringTable",
                       "Show the window on the whole screen, or as before\nFull Screen")},
    {ID_HELP_KEYS,
     QT_TRANSLATE_NOOP("StringTable",
                       "List every command and key, with a filter\nKeyboard Shortcuts")},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("StringTable", "Show or hide the toolbar\nToggle ToolBar")},
    {ID_VIEW_OVERVIEW,
     QT_TRANSLATE_NOOP("StringTable", "Show or hide the whole map in small\nToggle Overview")},
    {ID_VIEW_STATISTICS,
     QT_TRANSLATE_NOOP("StringTable",
                       "Show or hide the hexes counted by terrain and elevation\nToggle Statistics")},
    {ID_TERRAIN_CLEAR, QT_TRANSLATE_NOOP("StringTable", "Clear\nClear")},
    {ID_TERRAIN_LIGHT_WOODS, QT_TRANSLATE_NOOP("StringTable", "Light Forest\nLight Forest")},
    {ID_TERRAIN_HEAVY_WOODS, QT_TRANSLATE_NOOP("StringTable", "Heavy Forest\nHeavy Forest")},
    {ID_TERRAIN_MOUNTAIN, QT_TRANSLATE_NOOP("StringTable", "Mountain\nMountain")},
    {ID_TERRAIN_WATER, QT_TRANSLATE_NOOP("StringTable", "Water\nWater")},
    {ID_TERRAIN_ROUGH, QT_TRANSLATE_NOOP("StringTable", "Rough\nRough/Rubble")},
    {ID_TERRAIN_BUILDING, QT_TRANSLATE_NOOP("StringTable", "Building\nBuilding")},
    {ID_TERRAIN_ROAD, QT_TRANSLATE_NOOP("StringTable", "Pavement\nPavement")},
    {ID_TERRAIN_BRIDGE, QT_TRANSLATE_NOOP("StringTable", "Bridge\nBridge")},
    {ID_TERRAIN_WALL, QT_TRANSLATE_NOOP("StringTable", "Wall\nWall")},
    {ID_TERRAIN_FIRE, QT_TRANSLATE_NOOP("StringTable", "Fire\nFire")},
    {ID_TERRAIN_SMOKE, QT_TRANSLATE_NOOP("StringTable", "Smoke\nSmoke")},
    {ID_TERRAIN_ICE, QT_TRANSLATE_NOOP("StringTable", "Ice\nIce")},
    {ID_TOOL_PENCIL, QT_TRANSLATE_NOOP("StringTable", "Paint hex by hex\nPencil")},
    {ID_TOOL_LINE,
     QT_TRANSLATE_NOOP("StringTable", "Paint a straight line between two hexes\nLine")},
    {ID_TOOL_RECTANGLE,
     QT_TRANSLATE_NOOP("StringTable", "Paint every hex between two corners\nRectangle")},
    {ID_TOOL_FILL, QT_TRANSLATE_NOOP("StringTable", "Fill the region of like hexes\nFill")},
    {ID_EDIT_MOVE_SELECTION,
     QT_TRANSLATE_NOOP("StringTable",
                       "Lift the selected hexes to move them with the arrows or the mouse\n"
                       "Move Selection")},
    {ID_EDIT_REPLACE,
     QT_TRANSLATE_NOOP("StringTable",
                       "Find hexes by terrain and elevation and change them\nReplace")},
    {ID_TOOL_SELECT,
     QT_TRANSLATE_NOOP("StringTable", "Select the hexes between two corners\nSelect")},
    {ID_TOOL_SELECT_SAME,
     QT_TRANSLATE_NOOP("StringTable", "Select the region of like hexes\nSelect Same")},
    {ID_EDIT_SELECT_ALL, QT_TRANSLATE_NOOP("StringTable", "Select every hex\nSelect All")},
    {ID_EDIT_SELECT_NONE, QT_TRANSLATE_NOOP("StringTable", "Select nothing\nSelect None")},
    {ID_EDIT_INVERT_SELECTION,
     QT_TRANSLATE_NOOP("StringTable", "Select what is not selected\nInvert Selection")},
    {ID_EDIT_SELECT_SAME_EVERYWHERE,
     QT_TRANSLATE_NOOP("StringTable",
                       "Select every hex like the cursor's\nSelect Same Everywhere")},
    {ID_EDIT_CLEAR,
     QT_TRANSLATE_NOOP("StringTable", "Paint the selection with the brush\nClear")},
    {ID_EDIT_GO_TO_HEX,
     QT_TRANSLATE_NOOP("StringTable", "Move the cursor to a hex by its column and row\nGo to Hex")},
    {ID_VIEW_ZOOM_IN, QT_TRANSLATE_NOOP("StringTable", "Show the map larger\nZoom In")},
    {ID_VIEW_ZOOM_OUT, QT_TRANSLATE_NOOP("StringTable", "Show the map smaller\nZoom Out")},
    {ID_VIEW_ZOOM_RESET, QT_TRANSLATE_NOOP("StringTable", "Show the map at 100%\nActual Size")},
    {ID_INDICATOR_XPOS, QT_TRANSLATE_NOOP("StringTable", "X Pos: 0000")},
    {ID_INDICATOR_YPOS, QT_TRANSLATE_NOOP("StringTable", "Y Pos: 0000")},
    {ID_INDICATOR_TERRAIN, QT_TRANSLATE_NOOP("StringTable", "Terrain: Level 2 Water")},
    {ID_INDICATOR_MAPSIZE, QT_TRANSLATE_NOOP("StringTable", "Map Size: 1000 x 1000")},
    {ID_INDICATOR_TOOL, QT_TRANSLATE_NOOP("StringTable", "Rectangle, radius 10")},
    {ID_INDICATOR_SELECTION,
     QT_TRANSLATE_NOOP("StringTable", "Selection: 120 x 40, 3,412 hexes")},
    {ID_MAP_ZOOM, QT_TRANSLATE_NOOP("StringTable", "Map Zoom\nZoom")},
    {ID_ELEVATION, QT_TRANSLATE_NOOP("StringTable", "Elevation\nElevation")},
};

}  // namespace

// Translation happens here and not in the table, so the same id can give another text once other
// translators are installed. The result is a copy the caller owns.
std::string LoadResString(unsigned id)
{
    // The first row with the id wins, so a second row for the same id would never be reached.
    for (const auto& [key, text] : kStrings)
        if (key == id)
            return QCoreApplication::translate("StringTable", text).toStdString();
    // Not every command has a row: ID_EDIT_UNDO, for one, ends up here. An empty text is thus a
    // normal answer and not a failure.
    return {};
}

// The title is a row of the table like the others, so it too passes through the translators.
QString AppTitle()
{
    // LoadResString gives UTF-8 and fromStdString reads UTF-8, so letters outside ASCII survive
    // the round trip.
    return QString::fromStdString(LoadResString(AFX_IDS_APP_TITLE));
}

// Not looked up in the table and so not translated: the version reads the same in each language.
QString AppVersion()
{
    // The build has to define CORVANE_VERSION as a quoted string literal, since QStringLiteral
    // makes the string at compile time and does not accept a variable.
    return QStringLiteral(CORVANE_VERSION);
}

// Splits the text after it is translated, so the tip is in the user's language. For
// ID_TERRAIN_ROUGH the English "Rough\nRough/Rubble" breaks at position 5, and the part from
// position 6 on, "Rough/Rubble", is returned.
std::string TooltipOf(unsigned id)
{
    const std::string text = LoadResString(id);
    // Only the first break counts; the text of IDR_MAINFRAME has several, and the later ones would
    // stay in the result.
    const std::size_t br = text.find('\n');
    // The test for npos must come first: npos + 1 wraps round to 0, and substr(0) would return the
    // whole prompt as the tip. An unknown id gives an empty text, which has no break and so takes
    // the same way out.
    return br == std::string::npos ? std::string() : text.substr(br + 1);
}
