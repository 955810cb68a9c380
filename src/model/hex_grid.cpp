// SPDX-License-Identifier: MIT
#include "model/hex_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The nearest hex to a point between hex centres in cube space: round each coordinate, then
// put back the one that moved most, so that q + r + s stays 0.
HexCube RoundCube(double q, double r, double s)
{
    double rq = std::round(q);
    double rr = std::round(r);
    double rs = std::round(s);
    const double dq = std::abs(rq - q);
    const double dr = std::abs(rr - r);
    const double ds = std::abs(rs - s);
    if (dq > dr && dq > ds)
        rq = -rr - rs;
    else if (dr > ds)
        rr = -rq - rs;
    else
        rs = -rq - rr;
    return {static_cast<int>(rq), static_cast<int>(rr), static_cast<int>(rs)};
}

bool RowThenColumn(Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

}  // namespace

int HexDistance(Point a, Point b)
{
    const HexCube ca = HexToCube(a);
    const HexCube cb = HexToCube(b);
    return (std::abs(ca.q - cb.q) + std::abs(ca.r - cb.r) + std::abs(ca.s - cb.s)) / 2;
}

std::array<Point, 6> HexNeighbours(Point hex)
{
    const int x = hex.x;
    const int y = hex.y;
    // The rows of the side columns that touch this hex: y - 1 and y for an odd column (it sits
    // higher), y and y + 1 for an even one.
    const int upper = (x & 1) ? y - 1 : y;
    return {{{x, y - 1},
             {x + 1, upper},
             {x + 1, upper + 1},
             {x, y + 1},
             {x - 1, upper + 1},
             {x - 1, upper}}};
}

std::vector<Point> HexLine(Point a, Point b)
{
    const int n = HexDistance(a, b);
    const HexCube ca = HexToCube(a);
    const HexCube cb = HexToCube(b);
    // A point exactly on an edge between two hexes would round either way from one step to the
    // next; nudged off the edges, the whole line keeps to one side. The nudge sums to zero so
    // that the points stay on the plane q + r + s = 0.
    constexpr double kNudgeQ = 1e-6;
    constexpr double kNudgeR = 2e-6;
    constexpr double kNudgeS = -3e-6;
    std::vector<Point> line;
    line.reserve(static_cast<std::size_t>(n) + 1);
    line.push_back(a);
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double q = ca.q + kNudgeQ + (cb.q - ca.q) * t;
        const double r = ca.r + kNudgeR + (cb.r - ca.r) * t;
        const double s = ca.s + kNudgeS + (cb.s - ca.s) * t;
        line.push_back(CubeToHex(RoundCube(q, r, s)));
    }
    if (n > 0)
        line.push_back(b);
    return line;
}

std::vector<Point> HexesWithin(Point centre, int radius)
{
    std::vector<Point> hexes;
    if (radius < 0)
        return hexes;
    hexes.reserve(3 * static_cast<std::size_t>(radius) * (radius + 1) + 1);
    const HexCube c = HexToCube(centre);
    for (int dq = -radius; dq <= radius; ++dq) {
        const int first = std::max(-radius, -dq - radius);
        const int last = std::min(radius, -dq + radius);
        for (int dr = first; dr <= last; ++dr)
            hexes.push_back(CubeToHex({c.q + dq, c.r + dr, c.s - dq - dr}));
    }
    std::sort(hexes.begin(), hexes.end(), RowThenColumn);
    return hexes;
}

std::vector<HexRun> HexRowRuns(std::vector<Point> hexes)
{
    std::sort(hexes.begin(), hexes.end(), RowThenColumn);
    hexes.erase(std::unique(hexes.begin(), hexes.end()), hexes.end());
    std::vector<HexRun> runs;
    for (const Point& hex : hexes) {
        if (!runs.empty() && runs.back().y == hex.y && runs.back().x + runs.back().count == hex.x)
            ++runs.back().count;
        else
            runs.push_back({hex.y, hex.x, 1});
    }
    return runs;
}
