// SPDX-License-Identifier: MIT
#pragma once
// A block of hexes as the clipboard carries it. As text it is a map file of the block's size,
// written and read by the map format's own writer and reader (holes are clear at elevation 0),
// so a copy pastes into a text editor or a map file and any text that reads as a map pastes
// back. The cells form adds what text cannot say, which hexes are held and the column parity:
//
//   corvane-cells 1\n
//   W H P\n                 (size 1..kMaxMapSide each, parity 0 or 1)
//   W*H cell bytes, row by row, then W*H held bytes (0 or 1)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/cell_block.h"
#include "model/map_format.h"

inline constexpr const char* kCellBlockMimeType = "application/x-corvane-cells";
// The most text a copy puts on the clipboard; a larger block is for Export Region.
inline constexpr std::uint64_t kMaxBlockTextBytes = std::uint64_t{64} << 20;

// About how many bytes the text of a W x H block takes (a few bytes over at most).
std::uint64_t CellBlockTextBytes(int width, int height);

// The block as a map file. Throws FileException when no memory file can be made.
std::string CellBlockToText(const CellBlock& block);

struct CellBlockFromTextResult {
    // The reader's result: its status, the place of an invalid cell, its warnings.
    MapLoadResult map;
    // Every hex held, column parity 0; empty unless map.status is loaded.
    CellBlock block;
};
// Reads the text as the map reader reads a file, with its leniency. Throws FileException.
CellBlockFromTextResult CellBlockFromText(std::string_view text);

std::string CellBlockToCells(const CellBlock& block);
// Nothing for data that is not a whole, well-formed cells form.
std::optional<CellBlock> CellBlockFromCells(std::string_view data);
