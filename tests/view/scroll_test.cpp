// SPDX-License-Identifier: MIT
// The scroll codes: new positions, cursor values, pixel moves and ruler bands; and the keys.

#include <gtest/gtest.h>

#include "view_rig.h"

namespace {

// A 100 x 100 map in a window whose pages are 60 cells and 40 lines (57 and 37 with rulers).
struct ScrollRig : ViewRig {
    ScrollRig() : ViewRig(14 + 60 * 7, 14 + 40 * 16) { Map(100, 100); }
};

constexpr Rect kMapArea(21, 48, 434, 654);
constexpr Rect kLeftBand(0, 0, 21, 654);
constexpr Rect kTopBand(0, 0, 434, 48);
const std::vector<Rect> kBothBands = {kLeftBand, kTopBand};
constexpr int kNoChange = -99;

// The two columns of the cursor outline around hex (x, y) on the grid of 7 x 16 pixel cells.
std::vector<Rect> OutlineCells(const Rect& units, int x, int y, bool rulers)
{
    const int px = (3 * x - units.left) * 7 + (rulers ? 21 : 0);
    const int py = (2 * y - units.top + (x % 2 == 0 ? 1 : 0)) * 16 + (rulers ? 48 : 0);
    return {Rect(px, py, px + 7, py + 32), Rect(px + 21, py, px + 28, py + 32)};
}

bool Covered(const Rect& rect, const std::vector<std::optional<Rect>>& marks)
{
    for (const auto& mark : marks)
        if (!mark || mark->Intersect(rect) == rect)
            return true;
    return false;
}

TEST(ViewScroll, ActionTables)
{
    using enum Axis;
    using enum ScrollAction;
    using Scrolls = std::vector<ScrollCall>;
    const struct {
        Axis bar;
        ScrollAction action;
        bool rulers;
        int from, track;  // track: the thumb's position for toPosition
        int to, cursorX, cursorY;
        Scrolls scrolls;
        std::vector<Rect> bands;
    } rows[] = {
        {horizontal, lineDown, false, 0, 0, 1, kNoChange, kNoChange, {{-7, 0, {}}}, {}},
        {horizontal, lineDown, false, 239, 0, 239, kNoChange, kNoChange, {}, {}},
        {horizontal, lineUp, false, 5, 0, 4, kNoChange, kNoChange, {{7, 0, {}}}, {}},
        {horizontal, lineUp, false, 0, 0, 0, kNoChange, kNoChange, {}, {}},
        {horizontal, pageDown, false, 0, 0, 60, 20, kNoChange, {{-420, 0, {}}}, {}},
        {horizontal, pageDown, false, 200, 0, 239, 79, kNoChange, {{-273, 0, {}}}, {}},
        {horizontal, pageUp, false, 90, 0, 30, 30, kNoChange, {{420, 0, {}}}, {}},
        {horizontal, pageUp, false, 10, 0, 0, 20, kNoChange, {{70, 0, {}}}, {}},
        {horizontal, toPosition, false, 0, 100, 100, kNoChange, kNoChange, {{-700, 0, {}}}, {}},
        {horizontal, toPosition, false, 100, 7, 7, kNoChange, kNoChange, {{651, 0, {}}}, {}},
        // The ends jump like the thumb: a vertical one puts the cursor on the first row.
        {horizontal, toTop, false, 50, 0, 0, kNoChange, kNoChange, {{350, 0, {}}}, {}},
        {horizontal, toBottom, false, 50, 0, 239, kNoChange, kNoChange, {{-1323, 0, {}}}, {}},
        {horizontal, endDrag, false, 50, 0, 50, kNoChange, kNoChange, {}, {}},
        {vertical, lineDown, false, 159, 0, 160, kNoChange, kNoChange, {{0, -16, {}}}, {}},
        {vertical, lineDown, false, 160, 0, 160, kNoChange, kNoChange, {}, {}},
        {vertical, lineUp, false, 0, 0, 0, kNoChange, kNoChange, {}, {}},
        // A page down stops one line short of where a line down goes.
        {vertical, pageDown, false, 150, 0, 159, kNoChange, 79, {{0, -144, {}}}, {}},
        {vertical, pageDown, false, 0, 0, 40, kNoChange, 20, {{0, -640, {}}}, {}},
        {vertical, pageUp, false, 10, 0, 0, kNoChange, 20, {{0, 160, {}}}, {}},
        {vertical, pageUp, false, 100, 0, 60, kNoChange, 50, {{0, 640, {}}}, {}},
        {vertical, toPosition, false, 0, 37, 37, kNoChange, 18, {{0, -592, {}}}, {}},
        {vertical, toPosition, false, 37, 36, 36, kNoChange, 18, {{0, 16, {}}}, {}},
        {vertical, toTop, false, 30, 0, 0, kNoChange, 0, {{0, 480, {}}}, {}},
        {vertical, toBottom, false, 30, 0, 160, kNoChange, 80, {{0, -2080, {}}}, {}},
        // A page at the end moves nothing but the cursor.
        {vertical, pageDown, false, 159, 0, 159, kNoChange, 79, {}, {}},
        {horizontal, pageDown, false, 239, 0, 239, 79, kNoChange, {}, {}},
        // With rulers only the map area moves, and both ruler bands are marked, also when
        // nothing moves: a horizontal scroll renumbers the columns and may shift the row
        // numbers by a line, a vertical one renumbers the rows.
        {horizontal, lineDown, true, 0, 0, 1, kNoChange, kNoChange, {{-7, 0, kMapArea}},
         kBothBands},
        {horizontal, lineDown, true, 242, 0, 242, kNoChange, kNoChange, {}, kBothBands},
        {horizontal, endDrag, true, 9, 0, 9, kNoChange, kNoChange, {}, kBothBands},
        {vertical, lineDown, true, 0, 0, 1, kNoChange, kNoChange, {{0, -16, kMapArea}},
         kBothBands},
        {vertical, endDrag, true, 9, 0, 9, kNoChange, kNoChange, {}, kBothBands},
        {vertical, pageDown, true, 0, 0, 37, kNoChange, 18, {{0, -592, kMapArea}},
         kBothBands},
    };
    for (const auto& row : rows) {
        ScrollRig rig;
        rig.view.SetShowCoords(row.rulers);
        rig.view.MoveCursor(5, 5);
        if (row.bar == Axis::horizontal)
            rig.ScrollTo(row.from, 0);
        else
            rig.ScrollTo(0, row.from);
        rig.ClearLogs();

        if (row.bar == Axis::horizontal)
            rig.view.OnScroll(Axis::horizontal, row.action, row.track);
        else
            rig.view.OnScroll(Axis::vertical, row.action, row.track);

        SCOPED_TRACE(testing::Message() << (row.bar == Axis::horizontal ? "horizontal" : "vertical")
                                        << " " << row.action << " from " << row.from
                                        << (row.rulers ? " with rulers" : ""));
        EXPECT_EQ(rig.window.bar(row.bar).GetPos(), row.to);
        EXPECT_EQ(rig.view.CursorX(), row.cursorX == kNoChange ? 5 : row.cursorX);
        EXPECT_EQ(rig.view.CursorY(), row.cursorY == kNoChange ? 5 : row.cursorY);
        EXPECT_EQ(rig.window.scrolls, row.scrolls);
        // The bands come first; after them what a moved cursor marks, which must hold its
        // old outline where the pixels took it and its new one.
        const std::vector<std::optional<Rect>>& marked = rig.window.invalidated;
        ASSERT_GE(marked.size(), row.bands.size());
        for (std::size_t i = 0; i < row.bands.size(); ++i)
            EXPECT_EQ(marked[i], row.bands[i]);
        const std::vector<std::optional<Rect>> cursorMarks(marked.begin() + row.bands.size(),
                                                            marked.end());
        const bool cursorMoved = rig.view.CursorX() != 5 || rig.view.CursorY() != 5;
        EXPECT_EQ(cursorMarks.empty(), !cursorMoved);
        if (cursorMoved) {
            const Rect units = rig.view.GetVisibleUnits();
            for (const auto& [x, y] : {std::pair{5, 5}, {rig.view.CursorX(), rig.view.CursorY()}})
                for (const Rect& side : OutlineCells(units, x, y, row.rulers))
                    EXPECT_TRUE(Covered(side, cursorMarks)) << "the outline of " << x << ", " << y;
        }
        // Scrolling draws nothing and fills no pane: the repaint does.
        EXPECT_EQ(rig.window.grid().TakeDrawCount(), 0);
        EXPECT_TRUE(rig.panes.log.empty());
    }
}

TEST(ViewScroll, AStepThatBringsANewEdgeColumnOrLastRowMarksWhatLiesBeyondIt)
{
    using enum Axis;
    using enum ScrollAction;
    // Bars 40 thick, which the pages of 60 cells and 40 lines leave out: the edge column and
    // the end of the last row lie inside the 460 x 680 client area, followed by black.
    const struct {
        const char* name;
        Axis bar;
        ScrollAction action;
        int from;
        std::vector<Rect> marked;  // besides the strip the move uncovers
    } rows[] = {
        {"right, same edge column", horizontal, lineDown, 0, {}},
        // Column 21 was the edge one and moves to 420; column 22, the new edge, is at 441.
        {"right, new edge column", horizontal, lineDown, 2, {Rect(420, 0, 453, 680)}},
        // Column 22 was the edge one and moves to 448; column 21 becomes it, at 427.
        {"left, new edge column", horizontal, lineUp, 3, {Rect(427, 0, 460, 680)}},
        {"down, same rows", vertical, lineDown, 0, {}},
        // A new top row changes the caps of the edge column at 441; row 20's end moves up to
        // 656 while the new last row, 21, reaches to 688.
        {"down, new last row", vertical, lineDown, 1,
         {Rect(441, 0, 460, 664), Rect(0, 656, 441, 664)}},
        {"up, new last row", vertical, lineUp, 2,
         {Rect(441, 16, 460, 680), Rect(0, 672, 441, 680)}},
    };
    for (const auto& row : rows) {
        ViewRig rig(40 + 60 * 7, 40 + 40 * 16, 40);
        rig.Map(100, 100);
        if (row.bar == Axis::horizontal)
            rig.ScrollTo(row.from, 0);
        else
            rig.ScrollTo(0, row.from);
        rig.ClearLogs();
        if (row.bar == Axis::horizontal)
            rig.view.OnScroll(Axis::horizontal, row.action);
        else
            rig.view.OnScroll(Axis::vertical, row.action);
        SCOPED_TRACE(row.name);
        ASSERT_EQ(rig.window.scrolls.size(), 1u);
        std::vector<Rect> marked;
        for (const auto& mark : rig.window.invalidated) {
            ASSERT_TRUE(mark.has_value());
            marked.push_back(*mark);
        }
        EXPECT_EQ(marked, row.marked);
    }
}

TEST(ViewScroll, ThumbPositionsBeyondSixteenBitsComeFromTheBar)
{
    ViewRig rig;
    rig.Map(45000, 100);
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetRange(), 134999);
    rig.view.OnScroll(Axis::horizontal, ScrollAction::toPosition, 100000);
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPos(), 100000);
}

TEST(ViewScroll, PagingAMapWhoseRowsAllFit)
{
    ViewRig rig;
    rig.Map(3, 2);
    rig.view.OnScroll(Axis::vertical, ScrollAction::pageDown);
    EXPECT_EQ(rig.window.bar(Axis::vertical).GetPos(), 0);
    EXPECT_EQ(rig.view.CursorY(), 0);
    EXPECT_TRUE(rig.window.scrolls.empty());

    // One row below the map; the panes show it with the outside terrain at the next repaint.
    rig.view.OnScroll(Axis::vertical, ScrollAction::pageUp);
    EXPECT_EQ(rig.view.CursorY(), 2);
    rig.Paint();
    EXPECT_EQ(rig.panes.texts[1], "Y Pos: 2");
    EXPECT_EQ(rig.panes.texts[2], "Unknown");
}

TEST(ViewScroll, NoMapScrollsNothing)
{
    ViewRig rig;
    using enum ScrollAction;
    for (const ScrollAction action : {lineDown, pageDown, pageUp, lineUp}) {
        rig.view.OnScroll(Axis::horizontal, action);
        rig.view.OnScroll(Axis::vertical, action);
    }
    EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPos(), 0);
    EXPECT_EQ(rig.window.bar(Axis::vertical).GetPos(), 0);
    EXPECT_TRUE(rig.window.scrolls.empty());
}

TEST(ViewKeys, CtrlWithAnArrowPagesAndNeitherMovesTheCursorNorPaints)
{
    const struct {
        ViewKey key;
        int horzPos, vertPos, cursorX, cursorY;
    } rows[] = {
        {ViewKey::right, 120, 80, 40, 5},
        {ViewKey::left, 0, 80, 20, 5},
        {ViewKey::down, 60, 120, 5, 60},
        {ViewKey::up, 60, 40, 5, 40},
    };
    for (const auto& row : rows) {
        ScrollRig rig;
        rig.view.MoveCursor(5, 5);
        rig.ScrollTo(60, 80);
        rig.doc.brush = ComposeCell(TERRAIN_WALL, 1);
        // The fill's pen is down with no stroke for the pages to extend.
        rig.doc.tool = EditTool::fill;
        rig.view.PenDown();
        rig.ClearLogs();
        rig.window.SetCtrlHeld(true);
        rig.view.OnKeyDown(row.key);
        SCOPED_TRACE(testing::Message() << row.key);
        EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPos(), row.horzPos);
        EXPECT_EQ(rig.window.bar(Axis::vertical).GetPos(), row.vertPos);
        EXPECT_EQ(rig.view.CursorX(), row.cursorX);
        EXPECT_EQ(rig.view.CursorY(), row.cursorY);
        EXPECT_FALSE(rig.doc.store.IsDirty());
        EXPECT_TRUE(rig.panes.log.empty());
    }
}

TEST(ViewKeys, ArrowsMoveTheCursorOneHexAndOtherKeysDoNothing)
{
    using enum ViewKey;
    ScrollRig rig;
    rig.view.MoveCursor(5, 5);
    const struct {
        ViewKey key;
        int cursorX, cursorY;
    } rows[] = {{right, 6, 5}, {down, 6, 6}, {left, 5, 6}, {up, 5, 5},
                {other, 5, 5},      {control, 5, 5}};
    for (const auto& row : rows) {
        rig.ClearLogs();
        rig.view.OnKeyDown(row.key);
        rig.view.OnKeyUp(row.key);
        EXPECT_EQ(rig.view.CursorX(), row.cursorX) << row.key;
        EXPECT_EQ(rig.view.CursorY(), row.cursorY) << row.key;
        const bool arrow = row.key >= ViewKey::left && row.key <= ViewKey::down;
        EXPECT_EQ(rig.panes.log.empty(), !arrow) << row.key;
    }
    EXPECT_TRUE(rig.window.scrolls.empty());
}

}  // namespace

// The overview's click (and Go to Hex): the cursor goes to the hex and the view scrolls so that
// the hex is in the middle, as far as the map's edges allow.
TEST(ViewScroll, CentreOnPutsTheHexInTheMiddleWithinTheMap)
{
    const struct {
        int x, y;           // asked for
        int cursorX, cursorY;
        int horzPos, vertPos;
    } cases[] = {
        {50, 50, 50, 50, 122, 82},  // cells 152 and line 102 (even column) in the middle
        {51, 50, 51, 50, 125, 81},  // an odd column sits one line higher
        {0, 0, 0, 0, 0, 0},         // the first hex: the view cannot go further
        {99, 99, 99, 99, 239, 160}, // the last hex: the bars' ends
        {150, -5, 99, 0, 239, 0},   // outside the map: kept on it
        {10, 90, 10, 90, 2, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ScrollRig rig;
        rig.ScrollTo(30, 30);
        rig.ClearLogs();
        rig.view.CentreOn(c.x, c.y);
        EXPECT_EQ(rig.view.CursorX(), c.cursorX);
        EXPECT_EQ(rig.view.CursorY(), c.cursorY);
        EXPECT_EQ(rig.window.GetScrollExtent(Axis::horizontal).position, c.horzPos);
        EXPECT_EQ(rig.window.GetScrollExtent(Axis::vertical).position, c.vertPos);
        EXPECT_EQ(rig.panes.texts[0], "X Pos: " + std::to_string(c.cursorX));
        EXPECT_EQ(rig.panes.texts[1], "Y Pos: " + std::to_string(c.cursorY));
        // Nothing is painted: the pen is up.
        EXPECT_TRUE(rig.doc.steps.empty());
    }
}
