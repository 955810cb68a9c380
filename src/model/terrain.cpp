// SPDX-License-Identifier: MIT
#include "model/terrain.h"

#include <array>
#include <cstdio>
#include <iterator>

#include "base/terrain_names.h"
#include "base/text_mark.h"

namespace {

struct TerrainKind {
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
    {'.', ' ', kGrey, CORVANE_TRANSLATE_NOOP("Terrain", "Clear")},
    {'\'', '\'', RGB(0, 200, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Light Woods")},
    {'"', '"', RGB(0, 150, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Heavy Woods")},
    {'^', '^', RGB(150, 150, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Mountain")},
    {'~', '~', kShallowWater, CORVANE_TRANSLATE_NOOP("Terrain", "Water")},
    {'%', '%', RGB(255, 255, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Rough")},
    {'@', '@', RGB(255, 255, 255), CORVANE_TRANSLATE_NOOP("Terrain", "Building")},
    {'#', '#', kGrey, CORVANE_TRANSLATE_NOOP("Terrain", "Pavement")},
    {'+', '+', RGB(255, 255, 255), CORVANE_TRANSLATE_NOOP("Terrain", "Suspension Bridge")},
    {'=', '=', RGB(255, 255, 255), CORVANE_TRANSLATE_NOOP("Terrain", "Wall")},
    {'&', '&', RGB(255, 0, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Fire")},
    {':', ':', RGB(150, 150, 150), CORVANE_TRANSLATE_NOOP("Terrain", "Smoke")},
    {'-', '-', RGB(255, 255, 255), CORVANE_TRANSLATE_NOOP("Terrain", "Ice")},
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
    if (code >= TERRAIN_COUNT) {
        color = kGrey;
        return static_cast<char>(-1);
    }
    color = kCatalogue[code].color;
    if (code == TERRAIN_WATER && CellElevation(cell) > 1)
        color = kDeepWater;
    return kCatalogue[code].glyph;
}

std::string DescribeTerrain(MapCell cell)
{
    const int code = CellTerrain(cell);
    if (code >= TERRAIN_COUNT)
        return CORVANE_TRANSLATE_NOOP("Terrain", "Unknown");
    std::string text;
    if (const int elevation = CellElevation(cell); elevation != 0) {
        char level[16];
        std::snprintf(level, sizeof level, "Level %d ", elevation);
        text = level;
    }
    return text + kCatalogue[code].name;
}

const char* TerrainName(int code)
{
    return code >= 0 && code < TERRAIN_COUNT ? kCatalogue[code].name : nullptr;
}

static_assert(std::size(kTerrainMenuNames) == TERRAIN_COUNT);

const char* TerrainMenuName(int code)
{
    return code >= 0 && code < TERRAIN_COUNT ? kTerrainMenuNames[code] : nullptr;
}
