// How long the UI thread stops answering while the document creates, saves, opens and fills a
// 10000 x 10000 map: each job is started and its end waited for in the event loop while a 10 ms
// QTimer ticks on the UI thread, and the longest gap between two ticks (the start and the end of
// the job counting as ticks) is the stall.
// Prints "BENCH max_stall_ms_<new|save|load|fill> <ms> ms"; each is to stay under 100 ms.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "doc/corvane_doc.h"
#include "support/doc_harness.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSide = 10000;

// The longest gap between ticks of a 10 ms timer on the UI thread while `work` runs.
double MaxStallMs(const std::function<void()>& work)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    timer.start(10);
    work();
    timer.stop();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return static_cast<double>(longest) / 1e6;
}

struct CBench {
    TempDir maps{"corvane-stall"};
    TempDir scratch{"corvane-stall-scratch"};
    std::unique_ptr<CCorvaneDoc> doc;
    std::unique_ptr<DocHarness> frame;
    std::map<std::string, double> stalls;
    std::string file() const { return maps.file("map.txt"); }
};
CBench* g_bench = nullptr;

// Starts a job through `start` and waits for its end; any failure, warning or refusal stops the
// run, since the stall of work that did not happen means nothing.
void RunJobOrAbort(const char* name, const std::function<bool()>& start)
{
    if (!start()) {
        std::fprintf(stderr, "%s: no job started\n", name);
        std::abort();
    }
    // A debug build may take longer than FinishJob waits at a time.
    JobResult result = FinishJob(*g_bench->doc);
    while (g_bench->doc->IsBusy())
        result = FinishJob(*g_bench->doc);
    if (!result.Succeeded() || !result.message.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", name, result.message.toLocal8Bit().constData());
        std::abort();
    }
}

void Record(benchmark::State& state, const char* name, const std::function<bool()>& start)
{
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, MaxStallMs([name, &start] { RunJobOrAbort(name, start); }));
    g_bench->stalls[name] = longest;
    state.counters["max_stall_ms"] = longest;
}

void New(benchmark::State& state)
{
    Record(state, "new", [] { return g_bench->doc->NewMap(kSide, kSide); });
}

void Save(benchmark::State& state)
{
    Record(state, "save",
           [] { return g_bench->doc->Save(QString::fromStdString(g_bench->file())); });
}

void Load(benchmark::State& state)
{
    Record(state, "load",
           [] { return g_bench->doc->Open(QString::fromStdString(g_bench->file())); });
}

void Fill(benchmark::State& state)
{
    MapCell brush = ComposeCell(2, 1);
    Record(state, "fill", [&brush] {
        brush = brush == ComposeCell(2, 1) ? ComposeCell(3, 0) : ComposeCell(2, 1);
        g_bench->doc->Editing().SetBrush(brush);
        return g_bench->doc->FillAt(kSide / 2, kSide / 2);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    CBench bench;
    g_bench = &bench;
    setenv("CORVANE_SCRATCH_DIR", bench.scratch.path().c_str(), 1);
    bench.doc = std::make_unique<CCorvaneDoc>();
    bench.frame = std::make_unique<DocHarness>(*bench.doc);
    bench.frame->resize(1280, 800);  // the editor's window, not the tests' small one

    // In this order: each works on the map the one before left.
    benchmark::RegisterBenchmark("max_stall_new", New)->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("max_stall_save", Save)->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("max_stall_load", Load)->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("max_stall_fill", Fill)->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    for (const char* name : {"load", "save", "new", "fill"})
        if (const auto it = bench.stalls.find(name); it != bench.stalls.end())
            std::printf("BENCH max_stall_ms_%s %.1f ms\n", name, it->second);
    bench.frame.reset();
    bench.doc.reset();
    benchmark::Shutdown();
    return 0;
}
