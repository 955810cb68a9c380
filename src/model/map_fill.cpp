// SPDX-License-Identifier: MIT
#include "model/map_fill.h"

#include <array>

#include "base/text_mark.h"

void FillBlankMap(MapStore& store, MapProgress* progress)
{
    // A full disk shows here, before the work and its progress bar begin.
    store.Reserve();
    const int total = store.Width() * store.Height();
    ProgressScope bar(progress, CORVANE_TRANSLATE_NOOP("Progress", "Creating Map..."), 0, total);
    bar.SetPos(0);  // a place to stop before anything is written
    static constexpr std::array<BYTE, 2048> kZeros{};
    int block = static_cast<int>(kZeros.size());
    int written = 0;
    // Whole blocks while they fit, then each smaller power of two at most once.
    while (block > 0) {
        while (written + block <= total) {
            store.AppendBlock(kZeros.data(), static_cast<unsigned>(block));
            written += block;
            bar.SetPos(written);
        }
        if (written == total)
            break;
        block /= 2;
    }
    store.Flush();
    // Blank cells are what a recovery reads where the scratch lacks them: nothing to sync.
    store.SetSynced();
}
