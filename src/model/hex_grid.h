// SPDX-License-Identifier: MIT
#pragma once
// The geometry of the map's hex grid. A hex is named by its column x and row y (a Point).
// Columns stand side by side with flat tops and bottoms, odd columns half a hex higher than
// even ones: so a hex of an even column touches rows y and y + 1 of the columns beside it, a
// hex of an odd column rows y - 1 and y. Distances and lines are worked out in cube
// coordinates, where the grid is regular and the layout's zigzag disappears.

#include <array>
#include <vector>

#include "base/geometry.h"

// Cube coordinates: q along the columns, q + r + s == 0 always.
struct HexCube {
    int q = 0;
    int r = 0;
    int s = 0;
    constexpr bool operator==(const HexCube&) const = default;
};

// Offset (column, row) to cube and back; exact inverses for every column and row, negative
// ones included, so that positions off the map can be reasoned about too.
constexpr HexCube HexToCube(Point hex)
{
    // Even columns sit lower: their rows count from half a hex further down.
    const int q = hex.x;
    const int r = hex.y - (hex.x + (hex.x & 1)) / 2;
    return {q, r, -q - r};
}
constexpr Point CubeToHex(HexCube cube)
{
    return {cube.q, cube.r + (cube.q + (cube.q & 1)) / 2};
}

// How many steps from hex to neighbouring hex lead from a to b.
int HexDistance(Point a, Point b);

// The six hexes around a hex, clockwise from the one above: above, upper right, lower right,
// below, lower left, upper left. Positions off the map are included; the caller clips.
std::array<Point, 6> HexNeighbours(Point hex);

// Every hex on the straight line of the grid from a to b, both ends included, in order from a:
// HexDistance(a, b) + 1 hexes, each a neighbour of the one before. Where the line runs exactly
// along an edge between two hexes, the same side is taken all the way.
std::vector<Point> HexLine(Point a, Point b);

// The hexes within `radius` steps of the centre (the centre alone for 0), sorted by row, then
// column, so that they fall into row runs: 3r(r + 1) + 1 of them. Off-map positions included.
std::vector<Point> HexesWithin(Point centre, int radius);

// A run of hexes in one row: columns x .. x + count - 1 of row y.
struct HexRun {
    int y = 0;
    int x = 0;
    int count = 0;
    constexpr bool operator==(const HexRun&) const = default;
};

// The hexes as row runs, sorted by row, then column, each hex once however often it is given:
// what a brush stroke or a line needs to write its hexes a run at a time.
std::vector<HexRun> HexRowRuns(std::vector<Point> hexes);
