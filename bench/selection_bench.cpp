// SPDX-License-Identifier: MIT
// Select Same Everywhere of every water hex on a 10000 x 10000 map of water with random islands,
// against New of a map of the same size, and the program's peak memory: the map is on disk and
// the selection's runs spill beside it, so neither is held whole.

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "best_ms.h"
#include "model/map_fill.h"
#include "model/selection.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSide = 10000;
constexpr int kRepeats = 3;

// Water with square islands of random sizes, a few thousand of them, row by row.
bool MakeIslands(MapStore& store, const std::string& path)
{
    if (!store.Open(path, kSide, kSide))
        return false;
    struct Island {
        int x, y, size;
    };
    std::mt19937 random(21);
    std::vector<Island> islands(4000);
    for (Island& i : islands)
        i = {std::uniform_int_distribution<int>(0, kSide - 1)(random),
             std::uniform_int_distribution<int>(0, kSide - 1)(random),
             std::uniform_int_distribution<int>(2, 120)(random)};
    std::vector<BYTE> row(kSide);
    for (int y = 0; y < kSide; ++y) {
        std::fill(row.begin(), row.end(), static_cast<BYTE>(TERRAIN_WATER));
        for (const Island& i : islands)
            if (y >= i.y && y < i.y + i.size)
                std::fill(row.begin() + i.x, row.begin() + std::min(kSide, i.x + i.size),
                          static_cast<BYTE>(ComposeCell(1, 2)));
        store.AppendBlock(row.data(), kSide);
    }
    store.Flush();
    return true;
}

}  // namespace

int main()
{
    const TempDir dir("corvane-bench");
    const double newMs = BestMs(kRepeats, [&] {
        MapStore blank;
        if (blank.Open(dir.file("new.$$$"), kSide, kSide))
            FillBlankMap(blank, nullptr);
    });
    MapStore store;
    if (!MakeIslands(store, dir.file("islands.$$$")))
        return 1;
    SelectSameOptions options;
    options.storage.spillFolder = dir.path();
    std::uint64_t count = 0;
    const double selectMs = BestMs(kRepeats, [&] {
        BYTE cell = 0;
        Point water{0, 0};
        while (store.GetCell(water.x, water.y, cell) && CellTerrain(cell) != TERRAIN_WATER)
            ++water.x;
        const SelectSameResult r =
            SelectSameEverywhere(store, water, PaintMode::terrainAndElevation, options);
        count = r.selection.Count();
    });
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("BENCH new_10000 %.1f ms\n", newMs);
    std::printf("BENCH select_same_global %.1f ms (%llu hexes)\n", selectMs,
                static_cast<unsigned long long>(count));
    std::printf("BENCH select_same_global_peak_memory %.1f MiB\n", usage.ru_maxrss / 1024.0);
    std::printf("RATIO select_same_global %.2f\n", selectMs / newMs);
    return 0;
}
