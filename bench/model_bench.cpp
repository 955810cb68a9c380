// SPDX-License-Identifier: MIT
// Creating, loading and saving a 10000 x 10000 map through the model, each timed against
// plain I/O of the same bytes in 1 MiB blocks; the document's save and the tool's new and
// normalize against a synced write of the map's bytes (gui_save, tool_new, tool_normalize),
// and the tool's replace against its normalize (tool_replace);
// and the tool's peak memory on such a map. Then flood fills, each against New of a map of its
// size: a whole uniform 10000 x 10000 map, and a 4000 x 4000 maze of one-hex corridors. Each
// goes as the editor's fill tool goes: the document's fill job, its step through the undo
// journal, waited for in the event loop. The fill's peak memory is its own, without the journal.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bar_progress.h"
#include "collecting_reporter.h"
#include "doc/corvane_doc.h"
#include "model/flood_fill.h"
#include "model/map_file.h"
#include "model/map_fill.h"
#include "model/save_file.h"
#include "support/doc_harness.h"
#include "support/temp_dir.h"
#include "tool_run.h"

namespace {

constexpr int kSide = 10000;
constexpr int kMazeSide = 4000;
constexpr std::size_t kBlock = 1 << 20;
const TempDir* g_dir = nullptr;

std::string PathOf(const char* name) { return g_dir->file(name); }

// A map file of varied cells, so that loading does not see one repeated pair.
void WriteVariedMap(const std::string& path, int side)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "%d %d\n", side, side);
    std::vector<char> line(2 * static_cast<std::size_t>(side) + 1);
    std::uint32_t seed = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int kind = static_cast<int>((seed >> 16) % TERRAIN_COUNT);
            line[2 * x] = static_cast<char>(TerrainToChar(kind));
            line[2 * x + 1] = "0123456789ABCDEF"[(seed >> 8) & 15];
        }
        line.back() = '\n';
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fputs("-1\n-1 -1 -1 -1\n", f);
    std::fclose(f);
}

void ReadAll(const std::string& path)
{
    std::vector<char> buf(kBlock);
    const int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, buf.data(), buf.size()) > 0) {
    }
    ::close(fd);
}

void WriteBytes(const std::string& path, std::size_t total, bool sync)
{
    std::vector<char> buf(kBlock, '.');
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    for (std::size_t done = 0; done < total;) {
        const ssize_t n = ::write(fd, buf.data(), std::min(kBlock, total - done));
        if (n <= 0)
            std::abort();  // a baseline that cannot write has no time to give
        done += static_cast<std::size_t>(n);
    }
    if (sync)
        ::fdatasync(fd);
    ::close(fd);
}

std::size_t SizeOf(const std::string& path) { return std::filesystem::file_size(path); }

void BM_New(benchmark::State& state)
{
    BarProgress progress;
    for (auto _ : state) {
        MapStore store;
        store.Open(PathOf("dswap.$$$"), kSide, kSide);
        FillBlankMap(store, &progress);
    }
}

void BM_NewBaseline(benchmark::State& state)
{
    for (auto _ : state)
        WriteBytes(PathOf("baseline.bin"), std::size_t(kSide) * kSide, false);
}

void BM_Load(benchmark::State& state)
{
    BarProgress progress;
    for (auto _ : state) {
        MapStore store;
        LoadMapFile(PathOf("map.txt"), store, PathOf("dswap.$$$"), &progress);
    }
}

void BM_LoadBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        ReadAll(PathOf("map.txt"));
        WriteBytes(PathOf("baseline.bin"), std::size_t(kSide) * kSide, false);
    }
}

// Saving syncs the file to disk before it replaces the target; so does its baseline.
void BM_Save(benchmark::State& state)
{
    MapStore store;
    LoadMapFile(PathOf("map.txt"), store, PathOf("dswap.$$$"), nullptr);
    BarProgress progress;
    for (auto _ : state)
        SaveMapFile(PathOf("saved.txt"), store, kSide, kSide, &progress);
}

void BM_SaveBaseline(benchmark::State& state)
{
    const std::size_t bytes = SizeOf(PathOf("map.txt"));
    for (auto _ : state) {
        ReadAll(PathOf("dswap.$$$"));
        WriteBytes(PathOf("baseline.txt"), bytes, true);
    }
}

// The writing alone, without the sync, against writing the same bytes without a sync.
void BM_Write(benchmark::State& state)
{
    MapStore store;
    LoadMapFile(PathOf("map.txt"), store, PathOf("dswap.$$$"), nullptr);
    BarProgress progress;
    for (auto _ : state) {
        File file;
        file.Open(PathOf("written.txt"),
                  File::modeCreate | File::modeReadWrite | File::shareExclusive);
        Archive ar(file, Archive::store);
        WriteMap(ar, store, kSide, kSide, &progress);
        ar.Close();
    }
}

void BM_WriteBaseline(benchmark::State& state)
{
    const std::size_t bytes = SizeOf(PathOf("map.txt"));
    for (auto _ : state) {
        ReadAll(PathOf("dswap.$$$"));
        WriteBytes(PathOf("baseline.txt"), bytes, false);
    }
}

// The document's save (CDocument::OnSaveDocument: SaveFile, WriteMap, Commit), with its syncs,
// against writing the same bytes in 1 MiB blocks and one fdatasync, as dd conv=fsync does.
void BM_GuiSave(benchmark::State& state)
{
    MapStore store;
    LoadMapFile(PathOf("map.txt"), store, PathOf("dswap.$$$"), nullptr);
    BarProgress progress;
    for (auto _ : state) {
        SaveFile save(PathOf("gui.txt"));
        Archive ar(save.GetFile(), Archive::store);
        WriteMap(ar, store, kSide, kSide, &progress);
        ar.Close();
        save.Commit();
    }
}

void BM_SyncedWriteBaseline(benchmark::State& state)
{
    const std::size_t bytes = SizeOf(PathOf("map.txt"));
    for (auto _ : state)
        WriteBytes(PathOf("baseline.txt"), bytes, true);
}

// corvane-map new and normalize of a 10000 x 10000 map, each against the same baseline.
void BM_ToolNew(benchmark::State& state)
{
    const std::string side = std::to_string(kSide);
    for (auto _ : state)
        if (!RunTool({"new", side, side, PathOf("tool-new.txt")}))
            state.SkipWithError("corvane-map new failed");
}

void BM_ToolNormalize(benchmark::State& state)
{
    for (auto _ : state)
        if (!RunTool({"normalize", PathOf("map.txt"), PathOf("tool-normalized.txt")}))
            state.SkipWithError("corvane-map normalize failed");
}

// A replace that finds about half the hexes and changes each: every row is rewritten, as a
// search that finds little would not show.
void BM_ToolReplace(benchmark::State& state)
{
    for (auto _ : state)
        if (!RunTool({"replace", PathOf("map.txt"), PathOf("tool-replaced.txt"), "--from",
                      "any:0-7", "--to", "Water:+1"},
                     true))
            state.SkipWithError("corvane-map replace failed");
}

// A document with its map, for the fill tool's jobs.
struct FillDoc {
    std::unique_ptr<CorvaneDoc> doc = std::make_unique<CorvaneDoc>();

    // Runs a job to its end; a failure or a warning (a step left unrecorded) spoils the figure.
    bool Run(benchmark::State& state, const std::function<bool()>& start)
    {
        const JobResult result = start() ? FinishJob(*doc) : JobResult::Failed("no job started");
        if (result.Succeeded() && result.message.isEmpty())
            return true;
        m_failure = result.message.toStdString();
        state.SkipWithError(m_failure.c_str());
        return false;
    }

    // Fills from (x, y) with the brush, one Fill step each time, brush and blank by turns so
    // that every round fills the same hexes.
    void FillRounds(benchmark::State& state, int x, int y, MapCell brush)
    {
        MapCell next = brush;
        for (auto _ : state) {
            doc->Editing().SetBrush(next);
            if (!Run(state, [&] { return doc->FillAt(x, y); }))
                return;
            next = next ? 0 : brush;
        }
        if (doc->UndoName() != "Fill")
            state.SkipWithError("the fill left no step to undo");
    }

private:
    std::string m_failure;  // kept for the benchmark, which may not copy it
};

void BM_Fill(benchmark::State& state)
{
    FillDoc fill;
    if (!fill.Run(state, [&] { return fill.doc->NewMap(kSide, kSide); }))
        return;
    fill.FillRounds(state, kSide / 2, kSide / 2, ComposeCell(TERRAIN_WATER, 0));
}

void BM_NewOfSide(benchmark::State& state, int side)
{
    BarProgress progress;
    for (auto _ : state) {
        MapStore store;
        store.Open(PathOf("dswap.$$$"), side, side);
        FillBlankMap(store, &progress);
    }
}

// A maze of one-hex water corridors in mountains: the cells of a grid two hexes apart, each
// opening up or left (a binary tree, so every cell is reached), picked by a hash of the cell so
// that the map is written a row at a time without holding the maze.
bool OpensUp(int cx, int cy)
{
    if (cy == 0)
        return false;
    if (cx == 0)
        return true;
    std::uint32_t h = static_cast<std::uint32_t>(cx) * 0x9E3779B1u ^
                      static_cast<std::uint32_t>(cy) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return (h & 1) != 0;
}

void WriteMaze(MapStore& store, int side)
{
    const MapCell water = ComposeCell(TERRAIN_WATER, 0);
    const MapCell rock = ComposeCell(TERRAIN_MOUNTAIN, 0);
    const int cells = side / 2;
    std::vector<BYTE> row(static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y) {
        std::fill(row.begin(), row.end(), rock);
        const int cy = (y + 1) / 2;
        if (cy < cells) {
            for (int cx = 0; cx < cells; ++cx) {
                if (y % 2 == 0) {
                    row[2 * cx] = water;
                    if (cx > 0 && !OpensUp(cx, cy))
                        row[2 * cx - 1] = water;
                } else if (OpensUp(cx, cy)) {
                    row[2 * cx] = water;
                }
            }
        }
        store.AppendBlock(row.data(), static_cast<unsigned>(side));
    }
    store.Flush();
}

void BM_FillMaze(benchmark::State& state)
{
    // The document opens the maze as the editor would, from a map file.
    {
        MapStore store;
        store.Open(PathOf("maze.$$$"), kMazeSide, kMazeSide);
        WriteMaze(store, kMazeSide);
        SaveMapFile(PathOf("maze.txt"), store, kMazeSide, kMazeSide, nullptr);
    }
    FillDoc fill;
    if (!fill.Run(state, [&] { return fill.doc->Open(QString::fromStdString(PathOf("maze.txt"))); }))
        return;
    // The corridors are water: cleared, then water again.
    fill.FillRounds(state, 0, 0, ComposeCell(TERRAIN_WATER, 0));
}

// The fill alone, straight into the store without the journal or the document: what the
// journal and the job add is the difference to fill and fill_maze.
void BM_FillStore(benchmark::State& state, int side, bool maze)
{
    MapStore store;
    store.Open(PathOf("store-fill.$$$"), side, side);
    if (maze)
        WriteMaze(store, side);
    else
        FillBlankMap(store, nullptr);
    StoreRunWriter writer(store);
    BarProgress progress;
    FillOptions options;
    options.spillFolder = g_dir->path();
    options.progress = &progress;
    const Point start = maze ? Point{0, 0} : Point{side / 2, side / 2};
    MapCell brush = ComposeCell(TERRAIN_WATER, 0);
    if (maze)
        brush = 0;
    for (auto _ : state) {
        FloodFill(store, writer, start, brush, PaintMode::terrainAndElevation, options);
        brush = brush ? 0 : ComposeCell(TERRAIN_WATER, 0);
    }
}

// One line of /proc/self/status in KiB, such as "VmHWM".
long StatusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            long kib = -1;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// How far the resident memory rose above where it stood after `setup` while `work` ran, in MiB,
// measured in a child of its own (-1 when that failed).
double PeakGrowthMiB(const std::function<void()>& setup, const std::function<void()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        setup();
        const long before = StatusKiB("VmRSS");
        // The peak from here on (Linux: 5 resets the high-water mark to the present size).
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        work();
        const double growth = (StatusKiB("VmHWM") - before) / 1024.0;
        if (::write(fds[1], &growth, sizeof growth) != sizeof growth)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    double growth = -1;
    if (pid < 0 || ::read(fds[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    ::close(fds[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return growth;
}

double MazeFillPeakMiB()
{
    MapStore store;
    return PeakGrowthMiB(
        [&store] {
            store.Open(PathOf("maze-peak.$$$"), kMazeSide, kMazeSide);
            WriteMaze(store, kMazeSide);
        },
        [&store] {
            StoreRunWriter writer(store);
            FillOptions options;
            options.spillFolder = g_dir->path();
            FloodFill(store, writer, {0, 0}, 0, PaintMode::terrainAndElevation, options);
        });
}

// The spans a maze fill spilled to its file at most.
std::uint64_t MazeFillSpilledSpans()
{
    MapStore store;
    store.Open(PathOf("maze-spill.$$$"), kMazeSide, kMazeSide);
    WriteMaze(store, kMazeSide);
    StoreRunWriter writer(store);
    FillOptions options;
    options.spillFolder = g_dir->path();
    return FloodFill(store, writer, {0, 0}, 0, PaintMode::terrainAndElevation, options)
        .spilledSpans;
}

}  // namespace

int main(int argc, char** argv)
{
    const TempDir dir("corvane-bench");
    g_dir = &dir;

    WriteVariedMap(PathOf("map.txt"), kSide);
    WriteVariedMap(PathOf("small.txt"), kSide / 10);
    // Before the benchmarks grow this process: a spawned child's peak counts the parent's
    // resident memory at the spawn, so the tool is measured while ours is still small.
    const double bigPeak = ToolPeakMiB({"normalize", PathOf("map.txt"), PathOf("tool.txt")});
    const double smallPeak = ToolPeakMiB({"normalize", PathOf("small.txt"), PathOf("tool.txt")});

    // The document's jobs need an event loop, and its scratch and journal a folder of their own.
    QCoreApplication app(argc, argv);
    const TempDir scratch("corvane-bench-scratch");
    setenv("CORVANE_SCRATCH_DIR", scratch.path().c_str(), 1);

    for (auto* b : {benchmark::RegisterBenchmark("new", BM_New),
                    benchmark::RegisterBenchmark("new_baseline", BM_NewBaseline),
                    benchmark::RegisterBenchmark("load", BM_Load),
                    benchmark::RegisterBenchmark("load_baseline", BM_LoadBaseline),
                    benchmark::RegisterBenchmark("save", BM_Save),
                    benchmark::RegisterBenchmark("save_baseline", BM_SaveBaseline),
                    benchmark::RegisterBenchmark("write", BM_Write),
                    benchmark::RegisterBenchmark("write_baseline", BM_WriteBaseline),
                    benchmark::RegisterBenchmark("gui_save", BM_GuiSave),
                    benchmark::RegisterBenchmark("gui_save_baseline", BM_SyncedWriteBaseline),
                    benchmark::RegisterBenchmark("tool_new", BM_ToolNew),
                    benchmark::RegisterBenchmark("tool_normalize", BM_ToolNormalize),
                    benchmark::RegisterBenchmark("tool_replace", BM_ToolReplace),
                    benchmark::RegisterBenchmark("fill", BM_Fill),
                    benchmark::RegisterBenchmark("fill_baseline", BM_NewOfSide, kSide),
                    benchmark::RegisterBenchmark("fill_maze", BM_FillMaze),
                    benchmark::RegisterBenchmark("fill_maze_baseline", BM_NewOfSide, kMazeSide),
                    benchmark::RegisterBenchmark("fill_store", BM_FillStore, kSide, false),
                    benchmark::RegisterBenchmark("fill_maze_store", BM_FillStore, kMazeSide,
                                                 true)})
        b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double mazePeak = MazeFillPeakMiB();
    const std::uint64_t mazeSpilled = MazeFillSpilledSpans();

    auto& ms = reporter.m_ms;
    for (const char* name : {"new", "load", "save", "write", "gui_save", "fill", "fill_maze"}) {
        if (!ms.count(name))
            continue;
        const std::string base = std::string(name) + "_baseline";
        std::printf("BENCH %s %.1f ms\n", name, ms[name]);
        std::printf("BENCH %s %.1f ms\n", base.c_str(), ms[base]);
        std::printf("RATIO %s %.2f\n", name, ms[name] / ms[base]);
    }
    for (const char* name : {"fill_store", "fill_maze_store"})
        if (ms.count(name))
            std::printf("BENCH %s %.1f ms\n", name, ms[name]);
    // The tool's runs against the same synced write as the document's save.
    for (const char* name : {"tool_new", "tool_normalize"}) {
        if (!ms.count(name) || !ms.count("gui_save_baseline"))
            continue;
        std::printf("BENCH %s %.1f ms\n", name, ms[name]);
        std::printf("RATIO %s %.2f\n", name, ms[name] / ms["gui_save_baseline"]);
    }
    if (ms.count("tool_replace") && ms.count("tool_normalize")) {
        std::printf("BENCH tool_replace %.1f ms\n", ms["tool_replace"]);
        std::printf("RATIO tool_replace %.2f\n", ms["tool_replace"] / ms["tool_normalize"]);
    }
    std::printf("BENCH peak_memory_%dx%d %.1f MiB\n", kSide, kSide, bigPeak);
    std::printf("BENCH peak_memory_%dx%d %.1f MiB\n", kSide / 10, kSide / 10, smallPeak);
    std::printf("BENCH fill_maze_peak_memory %.1f MiB\n", mazePeak);
    std::printf("BENCH fill_maze_spilled_spans %llu spans\n",
                static_cast<unsigned long long>(mazeSpilled));
    return 0;
}
