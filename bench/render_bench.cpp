// SPDX-License-Identifier: MIT
// corvane-map render on a large map next to corvane-map check on the same file and next to
// libpng alone encoding the same pixel rows on one thread: the wall time of each and the
// render's peak memory, which must stay flat however large the map. The render runs on every
// processor the benchmark may use and again pinned to one; WriteMapImage is also timed in the
// process on rows held in memory, as the editor's export takes them from its scratch. The side
// is 20000 hexes unless CORVANE_RENDER_SIDE says otherwise (45000 for the largest map, which
// takes a 4 GB file and a 2 GB scratch).

#include <benchmark/benchmark.h>
#include <png.h>
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "collecting_reporter.h"
#include "large_map.h"
#include "image/map_image.h"
#include "model/map_colour.h"
#include "model/map_format.h"
#include "model/terrain.h"
#include "support/temp_dir.h"
#include "tool_run.h"

namespace {

const TempDir* g_dir = nullptr;
std::string g_map;
int g_side = 0;
// The cells of each row pattern of the map.
std::vector<std::vector<BYTE>> g_cells;

// The map's file, and the cells of each of its row patterns.
void WriteMapAndCells(const std::string& path, int side)
{
    const std::vector<std::string> rows = LargeMapPatterns(side);
    for (const std::string& row : rows) {
        std::vector<BYTE>& cells = g_cells.emplace_back(static_cast<std::size_t>(side));
        for (int x = 0; x < side; ++x) {
            const char digit = row[2 * static_cast<std::size_t>(x) + 1];
            cells[static_cast<std::size_t>(x)] =
                ComposeCell(TerrainFromChar(row[2 * static_cast<std::size_t>(x)]),
                            digit <= '9' ? digit - '0' : digit - 'A' + 10);
        }
    }
    WriteLargeMap(path, side, rows);
}

void BM_Tool(benchmark::State& state, std::vector<std::string> args)
{
    for (auto _ : state)
        if (!RunTool(args, true))
            state.SkipWithError("corvane-map failed");
}

// This process, and so the children it starts, pinned for the scope to the first processor it
// may use, as `taskset -c` would pin them.
class PinnedToOneCore {
public:
    PinnedToOneCore()
    {
        if (sched_getaffinity(0, sizeof m_all, &m_all) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_all)) {
                CPU_SET(cpu, &one);
                break;
            }
        m_pinned = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~PinnedToOneCore()
    {
        if (m_pinned)
            sched_setaffinity(0, sizeof m_all, &m_all);
    }
    bool Pinned() const { return m_pinned; }

private:
    cpu_set_t m_all{};
    bool m_pinned = false;
};

void BM_ToolOnOneCore(benchmark::State& state, std::vector<std::string> args)
{
    const PinnedToOneCore pin;
    if (!pin.Pinned())
        return state.SkipWithError("cannot pin");
    for (auto _ : state)
        if (!RunTool(args, true))
            state.SkipWithError("corvane-map failed");
}

// One picture through libpng, rows from `pixels`. Nothing here outlives a long jump: an
// error of libpng ends the benchmark.
void EncodeWithLibpng(const std::string& path, const std::vector<std::vector<png_byte>>& pixels,
                      const png_color* palette, int colours)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!f || !png || !info || setjmp(png_jmpbuf(png)))
        std::abort();
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(g_side), static_cast<png_uint_32>(g_side), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_mem_level(png, 7);
    png_set_compression_buffer_size(png, 1 << 20);
    png_write_info(png, info);
    for (int y = 0; y < g_side; ++y)
        png_write_row(png, pixels[LargeMapPatternOf(y, pixels.size())].data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0)
        std::abort();
}

// libpng by itself, one thread, the rows ready in memory: a png_write_row loop with the
// compression the picture uses (fastest level, run-length matching, hash table of memory
// level 7, no filter), to a file.
void BM_Libpng(benchmark::State& state, std::string path, bool oneCore)
{
    const auto& index = MapImagePaletteIndex();
    std::vector<std::vector<png_byte>> pixels;
    for (const std::vector<BYTE>& cells : g_cells) {
        std::vector<png_byte>& row = pixels.emplace_back(cells.size());
        for (std::size_t x = 0; x < cells.size(); ++x)
            row[x] = index[cells[x]];
    }
    png_color palette[256]{};
    const auto& full = MapPixelPalette();
    int colours = 0;
    for (int cell = 0; cell < 256; ++cell) {
        colours = std::max(colours, index[cell] + 1);
        palette[index[cell]] = {static_cast<png_byte>(GetRValue(full[cell])),
                                static_cast<png_byte>(GetGValue(full[cell])),
                                static_cast<png_byte>(GetBValue(full[cell]))};
    }
    // On the processor the one-core render runs on, so that both share what else runs there.
    std::optional<PinnedToOneCore> pin;
    if (oneCore)
        pin.emplace();
    for (auto _ : state)
        EncodeWithLibpng(path, pixels, palette, colours);
}

// WriteMapImage in this process on rows from memory, with `threads` threads (0: all).
void BM_Writer(benchmark::State& state, std::string path, int threads)
{
    const auto readRow = [](int x, int y, int count, BYTE* cells) {
        std::memcpy(cells, g_cells[LargeMapPatternOf(y, g_cells.size())].data() + x,
                    static_cast<std::size_t>(count));
    };
    for (auto _ : state)
        WriteMapImage(path, readRow, MapImageArea{0, 0, g_side, g_side, 1}, nullptr, threads);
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
    g_side = side;
    WriteMapAndCells(g_map, side);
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
              std::vector<std::string>{"render", g_map, png, "--hexes-per-pixel", "8"}),
          benchmark::RegisterBenchmark("render_one_core", BM_ToolOnOneCore,
                                       std::vector<std::string>{"render", g_map, png}),
          benchmark::RegisterBenchmark("libpng", BM_Libpng, dir.file("libpng.png"), false),
          benchmark::RegisterBenchmark("libpng_one_core", BM_Libpng, dir.file("libpng.png"), true),
          benchmark::RegisterBenchmark("writer", BM_Writer, dir.file("writer.png"), 0),
          benchmark::RegisterBenchmark("writer_one_thread", BM_Writer, dir.file("writer.png"), 1)})
        b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& ms = reporter.m_ms;
    for (const char* name : {"check", "render", "render_blocks", "render_one_core", "libpng",
                             "libpng_one_core", "writer", "writer_one_thread"})
        std::printf("BENCH %s_%dx%d %.1f ms\n", name, side, side, ms[name]);
    std::printf("RATIO render_vs_check %.2f\n", ms["render"] / ms["check"]);
    std::printf("RATIO render_vs_libpng %.2f\n", ms["render"] / ms["libpng"]);
    std::printf("RATIO render_one_core_vs_libpng %.2f\n",
                ms["render_one_core"] / ms["libpng_one_core"]);
    std::printf("RATIO writer_vs_libpng %.2f\n", ms["writer"] / ms["libpng"]);
    std::printf("RATIO writer_one_thread_vs_libpng %.2f\n", ms["writer_one_thread"] / ms["libpng"]);
    std::printf("RATIO render_blocks_vs_check %.2f\n", ms["render_blocks"] / ms["check"]);
    std::printf("BENCH check_peak_memory_%dx%d %.1f MiB\n", side, side, checkPeak);
    std::printf("BENCH render_peak_memory_%dx%d %.1f MiB\n", side, side, renderPeak);
    std::printf("BENCH render_blocks_peak_memory_%dx%d %.1f MiB\n", side, side, blockPeak);
    return 0;
}
