// SPDX-License-Identifier: MIT
// A floating block of 1000 x 1000 hexes, larger than the view, moved one hex by an arrow key in
// the editor's own map view at 20% zoom in a 1920 x 1080 map area: the key as a key event, then
// the frame that shows it, through the window's paint event into its backing store. Prints
// "BENCH float_step_20 <ms> ms", the slower of a step across columns and one across rows.

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_document.h"
#include "collecting_reporter.h"
#include "support/temp_dir.h"
#include "view/big_scroll_view.h"
#include "view/qt/map_view_widget.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kMapSide = 3000;
constexpr int kBlockSide = 1000;
// The zoom combo's 20% entry, in tenths of a point.
constexpr int kZoom20 = 24;

struct Rig {
    Rig() : document(scratch.file("dswap.$$$"), kMapSide, kMapSide, 5)
    {
        widget.SetDocument(&document);
        widget.show();
        const QSize extra = widget.size() - widget.mapArea()->size();
        widget.resize(QSize(kWidth, kHeight) + extra);
        QCoreApplication::processEvents();
        if (widget.mapArea()->size() != QSize(kWidth, kHeight))
            std::abort();
        BigScrollView& view = widget.view();
        view.SetZoomFont(kZoom20);
        view.SetMapSize(kMapSide, kMapSide);
        view.CentreOn(kMapSide / 2, kMapSide / 2);
        // The block's top-left a little above and left of the view: it covers all of it.
        const Rect hexes = view.GetVisibleHexes();
        view.JumpCursor(hexes.left + 2, hexes.top + 2);
        auto block = std::make_shared<CellBlock>(kBlockSide, kBlockSide);
        std::mt19937 random(9);
        for (int y = 0; y < kBlockSide; ++y)
            std::generate(block->Row(y), block->Row(y) + kBlockSide,
                          [&random] { return BenchDocument::RandomCell(random); });
        if (!view.StartFloating(block))
            std::abort();
        for (int i = 0; i < 10; ++i) {
            PressKey(Qt::Key_Left);
            PressKey(Qt::Key_Up);
        }
        QCoreApplication::processEvents();
    }
    void PressKey(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }

    TempDir scratch{"corvane-bench"};
    BenchDocument document;
    MapViewWidget widget;
};

Rig* g_rig = nullptr;

// An arrow there and back, each with its frame.
void Step(benchmark::State& state, Qt::Key there, Qt::Key back)
{
    BigScrollView& view = g_rig->widget.view();
    const Point start = view.FloatingAt();
    bool out = true;
    for (auto _ : state) {
        g_rig->PressKey(out ? there : back);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        out = !out;
    }
    // Each step moved the block and nothing else: it ends where it began or one hex off.
    const Point end = view.FloatingAt();
    if (!view.IsFloating() || std::abs(end.x - start.x) + std::abs(end.y - start.y) > 1)
        state.SkipWithError("the keys did not move the block");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Rig rig;
    g_rig = &rig;
    benchmark::RegisterBenchmark("float_step_20_columns", Step, Qt::Key_Right, Qt::Key_Left)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    benchmark::RegisterBenchmark("float_step_20_rows", Step, Qt::Key_Down, Qt::Key_Up)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double step = std::max(reporter.m_ms["float_step_20_columns"],
                                 reporter.m_ms["float_step_20_rows"]);
    if (step > 0)
        std::printf("BENCH float_step_20 %.3f ms\n", step);
    benchmark::Shutdown();
    return 0;
}
