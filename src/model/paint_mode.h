// SPDX-License-Identifier: MIT
#pragma once
// What painting changes in a hex: terrain and elevation (the default), the terrain only, or
// the elevation only. The same mode decides which hexes a fill counts as one region.

#include "model/terrain.h"

enum class PaintMode { terrainAndElevation, terrainOnly, elevationOnly };

// The hex's new value when the brush is laid on it.
inline MapCell ApplyBrush(MapCell hex, MapCell brush, PaintMode mode)
{
    switch (mode) {
    case PaintMode::terrainOnly: return ComposeCell(CellTerrain(brush), CellElevation(hex));
    case PaintMode::elevationOnly: return ComposeCell(CellTerrain(hex), CellElevation(brush));
    case PaintMode::terrainAndElevation: break;
    }
    return brush;
}

// Whether two hexes belong to one region for a fill in this mode.
inline bool SameRegion(MapCell a, MapCell b, PaintMode mode)
{
    switch (mode) {
    case PaintMode::terrainOnly: return CellTerrain(a) == CellTerrain(b);
    case PaintMode::elevationOnly: return CellElevation(a) == CellElevation(b);
    case PaintMode::terrainAndElevation: break;
    }
    return a == b;
}
