// SPDX-License-Identifier: MIT
#include "model/paint_mode.h"

#include <gtest/gtest.h>

namespace {

// Checks for three paint modes which half of a cell, terrain or elevation, the brush replaces, and
// which half decides whether two cells belong to the same region.
TEST(PaintMode, TheBrushAndTheRegionFollowTheMode)
{
    const MapCell hex = ComposeCell(4, 2);     // water 2
    const MapCell brush = ComposeCell(10, 7);  // fire 7
    const struct {
        PaintMode mode;
        MapCell painted;
        bool sameTerrainOtherElevation;
        bool sameElevationOtherTerrain;
    } rows[] = {
        {PaintMode::terrainAndElevation, ComposeCell(10, 7), false, false},
        {PaintMode::terrainOnly, ComposeCell(10, 2), true, false},
        {PaintMode::elevationOnly, ComposeCell(4, 7), false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        EXPECT_EQ(ApplyBrush(hex, brush, r.mode), r.painted);
        EXPECT_TRUE(SameRegion(hex, hex, r.mode));
        // Terrain 4 stays and elevation goes from 2 to 9, so the cells match only when elevation
        // is ignored.
        EXPECT_EQ(SameRegion(hex, ComposeCell(4, 9), r.mode), r.sameTerrainOtherElevation);
        EXPECT_EQ(SameRegion(hex, ComposeCell(1, 2), r.mode), r.sameElevationOtherTerrain);
    }
}

}  // namespace
