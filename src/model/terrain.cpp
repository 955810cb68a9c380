/*
 * Translates terrain codes to and from map file characters, and cells to what the screen and the
 * status bar show. Everything is looked up in one constant table whose order must follow
 * TerrainCode, since the code is the index.
 */
#include "model/terrain.h"

#include <array>
#include <cstdio>

namespace {

struct TerrainKind {
    // Differs from the glyph only for clear ground, which is a full stop in the file and a blank
    // on screen.
    char fileChar;
    char glyph;
    COLORREF color;
    const char* name;
};

constexpr COLORREF kGrey = RGB(200, 200, 200);
constexpr COLORREF kShallowWater = RGB(0, 255, 255);
constexpr COLORREF kDeepWater = RGB(0, 0, 200);

// The catalogue, indexed by TerrainCode. Water's colour also depends on the elevation.
constexpr std::array<TerrainKind, TERRAIN_COUNT> kCatalogue{{
    {'.', ' ', kGrey, "Clear"},
    {'\'', '\'', RGB(0, 200, 0), "Light Woods"},
    {'"', '"', RGB(0, 150, 0), "Heavy Woods"},
    {'^', '^', RGB(150, 150, 0), "Mountain"},
    {'~', '~', kShallowWater, "Water"},
    {'%', '%', RGB(255, 255, 0), "Rough"},
    {'@', '@', RGB(255, 255, 255), "Building"},
    {'#', '#', kGrey, "Pavement"},
    {'+', '+', RGB(255, 255, 255), "Suspension Bridge"},
    {'=', '=', RGB(255, 255, 255), "Wall"},
    {'&', '&', RGB(255, 0, 0), "Fire"},
    {':', ':', RGB(150, 150, 150), "Smoke"},
    {'-', '-', RGB(255, 255, 255), "Ice"},
}};

}  // namespace

int TerrainFromChar(char c)
{
    for (int code = 0; code < TERRAIN_COUNT; ++code)
        if (kCatalogue[code].fileChar == c)
            return code;
    return -1;
}

int TerrainToChar(int code)
{
    if (code < 0 || code >= TERRAIN_COUNT)
        return -1;
    return kCatalogue[code].fileChar;
}

char GetTerrainGlyph(MapCell cell, COLORREF& color)
{
    const int code = CellTerrain(cell);
    // The low nibble can also hold 13 to 15, which would index past the end of the catalogue.
    if (code >= TERRAIN_COUNT) {
        color = kGrey;
        return static_cast<char>(-1);
    }
    color = kCatalogue[code].color;
    // Cell 0x14 is water at level 1 and stays shallow; 0x24, at level 2, is drawn deep.
    if (code == TERRAIN_WATER && CellElevation(cell) > 1)
        color = kDeepWater;
    return kCatalogue[code].glyph;
}

std::string DescribeTerrain(MapCell cell)
{
    const int code = CellTerrain(cell);
    if (code >= TERRAIN_COUNT)
        return "Unknown";
    std::string text;
    // Level 0 goes unmentioned: 0x04 gives "Water", 0x24 "Level 2 Water".
    if (const int elevation = CellElevation(cell); elevation != 0) {
        char level[16];
        std::snprintf(level, sizeof level, "Level %d ", elevation);
        text = level;
    }
    return text + kCatalogue[code].name;
}
