// SPDX-License-Identifier: MIT
// The undo journal on a uniform 10000 x 10000 map: a flood fill of the whole map as one step
// through the journal, its undo and redo against it, and the journal bytes such a step costs.

#include <sys/resource.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "collecting_reporter.h"
#include "model/flood_fill.h"
#include "model/map_fill.h"
#include "model/undo_journal.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSide = 10000;

// The map and its history, made once for all the benchmarks.
struct BenchMap {
    MapStore store;
    UndoJournal journal{store};
    BYTE value = 0;  // what the map holds throughout

    std::string spillFolder;

    // Fills the whole map with another value, as one step.
    void WholeMapStep()
    {
        value = value == 0x21 ? 0x32 : 0x21;
        FillOptions options;
        options.spillFolder = spillFolder;
        JournalStep step(journal, "Fill");
        FloodFill(store, step.GetWriter(), Point{kSide / 2, kSide / 2}, value,
                  PaintMode::terrainAndElevation, options);
        step.End();
    }
};
BenchMap* g_map = nullptr;

void BM_FillStep(benchmark::State& state)
{
    for (auto _ : state)
        g_map->WholeMapStep();
}

void BM_UndoFill(benchmark::State& state)
{
    g_map->WholeMapStep();
    for (auto _ : state) {
        if (!g_map->journal.Undo())
            state.SkipWithError("nothing to undo");
        state.PauseTiming();
        g_map->journal.Redo();
        state.ResumeTiming();
    }
}

void BM_RedoFill(benchmark::State& state)
{
    g_map->WholeMapStep();
    for (auto _ : state) {
        state.PauseTiming();
        g_map->journal.Undo();
        state.ResumeTiming();
        if (!g_map->journal.Redo())
            state.SkipWithError("nothing to redo");
    }
}


}  // namespace

int main(int argc, char** argv)
{
    const TempDir dir("corvane-bench");
    BenchMap map;
    map.spillFolder = dir.path();
    g_map = &map;
    const std::string scratch = dir.file("journal.scratch");
    if (!map.store.Open(scratch, kSide, kSide))
        return 1;
    FillBlankMap(map.store, nullptr);

    // The bytes of one such step in a fresh journal.
    map.journal.Open(UndoJournalPath(scratch));
    map.WholeMapStep();
    const double stepBytes = static_cast<double>(map.journal.GetHistoryBytes());

    for (auto* b : {benchmark::RegisterBenchmark("fill_journaled", BM_FillStep),
                    benchmark::RegisterBenchmark("undo_fill", BM_UndoFill),
                    benchmark::RegisterBenchmark("redo_fill", BM_RedoFill)})
        b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("BENCH journal_bytes_fill %.0f bytes\n", stepBytes);
    auto& ms = reporter.m_ms;
    for (const char* name : {"fill_journaled", "undo_fill", "redo_fill"})
        if (ms.count(name))
            std::printf("BENCH %s %.1f ms\n", name, ms[name]);
    // The whole program's peak: the map's cells and the steps' are on disk, never in memory.
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("BENCH journal_peak_memory %.1f MiB\n", usage.ru_maxrss / 1024.0);
    if (ms.count("undo_fill") && ms.count("fill_journaled"))
        std::printf("RATIO undo_fill %.2f\n", ms["undo_fill"] / ms["fill_journaled"]);
    return 0;
}
