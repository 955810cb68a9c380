// SPDX-License-Identifier: MIT
// Edit > Replace over a whole 10000 x 10000 map as the editor runs it: the document's job,
// journaled, every hex changed, against New of a map of the same size in the same run.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "bar_progress.h"
#include "best_ms.h"
#include "doc/corvane_doc.h"
#include "model/map_fill.h"
#include "support/doc_harness.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSide = 10000;
constexpr int kRepeats = 3;

}  // namespace

int main(int argc, char** argv)
{
    // The document's jobs need an event loop, and its scratch and journal a folder of their own.
    QCoreApplication app(argc, argv);
    const TempDir dir("corvane-bench");
    const TempDir scratch("corvane-bench-scratch");
    setenv("CORVANE_SCRATCH_DIR", scratch.path().c_str(), 1);

    const double newMs = BestMs(kRepeats, [&] {
        BarProgress progress;
        MapStore store;
        if (!store.Open(dir.file("new.$$$"), kSide, kSide))
            return false;
        FillBlankMap(store, &progress);
        return true;
    });

    CorvaneDoc doc;
    if (!RunJob(doc, [&] { return doc.NewMap(kSide, kSide); })) {
        std::fprintf(stderr, "replace_bench: no map\n");
        return 1;
    }
    // Clear to water and back by turns, each time every hex, each time a step in the journal.
    const CellReplace toWater({TERRAIN_CLEAR, 0, 15}, {TERRAIN_WATER, CellChange::keep, 0});
    const CellReplace toClear({TERRAIN_WATER, 0, 15}, {TERRAIN_CLEAR, CellChange::keep, 0});
    bool water = false;
    std::uint64_t changed = 0;
    const double replaceMs = BestMs(kRepeats, [&] {
        water = !water;
        if (!doc.ReplaceCells(water ? toWater : toClear, false))
            return false;
        const JobResult result = FinishJob(doc);
        changed = result.hexes;
        return result.Succeeded() && result.message.isEmpty() && doc.UndoName() == "Replace";
    });
    if (replaceMs < 0 || changed != std::uint64_t{kSide} * kSide) {
        std::fprintf(stderr, "replace_bench: the replace failed or missed hexes\n");
        return 1;
    }
    std::printf("BENCH new_10000 %.1f ms\n", newMs);
    std::printf("BENCH replace_10000 %.1f ms\n", replaceMs);
    std::printf("RATIO replace_10000 %.2f\n", replaceMs / newMs);
    return 0;
}
