// SPDX-License-Identifier: MIT
#pragma once
// The cell byte and the terrain catalogue: what each of the thirteen terrain kinds is called,
// how it is written in a map file and how it is drawn; and the search, replace and counting
// rules over cells.

#include <array>
#include <string>

#include "base/types.h"

// One hex: terrain code in the low nibble, elevation 0..15 in the high nibble.
using MapCell = BYTE;

enum TerrainCode : int {
    TERRAIN_CLEAR = 0,
    TERRAIN_LIGHT_WOODS = 1,
    TERRAIN_HEAVY_WOODS = 2,
    TERRAIN_MOUNTAIN = 3,
    TERRAIN_WATER = 4,
    TERRAIN_ROUGH = 5,
    TERRAIN_BUILDING = 6,
    TERRAIN_ROAD = 7,
    TERRAIN_BRIDGE = 8,
    TERRAIN_WALL = 9,
    TERRAIN_FIRE = 10,
    TERRAIN_SMOKE = 11,
    TERRAIN_ICE = 12,
    TERRAIN_COUNT = 13,
    TERRAIN_OUTSIDE = 15,  // what the store reports for a position outside the map
};

// The elevation keeps only its low four bits: 0xFF gives 15.
constexpr MapCell ComposeCell(int terrain, int elevation)
{
    return static_cast<MapCell>(((elevation << 4) | (terrain & 0x0F)) & 0xFF);
}
constexpr int CellTerrain(MapCell cell) { return cell & 0x0F; }
constexpr int CellElevation(MapCell cell) { return cell >> 4; }

// The code whose file character c is, or -1 (c is taken as a signed byte).
int TerrainFromChar(char c);
// The file character of a code 0..12, or -1.
int TerrainToChar(int code);
// The screen glyph of the cell's terrain (char -1 for no terrain) and its text colour.
char GetTerrainGlyph(MapCell cell, COLORREF& color);
// The status-bar words for the cell, such as "Level 2 Water".
std::string DescribeTerrain(MapCell cell);
// The English name of terrain `code` ("Water"), marked for translation in the context
// "Terrain"; null for a code that is no terrain.
const char* TerrainName(int code);
// The name of terrain `code` in the Terrain menu ("Road"), marked in the context "MainMenu";
// what corvane-map calls it too. Null for a code that is no terrain.
const char* TerrainMenuName(int code);

// Search, replace and statistics over rows of cells, for corvane-map and the editor alike:
// which hexes a search finds, what a replacement makes of them, how many hexes of each
// terrain and elevation a row holds.

// Which hexes a search finds: one terrain or any, elevations from low to high.
struct CellMatch {
    int terrain = -1;  // a code 0..12, or -1 for any terrain
    int low = 0;
    int high = 15;
    bool Matches(MapCell cell) const;
};

// What a replacement makes of a found hex: the terrain set or kept, the elevation kept, set,
// or raised (lowered) by a step clamped to 0..15.
struct CellChange {
    enum Elevation { keep, set, shift };
    int terrain = -1;  // a code 0..12, or -1 to keep the terrain
    Elevation elevation = keep;
    int value = 0;  // set: the elevation; shift: the step, below 0 to lower
    MapCell Apply(MapCell cell) const;
};

// A search and its replacement as byte arithmetic the compiler can do many hexes at a time,
// for rows at memory speed.
class CellReplace {
public:
    CellReplace(const CellMatch& match, const CellChange& change);
    // Replaces the found hexes among `count` cells; returns how many were found (a found hex
    // the change leaves as it was counts too).
    long long Apply(MapCell* cells, int count) const;
    // As Apply, from `count` cells at `from` into as many at `to` (the same cells, or cells
    // that do not overlap them), saving a copy to a caller that keeps the old cells.
    long long ApplyTo(const MapCell* from, MapCell* to, int count) const;

private:
    // Found: the terrain is m_terrain (or m_anyTerrain) and the elevation m_low .. m_high.
    unsigned char m_terrain = 0;
    unsigned char m_anyTerrain = 0;
    unsigned char m_low = 0;
    unsigned char m_high = 15;
    // Made: terrain (t & m_keepTerrain) | m_setTerrain; elevation
    // (min(max(e, m_lower) - m_lower + m_raise, 15) & m_keepLevel) | m_setLevel.
    unsigned char m_keepTerrain = 0x0F;
    unsigned char m_setTerrain = 0;
    unsigned char m_lower = 0;
    unsigned char m_raise = 0;
    unsigned char m_keepLevel = 0x0F;
    unsigned char m_setLevel = 0;
};

// The terrain code of a menu name ("heavy woods"; letter case aside), or -1.
int TerrainFromMenuName(const std::string& name);
// "TERRAIN", "TERRAIN:E" or "TERRAIN:LO-HI", TERRAIN a menu name or "any"; false when the text
// is none of these.
bool ParseCellMatch(const std::string& text, CellMatch& match);
// "TERRAIN", ":E", ":+N", ":-N", "TERRAIN:E", "TERRAIN:+N" or "TERRAIN:-N"; false otherwise.
bool ParseCellChange(const std::string& text, CellChange& change);

// Hexes counted by terrain code and by elevation.
struct CellTally {
    std::array<long long, 16> terrain{};
    std::array<long long, 16> elevation{};
    long long total = 0;
    void Add(const MapCell* cells, int count);
};

