/*
 * Feeds a scroll bar's state with SCROLLINFO structures and checks what it keeps and reports. The
 * mask in a structure decides which fields are taken, so the two helpers set range with page, and
 * position, in separate calls. The tests set the range first, because a position is clamped
 * against the range and page in force.
 */
#include "platform/scroll_bar_state.h"

#include <gtest/gtest.h>

namespace {

SCROLLINFO RangeAndPage(int nMin, int nMax, UINT nPage)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = nMin;
    info.nMax = nMax;
    info.nPage = nPage;
    return info;
}

SCROLLINFO Position(int nPos)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = nPos;
    return info;
}

// The highest position is nMax - nPage + 1, but not below nMin. For 0..298 with a page of 60 that
// is 239, so 240 becomes 239; for 0..7 with the same page it would be -52, so 0 is kept.
TEST(ScrollBarState, PositionIsClampedIntoMinToMaxMinusPagePlusOne)
{
    const struct {
        int nMin, nMax;
        UINT nPage;
        int asked, kept;
    } rows[] = {
        {0, 298, 60, 100, 100},     {0, 298, 60, 239, 239},   {0, 298, 60, 240, 239},
        {0, 298, 60, -5, 0},        {10, 20, 3, 0, 10},       {0, 7, 60, 5, 0},  // page covers
        {0, -2, 0, 3, 0},           {0, -1, 5, -3, 0},        // empty ranges keep nMin
        {0, 134998, 40, 134990, 134959},
        {0, 298, 0, 400, 298},  // a page of 0 still stops at nMax
    };
    for (const auto& row : rows) {
        CScrollBarState bar;
        bar.SetScrollInfo(RangeAndPage(row.nMin, row.nMax, row.nPage));
        // SetScrollInfo returns the position after clamping, not the one asked for.
        EXPECT_EQ(bar.SetScrollInfo(Position(row.asked)), row.kept)
            << row.nMin << ".." << row.nMax << " page " << row.nPage << " pos " << row.asked;
    }
}

TEST(ScrollBarState, NewRangeAndPageKeepThePositionButClampIt)
{
    CScrollBarState bar;
    bar.SetScrollInfo(RangeAndPage(0, 298, 60));
    bar.SetScrollInfo(Position(200));
    bar.SetScrollInfo(RangeAndPage(0, 298, 30));
    EXPECT_EQ(bar.GetPos(), 200);
    bar.SetScrollInfo(RangeAndPage(0, 199, 30));
    // The new limit is 199 - 30 + 1 = 170, which pulls the position of 200 back.
    EXPECT_EQ(bar.GetPos(), 170);
}

// The length is nMax - nMin + 1: 5..7 holds 3 positions, so a page of 60 is reported as 3. For
// 0..-2 the sum gives -1, and the page is reported as 0.
TEST(ScrollBarState, GetScrollInfoReportsAPageLargerThanTheRangeAsTheRangesLength)
{
    const struct {
        int nMin, nMax;
        UINT nPage, reported;
    } rows[] = {
        {0, 298, 60, 60}, {0, 7, 60, 8}, {5, 7, 60, 3}, {0, -2, 12, 0}, {0, -1, 12, 0},
    };
    for (const auto& row : rows) {
        CScrollBarState bar;
        bar.SetScrollInfo(RangeAndPage(row.nMin, row.nMax, row.nPage));
        SCROLLINFO info;
        bar.GetScrollInfo(info, SIF_ALL);
        EXPECT_EQ(info.nPage, row.reported) << row.nMin << ".." << row.nMax;
        EXPECT_EQ(info.nMin, row.nMin);
        EXPECT_EQ(info.nMax, row.nMax);
    }
}

TEST(ScrollBarState, MaskChoosesWhatIsTakenAndWhatIsReported)
{
    CScrollBarState bar;
    bar.SetScrollInfo(RangeAndPage(0, 298, 60));
    SCROLLINFO info = RangeAndPage(0, 10, 2);
    info.fMask = SIF_POS;  // range and page in the structure are not taken
    info.nPos = 100;
    bar.SetScrollInfo(info);
    EXPECT_EQ(bar.GetMax(), 298);
    EXPECT_EQ(bar.GetPage(), 60u);

    SCROLLINFO out;
    // A marker value: a field outside the mask must come back untouched.
    out.nMax = -77;
    bar.GetScrollInfo(out, SIF_POS);
    EXPECT_EQ(out.nPos, 100);
    EXPECT_EQ(out.nMax, -77);
}

TEST(ScrollBarState, TrackPositionIs32BitsAndFollowsTheThumbOnlyWhileDragged)
{
    CScrollBarState bar;
    bar.SetScrollInfo(RangeAndPage(0, 134998, 100));
    bar.SetScrollInfo(Position(7));
    SCROLLINFO info;
    bar.GetScrollInfo(info, SIF_TRACKPOS);
    EXPECT_EQ(info.nTrackPos, 7);

    bar.BeginTrack();
    // Larger than 16 bits can hold, so a position cut to a 16-bit message parameter would show
    // here.
    bar.SetTrackPos(100000);
    bar.GetScrollInfo(info, SIF_ALL);
    EXPECT_EQ(info.nTrackPos, 100000);
    // Dragging moves the track position alone; the position stays until it is set.
    EXPECT_EQ(info.nPos, 7);
    bar.SetTrackPos(200000);
    bar.GetScrollInfo(info, SIF_TRACKPOS);
    // The track position is clamped like the position: 134998 - 100 + 1 = 134899.
    EXPECT_EQ(info.nTrackPos, 134899);

    bar.EndTrack();
    bar.GetScrollInfo(info, SIF_TRACKPOS);
    // Once the drag has ended, the track position reads as the position again.
    EXPECT_EQ(info.nTrackPos, 7);
}

}  // namespace
