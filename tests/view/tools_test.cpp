// SPDX-License-Identifier: MIT
// The pen's tools on the character grid: pencil strokes with a radius, lines and rectangles
// dragged with their previews, cancelling, picking, the paint modes and the steps.

#include <gtest/gtest.h>

#include <string>

#include "view_rig.h"

namespace {

using Art = std::vector<std::string>;
using Steps = std::vector<std::string>;

// A point inside hex (x, y) of an unscrolled view without rulers (pitch 21, line 16).
Point HexCenter(int x, int y)
{
    return Point{21 * x + 10, 32 * y + (x % 2 == 0 ? 24 : 8)};
}

// A 9 x 6 map of clear terrain; the brush water at level 2.
struct ToolRig : ViewRig {
    ToolRig()
    {
        Map(9, 6);
        doc.brush = ComposeCell(TERRAIN_WATER, 2);
    }
    void PlaceCursor(int x, int y) { view.MoveCursor(x - view.CursorX(), y - view.CursorY()); }
    MapCell Cell(int x, int y)
    {
        BYTE cell = 0;
        doc.store.GetCell(x, y, cell);
        return cell;
    }
    // The map as rows of letters: '.' for a clear hex at level 0, 'w' for the brush, '?' else.
    Art Cells()
    {
        Art rows;
        for (int y = 0; y < doc.store.Height(); ++y) {
            std::string row;
            for (int x = 0; x < doc.store.Width(); ++x)
                row += Cell(x, y) == 0 ? '.' : Cell(x, y) == doc.brush ? 'w' : '?';
            rows.push_back(row);
        }
        return rows;
    }
    // Drags with the mouse from one hex to another, the button let go there unless held.
    void Drag(Point from, Point to, bool release = true)
    {
        view.OnMouseMove(0, HexCenter(from.x, from.y));
        view.OnLButtonDown(0, HexCenter(from.x, from.y));
        view.OnMouseMove(0, HexCenter(to.x, to.y));
        if (release)
            view.OnLButtonUp(0, HexCenter(to.x, to.y));
    }
    // The same with Insert and the arrow keys, one key a step.
    void KeyDrag(Point from, const std::vector<ViewKey>& keys, bool release = true)
    {
        PlaceCursor(from.x, from.y);
        view.OnKeyDown(ViewKey::insert);
        for (ViewKey key : keys)
            view.OnKeyDown(key);
        if (release)
            view.OnKeyUp(ViewKey::insert);
    }
    // The screen after a full repaint.
    Art Screen()
    {
        Paint();
        return Text();
    }
};

TEST(ViewTools, PencilOfRadiusTwoPaintsTheHexesWithinTwoStepsOfEachHexOfTheStroke)
{
    const struct {
        int radius;
        Art cells;
    } rows[] = {
        {0, {".........",
             ".........",
             "....w....",
             ".........",
             ".........",
             "........."}},
        // Around (4, 2), an even column: the hexes of the columns beside it reach a row lower.
        {2, {"....w....",
             "..wwwww..",
             "..wwwww..",
             "..wwwww..",
             "...www...",
             "........."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.radius);
        ToolRig rig;
        rig.doc.radius = row.radius;
        rig.KeyDrag({4, 2}, {});
        EXPECT_EQ(rig.Cells(), row.cells);
        EXPECT_EQ(rig.doc.steps, (Steps{"Paint", "end"}));
    }
}

TEST(ViewTools, APencilStrokeOfRadiusOneCoversItsWholePath)
{
    ToolRig rig;
    rig.doc.radius = 1;
    rig.Drag({1, 1}, {6, 1});
    EXPECT_EQ(rig.Cells(), (Art{"wwwwwww..",
                                "wwwwwwww.",
                                ".wwwwwww.",
                                ".........",
                                ".........",
                                "........."}));
    EXPECT_EQ(rig.doc.steps, (Steps{"Paint", "end"}));
}

TEST(ViewTools, LineAndRectangleShowAPreviewWhileThePenIsDownAndWriteOnceAtPenUp)
{
    using enum ViewKey;
    // By the mouse or by the keys, the same line and the same rectangle.
    const Art line = {".........",
                      ".ww......",
                      "...ww....",
                      ".....ww..",
                      ".........",
                      "........."};
    const Art rectangle = {".........",
                           ".wwwwww..",
                           ".wwwwww..",
                           ".wwwwww..",
                           ".........",
                           "........."};
    const struct {
        const char* name;
        EditTool tool;
        bool keys;
        int radius;
        Art cells;
        const char* step;
    } rows[] = {
        {"line by mouse", EditTool::line, false, 0, line, "Line"},
        {"line by keys", EditTool::line, true, 0, line, "Line"},
        {"thick line", EditTool::line, false, 1,
         {"www......",
          "wwwww....",
          ".wwwwww..",
          "...wwwww.",
          ".....www.",
          "........."},
         "Line"},
        {"rectangle by mouse", EditTool::rectangle, false, 0, rectangle, "Rectangle"},
        // The radius is the pencil's and the line's.
        {"rectangle by keys", EditTool::rectangle, true, 3, rectangle, "Rectangle"},
    };
    const Art blank(6, ".........");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ToolRig rig;
        rig.doc.tool = row.tool;
        rig.doc.radius = row.radius;
        const Art before = rig.Screen();
        // From (1, 1) to (6, 3): by the mouse at once, by the keys a hex at a time.
        if (row.keys)
            rig.KeyDrag({1, 1}, {right, right, down, right, right, right,
                                 down},
                        false);
        else
            rig.Drag({1, 1}, {6, 3}, false);
        ASSERT_EQ(rig.view.CursorX(), 6);
        ASSERT_EQ(rig.view.CursorY(), 3);
        EXPECT_TRUE(rig.view.IsDragging());
        // Nothing written yet, but the screen shows what will be.
        EXPECT_EQ(rig.Cells(), blank);
        EXPECT_FALSE(rig.doc.store.IsDirty());
        EXPECT_TRUE(rig.doc.steps.empty());
        const Art preview = rig.Screen();
        EXPECT_NE(preview, before);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(rig.view.InPreview(x, y), row.cells[y][x] == 'w') << x << ", " << y;

        if (row.keys)
            rig.view.OnKeyUp(ViewKey::insert);
        else
            rig.view.OnLButtonUp(0, HexCenter(6, 3));
        EXPECT_FALSE(rig.view.IsDragging());
        EXPECT_EQ(rig.Cells(), row.cells);
        EXPECT_EQ(rig.doc.steps, (Steps{row.step, "end"}));
        // The written map looks as its preview did.
        EXPECT_EQ(rig.Screen(), preview);
    }
}

TEST(ViewTools, EscapeDropsTheLineOrRectangleBeingDraggedAndWritesNothing)
{
    for (const EditTool tool : {EditTool::line, EditTool::rectangle}) {
        SCOPED_TRACE(ToolName(tool));
        ToolRig rig;
        rig.doc.tool = tool;
        const Art before = rig.Screen();
        rig.Drag({2, 1}, {7, 4}, false);
        EXPECT_NE(rig.Screen(), before);
        rig.ClearLogs();
        rig.view.OnKeyDown(ViewKey::escape);
        EXPECT_FALSE(rig.view.IsDragging());
        EXPECT_FALSE(rig.window.invalidated.empty());
        // The preview goes, and neither more moves nor the button let go bring it back.
        rig.view.OnMouseMove(0, HexCenter(5, 4));
        rig.view.OnLButtonUp(0, HexCenter(5, 4));
        EXPECT_EQ(rig.Screen(), before);
        EXPECT_EQ(rig.Cells(), Art(6, "........."));
        EXPECT_FALSE(rig.doc.store.IsDirty());
        EXPECT_TRUE(rig.doc.steps.empty());
    }
    // With nothing dragged Escape does nothing, a pencil stroke included.
    ToolRig rig;
    rig.view.OnKeyDown(ViewKey::insert);
    rig.view.OnKeyDown(ViewKey::escape);
    rig.view.OnKeyDown(ViewKey::right);
    rig.view.OnKeyUp(ViewKey::insert);
    EXPECT_EQ(rig.Cell(1, 0), rig.doc.brush);
    EXPECT_EQ(rig.doc.steps, (Steps{"Paint", "end"}));
}

TEST(ViewTools, LiftingThePenEndsEachToolAsItsReleaseWouldAndALateReleaseDoesNothing)
{
    using enum ViewKey;
    const struct {
        EditTool tool;
        const char* step;
    } tools[] = {
        {EditTool::pencil, "Paint"}, {EditTool::line, "Line"}, {EditTool::rectangle, "Rectangle"}};
    for (const auto& t : tools)
        for (const bool keys : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << ToolName(t.tool) << (keys ? " by keys" : " by mouse"));
            // The same stroke, one let go and one lifted before its release comes.
            ToolRig released;
            ToolRig lifted;
            for (ToolRig* rig : {&released, &lifted}) {
                rig->doc.tool = t.tool;
                if (keys)
                    rig->KeyDrag({1, 1}, {right, down, right, right}, rig == &released);
                else
                    rig->Drag({1, 1}, {4, 2}, rig == &released);
            }
            lifted.view.LiftPen();
            EXPECT_FALSE(lifted.view.IsPenDown());
            EXPECT_FALSE(lifted.view.IsDragging());
            EXPECT_EQ(lifted.Cells(), released.Cells());
            EXPECT_EQ(lifted.doc.steps, (Steps{t.step, "end"}));
            EXPECT_EQ(lifted.Screen(), released.Screen());

            // The release, a second lift and a move after it change nothing, and draw nothing.
            lifted.ClearLogs();
            lifted.window.grid().TakeDrawCount();
            if (keys)
                lifted.view.OnKeyUp(ViewKey::insert);
            else
                lifted.view.OnLButtonUp(0, HexCenter(4, 2));
            lifted.view.LiftPen();
            EXPECT_EQ(lifted.window.grid().TakeDrawCount(), 0);
            EXPECT_TRUE(lifted.window.invalidated.empty());
            EXPECT_TRUE(lifted.panes.log.empty());
            lifted.view.OnKeyDown(ViewKey::down);
            EXPECT_EQ(lifted.Cells(), released.Cells());
            EXPECT_EQ(lifted.doc.steps, (Steps{t.step, "end"}));
        }
    // With the pen up lifting it does nothing; the fill's pen, with nothing to end, goes up.
    ToolRig rig;
    rig.ClearLogs();
    rig.window.grid().TakeDrawCount();
    rig.view.LiftPen();
    EXPECT_EQ(rig.window.grid().TakeDrawCount(), 0);
    EXPECT_TRUE(rig.window.invalidated.empty());
    EXPECT_TRUE(rig.panes.log.empty());
    rig.doc.tool = EditTool::fill;
    rig.view.OnKeyDown(ViewKey::insert);
    rig.view.LiftPen();
    EXPECT_FALSE(rig.view.IsPenDown());
    EXPECT_EQ(rig.doc.fills.size(), 1u);
    EXPECT_TRUE(rig.doc.steps.empty());
}

TEST(ViewTools, EachPaintModeOnEachToolKeepsWhatItShouldOfEachHex)
{
    // Every hex starts as woods at level 5; the brush is water at level 2.
    const MapCell start = ComposeCell(TERRAIN_LIGHT_WOODS, 5);
    const struct {
        PaintMode mode;
        MapCell painted;
    } modes[] = {
        {PaintMode::terrainAndElevation, ComposeCell(TERRAIN_WATER, 2)},
        {PaintMode::terrainOnly, ComposeCell(TERRAIN_WATER, 5)},
        {PaintMode::elevationOnly, ComposeCell(TERRAIN_LIGHT_WOODS, 2)},
    };
    for (const EditTool tool : {EditTool::pencil, EditTool::line, EditTool::rectangle})
        for (const auto& m : modes) {
            SCOPED_TRACE(testing::Message() << ToolName(tool) << ", mode "
                                            << static_cast<int>(m.mode));
            ToolRig rig;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 9; ++x)
                    rig.Set(x, y, start);
            rig.doc.tool = tool;
            rig.doc.mode = m.mode;
            rig.Drag({2, 2}, {4, 2}, false);
            // The preview shows the mode's result too: hex (2, 2)'s lower pair, on line 6
            // from cell 7, is its terrain and its level.
            if (tool != EditTool::pencil) {
                rig.Paint();
                COLORREF colour = 0;
                EXPECT_EQ(rig.window.grid().At(7, 6), GetTerrainGlyph(m.painted, colour));
                EXPECT_EQ(rig.window.grid().At(8, 6), '0' + CellElevation(m.painted));
            }
            rig.view.OnLButtonUp(0, HexCenter(4, 2));
            EXPECT_EQ(rig.Cell(2, 2), m.painted);
            EXPECT_EQ(rig.Cell(4, 2), m.painted);
            EXPECT_EQ(rig.Cell(7, 4), start);
        }
}

TEST(ViewTools, FillGoesToTheDocumentAtPenDownAndWritesNothingItself)
{
    ToolRig rig;
    rig.doc.tool = EditTool::fill;
    rig.Drag({3, 2}, {5, 4});
    EXPECT_EQ(rig.doc.fills, (std::vector<Point>{{3, 2}}));
    EXPECT_FALSE(rig.doc.store.IsDirty());
    EXPECT_TRUE(rig.doc.steps.empty());
    EXPECT_FALSE(rig.view.IsDragging());
}

TEST(ViewTools, PickTakesTheHexUnderTheCursorOrUnderARightClick)
{
    ToolRig rig;
    rig.doc.tool = EditTool::line;
    rig.Set(3, 2, ComposeCell(TERRAIN_MOUNTAIN, 7));
    rig.Set(6, 4, ComposeCell(TERRAIN_ICE, 12));
    rig.PlaceCursor(3, 2);
    rig.view.PickAtCursor();
    EXPECT_EQ(rig.doc.brush, ComposeCell(TERRAIN_MOUNTAIN, 7));
    rig.view.OnRButtonDown(0, HexCenter(6, 4));
    EXPECT_EQ(rig.doc.brush, ComposeCell(TERRAIN_ICE, 12));
    EXPECT_EQ(rig.view.CursorX(), 6);
    EXPECT_EQ(rig.view.CursorY(), 4);
    // Picking writes nothing and leaves the tool alone.
    EXPECT_EQ(rig.doc.tool, EditTool::line);
    EXPECT_FALSE(rig.doc.store.IsDirty());
    EXPECT_TRUE(rig.doc.steps.empty());
}

TEST(ViewTools, InsertHeldThroughAPageJumpPaintsTheHexesOnTheWay)
{
    ViewRig rig(14 + 30 * 7, 14 + 20 * 16);  // pages of ten columns and ten rows
    rig.Map(60, 40);
    rig.doc.brush = ComposeCell(TERRAIN_FIRE, 0);
    rig.view.MoveCursor(1, 1);
    rig.view.OnKeyDown(ViewKey::insert);
    rig.window.SetCtrlHeld(true);
    rig.view.OnKeyDown(ViewKey::right);
    rig.window.SetCtrlHeld(false);
    rig.view.OnKeyUp(ViewKey::insert);
    const int to = rig.view.CursorX();
    ASSERT_GT(to, 5);
    for (int x = 1; x <= to; ++x) {
        int painted = 0;
        for (int y = 0; y < 4; ++y) {
            BYTE cell = 0;
            rig.doc.store.GetCell(x, y, cell);
            painted += cell == ComposeCell(TERRAIN_FIRE, 0);
        }
        EXPECT_EQ(painted, 1) << "column " << x;
    }
    EXPECT_EQ(rig.doc.steps, (Steps{"Paint", "end"}));
}

}  // namespace
