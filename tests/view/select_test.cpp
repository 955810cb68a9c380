// SPDX-License-Identifier: MIT
// The Select tools on the character grid: dragged rectangles with Shift and Ctrl, clicks,
// Escape's order, the fill with Shift, and the marching outline along the selection's edge.

#include <gtest/gtest.h>

#include <string>

#include "view_rig.h"

namespace {

using Art = std::vector<std::string>;
using Log = std::vector<std::string>;

// A 9 x 6 map in an unscrolled view without rulers (pitch 21, line 16).
struct SelectRig : ViewRig {
    SelectRig()
    {
        Map(9, 6);
        doc.tool = EditTool::select;
    }
    static Point Inside(Point hex)
    {
        return Point{21 * hex.x + 10, 32 * hex.y + (hex.x % 2 == 0 ? 24 : 8)};
    }
    // A mouse drag with the keys given held at the press.
    void Drag(Point from, Point to, bool shift = false, bool ctrl = false)
    {
        window.SetShiftHeld(shift);
        window.SetCtrlHeld(ctrl);
        view.OnMouseMove(0, Inside(from));
        view.OnLButtonDown(0, Inside(from));
        window.SetShiftHeld(false);
        window.SetCtrlHeld(false);
        view.OnMouseMove(0, Inside(to));
        view.OnLButtonUp(0, Inside(to));
    }
    // The selection as rows of '#' (selected) and '.'.
    Art Selected() const
    {
        Art rows;
        for (int y = 0; y < 6; ++y) {
            std::string row;
            for (int x = 0; x < 9; ++x)
                row += doc.selection.Contains(x, y) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

TEST(ViewSelect, TheSelectToolDragsRectanglesThatReplaceAddToOrCutTheSelection)
{
    const struct {
        const char* name;
        bool shift;
        bool ctrl;
        Point from;
        Point to;
        Art selected;
        const char* logged;
    } rows[] = {
        // Dragged up and left: the corners are what count.
        {"plain", false, false, {7, 5}, {6, 4},
         {".........", ".........", ".........", ".........", "......##.", "......##."},
         "rectangle"},
        {"shift adds", true, false, {6, 3}, {7, 4},
         {".........", ".####....", ".####....", ".####.##.", "......##.", "........."},
         "rectangle add"},
        {"ctrl cuts", false, true, {2, 1}, {8, 2},
         {".........", ".#.......", ".#.......", ".####....", ".........", "........."},
         "rectangle subtract"},
        {"a click selects its hex", false, false, {6, 5}, {6, 5},
         {".........", ".........", ".........", ".........", ".........", "......#.."},
         "rectangle"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SelectRig rig;
        rig.Drag({1, 1}, {4, 3});
        ASSERT_EQ(rig.Selected(), (Art{".........", ".####....", ".####....", ".####....",
                                       ".........", "........."}));
        rig.doc.selects.clear();
        rig.Drag(row.from, row.to, row.shift, row.ctrl);
        EXPECT_EQ(rig.Selected(), row.selected);
        EXPECT_EQ(rig.doc.selects, (Log{row.logged}));
        // Selecting writes nothing.
        EXPECT_TRUE(rig.doc.steps.empty());
        EXPECT_FALSE(rig.doc.store.IsDirty());
    }
}

TEST(ViewSelect, ADragInsideTheSelectionMovesItsHexesAndOneOutsideStartsARectangle)
{
    SelectRig rig;
    rig.Drag({1, 1}, {4, 3});
    // Held at (2, 2) and let go over (3, 2): one column right, so half a hex up as well, and
    // set down by the release as one move.
    rig.Drag({2, 2}, {3, 2});
    EXPECT_FALSE(rig.view.IsFloating());
    ASSERT_EQ(rig.doc.placed.size(), 1u);
    EXPECT_EQ(rig.doc.placed[0].at, (Point{2, 1}));
    EXPECT_TRUE(rig.doc.placed[0].lifted);
    EXPECT_FALSE(rig.doc.placed[0].keepOriginal);
    // Shift or Ctrl at the press changes the selection instead, and a press outside it
    // starts a new rectangle.
    rig.Drag({6, 4}, {7, 4});
    EXPECT_EQ(rig.doc.placed.size(), 1u);
    EXPECT_EQ(rig.Selected(), (Art{".........", ".........", ".........", ".........",
                                   "......##.", "........."}));
}

TEST(ViewSelect, EscapeDropsTheDraggedRectangleFirstAndThenTheSelection)
{
    SelectRig rig;
    rig.Drag({1, 1}, {4, 3});
    const Art selected = rig.Selected();
    rig.view.OnMouseMove(0, SelectRig::Inside({6, 0}));
    rig.view.OnLButtonDown(0, SelectRig::Inside({6, 0}));
    rig.view.OnMouseMove(0, SelectRig::Inside({8, 2}));
    EXPECT_TRUE(rig.view.IsDragging());
    EXPECT_FALSE(rig.view.InPreview(7, 1));  // a selection shows no brush
    rig.view.OnKeyDown(ViewKey::escape);
    EXPECT_FALSE(rig.view.IsDragging());
    rig.view.OnLButtonUp(0, SelectRig::Inside({8, 2}));
    EXPECT_EQ(rig.Selected(), selected);
    rig.view.OnKeyDown(ViewKey::escape);
    EXPECT_TRUE(rig.doc.selection.IsEmpty());
    EXPECT_EQ(rig.doc.selects, (Log{"rectangle", "none"}));
    // Nothing left to take back: Escape asks for nothing.
    EXPECT_FALSE(rig.view.Escape());
    EXPECT_EQ(rig.doc.selects.size(), 2u);
}

TEST(ViewSelect, SelectSameAndTheShiftFillHandTheirClickToTheDocument)
{
    SelectRig rig;
    rig.doc.tool = EditTool::selectSame;
    const struct {
        bool shift;
        bool ctrl;
    } keys[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& held : keys) {
        rig.window.SetShiftHeld(held.shift);
        rig.window.SetCtrlHeld(held.ctrl);
        rig.view.OnMouseMove(0, SelectRig::Inside({5, 2}));
        rig.view.OnLButtonDown(0, SelectRig::Inside({5, 2}));
        rig.view.OnLButtonUp(0, SelectRig::Inside({5, 2}));
    }
    EXPECT_EQ(rig.doc.selects, (Log{"same 5,2", "same 5,2 add", "same 5,2 subtract"}));

    // Shift with the fill: the whole selection when there is one, the fill's region else.
    rig.doc.tool = EditTool::fill;
    rig.window.SetCtrlHeld(false);
    rig.window.SetShiftHeld(true);
    rig.view.OnLButtonDown(0, SelectRig::Inside({5, 2}));
    rig.view.OnLButtonUp(0, SelectRig::Inside({5, 2}));
    EXPECT_TRUE(rig.doc.steps.empty());
    EXPECT_EQ(rig.doc.fills, (std::vector<Point>{{5, 2}}));
    rig.doc.selection = Selection::Rectangle(9, 6, {1, 1}, {2, 2});
    rig.view.OnLButtonDown(0, SelectRig::Inside({5, 2}));
    rig.view.OnLButtonUp(0, SelectRig::Inside({5, 2}));
    EXPECT_EQ(rig.doc.steps, (Log{"Fill over the selection"}));
    EXPECT_EQ(rig.doc.fills.size(), 1u);
}


// The colours with both dash colours as '*': the outline whatever its phase.
Art Outline(const Art& colours)
{
    Art rows = colours;
    for (std::string& row : rows)
        for (char& ch : row)
            if (ch == 'Y' || ch == 'O')
                ch = '*';
    return rows;
}

TEST(ViewSelect, TheOutlineRunsAlongTheHexSidesBetweenSelectedAndUnselectedHexes)
{
    SelectRig rig;
    // Columns 2 to 4, rows 1 and 2: column 3 stands half a hex higher than its neighbours.
    rig.doc.selection = Selection::Rectangle(9, 6, {2, 1}, {4, 2});
    rig.Paint();
    const Art frame = Outline(rig.Colours());
    EXPECT_EQ(frame, (Art{"GGGG  GGGG  GGGG  GGGG  GGGG",
                          "c  cGGG  GGGG  GGGG  GGGG  G",
                          "cGGc  GGG*  *GGG  GGGG  GGGG",
                          "G  GGG*  GGGG  *GGG  GGGG  G",
                          "GGGG  *GGG  GGG*  GGGG  GGGG",
                          "G  GGG*  GGGG  *GGG  GGGG  G",
                          "GGGG  *GG*  *GG*  GGGG  GGGG",
                          "G  GGGG  GGGG  GGGG  GGGG  G",
                          "GGGG  GGGG  GGGG  GGGG  GGGG",
                          "G  GGGG  GGGG  GGGG  GGGG  G",
                          "GGGG  GGGG  GGGG  GGGG  GGGG",
                          "G  GGGG  GGGG  GGGG  GGGG  G",
                          "GGGGGGGGGGGGGGGGGGGGGGGGGGGG"}));
    // The text stays the map's; only the sides' colours change.
    SelectRig plain;
    plain.Paint();
    EXPECT_EQ(rig.Text(), plain.Text());

    // The dashes march: two steps turn every dash to its other colour, four bring it back.
    const Art start = rig.Colours();
    rig.view.StepOutline();
    rig.view.StepOutline();
    const Art half = rig.Colours();
    EXPECT_EQ(Outline(half), frame);
    for (std::size_t line = 0; line < start.size(); ++line)
        for (std::size_t i = 0; i < start[line].size(); ++i)
            if (frame[line][i] == '*') {
                EXPECT_NE(half[line][i], start[line][i]) << line << ", " << i;
            }
    rig.view.StepOutline();
    rig.view.StepOutline();
    EXPECT_EQ(rig.Colours(), start);

    // An irregular selection, and the Select tool's rectangle while dragged, in white.
    rig.doc.selection = Selection::None(9, 6);
    rig.Drag({1, 1}, {1, 1});
    rig.Drag({3, 1}, {3, 1}, true);
    rig.view.OnMouseMove(0, SelectRig::Inside({6, 3}));
    rig.view.OnLButtonDown(0, SelectRig::Inside({6, 3}));
    rig.view.OnMouseMove(0, SelectRig::Inside({7, 3}));
    rig.Paint();
    // The cursor's sides, at the dragged corner, stay on top.
    EXPECT_EQ(Outline(rig.Colours()), (Art{"GGGG  GGGG  GGGG  GGGG  GGGG",
                                           "G  GGGG  GGGG  GGGG  GGGG  G",
                                           "GGG*  *GG*  *GGG  GGGG  GGGG",
                                           "G  *GG*  *GG*  GGGG  GGGG  G",
                                           "GGGG  GGGG  GGGG  GGGG  GGGG",
                                           "G  GGGG  GGGG  GGGG  GGGG  G",
                                           "GGGG  GGGG  GGGG  GGGc  cGGG",
                                           "G  GGGG  GGGG  GGGW  cGGc  G",
                                           "GGGG  GGGG  GGGG  WGGW  GGGG",
                                           "G  GGGG  GGGG  GGGG  GGGG  G",
                                           "GGGG  GGGG  GGGG  GGGG  GGGG",
                                           "G  GGGG  GGGG  GGGG  GGGG  G",
                                           "GGGGGGGGGGGGGGGGGGGGGGGGGGGG"}));
}

TEST(ViewSelect, AStepOfTheOutlineDrawsOnlyWhatOfItIsInView)
{
    ViewRig rig;
    rig.Map(2000, 2000);
    rig.doc.selection = Selection::All(2000, 2000);
    rig.Paint();
    rig.window.grid().TakeDrawCount();
    // In the map's corner its top and left edges show.
    rig.view.StepOutline();
    const int corner = rig.window.grid().TakeDrawCount();
    EXPECT_GT(corner, 4);
    // In the middle none of it does: the step redraws the cursor's four sides and no more.
    rig.view.CentreOn(1000, 1000);
    rig.Paint();
    rig.window.grid().TakeDrawCount();
    rig.view.StepOutline();
    EXPECT_EQ(rig.window.grid().TakeDrawCount(), 4);
    // Nothing selected: nothing drawn.
    rig.doc.selection = Selection::None(2000, 2000);
    rig.view.StepOutline();
    EXPECT_EQ(rig.window.grid().TakeDrawCount(), 0);
}

}  // namespace
