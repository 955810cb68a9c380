// SPDX-License-Identifier: MIT
#include "view/scroll_bar_state.h"

#include <gtest/gtest.h>

namespace {

// Checks how ScrollBarState limits positions and pages, mostly with tables of extents and the
// values expected back. The highest position is the range minus the page, with a page counted as
// at least 1 and the result never below 0: 299 with 60 stops at 239, and 299 with 0 at 298. Each
// test sets an extent on a fresh bar first, because the limit for positions follows from it.
TEST(ScrollBarState, PositionIsClampedIntoZeroToRangeMinusPage)
{
    const struct {
        int range, page;
        int asked, kept;
    } rows[] = {
        {299, 60, 100, 100},   {299, 60, 239, 239}, {299, 60, 240, 239},
        {299, 60, -5, 0},      {8, 60, 5, 0},       // the page covers the range
        {-1, 0, 3, 0},         {0, 5, -3, 0},       // empty ranges keep 0
        {134999, 40, 134990, 134959},
        {299, 0, 400, 298},  // a page of 0 still stops at the last unit
    };
    for (const auto& row : rows) {
        ScrollBarState bar;
        bar.SetExtent({row.range, row.page, 0});
        EXPECT_EQ(bar.SetPosition(row.asked), row.kept)
            << "range " << row.range << " page " << row.page << " pos " << row.asked;
        // A position that arrives together with its extent must be limited just like one set
        // afterwards.
        ScrollBarState whole;
        EXPECT_EQ(whole.SetExtent({row.range, row.page, row.asked}), row.kept)
            << "range " << row.range << " page " << row.page << " pos " << row.asked;
    }
}

TEST(ScrollBarState, ANewExtentKeepsThePositionWhereItFits)
{
    ScrollBarState bar;
    bar.SetExtent({299, 60, 0});
    bar.SetPosition(200);
    bar.SetExtent({299, 30, bar.GetPos()});
    EXPECT_EQ(bar.GetPos(), 200);
    // The limit is now 200 - 30 = 170, so the old position of 200 is pulled back; under the
    // previous extent it was 269.
    bar.SetExtent({200, 30, bar.GetPos()});
    EXPECT_EQ(bar.GetPos(), 170);
}

TEST(ScrollBarState, APageLargerThanTheRangeReadsBackAsTheRange)
{
    const struct {
        int range, page, reported;
    } rows[] = {
        {299, 60, 60}, {8, 60, 8}, {3, 60, 3}, {-1, 12, 0}, {0, 12, 0},
    };
    for (const auto& row : rows) {
        ScrollBarState bar;
        bar.SetExtent({row.range, row.page, 0});
        const ScrollExtent extent = bar.GetExtent();
        // The page reads back as the smaller of page and range, but not below 0; the range itself
        // comes back unchanged, even -1.
        EXPECT_EQ(extent.page, row.reported) << "range " << row.range;
        EXPECT_EQ(bar.GetPage(), row.reported) << "range " << row.range;
        EXPECT_EQ(extent.range, row.range);
    }
}

TEST(ScrollBarState, SettingThePositionLeavesRangeAndPage)
{
    ScrollBarState bar;
    bar.SetExtent({299, 60, 0});
    bar.SetPosition(100);
    EXPECT_EQ(bar.GetExtent(), (ScrollExtent{299, 60, 100}));
    EXPECT_EQ(bar.GetRange(), 299);
    EXPECT_EQ(bar.GetPage(), 60);
}

TEST(ScrollBarState, PositionsBeyondSixteenBitsAreKept)
{
    ScrollBarState bar;
    bar.SetExtent({134999, 100, 7});
    EXPECT_EQ(bar.GetPos(), 7);
    // Cut to 16 bits, 100000 would come back as 34464.
    EXPECT_EQ(bar.SetPosition(100000), 100000);
    EXPECT_EQ(bar.SetPosition(200000), 134899);
    EXPECT_EQ(bar.MaxPos(), 134899);
}

}  // namespace
