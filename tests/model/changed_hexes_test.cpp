// SPDX-License-Identifier: MIT
// Runs written into the map gathered into boxes: close runs grow one box, a run that would
// leave it mostly empty closes it; every run ends inside a box that is handed out.

#include "model/changed_hexes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RowRun {
    int x, y, count;
};

// Every box handed out, the last one taken at the end.
std::vector<Rect> Gather(const std::vector<RowRun>& runs)
{
    ChangedHexes changed;
    std::vector<Rect> boxes;
    for (const RowRun& run : runs)
        if (auto closed = changed.Add(run.x, run.y, run.count))
            boxes.push_back(*closed);
    if (auto last = changed.Take())
        boxes.push_back(*last);
    EXPECT_TRUE(changed.IsEmpty());
    return boxes;
}

TEST(ChangedHexes, CloseRunsShareABoxAndFarOnesDoNot)
{
    const struct {
        const char* what;
        std::vector<RowRun> runs;
        std::vector<Rect> boxes;
    } cases[] = {
        {"nothing", {}, {}},
        {"one hex", {{5, 7, 1}}, {Rect(5, 7, 6, 8)}},
        {"a brush's rows", {{10, 4, 3}, {9, 5, 5}, {10, 6, 3}}, {Rect(9, 4, 14, 7)}},
        {"a fill's rows of a whole map",
         {{0, 0, 45000}, {0, 1, 45000}, {0, 2, 45000}},
         {Rect(0, 0, 45000, 3)}},
        {"two strokes far apart",
         {{0, 0, 2}, {40000, 40000, 2}},
         {Rect(0, 0, 2, 1), Rect(40000, 40000, 40002, 40001)}},
        {"an empty run", {{3, 3, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Gather(c.runs), c.boxes);
    }
}

// A long diagonal line never becomes one box of the whole map, yet every hex is in a box.
TEST(ChangedHexes, ALongDiagonalStaysInSmallBoxes)
{
    std::vector<RowRun> runs;
    for (int i = 0; i < 45000; ++i)
        runs.push_back({i, i, 1});
    const std::vector<Rect> boxes = Gather(runs);
    long long area = 0;
    for (const Rect& box : boxes)
        area += static_cast<long long>(box.Width()) * box.Height();
    EXPECT_LT(area, 45000LL * 200);
    std::size_t next = 0;
    for (const RowRun& run : runs) {
        while (next < boxes.size() && !(run.x >= boxes[next].left && run.x < boxes[next].right &&
                                        run.y >= boxes[next].top && run.y < boxes[next].bottom))
            ++next;
        ASSERT_LT(next, boxes.size()) << run.x;
    }
}

}  // namespace
