// SPDX-License-Identifier: MIT
#include "model/map_colour.h"

#include <gtest/gtest.h>

// One row per terrain kind, at elevations 0, 1 and 2, where water changes shade.
TEST(MapColour, EveryTerrainAtTheElevationsThatMatter)
{
    struct Case {
        int terrain;
        COLORREF level0, level1, level2;
    };
    const COLORREF black = RGB(0, 0, 0);
    // Only water depends on elevation here: cyan at 0 and 1, dark blue from 2. The other kinds
    // repeat one colour three times, so a shade change leaking into them fails.
    const Case cases[] = {
        {TERRAIN_CLEAR, black, black, black},
        {TERRAIN_LIGHT_WOODS, RGB(0, 200, 0), RGB(0, 200, 0), RGB(0, 200, 0)},
        {TERRAIN_HEAVY_WOODS, RGB(0, 150, 0), RGB(0, 150, 0), RGB(0, 150, 0)},
        {TERRAIN_MOUNTAIN, RGB(150, 150, 0), RGB(150, 150, 0), RGB(150, 150, 0)},
        {TERRAIN_WATER, RGB(0, 255, 255), RGB(0, 255, 255), RGB(0, 0, 200)},
        {TERRAIN_ROUGH, RGB(255, 255, 0), RGB(255, 255, 0), RGB(255, 255, 0)},
        {TERRAIN_BUILDING, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
        {TERRAIN_ROAD, RGB(200, 200, 200), RGB(200, 200, 200), RGB(200, 200, 200)},
        {TERRAIN_BRIDGE, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
        {TERRAIN_WALL, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
        {TERRAIN_FIRE, RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)},
        {TERRAIN_SMOKE, RGB(150, 150, 150), RGB(150, 150, 150), RGB(150, 150, 150)},
        {TERRAIN_ICE, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // All rows share the same three expectations, so the trace is what tells which terrain
        // code failed.
        SCOPED_TRACE(c.terrain);
        EXPECT_EQ(MapPixelColour(ComposeCell(c.terrain, 0)), c.level0);
        EXPECT_EQ(MapPixelColour(ComposeCell(c.terrain, 1)), c.level1);
        EXPECT_EQ(MapPixelColour(ComposeCell(c.terrain, 2)), c.level2);
    }
    // The highest elevation a cell can hold keeps the dark shade, so the change at 2 is a
    // threshold and not a match on that one level.
    EXPECT_EQ(MapPixelColour(ComposeCell(TERRAIN_WATER, 15)), RGB(0, 0, 200));
    // Codes outside the catalogue have no characters at all.
    EXPECT_EQ(MapPixelColour(ComposeCell(13, 3)), black);
    // Clear terrain is black as well, so these two checks fix the colour but cannot tell such a
    // code from clear.
    EXPECT_EQ(MapPixelColour(ComposeCell(TERRAIN_OUTSIDE, 0)), black);
}
