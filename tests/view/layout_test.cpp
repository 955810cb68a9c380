// SPDX-License-Identifier: MIT
// Font metrics, rulers, scroll ranges and pages, and hex origins.

#include <gtest/gtest.h>

#include "view_rig.h"

namespace {

ScrollExtent Info(GridViewWindow& window, Axis axis)
{
    return window.GetScrollExtent(axis);
}

TEST(ViewLayout, CountDigits)
{
    // Zero and negative numbers count as having no digits; the other rows sit on either side of a
    // new digit or have five.
    const std::pair<int, int> rows[] = {{-5, 0}, {0, 0},   {9, 1},     {10, 2},
                                        {99, 2}, {100, 3}, {45000, 5}, {44999, 5}};
    for (const auto& [n, digits] : rows)
        EXPECT_EQ(BigScrollView::CountDigits(n), digits) << n;
}

TEST(ViewLayout, OnCreateShowsTheBarsMakesTheTwelvePointFontAndSetsNoMap)
{
    ViewRig rig;
    EXPECT_TRUE(rig.window.barsShown);
    ASSERT_FALSE(rig.window.fontsCreated.empty());
    // The size is in tenths of a point, so 120 is twelve points.
    EXPECT_EQ(rig.window.fontsCreated.front(), (std::pair<int, std::string>{120, "Courier New"}));
    // A hex column is three cells wide: 3 x 7 = 21.
    EXPECT_EQ(rig.view.HexPitch(), 21);
    EXPECT_EQ(rig.view.LineHeight(), 16);
    // Without a map the last column and row are -1, one below the first valid index.
    EXPECT_EQ(rig.view.MaxX(), -1);
    EXPECT_EQ(rig.view.MaxY(), -1);
    EXPECT_EQ(rig.view.CursorX(), 0);
    EXPECT_FALSE(rig.view.IsPenDown());
    EXPECT_FALSE(rig.view.GetShowCoords());
}

TEST(ViewLayout, RangesPagesAndRulers)
{
    // Client 400 x 300 less a bar of 14 each way: 386 x 286 pixels, 55 cells by 17 lines.
    const struct {
        // The last units are 3 * (width - 1) + 1 across and 2 * (height - 1) + 1 down, so 100 x
        // 100 gives 298 and 199.
        int width, height;  // the map; 0 x 0 is no map
        bool rulers;
        // A ruler has room for the digits of the other axis's largest index plus one cell. For
        // 45000 x 9, row 8 needs 2 cells, 14 pixels wide, and column 44999 needs 6 lines, 96
        // pixels high.
        int rulerWidth, rulerHeight;
        int horzMax, vertMax;  // the last unit, range - 1
        // Whole units left after bar and ruler: (386 - 21) / 7 = 52 and (286 - 48) / 16 = 14.
        int horzPage, vertPage;  // as the bars report them
    } rows[] = {
        {100, 100, true, 21, 48, 298, 199, 52, 14},
        {100, 100, false, 0, 0, 298, 199, 55, 17},
        {1, 1, true, 7, 16, 1, 1, 2, 2},        // no digits for 0, plus one
        {3, 2, false, 0, 0, 7, 3, 8, 4},        // the page reads back as the range's length
        {45000, 9, true, 14, 96, 134998, 17, 53, 11},
        {0, 0, false, 0, 0, -2, -1, 0, 0},      // no map: both ranges empty
    };
    for (const auto& row : rows) {
        ViewRig rig;
        rig.view.SetShowCoords(row.rulers);
        // The 0 x 0 row never sets a map, so it reads the ranges of a view that has none.
        if (row.width > 0)
            rig.Map(row.width, row.height);
        const ScrollExtent horz = Info(rig.window, Axis::horizontal);
        const ScrollExtent vert = Info(rig.window, Axis::vertical);
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height << " rulers "
                                        << row.rulers);
        if (row.rulers) {
            EXPECT_EQ(rig.view.RulerWidth(), row.rulerWidth);
            EXPECT_EQ(rig.view.RulerHeight(), row.rulerHeight);
        }
        EXPECT_EQ(horz.range - 1, row.horzMax);
        EXPECT_EQ(vert.range - 1, row.vertMax);
        EXPECT_EQ(horz.page, row.horzPage);
        EXPECT_EQ(vert.page, row.vertPage);
    }
}

TEST(ViewLayout, AWindowSmallerThanItsBarsAndRulersHasAPageOfZero)
{
    // Less the bar, 6 pixels remain across and -4 down, before the rulers take their share; the
    // page must stop at 0 and not go negative.
    ViewRig rig(20, 10);
    rig.view.SetShowCoords(true);
    rig.Map(100, 100);
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPage(), 0);
    EXPECT_EQ(rig.window.bar(Axis::vertical).GetPage(), 0);
    rig.Paint();  // nothing harmful
}

TEST(ViewLayout, SecondPassSeesTheClientAreaTheFirstPassLeft)
{
    ViewRig rig;
    // A bar appearing during the first pass takes 70 pixels off the client width.
    rig.window.onScrollSet = [&] { rig.window.SetClientSize(330, 300); };
    rig.Map(100, 100);
    // This gives 45 units; a page worked out only from the first width of 400 would be 55.
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPage(), (330 - 14) / 7);
}

TEST(ViewLayout, HexOrigins)
{
    // The origin is x * 21 - horzPos * 7 across and y * 32 - vertPos * 16 down, plus the ruler
    // when shown. Odd and even columns share the formula.
    const struct {
        int horzPos, vertPos;
        bool rulers;
        int x, y, px, py;
    } rows[] = {
        {0, 0, false, 0, 0, 0, 0},      {0, 0, false, 2, 3, 42, 96},
        {4, 0, false, 1, 0, -7, 0},     {4, 0, false, 2, 0, 14, 0},  // one cell scrolled out
        {5, 0, false, 2, 0, 7, 0},      {3, 0, false, 1, 0, 0, 0},
        {0, 3, false, 1, 1, 21, -16},   {0, 3, false, 0, 2, 0, 16},
        {0, 0, true, 0, 0, 21, 48},     {4, 3, true, 2, 2, 14 + 21, 16 + 48},
        {0, 0, false, -1, -1, -21, -32},  // outside the map too
    };
    for (const auto& row : rows) {
        ViewRig rig;
        rig.view.SetShowCoords(row.rulers);
        rig.Map(100, 100);
        // Scrolling comes last because the map and rulers set the range and page that limit the
        // position.
        rig.ScrollTo(row.horzPos, row.vertPos);
        int px = 0;
        int py = 0;
        rig.view.GetHexOrigin(row.x, row.y, px, py);
        EXPECT_EQ(px, row.px) << "hex " << row.x << ", " << row.y << " at " << row.horzPos;
        EXPECT_EQ(py, row.py) << "hex " << row.x << ", " << row.y << " at " << row.vertPos;
    }
}

TEST(ViewLayout, VisibleUnitsStopAtTheRangesEnd)
{
    ViewRig rig;
    rig.Map(100, 100);
    rig.ScrollTo(10, 20);
    EXPECT_EQ(rig.view.GetVisibleUnits(), Rect(10, 20, 65, 37));
    // Far past the end, the positions clamp to 298 - 55 + 1 = 244 and 199 - 17 + 1 = 183. A full
    // page from there would reach 299 and 200, so the rectangle is cut at the last units.
    rig.ScrollTo(1000, 1000);
    Rect out;
    rig.view.GetVisibleUnits(&out);
    EXPECT_EQ(out, Rect(244, 183, 298, 199));
}

TEST(ViewLayout, TurningRulersOnShiftsEveryHexAndShrinksThePages)
{
    ViewRig rig;
    rig.Map(100, 100);
    rig.ScrollTo(4, 3);
    int px0 = 0;
    int py0 = 0;
    rig.view.GetHexOrigin(5, 5, px0, py0);
    const int horzPage = rig.window.bar(Axis::horizontal).GetPage();
    const int vertPage = rig.window.bar(Axis::vertical).GetPage();
    // Drops what the setup logged, so that the check below counts only the repaint caused by the
    // rulers.
    rig.window.ClearLogs();

    rig.view.SetShowCoords(true);
    int px1 = 0;
    int py1 = 0;
    rig.view.GetHexOrigin(5, 5, px1, py1);
    // The scroll positions stay at 4 and 3, so the hex moves by exactly the ruler's size.
    EXPECT_EQ(px1 - px0, rig.view.RulerWidth());
    EXPECT_EQ(py1 - py0, rig.view.RulerHeight());
    EXPECT_EQ(horzPage - rig.window.bar(Axis::horizontal).GetPage(), 21 / 7);
    EXPECT_EQ(vertPage - rig.window.bar(Axis::vertical).GetPage(), 48 / 16);
    EXPECT_EQ(rig.window.invalidated, (std::vector<std::optional<Rect>>{std::nullopt}));

    rig.view.SetShowCoords(false);
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPage(), horzPage);
}

TEST(ViewLayout, ZoomKeepsThePositionsClampedIntoTheNewRanges)
{
    ViewRig rig;
    // Needed before the zoom: without it size 240 would measure the default 7 x 16.
    rig.window.SetFontMetrics(240, 14, 32);
    rig.Map(100, 100);
    rig.ScrollTo(200, 150);
    rig.view.SetZoomFont(240);
    EXPECT_EQ(rig.view.HexPitch(), 42);
    EXPECT_EQ(rig.view.LineHeight(), 32);
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPage(), 386 / 14);
    // At this size the pages are 27 and 8 units, so positions up to 272 and 192 are allowed and
    // 200 and 150 stand.
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPos(), 200);
    EXPECT_EQ(rig.window.bar(Axis::vertical).GetPos(), 150);

    // This lands on 272 and 192, the furthest the large font allows, both beyond the limits of the
    // smaller font.
    rig.ScrollTo(298, 199);
    rig.view.SetZoomFont(120);  // smaller cells, longer pages: the positions come back
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPos(), 298 - 55 + 1);
    EXPECT_EQ(rig.window.bar(Axis::vertical).GetPos(), 199 - 17 + 1);
}

TEST(ViewLayout, NewMapSizePutsTheCursorOnItsNearestHexAndDoesNotRepaint)
{
    ViewRig rig;
    rig.Map(50, 50);
    rig.view.MoveCursor(20, 30);
    rig.ClearLogs();
    // Column 20 is off a map of 10 columns and moves to 9; row 30 still fits in 40 and stays.
    rig.view.SetMapSize(10, 40);
    EXPECT_EQ(rig.view.CursorX(), 9);
    EXPECT_EQ(rig.view.CursorY(), 30);
    // A larger map keeps it, and so does no map at all.
    rig.view.SetMapSize(60, 60);
    rig.view.SetMapSize(0, 0);
    EXPECT_EQ(rig.view.CursorX(), 9);
    EXPECT_EQ(rig.view.CursorY(), 30);
    EXPECT_TRUE(rig.window.invalidated.empty());
    // True tells the system that the background is dealt with, so it does not erase the window
    // before painting.
    EXPECT_EQ(rig.view.OnEraseBkgnd(nullptr), true);
}

}  // namespace
