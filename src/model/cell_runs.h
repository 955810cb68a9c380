// SPDX-License-Identifier: MIT
#pragma once
// Run-length coding of a run of cells, as the undo journal keeps them: a uniform row of any
// length costs a few bytes, a varied one barely more than its cells.
//
// The coding is a sequence of pieces. Each starts with a number h (seven bits a byte, low bits
// first, the high bit set on every byte but the last): an odd h is h >> 1 copies of the one
// byte that follows, an even h is h >> 1 cells that follow as they are.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/types.h"

// Appends the number in seven-bit groups.
void AppendCount(std::uint64_t value, std::vector<BYTE>& out);
// Reads a number written by AppendCount from [p, end); nullptr when the bytes end first or
// the number does not fit in 64 bits.
const BYTE* ReadCount(const BYTE* p, const BYTE* end, std::uint64_t& value);

// The end of the run of cells equal to cells[from]: the first index after `from` whose cell
// differs, or `count`. Needs from < count. Compares eight bytes at a time.
std::size_t SameRunEnd(const BYTE* cells, std::size_t from, std::size_t count);
// How many of the first cells of a and b agree, and how many of the last; both at most count.
std::size_t EqualPrefix(const BYTE* a, const BYTE* b, std::size_t count);
std::size_t EqualSuffix(const BYTE* a, const BYTE* b, std::size_t count);

// Appends the coding of `count` cells.
void AppendCellRuns(const BYTE* cells, std::size_t count, std::vector<BYTE>& out);
// Decodes exactly `count` cells from [p, end) into `cells`; returns the position after them, or
// nullptr when the bytes are not such a coding of `count` cells.
const BYTE* ReadCellRuns(const BYTE* p, const BYTE* end, BYTE* cells, std::size_t count);
