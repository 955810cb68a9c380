// SPDX-License-Identifier: MIT
#include "model/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What one terrain code must turn into: its character in the map file, the glyph and colour it is
// drawn with, and its name.
struct KindRow {
    int code;
    char fileChar;
    char glyph;
    COLORREF color;
    const char* name;
};

// Codes 0 to 12; the four-bit values 13 to 15 have no row. Clear is the one kind whose glyph
// differs from its file character: a dot in the file, a space when drawn.
const KindRow kKinds[] = {
    {0, '.', ' ', RGB(200, 200, 200), "Clear"},
    {1, '\'', '\'', RGB(0, 200, 0), "Light Woods"},
    {2, '"', '"', RGB(0, 150, 0), "Heavy Woods"},
    {3, '^', '^', RGB(150, 150, 0), "Mountain"},
    {4, '~', '~', RGB(0, 255, 255), "Water"},
    {5, '%', '%', RGB(255, 255, 0), "Rough"},
    {6, '@', '@', RGB(255, 255, 255), "Building"},
    {7, '#', '#', RGB(200, 200, 200), "Pavement"},
    {8, '+', '+', RGB(255, 255, 255), "Suspension Bridge"},
    {9, '=', '=', RGB(255, 255, 255), "Wall"},
    {10, '&', '&', RGB(255, 0, 0), "Fire"},
    {11, ':', ':', RGB(150, 150, 150), "Smoke"},
    {12, '-', '-', RGB(255, 255, 255), "Ice"},
};

TEST(Terrain, CatalogueRowsTranslateBothWays)
{
    for (const KindRow& k : kKinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(TerrainFromChar(k.fileChar), k.code);
        EXPECT_EQ(TerrainToChar(k.code), k.fileChar);
        // Black, which no row uses, so a call that leaves the colour unset is noticed.
        COLORREF color = 0;
        // A bare code taken as a cell has elevation 0, so the description below is the name with
        // no level before it.
        EXPECT_EQ(GetTerrainGlyph(static_cast<MapCell>(k.code), color), k.glyph);
        EXPECT_EQ(color, k.color);
        EXPECT_EQ(DescribeTerrain(static_cast<MapCell>(k.code)), k.name);
    }
}

TEST(Terrain, CharactersThatAreNoTerrain)
{
    // The space is the glyph of Clear but not its file character, so it is refused. The bytes from
    // 0x80 up are negative where char is signed and must still give -1.
    for (char c : {' ', 'A', 'a', '0', '\n', '\r', '\0', static_cast<char>(0x80),
                   static_cast<char>(0xFF), static_cast<char>(0xAE)})
        EXPECT_EQ(TerrainFromChar(c), -1) << static_cast<int>(c);
    // 13 to 15 fit a cell's terrain bits but name no terrain; -1 and 255 do not fit at all.
    for (int code : {13, 14, 15, -1, 255})
        EXPECT_EQ(TerrainToChar(code), -1) << code;
}

TEST(Terrain, GlyphColourOfWaterFollowsElevationOnly)
{
    // The high four bits are the elevation, the low four the terrain. Water is light at levels 0
    // and 1 and dark at 2 and 15; woods at level 15 keep their green, and unused terrains are
    // grey.
    const struct {
        MapCell cell;
        COLORREF color;
    } rows[] = {
        {0x04, RGB(0, 255, 255)}, {0x14, RGB(0, 255, 255)}, {0x24, RGB(0, 0, 200)},
        {0xF4, RGB(0, 0, 200)},   {0xF1, RGB(0, 200, 0)},   {0x0F, RGB(200, 200, 200)},
        {0x3D, RGB(200, 200, 200)},
    };
    for (const auto& r : rows) {
        COLORREF color = 0;
        GetTerrainGlyph(r.cell, color);
        EXPECT_EQ(color, r.color) << std::hex << int(r.cell);
    }
    COLORREF color = 0;
    // An unused terrain has the byte 0xFF as its glyph; the cast makes the comparison hold whether
    // char is signed or not.
    EXPECT_EQ(GetTerrainGlyph(0x0F, color), static_cast<char>(0xFF));
}

TEST(Terrain, Descriptions)
{
    // Level 0 is left out of the text, and an unused terrain drops its level too: 0x3D stands at
    // level 3 and is still plain Unknown.
    const struct {
        MapCell cell;
        const char* text;
    } rows[] = {
        {0x24, "Level 2 Water"}, {0x04, "Water"},   {0xF8, "Level 15 Suspension Bridge"},
        {0x0F, "Unknown"},       {0x3D, "Unknown"}, {0x90, "Level 9 Clear"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DescribeTerrain(r.cell), r.text);
}

TEST(Terrain, ComposeKeepsFourBitsOfElevation)
{
    // Bits above the fourth are cut off, not clamped: 0x1F becomes 15 and gives 0xF3.
    EXPECT_EQ(ComposeCell(3, 0x1F), 0xF3);
    EXPECT_EQ(ComposeCell(4, 0xFF), 0xF4);
    // The terrain is cut the same way, 0x1C to 0x0C; otherwise its fifth bit would run into the
    // elevation.
    EXPECT_EQ(ComposeCell(0x1C, 2), 0x2C);
    EXPECT_EQ(CellElevation(0xF3), 15);
    EXPECT_EQ(CellTerrain(0xF3), 3);
}

}  // namespace

// The grammar of --from and --to, as the replace command and the editor's dialog take it.
TEST(CellRules, SearchesAndChangesParseOrAreRefused)
{
    // A terrain of -1 stands for any, and low and high are both included; with no elevation given
    // they span 0 to 15. Names match in either case. The zeros in the refused rows are never
    // compared.
    const struct {
        const char* text;
        bool ok;
        int terrain, low, high;
    } matches[] = {
        {"Water", true, TERRAIN_WATER, 0, 15},
        {"heavy WOODS", true, TERRAIN_HEAVY_WOODS, 0, 15},
        {"any:3", true, -1, 3, 3},
        {"Mountain:2-9", true, TERRAIN_MOUNTAIN, 2, 9},
        {"Ice:0-15", true, TERRAIN_ICE, 0, 15},
        {"Ice:9-2", false, 0, 0, 0},
        {"Ice:16", false, 0, 0, 0},
        {"Ice:", false, 0, 0, 0},
        {"Ice:a", false, 0, 0, 0},
        {"Forest", false, 0, 0, 0},
        {":3", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& m : matches) {
        SCOPED_TRACE(m.text);
        // A fresh one for each text, so nothing parsed earlier can make a later row pass.
        CellMatch match;
        ASSERT_EQ(ParseCellMatch(m.text, match), m.ok);
        if (m.ok) {
            EXPECT_EQ(match.terrain, m.terrain);
            EXPECT_EQ(match.low, m.low);
            EXPECT_EQ(match.high, m.high);
        }
    }
    // A sign decides between the two kinds of elevation: ":7" sets level 7, ":+2" raises by 2.
    // Unlike in a search, the terrain may be left out before the colon, which keeps it (-1), while
    // "any" and a range are refused.
    const struct {
        const char* text;
        bool ok;
        int terrain;
        CellChange::Elevation elevation;
        int value;
    } changes[] = {
        {"Light Woods", true, TERRAIN_LIGHT_WOODS, CellChange::keep, 0},
        {":7", true, -1, CellChange::set, 7},
        {":+2", true, -1, CellChange::shift, 2},
        {":-15", true, -1, CellChange::shift, -15},
        {"road:0", true, TERRAIN_ROAD, CellChange::set, 0},
        {"Heavy Woods:+1", true, TERRAIN_HEAVY_WOODS, CellChange::shift, 1},
        {"any", false, 0, CellChange::keep, 0},
        {":", false, 0, CellChange::keep, 0},
        {"", false, 0, CellChange::keep, 0},
        {":+", false, 0, CellChange::keep, 0},
        {":1-3", false, 0, CellChange::keep, 0},
        {":16", false, 0, CellChange::keep, 0},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.text);
        CellChange change;
        ASSERT_EQ(ParseCellChange(c.text, change), c.ok);
        if (c.ok) {
            EXPECT_EQ(change.terrain, c.terrain);
            EXPECT_EQ(change.elevation, c.elevation);
            EXPECT_EQ(change.value, c.value);
        }
    }
}

// A replace over a row gives what matching and changing each cell one by one gives, for every
// byte, elevations clamped at both ends, bytes with unused terrain nibbles included: each byte
// once, and each in a long stretch of its own, as maps mostly are.
TEST(CellRules, AReplaceOverARowIsTheRuleHexByHex)
{
    std::vector<MapCell> everyByte(256);
    std::vector<MapCell> stretches;
    for (int b = 0; b < 256; ++b) {
        everyByte[b] = static_cast<MapCell>(b);
        // Lengths go from 250 to 256 in turn, so the stretches do not all begin at multiples of
        // one number.
        stretches.insert(stretches.end(), 250 + b % 7, static_cast<MapCell>(b));
    }
    // Between them the rules set, shift and keep the elevation, and keep or change the terrain.
    // With the first, water at level 12 (0xC4) becomes ice at 17, clamped to 15: 0xFC.
    const struct {
        const char* from;
        const char* to;
    } rules[] = {{"Water:3-14", "Ice:+5"}, {"any", ":-3"},        {"Mountain", ":9"},
                 {"any:0", "Fire"},        {"any:7", "Road:-15"}, {"Heavy Woods:2-15", ":+15"}};
    for (const auto& r : rules) {
        CellMatch match;
        CellChange change;
        ASSERT_TRUE(ParseCellMatch(r.from, match) && ParseCellChange(r.to, change));
        for (const std::vector<MapCell>* row : {&everyByte, &stretches}) {
            SCOPED_TRACE(std::string(r.from) + " -> " + r.to +
                         (row == &stretches ? ", in stretches" : ""));
            // Apply rewrites the cells in place, so it gets a copy; the expected values are worked
            // out from the untouched row.
            std::vector<MapCell> cells = *row;
            long long expectedFound = 0;
            const long long found = CellReplace(match, change)
                                        .Apply(cells.data(), static_cast<int>(cells.size()));
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const int b = (*row)[i];
                const int t = b & 0x0F;
                const int e = b >> 4;
                const bool hit = (match.terrain < 0 || t == match.terrain) && e >= match.low &&
                                 e <= match.high;
                // Counts matches, not changes: a mountain already at level 9 is found by the rule
                // that sets level 9, although its byte stays the same.
                expectedFound += hit;
                int nt = t;
                int ne = e;
                if (hit) {
                    nt = change.terrain < 0 ? t : change.terrain;
                    if (change.elevation == CellChange::set)
                        ne = change.value;
                    // Only a shift needs clamping, since the parser refuses to set a level above
                    // 15.
                    if (change.elevation == CellChange::shift)
                        ne = std::min(15, std::max(0, e + change.value));
                }
                // A cell that was not hit is put together again from its own two halves, so it
                // must come out as it went in, unused terrains included.
                ASSERT_EQ(cells[i], ComposeCell(nt, ne)) << "byte " << b << " at " << i;
            }
            EXPECT_EQ(found, expectedFound);
        }
    }
}

TEST(CellRules, ATallyCountsEachHexOnceByTerrainAndByElevation)
{
    const MapCell cells[] = {ComposeCell(4, 0), ComposeCell(4, 15), ComposeCell(0, 15),
                             ComposeCell(12, 7)};
    CellTally tally;
    tally.Add(cells, 4);
    // Adds to the same tally, taking just the first cell again: the counts must build up over
    // calls and stop at the number given.
    tally.Add(cells, 1);
    EXPECT_EQ(tally.total, 5);
    // Two water cells from the first call and one from the second.
    EXPECT_EQ(tally.terrain[4], 3);
    EXPECT_EQ(tally.terrain[0], 1);
    EXPECT_EQ(tally.terrain[12], 1);
    // The first cell counted twice; level 15 below gets its 2 from two cells of different terrain.
    EXPECT_EQ(tally.elevation[0], 2);
    EXPECT_EQ(tally.elevation[15], 2);
    EXPECT_EQ(tally.elevation[7], 1);
}
