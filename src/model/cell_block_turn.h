// SPDX-License-Identifier: MIT
#pragma once
// Mirror images and the half turn of a block, exact on this map's hexes: every two hexes that
// touched still touch. Odd columns stand half a hex higher than even ones, so a hex's height is
// best counted in half hexes, h = 2y - (x odd); neighbours are two apart in one column and one
// apart in the columns beside it. A turn that keeps h's steps and the columns' parity
// relation is exact:
// - Flip Horizontal mirrors about a column: x' = A - x with A even keeps every column's parity
//   (an odd A would move a column half a hex). A block of odd width mirrors about its middle
//   column in place; one of even width has no middle column, so it lands one column right.
// - Flip Vertical mirrors the heights, h' = C - h with C even, each hex keeping its column: the
//   columns of one parity then end a row below the others, so a block of two or more columns
//   grows a row, which holds holes.
// - Rotate 180 does both, with A and C both odd: a block of even width turns in place in its
//   own box; one of odd width lands one column right.
// The mirrors go through the middle of the held hexes, and the turned block's box fits them:
// turning twice brings the same hexes back to the same places.
// 60-degree turns are not offered: a map's rows and columns do not survive them.

#include "base/geometry.h"
#include "model/cell_block.h"

enum class BlockTurn { flipHorizontal, flipVertical, rotate180 };

struct TurnedBlock {
    CellBlock block;
    // Where the turned block's top-left lands, from the block's own: placed at at + offset, it
    // lies where the block lay at `at` (the parity follows: at.x and at.x + offset.x have the
    // two blocks' column parities).
    Point offset;
};

TurnedBlock TurnBlock(const CellBlock& block, BlockTurn turn);
