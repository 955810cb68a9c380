// SPDX-License-Identifier: MIT
// Placing a pasted 1000 x 1000 block on a map through the document, as the editor sets a
// floating block down: one undoable step, journaled, every hex of it changed.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include "best_ms.h"
#include "doc/corvane_doc.h"
#include "support/doc_harness.h"
#include "support/temp_dir.h"

namespace {

constexpr int kBlockSide = 1000;
constexpr int kRepeats = 5;

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TempDir scratch("corvane-bench-scratch");
    setenv("CORVANE_SCRATCH_DIR", scratch.path().c_str(), 1);

    CorvaneDoc doc;
    if (!doc.NewMap(2 * kBlockSide, 2 * kBlockSide) || !FinishJob(doc).Succeeded())
        return 1;
    // Two blocks that differ in every hex, set down by turns, so that each placing writes all.
    CellBlock blocks[2] = {CellBlock(kBlockSide, kBlockSide), CellBlock(kBlockSide, kBlockSide)};
    for (int y = 0; y < kBlockSide; ++y)
        for (int x = 0; x < kBlockSide; ++x) {
            blocks[0].SetCell(x, y, ComposeCell(1 + (x + y) % 12, y % 16));
            blocks[1].SetCell(x, y, ComposeCell(1 + (x + y + 1) % 12, (y + 1) % 16));
        }
    int turn = 0;
    const double best = BestMs(kRepeats, [&] {
        if (!doc.PlaceBlock(blocks[turn++ % 2], {kBlockSide / 2, kBlockSide / 2}, nullptr, false))
            return false;
        return !doc.IsBusy() || FinishJob(doc).Succeeded();
    });
    if (best < 0)
        return 1;
    if (doc.UndoName() != "Paste")
        return 1;
    std::printf("BENCH paste_1000 %.1f ms\n", best);
    return 0;
}
