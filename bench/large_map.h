// SPDX-License-Identifier: MIT
// The large map that the reading and picture benchmarks share: runs of a few dozen to a few
// hundred hexes of one terrain and elevation, the rows changing slowly from one to the next.
// 64 row patterns, each row one of them picked by its band, so the file is written quickly at
// any size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/terrain.h"

// The row patterns: 2 x side characters and the line end each.
inline std::vector<std::string> LargeMapPatterns(int side)
{
    std::uint32_t seed = 2024;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<std::string> rows(64);
    for (std::string& row : rows) {
        row.reserve(2 * static_cast<std::size_t>(side) + 1);
        while (static_cast<int>(row.size()) < 2 * side) {
            const int kind = static_cast<int>((next() >> 16) % TERRAIN_COUNT);
            const char pair[2] = {static_cast<char>(TerrainToChar(kind)),
                                  "0123456789ABCDEF"[(next() >> 20) & 15]};
            for (int run = 20 + static_cast<int>((next() >> 18) % 300); run > 0; --run)
                row.append(pair, 2);
        }
        row.resize(2 * static_cast<std::size_t>(side));
        row += '\n';
    }
    return rows;
}

// The pattern of row y.
inline std::size_t LargeMapPatternOf(int y, std::size_t patterns)
{
    return static_cast<std::size_t>(y / 53 + (y / 7) % 3) % patterns;
}

inline void WriteLargeMap(const std::string& path, int side,
                          const std::vector<std::string>& patterns)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fprintf(f, "%d %d\n", side, side);
    for (int y = 0; y < side; ++y) {
        const std::string& row = patterns[LargeMapPatternOf(y, patterns.size())];
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fputs("-1\n-1 -1 -1 -1\n", f);
    if (std::fclose(f) != 0)
        std::abort();
}
