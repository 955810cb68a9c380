// SPDX-License-Identifier: MIT
#include "model/terrain.h"

#include <gtest/gtest.h>

namespace {

struct KindRow {
    int code;
    char fileChar;
    char glyph;
    COLORREF color;
    const char* name;
};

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
        COLORREF color = 0;
        EXPECT_EQ(GetTerrainGlyph(static_cast<MapCell>(k.code), color), k.glyph);
        EXPECT_EQ(color, k.color);
        EXPECT_EQ(DescribeTerrain(static_cast<MapCell>(k.code)), k.name);
    }
}

TEST(Terrain, CharactersThatAreNoTerrain)
{
    for (char c : {' ', 'A', 'a', '0', '\n', '\r', '\0', static_cast<char>(0x80),
                   static_cast<char>(0xFF), static_cast<char>(0xAE)})
        EXPECT_EQ(TerrainFromChar(c), -1) << static_cast<int>(c);
    for (int code : {13, 14, 15, -1, 255})
        EXPECT_EQ(TerrainToChar(code), -1) << code;
}

TEST(Terrain, GlyphColourOfWaterFollowsElevationOnly)
{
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
    EXPECT_EQ(GetTerrainGlyph(0x0F, color), static_cast<char>(0xFF));
}

TEST(Terrain, Descriptions)
{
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
    EXPECT_EQ(ComposeCell(3, 0x1F), 0xF3);
    EXPECT_EQ(ComposeCell(4, 0xFF), 0xF4);
    EXPECT_EQ(ComposeCell(0x1C, 2), 0x2C);
    EXPECT_EQ(CellElevation(0xF3), 15);
    EXPECT_EQ(CellTerrain(0xF3), 3);
}

}  // namespace
