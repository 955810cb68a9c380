// corvane-map render on a large map next to corvane-map check on the same file: the wall time
// of each and the render's peak memory, which must stay flat however large the map. The side
// is 20000 hexes unless CORVANE_RENDER_SIDE says otherwise (45000 for the largest map, which
// takes a 4 GB file and a 2 GB scratch).

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "collecting_reporter.h"
#include "model/map_format.h"
#include "model/terrain.h"
#include "support/temp_dir.h"
#include "tool_run.h"

namespace {

const TempDir* g_dir = nullptr;
std::string g_map;

// A map as maps are drawn: runs of a few dozen to a few hundred hexes of one terrain and
// elevation, the rows changing slowly from one to the next. 64 row patterns, each row one of
// them picked by its band, so the file is written quickly at any size.
void WriteLargeMap(const std::string& path, int side)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fprintf(f, "%d %d\n", side, side);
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
    for (int y = 0; y < side; ++y) {
        const std::string& row = rows[(y / 53 + (y / 7) % 3) % rows.size()];
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fputs("-1\n-1 -1 -1 -1\n", f);
    if (std::fclose(f) != 0)
        std::abort();
}

void BM_Tool(benchmark::State& state, std::vector<std::string> args)
{
    for (auto _ : state)
        if (!RunTool(args, true))
            state.SkipWithError("corvane-map failed");
}

}  // namespace

int main(int argc, char** argv)
{
    int side = 20000;
    if (const char* text = std::getenv("CORVANE_RENDER_SIDE"))
        side = std::atoi(text);
    if (side < 1 || side > kMaxMapSide) {
        std::fprintf(stderr, "CORVANE_RENDER_SIDE must be 1 to %d\n", kMaxMapSide);
        return 2;
    }
    const TempDir dir("corvane-render-bench");
    g_dir = &dir;
    g_map = dir.file("large.txt");
    WriteLargeMap(g_map, side);
    const std::string png = dir.file("large.png");

    // Peaks first, while this process is small (a spawned child's peak counts the parent's
    // resident memory at the spawn).
    const double checkPeak = ToolPeakMiB({"check", g_map}, true);
    const double renderPeak = ToolPeakMiB({"render", g_map, png}, true);
    const double blockPeak = ToolPeakMiB({"render", g_map, png, "--hexes-per-pixel", "8"}, true);

    for (auto* b :
         {benchmark::RegisterBenchmark("check", BM_Tool, std::vector<std::string>{"check", g_map}),
          benchmark::RegisterBenchmark("render", BM_Tool,
                                       std::vector<std::string>{"render", g_map, png}),
          benchmark::RegisterBenchmark(
              "render_blocks", BM_Tool,
              std::vector<std::string>{"render", g_map, png, "--hexes-per-pixel", "8"})})
        b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    CCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& ms = reporter.m_ms;
    for (const char* name : {"check", "render", "render_blocks"})
        std::printf("BENCH %s_%dx%d %.1f ms\n", name, side, side, ms[name]);
    std::printf("RATIO render_vs_check %.2f\n", ms["render"] / ms["check"]);
    std::printf("RATIO render_blocks_vs_check %.2f\n", ms["render_blocks"] / ms["check"]);
    std::printf("BENCH check_peak_memory_%dx%d %.1f MiB\n", side, side, checkPeak);
    std::printf("BENCH render_peak_memory_%dx%d %.1f MiB\n", side, side, renderPeak);
    std::printf("BENCH render_blocks_peak_memory_%dx%d %.1f MiB\n", side, side, blockPeak);
    return 0;
}
