// SPDX-License-Identifier: MIT
// The statistics dock on a 10000 x 10000 map: its whole count on the reading thread, and its
// update after a pencil stroke of 100 hexes (the changed rows counted again, the table shown
// anew). Prints "BENCH stats_count_10000 <ms> ms" and "BENCH stats_update <ms> ms".

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "collecting_reporter.h"
#include "stroke_boxes.h"
#include "doc/corvane_doc.h"
#include "doc/map_statistics.h"
#include "shell/statistics_dock.h"
#include "support/doc_harness.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSide = 10000;
constexpr int kStrokeHexes = 100;

struct Rig {
    Rig()
    {
        if (!RunJob(doc, [this] { return doc.NewMap(kSide, kSide); }))
            std::abort();
    }
    void Count()
    {
        MapStatistics& stats = dock.Statistics();
        stats.SetActive(false);
        stats.SetActive(true);
        while (stats.IsCounting())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (stats.Totals().total != std::int64_t(kSide) * kSide)
            std::abort();
    }

    CorvaneDoc doc;
    StatisticsDock dock{doc, nullptr};
};

Rig* g_rig = nullptr;

void WholeCount(benchmark::State& state)
{
    for (auto _ : state)
        g_rig->Count();
}

// A stroke along a diagonal with a bend, somewhere else each time, written to the map with its
// boxes gathered as the document gathers them; timed: the dock taking those boxes.
void UpdateAfterStroke(benchmark::State& state)
{
    g_rig->Count();
    MapStatistics& stats = g_rig->dock.Statistics();
    MapStore& store = g_rig->doc.GetMapStore();
    std::mt19937 random(5);
    for (auto _ : state) {
        state.PauseTiming();
        const BYTE cell = ComposeCell(static_cast<int>(random() % TERRAIN_COUNT), 2);
        const std::vector<Rect> boxes = PaintStroke(store, random, kSide, kStrokeHexes, cell);
        // The document's own telling of the writes, out of the way of the timing.
        QApplication::processEvents();
        state.ResumeTiming();
        for (const Rect& box : boxes)
            stats.CellsChanged(box);
    }
    if (stats.IsCounting())
        state.SkipWithError("the update went to the reading thread");
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const TempDir scratch("corvane-bench-scratch");
    setenv("CORVANE_SCRATCH_DIR", scratch.path().c_str(), 1);
    Rig rig;
    g_rig = &rig;

    benchmark::RegisterBenchmark("stats_count_10000/whole_map", WholeCount)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("stats_update/stroke", UpdateAfterStroke)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double count = reporter.m_ms["stats_count_10000"];
    const double update = reporter.m_ms["stats_update"];
    if (count > 0)
        std::printf("BENCH stats_count_10000 %.2f ms\n", count);
    if (update > 0)
        std::printf("BENCH stats_update %.3f ms\n", update);
    return 0;
}
