// SPDX-License-Identifier: MIT
// The text art of the view on the character grid, line for line, with its colours.

#include <gtest/gtest.h>

#include "view_rig.h"

namespace {

using Art = std::vector<std::string>;

// The three-by-two map of the examples: clear terrain at elevation 0 unless filled in.
struct ExampleMap : ViewRig {
    ExampleMap() { Map(3, 2); }
    void FillTerrain()
    {
        Set(0, 0, ComposeCell(TERRAIN_CLEAR, 1));
        Set(1, 0, ComposeCell(TERRAIN_WATER, 2));
        Set(2, 0, ComposeCell(TERRAIN_FIRE, 0));
        Set(0, 1, ComposeCell(TERRAIN_BRIDGE, 0));
        Set(1, 1, ComposeCell(TERRAIN_MOUNTAIN, 3));
    }
};

TEST(DrawMap, ClearMapWithTheEdgeColumnClosingItsRightSide)
{
    ExampleMap rig;
    rig.Paint();
    EXPECT_EQ(rig.Text(), (Art{
                              R"(\][/  \][/)",
                              R"(/  \__/  \)",
                              R"(\__/  \__/)",
                              R"(/  \__/  \)",
                              R"(\__/][\__/)",
                          }));
    // The cursor's four sides on hex (0, 0) are cyan.
    EXPECT_EQ(rig.Colours(), (Art{
                                 "GGGG  GGGG",
                                 "c  cGGG  G",
                                 "cGGc  GGGG",
                                 "G  GGGG  G",
                                 "GGGGGGGGGG",
                             }));
}

TEST(DrawMap, TerrainPairsInTheirColours)
{
    ExampleMap rig;
    rig.FillTerrain();
    rig.Paint();
    EXPECT_EQ(rig.Text(), (Art{
                              R"(\][/~~\][/)",
                              R"(/  \~2/&&\)",
                              R"(\_1/^^\&&/)",
                              R"(/##\^3/  \)",
                              R"(\++/][\__/)",
                          }));
    EXPECT_EQ(rig.Colours(), (Art{
                                 "GGGGBBGGGG",
                                 "c  cBBGRRG",
                                 "cGGcMMGRRG",
                                 "GWWGMMG  G",
                                 "GWWGGGGGGG",
                             }));
}

TEST(DrawMap, RulersNumberRowsAndColumns)
{
    ExampleMap rig;
    rig.view.SetShowCoords(true);
    rig.Paint();
    EXPECT_EQ(rig.Text(), (Art{
                              R"(   0  1  2)",
                              R"()",
                              R"(  \][/  \][/)",
                              R"(0 /  \__/  \)",
                              R"(  \__/  \__/)",
                              R"(1 /  \__/  \)",
                              R"(  \__/][\__/)",
                          }));
    EXPECT_EQ(rig.Colours(), (Art{
                                 "   G  G  G",
                                 "",
                                 "  GGGG  GGGG",
                                 "G c  cGGG  G",
                                 "  cGGc  GGGG",
                                 "G G  GGGG  G",
                                 "  GGGGGGGGGG",
                             }));
}

TEST(DrawMap, OneHexMap)
{
    for (const bool rulers : {false, true}) {
        ViewRig rig;
        rig.Map(1, 1);
        rig.view.SetShowCoords(rulers);
        rig.Paint();
        // The last character of each line comes from the edge column; its bottom cap is a
        // single slash since row 0 is the last row. With rulers the left ruler is one cell
        // wide and the top ruler only its blank line.
        const Art expected = rulers ? Art{"", R"( \][/)", R"(0/  \)", R"( \__/)"}
                                    : Art{R"(\][/)", R"(/  \)", R"(\__/)"};
        EXPECT_EQ(rig.Text(), expected) << "rulers " << rulers;
    }
}

TEST(DrawMap, OneHexOfEachKindShowsItsPairAndElevation)
{
    const struct {
        MapCell cell;
        const char* upper;
        const char* lower;
        char colour;
    } rows[] = {
        {ComposeCell(TERRAIN_CLEAR, 0), R"(/  \)", R"(\__/)", 'G'},
        {ComposeCell(TERRAIN_CLEAR, 9), R"(/  \)", R"(\_9/)", 'G'},
        {ComposeCell(TERRAIN_FIRE, 0), R"(/&&\)", R"(\&&/)", 'R'},
        {ComposeCell(TERRAIN_FIRE, 5), R"(/&&\)", R"(\&5/)", 'R'},
        {ComposeCell(TERRAIN_WATER, 15), R"(/~~\)", R"(\~F/)", 'B'},
        {ComposeCell(TERRAIN_WATER, 1), R"(/~~\)", R"(\~1/)", 'c'},
        {ComposeCell(TERRAIN_BRIDGE, 0), R"(/##\)", R"(\++/)", 'W'},
        {ComposeCell(TERRAIN_BRIDGE, 12), R"(/##\)", R"(\+C/)", 'W'},
        {ComposeCell(TERRAIN_LIGHT_WOODS, 0), R"(/''\)", R"(\''/)", 'l'},
        {ComposeCell(TERRAIN_HEAVY_WOODS, 2), R"(/""\)", R"(\"2/)", 'h'},
        {ComposeCell(TERRAIN_ROUGH, 3), R"(/%%\)", R"(\%3/)", 'Y'},
        {ComposeCell(TERRAIN_SMOKE, 0), R"(/::\)", R"(\::/)", 's'},
        {ComposeCell(TERRAIN_ROAD, 0), R"(/##\)", R"(\##/)", 'G'},
    };
    for (const auto& row : rows) {
        ViewRig rig;
        rig.Map(1, 1);
        rig.Set(0, 0, row.cell);
        rig.Paint();
        const Art text = rig.Text();
        ASSERT_EQ(text.size(), 3u);
        EXPECT_EQ(text[1], row.upper) << "cell " << int{row.cell};
        EXPECT_EQ(text[2], row.lower) << "cell " << int{row.cell};
        // The terrain pair sits in cells 1 and 2 of the hex's two lines; blanks show no colour.
        const Art colours = rig.Colours();
        for (const int line : {1, 2}) {
            std::string pair = text[line].substr(1, 2);
            for (char& ch : pair)
                ch = (ch == ' ') ? ' ' : row.colour;
            EXPECT_EQ(colours[line].substr(1, 2), pair) << "cell " << int{row.cell};
        }
    }
}

TEST(DrawMap, EdgeColumnOfAMapWiderThanTheWindow)
{
    // Six cells under the bar, two of ruler, a page of 8: the edge column is 8 / 3 + 1 = 3,
    // inside the map. It shows its terrain, a single slash as its bottom cap and no digits.
    ViewRig rig(42 + 14 + 8 * 7, 300, 42);
    rig.Map(20, 2);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 2; ++y)
            rig.Set(x, y, ComposeCell(TERRAIN_LIGHT_WOODS, 0));
    rig.view.SetShowCoords(true);
    rig.Paint();
    EXPECT_EQ(rig.Text(), (Art{
                              R"(   0  0  0)",
                              R"(   0  1  2)",
                              R"()",
                              R"(  \][/''\][/'')",
                              R"(0 /''\''/''\'')",
                              R"(  \''/''\''/'')",
                              R"(1 /''\''/''\'')",
                              R"(  \''/][\''/)",
                          }));
}

TEST(DrawMap, EdgeColumnInAnEvenColumnGetsASingleBackslashAsItsTopCap)
{
    ViewRig rig(28 + 11 * 7, 300, 28);  // a page of 11 cells: edge column 4
    rig.Map(20, 2);
    rig.Paint();
    EXPECT_EQ(rig.Text()[0], R"(\][/  \][/  \)");
}

TEST(DrawMap, ScrolledToAnOddLineTheOddColumnsStartAboveTheMapArea)
{
    ViewRig rig(400, 14 + 4 * 16);  // four lines a page
    rig.Map(3, 6);
    rig.ScrollTo(0, 1);
    rig.Paint();
    // Line -1 (off screen) holds the odd columns' first lines of row 0.
    EXPECT_EQ(rig.Text(), (Art{
                              R"(/  \__/  \)",
                              R"(\__/  \__/)",
                              R"(/  \__/  \)",
                              R"(\__/  \__/)",
                              R"(/  \__/  \)",
                          }));
    EXPECT_EQ(rig.window.grid().ColourAt(0, 0), RGB(0, 255, 255));  // cursor on row 0

    // With rulers the top ruler's blank line covers the odd columns' first lines.
    rig.view.SetShowCoords(true);
    rig.ScrollTo(0, 1);
    rig.Paint();
    EXPECT_EQ(rig.Text(), (Art{
                              R"(   0  1  2)",
                              R"()",
                              R"(0 /  \__/  \)",
                              R"(  \__/  \__/)",
                              R"(1 /  \__/  \)",
                          }));
}

TEST(DrawMap, RowNumberFallingIntoTheTopRulerIsWithheld)
{
    ViewRig rig(400, 14 + 32 + 4 * 16);
    rig.Map(3, 6);
    rig.view.SetShowCoords(true);
    rig.ScrollTo(0, 2);
    rig.view.MoveCursor(1, 2);  // the outline is drawn over everything, rulers too
    rig.Paint();
    // Row 0, drawn from row 1 above the map area, keeps its number out of the ruler.
    EXPECT_EQ(rig.Text(), (Art{
                              R"(   0  1  2)",
                              R"()",
                              R"(  \__/  \__/)",
                              R"(1 /  \__/  \)",
                              R"(  \__/  \__/)",
                              R"(2 /  \__/  \)",
                              R"(  \__/  \__/)",
                          }));
}

TEST(DrawMap, FirstColumnPartlyUnderTheLeftRuler)
{
    ViewRig rig(14 + 14 + 9 * 7, 300);
    rig.Map(20, 2);
    rig.view.SetShowCoords(true);
    rig.ScrollTo(2, 0);  // two cells of column 0 under the ruler
    rig.view.MoveCursor(1, 1);
    rig.Paint();
    // The ruler covers those cells; column 0's middle cell lies left of the ruler's edge, so
    // its digits are blanks.
    EXPECT_EQ(rig.Text(), (Art{
                              R"(    0  0  0)",
                              R"(    1  2  3)",
                              R"()",
                              R"(  [/  \][/  \)",
                              R"(0  \__/  \__/)",
                              R"(  _/  \__/  \)",
                              R"(1  \__/  \__/)",
                              R"(  _/][\__/][\)",
                          }));
}

TEST(DrawMap, NoMapDrawsOnlyBlackAndEmptiesThePanes)
{
    ViewRig rig;
    rig.panes.texts = {"a", "b", "c", "d"};
    rig.window.grid().TakeDrawCount();
    rig.view.MoveCursor(1, 0);
    rig.Paint();
    EXPECT_EQ(rig.Text(), Art{});
    EXPECT_EQ(rig.window.grid().TakeDrawCount(), 0);
    EXPECT_EQ(rig.panes.texts, (std::vector<std::string>{"", "", "", ""}));
}

TEST(DrawMap, AFontTooSmallToMeasureDrawsNothing)
{
    ViewRig rig;
    rig.window.SetFontMetrics(1, 0, 0);
    rig.Map(3, 2);
    rig.view.SetZoomFont(1);
    rig.Paint();
    EXPECT_EQ(rig.Text(), Art{});
    rig.view.OnMouseMove(0, Point{10, 10});
    rig.view.OnScroll(Axis::horizontal, ScrollAction::lineDown);
    EXPECT_EQ(rig.view.CursorX(), 0);
}

TEST(DrawMap, RowSpanDrawingMatchesSingleCellReads)
{
    // A repaint reads the same cells as single reads would, through row spans.
    ViewRig rig(14 + 30 * 7, 14 + 12 * 16);
    rig.Map(40, 30);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y)
            rig.Set(x, y, ComposeCell((x + 2 * y) % TERRAIN_COUNT, (x * y) % 16));
    rig.ScrollTo(7, 5);
    rig.Paint();
    const Art rowSpans = rig.Text();

    // Drawn hex by hex, outside a repaint, every hex reads its cell alone.
    rig.window.grid().FillSolidRect(rig.window.GetClientRect(), RGB(0, 0, 0));
    const Rect units = rig.view.GetVisibleUnits();
    for (int y = units.top / 2; y <= units.bottom / 2; ++y)
        for (int x = units.left / 3; x <= units.right / 3 + 1; ++x)
            rig.view.DrawHex(x, y);
    rig.view.UpdateCursor();
    EXPECT_EQ(rig.Text(), rowSpans);
}

}  // namespace
