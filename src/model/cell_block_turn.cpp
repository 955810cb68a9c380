// SPDX-License-Identifier: MIT
#include "model/cell_block_turn.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A hex's height in half hexes; odd columns stand higher.
int HalfHeight(int x, int y) { return 2 * y - (x & 1); }

}  // namespace

TurnedBlock TurnBlock(const CellBlock& block, BlockTurn turn)
{
    // The block as it lies with column 0 at map column p (its parity) and row 0 at row 0; the
    // mirrors go through the middle of its held hexes.
    const int p = block.ColumnParity();
    int left = INT_MAX;
    int right = INT_MIN;
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int y = 0; y < block.Height(); ++y)
        for (int x = 0; x < block.Width(); ++x)
            if (block.Holds(x, y)) {
                left = std::min(left, p + x);
                right = std::max(right, p + x);
                lowest = std::min(lowest, HalfHeight(p + x, y));
                highest = std::max(highest, HalfHeight(p + x, y));
            }
    if (left > right)
        return {block, {0, 0}};
    const bool mirrorColumns = turn != BlockTurn::flipVertical;
    const bool mirrorHeights = turn != BlockTurn::flipHorizontal;
    // A flip keeps column parities (A and C even); the half turn swaps them (both odd). Where
    // the middle has the wrong parity the mirror goes half a step aside, to the side that
    // brings the same block back when it is turned again.
    const int wanted = turn == BlockTurn::rotate180 ? 1 : 0;
    int a = left + right;
    if ((a & 1) != wanted)
        a += (left & 1) ? -1 : 1;
    int c = lowest + highest;
    if ((c & 1) != wanted)
        c += (lowest & 1) ? 1 : -1;

    auto land = [&](int x, int y) {
        const int mx = p + x;
        const int nx = mirrorColumns ? a - mx : mx;
        const int ny = mirrorHeights ? (c - HalfHeight(mx, y) + (nx & 1)) / 2 : y;
        return Point{nx, ny};
    };
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < block.Height(); ++y)
        for (int x = 0; x < block.Width(); ++x)
            if (block.Holds(x, y)) {
                const Point to = land(x, y);
                box.left = std::min(box.left, to.x);
                box.top = std::min(box.top, to.y);
                box.right = std::max(box.right, to.x + 1);
                box.bottom = std::max(box.bottom, to.y + 1);
            }
    TurnedBlock turned{CellBlock(box.Width(), box.Height(), 0, box.left & 1),
                       {box.left - p, box.top}};
    CellBlock& out = turned.block;
    for (int y = 0; y < out.Height(); ++y)
        std::fill(out.HeldRow(y), out.HeldRow(y) + out.Width(), std::uint8_t{0});
    for (int y = 0; y < block.Height(); ++y)
        for (int x = 0; x < block.Width(); ++x)
            if (block.Holds(x, y)) {
                const Point to = land(x, y);
                out.SetCell(to.x - box.left, to.y - box.top, block.Cell(x, y));
                out.SetHolds(to.x - box.left, to.y - box.top, true);
            }
    return turned;
}
