// SPDX-License-Identifier: MIT
// The cursor: the hit test, moving, painting with the brush and the status panes.

#include <gtest/gtest.h>

#include "view_rig.h"

namespace {

using PaneLog = std::vector<std::pair<int, std::string>>;

// A point inside hex (x, y) of an unscrolled view without rulers (pitch 21, line 16): odd
// columns start on line 2y, even ones a line lower.
Point HexCenter(int x, int y)
{
    return Point{21 * x + 10, 32 * y + (x % 2 == 0 ? 24 : 8)};
}

struct CursorRig : ViewRig {
    CursorRig() { Map(20, 10); }
    void PlaceCursor(int x, int y) { view.MoveCursor(x - view.CursorX(), y - view.CursorY()); }
    std::pair<int, int> Cursor() const { return {view.CursorX(), view.CursorY()}; }
    MapCell Cell(int x, int y)
    {
        BYTE cell = 0;
        doc.store.GetCell(x, y, cell);
        return cell;
    }
};

TEST(ViewHitTest, PointToHex)
{
    const struct {
        bool rulers;
        int horzPos, vertPos;
        Point point;
        int x, y;
    } rows[] = {
        {false, 0, 0, {43, 10}, 2, 0},  {false, 0, 0, {22, 10}, 1, 0},
        {false, 0, 0, {22, 40}, 1, 1},  {false, 0, 0, {43, 40}, 2, 0},
        {false, 0, 0, {43, 50}, 2, 1},  {false, 0, 0, {3, 3}, 0, 0},  // line 0 of an even column
        {false, 3, 2, {0, 0}, 1, 1},    // the scroll offset is added
        {true, 0, 0, {14 + 43, 48 + 50}, 2, 1},
    };
    for (const auto& row : rows) {
        CursorRig rig;
        rig.view.SetShowCoords(row.rulers);
        rig.PlaceCursor(9, 4);
        rig.ScrollTo(row.horzPos, row.vertPos);
        rig.view.OnMouseMove(0, row.point);
        EXPECT_EQ(rig.Cursor(), std::make_pair(row.x, row.y))
            << "point " << row.point.x << ", " << row.point.y;
    }
}

TEST(ViewHitTest, PointerOverTheRulersIsIgnored)
{
    CursorRig rig;
    rig.view.SetShowCoords(true);
    rig.PlaceCursor(9, 4);
    // The left ruler, 14 pixels wide, runs the whole height, below the last visible unit too.
    for (const Point point :
         {Point{5, 100}, Point{13, 223}, Point{5, 250}, Point{100, 20}, Point{300, 47}}) {
        rig.view.OnMouseMove(0, point);
        EXPECT_EQ(rig.Cursor(), std::make_pair(9, 4)) << point.x << ", " << point.y;
    }
}

TEST(ViewHitTest, PointerOverTheRulersOfAScrolledViewNeitherScrollsNorMovesTheCursor)
{
    // Rulers 21 pixels wide and 48 high; scrolled to column 20 and row 35.
    const Point points[] = {{5, 100}, {20, 250}, {100, 20}, {300, 47}, {10, 10}};
    for (const Point point : points) {
        SCOPED_TRACE(testing::Message() << "pointer at " << point.x << ", " << point.y);
        ViewRig rig;
        rig.Map(100, 100);
        rig.view.SetShowCoords(true);
        rig.ScrollTo(60, 70);
        rig.view.JumpCursor(25, 38);
        int x = 0;
        int y = 0;
        EXPECT_FALSE(rig.view.HexAt(point, x, y));
        // The pointer resting there sends move after move.
        for (int i = 0; i < 5; ++i)
            rig.view.OnMouseMove(0, point);
        EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPos(), 60);
        EXPECT_EQ(rig.window.bar(Axis::vertical).GetPos(), 70);
        EXPECT_EQ(rig.view.CursorX(), 25);
        EXPECT_EQ(rig.view.CursorY(), 38);
    }
}

TEST(ViewCursor, InsertPaintsTheBrushIntoTheCursorHexAndFillsThePanes)
{
    CursorRig rig;
    rig.PlaceCursor(3, 4);
    rig.doc.brush = ComposeCell(TERRAIN_WATER, 2);
    rig.ClearLogs();

    rig.view.OnKeyDown(ViewKey::insert);
    EXPECT_TRUE(rig.view.IsPenDown());
    EXPECT_EQ(rig.Cell(3, 4), 0x24);
    EXPECT_TRUE(rig.doc.store.IsDirty());
    // Hex (3, 4) is redrawn at once: odd column, lines 8 and 9, cells 9 to 12.
    const std::vector<std::string> text = rig.Text();
    EXPECT_EQ(text[8].substr(9, 4), R"(/~~\)");
    EXPECT_EQ(text[9].substr(9, 4), R"(\~2/)");
    EXPECT_EQ(rig.window.grid().ColourAt(10, 8), RGB(0, 0, 200));
    EXPECT_EQ(rig.window.grid().ColourAt(9, 8), RGB(0, 255, 255));  // the outline
    EXPECT_EQ(rig.panes.log, (PaneLog{{0, "X Pos: 3"},
                                    {1, "Y Pos: 4"},
                                    {3, "Map Size: 20 x 10"},
                                    {2, "Level 2 Water"}}));
    EXPECT_TRUE(rig.window.invalidated.empty());

    // Pen up: the next move paints nothing.
    rig.view.OnKeyUp(ViewKey::insert);
    EXPECT_FALSE(rig.view.IsPenDown());
    rig.view.OnKeyDown(ViewKey::right);
    EXPECT_EQ(rig.Cell(4, 4), 0);
}

TEST(ViewCursor, MovingWithinOneHexDoesNothing)
{
    CursorRig rig;
    rig.view.OnMouseMove(0, HexCenter(4, 3));
    rig.view.OnLButtonDown(0, HexCenter(4, 3));
    rig.ClearLogs();
    rig.doc.store.SetDirty(false);
    rig.view.OnMouseMove(0, Point{HexCenter(4, 3).x + 5, HexCenter(4, 3).y + 3});
    EXPECT_EQ(rig.window.grid().TakeDrawCount(), 0);
    EXPECT_TRUE(rig.panes.log.empty());
    EXPECT_TRUE(rig.window.invalidated.empty());
    EXPECT_FALSE(rig.doc.store.IsDirty());
}

TEST(ViewCursor, AMouseJumpWithTheButtonDownPaintsTheHexesBetween)
{
    CursorRig rig;
    rig.doc.brush = ComposeCell(TERRAIN_ROUGH, 1);
    rig.view.OnMouseMove(0, HexCenter(2, 2));
    rig.view.OnLButtonDown(0, HexCenter(2, 2));
    rig.view.OnMouseMove(0, HexCenter(9, 2));
    rig.view.OnLButtonUp(0, HexCenter(9, 2));
    rig.view.OnMouseMove(0, HexCenter(10, 2));
    // No holes: one hex in each column from 2 to 9, each beside the one before, ends included.
    Point previous{2, 2};
    for (int x = 0; x < 12; ++x) {
        std::vector<int> rows;
        for (int y = 0; y < 10; ++y)
            if (rig.Cell(x, y) == 0x15)
                rows.push_back(y);
        const bool stroke = x >= 2 && x <= 9;
        ASSERT_EQ(rows.size(), stroke ? 1u : 0u) << "column " << x;
        if (!stroke)
            continue;
        const Point hex{x, rows.front()};
        if (x > 2) {
            EXPECT_EQ(HexDistance(previous, hex), 1) << "column " << x;
        }
        previous = hex;
    }
    EXPECT_EQ(rig.Cell(9, 2), 0x15);
    EXPECT_EQ(rig.doc.steps, (std::vector<std::string>{"Paint", "end"}));
}

TEST(ViewCursor, EitherSourceGoingUpLiftsThePen)
{
    CursorRig rig;
    rig.view.OnKeyDown(ViewKey::insert);
    rig.view.OnLButtonDown(0, Point{});
    rig.view.OnLButtonUp(0, Point{});
    EXPECT_FALSE(rig.view.IsPenDown());
    rig.view.OnKeyDown(ViewKey::insert);  // an auto-repeat sets it again
    EXPECT_TRUE(rig.view.IsPenDown());
}

TEST(ViewCursor, ArrowsStopAtTheMapsEdges)
{
    using enum ViewKey;
    const struct {
        int fromX, fromY;
        ViewKey key;
        int toX, toY;
    } rows[] = {
        {0, 0, left, 0, 0},   {0, 0, up, 0, 0},     {19, 9, right, 19, 9},
        {19, 9, down, 19, 9}, {19, 0, right, 19, 0}, {5, 9, down, 5, 9},
    };
    for (const auto& row : rows) {
        CursorRig rig;
        rig.PlaceCursor(row.fromX, row.fromY);
        rig.ClearLogs();
        rig.view.OnKeyDown(row.key);
        EXPECT_EQ(rig.Cursor(), std::make_pair(row.toX, row.toY)) << "key " << row.key;
        // The outline is taken away and drawn again even where the cursor stays.
        EXPECT_EQ(rig.window.invalidated.size(), 2u);
        EXPECT_EQ(rig.panes.log.size(), 4u);
    }
}

TEST(ViewCursor, RightArrowOnTheLastColumnWithTheMapsEdgeVisiblePaintsAgain)
{
    ViewRig rig;
    rig.Map(3, 2);
    rig.view.MoveCursor(2, 0);
    rig.view.OnKeyDown(ViewKey::insert);
    rig.doc.store.SetDirty(false);
    rig.ClearLogs();
    rig.view.OnKeyDown(ViewKey::right);
    EXPECT_EQ(rig.view.CursorX(), 2);
    EXPECT_TRUE(rig.window.scrolls.empty());
    EXPECT_EQ(rig.window.invalidated,
              (std::vector<std::optional<Rect>>{Rect(42, 16, 49, 48), Rect(63, 16, 70, 48)}));
    EXPECT_FALSE(rig.doc.store.IsDirty());  // the hex already held the brush: no change
}

TEST(ViewCursor, LeavingTheVisibleWindowScrollsOneHexAlongEachMovingAxis)
{
    // Pages of 60 cells (columns 0 .. 20) and 40 lines (rows 0 .. 20).
    const struct {
        const char* name;
        int dx, dy;
        int horzPos, vertPos;
        std::vector<ScrollCall> scrolls;
    } rows[] = {
        {"right arrow", 1, 0, 3, 0, {{-7, 0, {}}, {-7, 0, {}}, {-7, 0, {}}}},
        // Outside only horizontally, but one row lower too: down by a row as well.
        {"mouse", 1, 1, 3, 2,
         {{0, -16, {}}, {0, -16, {}}, {-7, 0, {}}, {-7, 0, {}}, {-7, 0, {}}}},
        {"far jump", 7, 0, 3, 0, {{-7, 0, {}}, {-7, 0, {}}, {-7, 0, {}}}},
    };
    for (const auto& row : rows) {
        ViewRig rig(14 + 60 * 7, 14 + 40 * 16);
        rig.Map(100, 100);
        rig.view.MoveCursor(20, 5);
        rig.ClearLogs();
        rig.view.MoveCursor(row.dx, row.dy);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rig.view.CursorX(), 20 + row.dx);
        EXPECT_EQ(rig.view.CursorY(), 5 + row.dy);
        EXPECT_EQ(rig.window.bar(Axis::horizontal).GetPos(), row.horzPos);
        EXPECT_EQ(rig.window.bar(Axis::vertical).GetPos(), row.vertPos);
        EXPECT_EQ(rig.window.scrolls, row.scrolls);
        // Column 21, drawn as the edge column, has moved into the view, where it is an inner
        // one: the part of it that the strip the last step uncovered leaves out is marked.
        // Then the old outline, where the scrolling has put it.
        int px = 0;
        int py = 0;
        rig.view.GetHexOrigin(20, 5, px, py);
        ASSERT_EQ(rig.window.invalidated.size(), 3u);
        EXPECT_EQ(rig.window.invalidated[0], Rect(420, 0, 427, 654));
        EXPECT_EQ(rig.window.invalidated[1], Rect(px, py + 16, px + 7, py + 48));
    }
}

TEST(ViewCursor, NoMap)
{
    ViewRig rig;
    rig.view.UpdateCursor();
    EXPECT_EQ(rig.panes.texts, (std::vector<std::string>{"", "", "", ""}));
    rig.view.OnMouseMove(0, Point{50, 50});
    EXPECT_EQ(rig.view.CursorX(), 0);
    rig.view.OnKeyDown(ViewKey::right);
    EXPECT_EQ(rig.view.CursorX(), -1);
    rig.view.OnKeyDown(ViewKey::left);
    EXPECT_EQ(rig.view.CursorX(), 0);
    rig.view.OnLButtonDown(0, Point{});
    EXPECT_TRUE(rig.view.IsPenDown());
    EXPECT_FALSE(rig.doc.store.IsDirty());
    EXPECT_EQ(rig.Text(), std::vector<std::string>{});
}

TEST(ViewCursor, OneHexMapFillsThePanes)
{
    ViewRig rig;
    rig.Map(1, 1);
    rig.Set(0, 0, ComposeCell(TERRAIN_ICE, 4));
    rig.view.OnMouseMove(0, HexCenter(0, 0));
    rig.view.OnMouseMove(0, Point{30, 5});  // column 1, clamped back to 0
    rig.Paint();
    EXPECT_EQ(rig.panes.texts,
              (std::vector<std::string>{"X Pos: 0", "Y Pos: 0", "Level 4 Ice", "Map Size: 1 x 1"}));
}

TEST(ViewCursor, ASmallerMapPutsTheCursorOnItsNearestHexAtOnce)
{
    CursorRig rig;
    rig.Map(50, 50);
    rig.view.MoveCursor(20, 30);
    rig.Map(10, 10);
    rig.Set(9, 9, ComposeCell(TERRAIN_MOUNTAIN, 3));
    rig.Paint();
    EXPECT_EQ(rig.panes.texts, (std::vector<std::string>{"X Pos: 9", "Y Pos: 9", "Level 3 Mountain",
                                                         "Map Size: 10 x 10"}));
    // The pen works there without a move first.
    rig.doc.brush = ComposeCell(TERRAIN_WALL, 0);
    rig.view.OnKeyDown(ViewKey::insert);
    rig.view.OnKeyUp(ViewKey::insert);
    EXPECT_EQ(rig.Cell(9, 9), ComposeCell(TERRAIN_WALL, 0));
}

}  // namespace
