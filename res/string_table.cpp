#include "res/string_table.h"

#include <array>
#include <utility>

#include "res/resource.h"

namespace {

const std::pair<UINT, const char*> kStrings[] = {
    {AFX_IDS_APP_TITLE, "corvane"},
    {IDR_MAINFRAME, "corvane\n\nCorvan\n\n\nCorvane.Document\nCorvan Document"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_EXPORT_IMAGE,
     "Write a picture of the map, or of the part shown, as a PNG file\nExport Image"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_APP_QUIT, "Quit the application; prompts to save documents\nQuit"},
    {ID_VIEW_FULL_SCREEN, "Show the window on the whole screen, or as before\nFull Screen"},
    {ID_HELP_KEYS, "List every command and key, with a filter\nKeyboard Shortcuts"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_OVERVIEW, "Show or hide the whole map in small\nToggle Overview"},
    {ID_TERRAIN_CLEAR, "Clear\nClear"},
    {ID_TERRAIN_LIGHT_WOODS, "Light Forest\nLight Forest"},
    {ID_TERRAIN_HEAVY_WOODS, "Heavy Forest\nHeavy Forest"},
    {ID_TERRAIN_MOUNTAIN, "Mountain\nMountain"},
    {ID_TERRAIN_WATER, "Water\nWater"},
    {ID_TERRAIN_ROUGH, "Rough\nRough/Rubble"},
    {ID_TERRAIN_BUILDING, "Building\nBuilding"},
    {ID_TERRAIN_ROAD, "Pavement\nPavement"},
    {ID_TERRAIN_BRIDGE, "Bridge\nBridge"},
    {ID_TERRAIN_WALL, "Wall\nWall"},
    {ID_TERRAIN_FIRE, "Fire\nFire"},
    {ID_TERRAIN_SMOKE, "Smoke\nSmoke"},
    {ID_TERRAIN_ICE, "Ice\nIce"},
    {ID_TOOL_PENCIL, "Paint hex by hex\nPencil"},
    {ID_TOOL_LINE, "Paint a straight line between two hexes\nLine"},
    {ID_TOOL_RECTANGLE, "Paint every hex between two corners\nRectangle"},
    {ID_TOOL_FILL, "Fill the region of like hexes\nFill"},
    {ID_EDIT_GO_TO_HEX, "Move the cursor to a hex by its column and row\nGo to Hex"},
    {ID_VIEW_ZOOM_IN, "Show the map larger\nZoom In"},
    {ID_VIEW_ZOOM_OUT, "Show the map smaller\nZoom Out"},
    {ID_VIEW_ZOOM_RESET, "Show the map at 100%\nActual Size"},
    {ID_INDICATOR_XPOS, "X Pos: 0000"},
    {ID_INDICATOR_YPOS, "Y Pos: 0000"},
    {ID_INDICATOR_TERRAIN, "Terrain: Level 2 Water"},
    {ID_INDICATOR_MAPSIZE, "Map Size: 1000 x 1000"},
    {ID_INDICATOR_TOOL, "Rectangle, radius 10"},
    {ID_MAP_ZOOM, "Map Zoom\nZoom"},
    {ID_ELEVATION, "Elevation\nElevation"},
};

}  // namespace

std::string LoadResString(UINT id)
{
    for (const auto& [key, text] : kStrings)
        if (key == id)
            return text;
    return {};
}

QString AppTitle()
{
    return QString::fromStdString(LoadResString(AFX_IDS_APP_TITLE));
}

std::string TooltipOf(UINT id)
{
    const std::string text = LoadResString(id);
    const std::size_t br = text.find('\n');
    return br == std::string::npos ? std::string() : text.substr(br + 1);
}
