// SPDX-License-Identifier: MIT
#include "model/hex_grid.h"

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <gtest/gtest.h>

// Checks the hex functions against tables worked by hand and against second ways of reaching the
// same answer. HexNeighbours is held to the drawing's geometry first; the distance test then walks
// breadth-first over it, and the line and disc tests measure with HexDistance, so a fault in
// neighbours or distance shows in several tests at once. PrintTo gives GoogleTest a readable
// "(x,y)" for failures and traces. It stands outside the unnamed namespace because
// argument-dependent lookup would not find it there.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

namespace {

using Hexes = std::vector<Point>;

// The view draws an odd column's hex y on text lines 2y and 2y + 1 and an even column's one
// line lower. Two hexes of side-by-side columns touch where their lines overlap: the layout's
// own word on who is a neighbour, worked out without cube coordinates.
int FirstLine(Point hex) { return 2 * hex.y + (hex.x % 2 == 0 ? 1 : 0); }
// Says whether two different hexes share an edge as drawn. A hex paired with itself gives false,
// as its row difference is 0.
bool TouchInDrawing(Point a, Point b)
{
    if (a.x == b.x)
        return std::abs(a.y - b.y) == 1;
    if (std::abs(a.x - b.x) != 1)
        return false;
    return std::abs(FirstLine(a) - FirstLine(b)) <= 1;
}

// Looks for b in a's neighbour list only; it does not ask the question the other way round.
bool AreNeighbours(Point a, Point b)
{
    const auto around = HexNeighbours(a);
    return std::find(around.begin(), around.end(), b) != around.end();
}

TEST(HexGrid, NeighboursOfBothColumnParities)
{
    // An even column's side neighbours lie at y and y + 1, an odd column's at y - 1 and y. The
    // arrays are compared in order, so the sequence of directions is fixed too. The row for column
    // -1 matters because -1 % 2 is -1 in C++, not 1, and the negative results show that neighbours
    // are not clipped to a map.
    const struct {
        Point hex;
        // above, upper right, lower right, below, lower left, upper left
        std::array<Point, 6> around;
    } rows[] = {
        {{2, 2}, {{{2, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}}},
        {{3, 2}, {{{3, 1}, {4, 1}, {4, 2}, {3, 3}, {2, 2}, {2, 1}}}},
        {{0, 0}, {{{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}}},
        {{-1, 0}, {{{-1, -1}, {0, -1}, {0, 0}, {-1, 1}, {-2, 0}, {-2, -1}}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.hex));
        EXPECT_EQ(HexNeighbours(r.hex), r.around);
    }
}

TEST(HexGrid, NeighboursAreTheHexesThatTouchInTheDrawing)
{
    // The window of two hexes each way takes in the hex itself and hexes just out of reach, so a
    // wrong extra neighbour fails as well as a missing one.
    for (int x = -3; x <= 4; ++x)
        for (int y = -3; y <= 4; ++y)
            for (int bx = x - 2; bx <= x + 2; ++bx)
                for (int by = y - 2; by <= y + 2; ++by)
                    EXPECT_EQ(AreNeighbours({x, y}, {bx, by}), TouchInDrawing({x, y}, {bx, by}))
                        << x << "," << y << " and " << bx << "," << by;
}

TEST(HexGrid, CubeCoordinatesRoundTripAndStayOnThePlane)
{
    for (int x = -5; x <= 5; ++x)
        for (int y = -5; y <= 5; ++y) {
            const HexCube c = HexToCube({x, y});
            EXPECT_EQ(c.q + c.r + c.s, 0);
            EXPECT_EQ(CubeToHex(c), (Point{x, y}));
        }
    // Down a column r grows; along the lower zigzag of a row (even, odd one row down) too.
    EXPECT_EQ(HexToCube({0, 0}), (HexCube{0, 0, 0}));
    // The expected values follow r = y - ceil(x / 2) and s = -q - r: (1,1) gives r = 1 - 1 = 0,
    // (1,0) gives r = -1, and (4,3) gives r = 3 - 2 = 1 and s = -5.
    EXPECT_EQ(HexToCube({1, 1}), (HexCube{1, 0, -1}));
    EXPECT_EQ(HexToCube({1, 0}), (HexCube{1, -1, 0}));
    EXPECT_EQ(HexToCube({4, 3}), (HexCube{4, 1, -5}));
}

TEST(HexGrid, DistancesWorkedByHand)
{
    // The last row is the far corner of a map of the largest size: q = 44999 and r = 44999 - 22500
    // = 22499 have the same sign and add up to 67498, more than 16 bits hold.
    const struct {
        Point a, b;
        int distance;
    } rows[] = {
        {{0, 0}, {0, 0}, 0}, {{0, 0}, {0, 5}, 5},  {{0, 0}, {1, 0}, 1}, {{0, 0}, {1, 1}, 1},
        {{0, 0}, {1, -1}, 2}, {{1, 0}, {0, 1}, 2}, {{1, 0}, {0, -1}, 1}, {{1, 1}, {0, 0}, 1},
        {{0, 0}, {2, 0}, 2}, {{0, 0}, {2, 1}, 2},  {{0, 0}, {2, 2}, 3}, {{0, 0}, {3, 0}, 3},
        {{0, 0}, {3, 2}, 3}, {{0, 0}, {3, 3}, 4},  {{0, 0}, {4, 0}, 4}, {{0, 0}, {4, 2}, 4},
        {{0, 0}, {4, 3}, 5}, {{1, 0}, {3, 0}, 2},  {{1, 0}, {5, -2}, 4}, {{1, 0}, {5, -3}, 5},
        {{44999, 44999}, {0, 0}, 44999 + 22499},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.a) + " to " + testing::PrintToString(r.b));
        EXPECT_EQ(HexDistance(r.a, r.b), r.distance);
        EXPECT_EQ(HexDistance(r.b, r.a), r.distance);
    }
}

TEST(HexGrid, DistanceIsTheShortestWalkOverNeighbours)
{
    // Breadth-first from every hex of a small grid, on a larger one so that no shortest path
    // is cut by the edge.
    constexpr int kSide = 7;
    constexpr int kMargin = 8;
    for (int sx = 0; sx < kSide; ++sx)
        for (int sy = 0; sy < kSide; ++sy) {
            // The map holds the step counts and also marks the hexes already reached.
            std::map<std::pair<int, int>, int> steps{{{sx, sy}, 0}};
            std::deque<Point> queue{{sx, sy}};
            while (!queue.empty()) {
                const Point hex = queue.front();
                queue.pop_front();
                for (const Point& next : HexNeighbours(hex)) {
                    // A hex already counted is passed over: the queue runs in order of distance,
                    // so its first count is the smallest.
                    if (next.x < -kMargin || next.x >= kSide + kMargin || next.y < -kMargin ||
                        next.y >= kSide + kMargin || steps.count({next.x, next.y}))
                        continue;
                    steps[{next.x, next.y}] = steps[{hex.x, hex.y}] + 1;
                    queue.push_back(next);
                }
            }
            // An unreached hex would read as 0 from the map's operator[] and so fail against any
            // distance but the start's own.
            for (int x = 0; x < kSide; ++x)
                for (int y = 0; y < kSide; ++y)
                    ASSERT_EQ(HexDistance({sx, sy}, {x, y}), (steps[{x, y}]))
                        << sx << "," << sy << " to " << x << "," << y;
        }
}

TEST(HexGrid, LinesWorkedByHand)
{
    // The way from (0,0) to (2,2) and the way back visit the same hexes in reverse, and a line
    // from a hex to itself is that one hex.
    const struct {
        Point a, b;
        Hexes line;
    } rows[] = {
        {{3, 3}, {3, 3}, {{3, 3}}},
        {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {{1, 2}, {1, 0}, {{1, 2}, {1, 1}, {1, 0}}},
        {{0, 0}, {1, 1}, {{0, 0}, {1, 1}}},
        {{0, 0}, {2, 2}, {{0, 0}, {1, 1}, {1, 2}, {2, 2}}},
        {{2, 2}, {0, 0}, {{2, 2}, {1, 2}, {1, 1}, {0, 0}}},
        {{1, 0}, {4, -2}, {{1, 0}, {2, -1}, {3, -1}, {4, -2}}},
        // Along a row every other hex lies exactly between two: the line keeps to the lower.
        {{0, 0}, {4, 0}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
        {{1, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}}},
        {{0, 5}, {6, 2}, {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 3}, {6, 2}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.a) + " to " + testing::PrintToString(r.b));
        EXPECT_EQ(HexLine(r.a, r.b), r.line);
    }
}

TEST(HexGrid, LinesStepFromNeighbourToNeighbourAndHaveDistancePlusOneHexes)
{
    // The ends reach three hexes beyond the starts on every side, so lines run in all directions
    // and into negative coordinates.
    for (int ax = 0; ax < 6; ++ax)
        for (int ay = 0; ay < 6; ++ay)
            for (int bx = -3; bx < 9; ++bx)
                for (int by = -3; by < 9; ++by) {
                    const Point a{ax, ay};
                    const Point b{bx, by};
                    const Hexes line = HexLine(a, b);
                    SCOPED_TRACE(testing::PrintToString(a) + " to " + testing::PrintToString(b));
                    // The size is asserted first because front() and back() on an empty vector are
                    // undefined.
                    ASSERT_EQ(line.size(), static_cast<std::size_t>(HexDistance(a, b)) + 1);
                    ASSERT_EQ(line.front(), a);
                    ASSERT_EQ(line.back(), b);
                    for (std::size_t i = 1; i < line.size(); ++i) {
                        ASSERT_TRUE(AreNeighbours(line[i - 1], line[i])) << i;
                        // Each step brings the line one nearer its end: no detours.
                        ASSERT_EQ(HexDistance(line[i], b) + static_cast<int>(i),
                                  HexDistance(a, b))
                            << i;
                    }
                }
}

TEST(HexGrid, DiscsHoldEveryHexWithinTheRadiusOnceInRowOrder)
{
    // Even and odd columns, a centre whose discs run into negative coordinates, and a negative odd
    // column.
    for (const Point centre : {Point{20, 20}, Point{21, 20}, Point{0, 0}, Point{-3, 7}}) {
        for (int radius = 0; radius <= 10; ++radius) {
            SCOPED_TRACE(testing::PrintToString(centre) + " radius " + std::to_string(radius));
            const Hexes disc = HexesWithin(centre, radius);
            // Ring k holds 6k hexes, which sum to 3r(r + 1) plus the centre: radius 2 gives 1 + 6
            // + 12 = 19.
            ASSERT_EQ(disc.size(), static_cast<std::size_t>(3 * radius * (radius + 1) + 1));
            Hexes brute;
            // One step changes a row or column by at most one, so a square of twice the radius
            // holds the whole disc with room to show strays.
            for (int y = centre.y - 2 * radius; y <= centre.y + 2 * radius; ++y)
                for (int x = centre.x - 2 * radius; x <= centre.x + 2 * radius; ++x)
                    if (HexDistance(centre, {x, y}) <= radius)
                        brute.push_back({x, y});
            EXPECT_EQ(disc, brute);  // both in row, then column order
        }
    }
    EXPECT_TRUE(HexesWithin({5, 5}, -1).empty());
}

TEST(HexGrid, RowRunsJoinNeighbouringColumnsOnceEach)
{
    EXPECT_EQ(HexRowRuns({}), std::vector<HexRun>{});
    // A run is row, first column and number of hexes, not last column: columns 2, 3 and 4 of row 1
    // become {1, 2, 3}. The input is out of order and names (3,1) twice, which counts once.
    EXPECT_EQ(HexRowRuns({{4, 1}, {2, 1}, {3, 1}, {3, 1}, {7, 1}, {3, 0}, {-1, 2}, {0, 2}}),
              (std::vector<HexRun>{{0, 3, 1}, {1, 2, 3}, {1, 7, 1}, {2, -1, 2}}));
    // A disc of radius 1: one run a row, the even centre's lower neighbours a row down.
    EXPECT_EQ(HexRowRuns(HexesWithin({2, 2}, 1)),
              (std::vector<HexRun>{{1, 2, 1}, {2, 1, 3}, {3, 1, 3}}));
    // An odd centre's side neighbours lie a row up instead, so the three-hex runs are in rows 1
    // and 2.
    EXPECT_EQ(HexRowRuns(HexesWithin({3, 2}, 1)),
              (std::vector<HexRun>{{1, 2, 3}, {2, 2, 3}, {3, 3, 1}}));
}

}  // namespace
