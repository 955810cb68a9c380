// SPDX-License-Identifier: MIT
// Reading a large map file near the speed of the page cache: corvane-map check of a 20000 x
// 20000 map (CORVANE_READ_SIDE for another side) against plain read() of the same file, which
// is in the page cache (read once first), into a buffer of the whole file in 1 MiB pieces;
// and the editor's Open path (ReadMap into a fresh scratch of a scratch folder, as the Open
// job calls it) with the threads the process may run on against the serial reader alone.

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bar_progress.h"
#include "collecting_reporter.h"
#include "large_map.h"
#include "model/map_file.h"
#include "model/terrain.h"
#include "support/temp_dir.h"
#include "tool_run.h"

namespace {

constexpr std::size_t kPiece = 1 << 20;
std::string g_map;
std::unique_ptr<ScratchFolder> g_folder;
std::unique_ptr<char[]> g_buffer;
std::size_t g_size = 0;

// The whole file into the buffer, a piece at a time.
bool ReadWhole()
{
    const int fd = ::open(g_map.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(fd, g_buffer.get() + done, std::min(kPiece, g_size - done));
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == g_size;
}

void BM_Read(benchmark::State& state)
{
    for (auto _ : state)
        if (!ReadWhole())
            state.SkipWithError("read failed");
}

void BM_Check(benchmark::State& state)
{
    for (auto _ : state)
        if (!RunTool({"check", g_map}, true))
            state.SkipWithError("corvane-map check failed");
}

void BM_Scan(benchmark::State& state, MapReadOptions options)
{
    for (auto _ : state) {
        BarProgress progress;
        if (ScanMapFile(g_map, &progress, nullptr, options).status != MapLoadResult::loaded)
            state.SkipWithError("the map did not load");
    }
}

void BM_Open(benchmark::State& state, MapReadOptions options)
{
    for (auto _ : state) {
        File file;
        if (!file.Open(g_map, File::modeRead)) {
            state.SkipWithError("cannot open the map");
            break;
        }
        Archive ar(file, Archive::load);
        MapStore fresh;
        BarProgress progress;
        if (ReadMap(ar, fresh, *g_folder, &progress, options).status != MapLoadResult::loaded)
            state.SkipWithError("the map did not load");
        // The scratch goes with the store, outside the time that counts as little as may be.
        state.PauseTiming();
        fresh.Close();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int side = 20000;
    if (const char* text = std::getenv("CORVANE_READ_SIDE"))
        side = std::atoi(text);
    if (side < 1 || side > kMaxMapSide) {
        std::fprintf(stderr, "CORVANE_READ_SIDE must be 1 to %d\n", kMaxMapSide);
        return 2;
    }
    const TempDir dir("corvane-read-bench");
    g_map = dir.file("large.txt");
    g_folder = std::make_unique<ScratchFolder>(dir.file("scratch"));
    WriteLargeMap(g_map, side, LargeMapPatterns(side));
    // While this process is small: a spawned child's peak counts the parent's resident memory
    // at the spawn.
    const double checkPeak = ToolPeakMiB({"check", g_map}, true);
    g_size = static_cast<std::size_t>(std::filesystem::file_size(g_map));
    g_buffer = std::make_unique<char[]>(g_size);
    // Into the page cache, and the buffer's pages touched, before anything is timed.
    if (!ReadWhole())
        return 1;

    const int threads = ReadThreadsAvailable();
    for (auto* b : {benchmark::RegisterBenchmark("read", BM_Read),
                    benchmark::RegisterBenchmark("check", BM_Check),
                    benchmark::RegisterBenchmark("scan_serial", BM_Scan, MapReadOptions{0, 0}),
                    benchmark::RegisterBenchmark("open", BM_Open, MapReadOptions{}),
                    benchmark::RegisterBenchmark("open_serial", BM_Open, MapReadOptions{0, 0})})
        b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& ms = reporter.m_ms;
    std::printf("BENCH read_threads %d threads\n", threads);
    for (const char* name : {"read", "check", "scan_serial", "open", "open_serial"})
        std::printf("BENCH %s_%dx%d %.1f ms\n", name, side, side, ms[name]);
    std::printf("BENCH check_peak_memory_%dx%d %.1f MiB\n", side, side, checkPeak);
    std::printf("RATIO check_vs_read %.2f\n", ms["check"] / ms["read"]);
    std::printf("RATIO scan_serial_vs_read %.2f\n", ms["scan_serial"] / ms["read"]);
    std::printf("RATIO open_vs_read %.2f\n", ms["open"] / ms["read"]);
    std::printf("RATIO open_serial_vs_open %.2f\n", ms["open_serial"] / ms["open"]);
    return 0;
}
