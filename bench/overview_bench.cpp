// SPDX-License-Identifier: MIT
// The overview of a 10000 x 10000 map: building its picture from the scratch file, against a
// plain read of the rows it samples (each whole, into one buffer, the same rows the build
// reads), redrawing it after a stroke of 100 hexes, and after a change of the whole map (a fill
// or undo), which a refresh reads on the overview's thread. Prints "BENCH overview_10000 <ms> ms",
// "RATIO overview <build / read>", "BENCH overview_update <ms> ms", "BENCH overview_refresh
// <ms> ms" (from the change until the picture shows it) and "BENCH overview_refresh_inline
// <bytes> bytes" (what the UI thread itself read for one such change).

#include <QApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "collecting_reporter.h"
#include "stroke_boxes.h"
#include "model/map_store.h"
#include "platform/file.h"
#include "support/temp_dir.h"
#include "view/overview_layout.h"
#include "view/qt/overview_widget.h"

namespace {

constexpr int kSide = 10000;
constexpr int kStrokeHexes = 100;

struct Rig {
    Rig()
    {
        if (!store.Open(path, kSide, kSide))
            std::abort();
        std::mt19937 random(11);
        std::vector<BYTE> row(kSide);
        for (int y = 0; y < kSide; ++y) {
            // Stretches of terrain, as maps have, not noise.
            BYTE cell = 0;
            for (int x = 0; x < kSide; ++x) {
                if (random() % 64 == 0)
                    cell = ComposeCell(static_cast<int>(random() % TERRAIN_COUNT),
                                       static_cast<int>(random() % 4));
                row[x] = cell;
            }
            store.AppendBlock(row.data(), kSide);
        }
        store.Flush();
        // The largest picture: 2048 x 2048.
        widget.resize(kOverviewMaxSide, kOverviewMaxSide);
    }
    void Build()
    {
        QEventLoop loop;
        const auto done =
            QObject::connect(&widget, &OverviewWidget::built, &loop, &QEventLoop::quit);
        widget.SetMap(path, kSide, kSide);
        if (widget.IsBuilding())
            loop.exec();
        QObject::disconnect(done);
    }

    TempDir dir{"corvane-bench"};
    std::string path = dir.file("overview.scratch");
    MapStore store;
    OverviewWidget widget;
};

Rig* g_rig = nullptr;

void BuildOverview(benchmark::State& state)
{
    for (auto _ : state)
        g_rig->Build();
    if (g_rig->widget.image().size() != QSize(kOverviewMaxSide, kOverviewMaxSide))
        state.SkipWithError("the picture is not 2048 x 2048");
}

// The picture's rows straight from the file: for each pixel row, its sampled map row whole.
void ReadSampledRows(benchmark::State& state)
{
    const OverviewLayout layout =
        OverviewLayout::Fit(kSide, kSide, kOverviewMaxSide, kOverviewMaxSide);
    std::vector<BYTE> row(kSide);
    for (auto _ : state) {
        File file;
        if (!file.Open(g_rig->path, File::modeRead))
            std::abort();
        std::size_t total = 0;
        for (int py = 0; py < layout.ImageHeight(); ++py)
            total += file.ReadAt(static_cast<std::uint64_t>(layout.SampleRow(py)) * kSide,
                                 row.data(), row.size());
        benchmark::DoNotOptimize(total);
    }
    if (layout.ImageHeight() != kOverviewMaxSide)
        state.SkipWithError("the layout is not the build's");
}

// A pencil stroke of 100 hexes along a diagonal with a bend, somewhere else each time: the
// runs written, gathered as the document gathers them, and the overview redrawing what they
// show, its repaint included.
void UpdateAfterStroke(benchmark::State& state)
{
    g_rig->Build();
    g_rig->widget.show();
    QApplication::processEvents();
    std::mt19937 random(5);
    const BYTE water = ComposeCell(TERRAIN_WATER, 2);
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<Rect> boxes =
            PaintStroke(g_rig->store, random, kSide, kStrokeHexes, water);
        state.ResumeTiming();
        for (const Rect& box : boxes)
            g_rig->widget.CellsChanged(box);
        QApplication::processEvents();  // the repaint of the pixels marked
    }
}

// The whole map changed, as a fill or an undo of it tells: the time until the picture shows it,
// and what the UI thread read meanwhile.
std::int64_t g_refreshInlineBytes = -1;

void RefreshAfterWholeMap(benchmark::State& state)
{
    g_rig->Build();
    const std::int64_t before = g_rig->widget.InlineBytesRead();
    std::int64_t changes = 0;
    for (auto _ : state) {
        g_rig->widget.CellsChanged(Rect(0, 0, kSide, kSide));
        while (g_rig->widget.IsReading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++changes;
    }
    g_refreshInlineBytes =
        (g_rig->widget.InlineBytesRead() - before) / std::max<std::int64_t>(1, changes);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Rig rig;
    g_rig = &rig;

    benchmark::RegisterBenchmark("overview_10000/build", BuildOverview)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("overview_read/sampled_rows", ReadSampledRows)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("overview_update/stroke", UpdateAfterStroke)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("overview_refresh/whole_map", RefreshAfterWholeMap)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double build = reporter.m_ms["overview_10000"];
    const double read = reporter.m_ms["overview_read"];
    const double update = reporter.m_ms["overview_update"];
    if (build > 0)
        std::printf("BENCH overview_10000 %.2f ms\n", build);
    if (build > 0 && read > 0)
        std::printf("RATIO overview %.2f\n", build / read);
    if (update > 0)
        std::printf("BENCH overview_update %.3f ms\n", update);
    const double refresh = reporter.m_ms["overview_refresh"];
    if (refresh > 0)
        std::printf("BENCH overview_refresh %.2f ms\n", refresh);
    if (g_refreshInlineBytes >= 0)
        std::printf("BENCH overview_refresh_inline %lld bytes\n",
                    static_cast<long long>(g_refreshInlineBytes));
    return 0;
}
