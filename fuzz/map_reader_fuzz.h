// SPDX-License-Identifier: MIT
#pragma once
// The map reader's fuzz target as a function, so that the tests replay its corpus and every
// crash file without libFuzzer.

#include <cstddef>
#include <cstdint>

// Larger maps are skipped: each run must stay in milliseconds. The reader itself accepts maps
// of up to 45000 x 45000.
inline constexpr long long kFuzzMaxCells = 1000000;

enum class FuzzOutcome {
    skipped,       // the header asks for more than kFuzzMaxCells
    refused,       // the reader refused the bytes, as it may
    roundTripped,  // loaded, saved, and loaded back the same
    mismatch,      // what loaded did not save and load back the same, or the file read a row
                   // at a time gave other rows or another result: a fault
};

// Loads the bytes as a map file, reads them a row at a time too, saves what loads and loads
// that back, in a private folder.
FuzzOutcome FuzzMapReader(const std::uint8_t* data, std::size_t size);
