// The scroll codes: new positions, cursor values, pixel moves and ruler bands; and the keys.

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "view_rig.h"

namespace {

// A 100 x 100 map in a window whose pages are 60 cells and 40 lines (57 and 37 with rulers).
struct ScrollRig : ViewRig {
    ScrollRig() : ViewRig(14 + 60 * 7, 14 + 40 * 16) { Map(100, 100); }
};

constexpr CRect kMapArea(21, 48, 434, 654);
constexpr CRect kLeftBand(0, 0, 21, 654);
constexpr CRect kTopBand(0, 0, 434, 48);
const std::vector<CRect> kBothBands = {kLeftBand, kTopBand};
constexpr int kNoChange = -99;

// The two columns of the cursor outline around hex (x, y) on the grid of 7 x 16 pixel cells.
std::vector<CRect> OutlineCells(const CRect& units, int x, int y, bool rulers)
{
    const int px = (3 * x - units.left) * 7 + (rulers ? 21 : 0);
    const int py = (2 * y - units.top + (x % 2 == 0 ? 1 : 0)) * 16 + (rulers ? 48 : 0);
    return {CRect(px, py, px + 7, py + 32), CRect(px + 21, py, px + 28, py + 32)};
}

bool Covered(const CRect& rect, const std::vector<std::optional<CRect>>& marks)
{
    for (const auto& mark : marks)
        if (!mark || mark->Intersect(rect) == rect)
            return true;
    return false;
}

TEST(ViewScroll, CodeTables)
{
    using Scrolls = std::vector<ScrollCall>;
    const struct {
        int bar;
        UINT code;
        bool rulers;
        int from, track;  // track: the thumb's position for the thumb codes
        int to, cursorX, cursorY;
        Scrolls scrolls;
        std::vector<CRect> bands;
    } rows[] = {
        {SB_HORZ, SB_LINERIGHT, false, 0, 0, 1, kNoChange, kNoChange, {{-7, 0, {}}}, {}},
        {SB_HORZ, SB_LINERIGHT, false, 239, 0, 239, kNoChange, kNoChange, {}, {}},
        {SB_HORZ, SB_LINELEFT, false, 5, 0, 4, kNoChange, kNoChange, {{7, 0, {}}}, {}},
        {SB_HORZ, SB_LINELEFT, false, 0, 0, 0, kNoChange, kNoChange, {}, {}},
        {SB_HORZ, SB_PAGERIGHT, false, 0, 0, 60, 20, kNoChange, {{-420, 0, {}}}, {}},
        {SB_HORZ, SB_PAGERIGHT, false, 200, 0, 239, 79, kNoChange, {{-273, 0, {}}}, {}},
        {SB_HORZ, SB_PAGELEFT, false, 90, 0, 30, 30, kNoChange, {{420, 0, {}}}, {}},
        {SB_HORZ, SB_PAGELEFT, false, 10, 0, 0, 20, kNoChange, {{70, 0, {}}}, {}},
        {SB_HORZ, SB_THUMBTRACK, false, 0, 100, 100, kNoChange, kNoChange, {{-700, 0, {}}}, {}},
        {SB_HORZ, SB_THUMBPOSITION, false, 100, 7, 7, kNoChange, kNoChange, {{651, 0, {}}}, {}},
        // The ends jump like the thumb: a vertical one puts the cursor on the first row.
        {SB_HORZ, SB_LEFT, false, 50, 0, 0, kNoChange, kNoChange, {{350, 0, {}}}, {}},
        {SB_HORZ, SB_RIGHT, false, 50, 0, 239, kNoChange, kNoChange, {{-1323, 0, {}}}, {}},
        {SB_HORZ, SB_ENDSCROLL, false, 50, 0, 50, kNoChange, kNoChange, {}, {}},
        {SB_VERT, SB_LINEDOWN, false, 159, 0, 160, kNoChange, kNoChange, {{0, -16, {}}}, {}},
        {SB_VERT, SB_LINEDOWN, false, 160, 0, 160, kNoChange, kNoChange, {}, {}},
        {SB_VERT, SB_LINEUP, false, 0, 0, 0, kNoChange, kNoChange, {}, {}},
        // A page down stops one line short of where a line down goes.
        {SB_VERT, SB_PAGEDOWN, false, 150, 0, 159, kNoChange, 79, {{0, -144, {}}}, {}},
        {SB_VERT, SB_PAGEDOWN, false, 0, 0, 40, kNoChange, 20, {{0, -640, {}}}, {}},
        {SB_VERT, SB_PAGEUP, false, 10, 0, 0, kNoChange, 20, {{0, 160, {}}}, {}},
        {SB_VERT, SB_PAGEUP, false, 100, 0, 60, kNoChange, 50, {{0, 640, {}}}, {}},
        {SB_VERT, SB_THUMBTRACK, false, 0, 37, 37, kNoChange, 18, {{0, -592, {}}}, {}},
        {SB_VERT, SB_THUMBPOSITION, false, 37, 36, 36, kNoChange, 18, {{0, 16, {}}}, {}},
        {SB_VERT, SB_TOP, false, 30, 0, 0, kNoChange, 0, {{0, 480, {}}}, {}},
        {SB_VERT, SB_BOTTOM, false, 30, 0, 160, kNoChange, 80, {{0, -2080, {}}}, {}},
        // A page at the end moves nothing but the cursor.
        {SB_VERT, SB_PAGEDOWN, false, 159, 0, 159, kNoChange, 79, {}, {}},
        {SB_HORZ, SB_PAGERIGHT, false, 239, 0, 239, 79, kNoChange, {}, {}},
        // With rulers only the map area moves, and both ruler bands are marked, also when
        // nothing moves: a horizontal scroll renumbers the columns and may shift the row
        // numbers by a line, a vertical one renumbers the rows.
        {SB_HORZ, SB_LINERIGHT, true, 0, 0, 1, kNoChange, kNoChange, {{-7, 0, kMapArea}},
         kBothBands},
        {SB_HORZ, SB_LINERIGHT, true, 242, 0, 242, kNoChange, kNoChange, {}, kBothBands},
        {SB_HORZ, SB_ENDSCROLL, true, 9, 0, 9, kNoChange, kNoChange, {}, kBothBands},
        {SB_VERT, SB_LINEDOWN, true, 0, 0, 1, kNoChange, kNoChange, {{0, -16, kMapArea}},
         kBothBands},
        {SB_VERT, SB_ENDSCROLL, true, 9, 0, 9, kNoChange, kNoChange, {}, kBothBands},
        {SB_VERT, SB_PAGEDOWN, true, 0, 0, 37, kNoChange, 18, {{0, -592, kMapArea}},
         kBothBands},
    };
    for (const auto& row : rows) {
        ScrollRig rig;
        rig.view.SetShowCoords(row.rulers ? TRUE : FALSE);
        rig.view.MoveCursor(5, 5);
        if (row.bar == SB_HORZ)
            rig.ScrollTo(row.from, 0);
        else
            rig.ScrollTo(0, row.from);
        rig.window.bar(row.bar).SetTrackPos(row.track);
        rig.ClearLogs();

        if (row.bar == SB_HORZ)
            rig.view.OnHScroll(row.code, 0, nullptr);
        else
            rig.view.OnVScroll(row.code, 0, nullptr);

        SCOPED_TRACE(testing::Message() << (row.bar == SB_HORZ ? "horizontal" : "vertical")
                                        << " code " << row.code << " from " << row.from
                                        << (row.rulers ? " with rulers" : ""));
        EXPECT_EQ(rig.window.bar(row.bar).GetPos(), row.to);
        EXPECT_EQ(rig.view.CursorX(), row.cursorX == kNoChange ? 5 : row.cursorX);
        EXPECT_EQ(rig.view.CursorY(), row.cursorY == kNoChange ? 5 : row.cursorY);
        EXPECT_EQ(rig.window.scrolls, row.scrolls);
        // The bands come first; after them what a moved cursor marks, which must hold its
        // old outline where the pixels took it and its new one.
        const std::vector<std::optional<CRect>>& marked = rig.window.invalidated;
        ASSERT_GE(marked.size(), row.bands.size());
        for (std::size_t i = 0; i < row.bands.size(); ++i)
            EXPECT_EQ(marked[i], row.bands[i]);
        const std::vector<std::optional<CRect>> cursorMarks(marked.begin() + row.bands.size(),
                                                            marked.end());
        const bool cursorMoved = rig.view.CursorX() != 5 || rig.view.CursorY() != 5;
        EXPECT_EQ(cursorMarks.empty(), !cursorMoved);
        if (cursorMoved) {
            const CRect units = rig.view.GetVisibleUnits();
            for (const auto& [x, y] : {std::pair{5, 5}, {rig.view.CursorX(), rig.view.CursorY()}})
                for (const CRect& side : OutlineCells(units, x, y, row.rulers))
                    EXPECT_TRUE(Covered(side, cursorMarks)) << "the outline of " << x << ", " << y;
        }
        // Scrolling draws nothing and fills no pane: the repaint does.
        EXPECT_EQ(rig.window.grid().TakeDrawCount(), 0);
        EXPECT_TRUE(rig.panes.log.empty());
    }
}

TEST(ViewScroll, AStepThatBringsANewEdgeColumnOrLastRowMarksWhatLiesBeyondIt)
{
    // Bars 40 thick, which the pages of 60 cells and 40 lines leave out: the edge column and
    // the end of the last row lie inside the 460 x 680 client area, followed by black.
    const struct {
        const char* name;
        int bar;
        UINT code;
        int from;
        std::vector<CRect> marked;  // besides the strip the move uncovers
    } rows[] = {
        {"right, same edge column", SB_HORZ, SB_LINERIGHT, 0, {}},
        // Column 21 was the edge one and moves to 420; column 22, the new edge, is at 441.
        {"right, new edge column", SB_HORZ, SB_LINERIGHT, 2, {CRect(420, 0, 453, 680)}},
        // Column 22 was the edge one and moves to 448; column 21 becomes it, at 427.
        {"left, new edge column", SB_HORZ, SB_LINELEFT, 3, {CRect(427, 0, 460, 680)}},
        {"down, same rows", SB_VERT, SB_LINEDOWN, 0, {}},
        // A new top row changes the caps of the edge column at 441; row 20's end moves up to
        // 656 while the new last row, 21, reaches to 688.
        {"down, new last row", SB_VERT, SB_LINEDOWN, 1,
         {CRect(441, 0, 460, 664), CRect(0, 656, 441, 664)}},
        {"up, new last row", SB_VERT, SB_LINEUP, 2,
         {CRect(441, 16, 460, 680), CRect(0, 672, 441, 680)}},
    };
    for (const auto& row : rows) {
        ViewRig rig(40 + 60 * 7, 40 + 40 * 16, 40);
        rig.Map(100, 100);
        if (row.bar == SB_HORZ)
            rig.ScrollTo(row.from, 0);
        else
            rig.ScrollTo(0, row.from);
        rig.ClearLogs();
        if (row.bar == SB_HORZ)
            rig.view.OnHScroll(row.code, 0, nullptr);
        else
            rig.view.OnVScroll(row.code, 0, nullptr);
        SCOPED_TRACE(row.name);
        ASSERT_EQ(rig.window.scrolls.size(), 1u);
        std::vector<CRect> marked;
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
    EXPECT_EQ(rig.window.bar(SB_HORZ).GetMax(), 134998);
    rig.window.bar(SB_HORZ).SetTrackPos(100000);
    rig.view.OnHScroll(SB_THUMBTRACK, 100000 & 0xFFFF, nullptr);
    EXPECT_EQ(rig.window.bar(SB_HORZ).GetPos(), 100000);
}

TEST(ViewScroll, PagingAMapWhoseRowsAllFit)
{
    ViewRig rig;
    rig.Map(3, 2);
    rig.view.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(rig.window.bar(SB_VERT).GetPos(), 0);
    EXPECT_EQ(rig.view.CursorY(), 0);
    EXPECT_TRUE(rig.window.scrolls.empty());

    // One row below the map; the panes show it with the outside terrain at the next repaint.
    rig.view.OnVScroll(SB_PAGEUP, 0, nullptr);
    EXPECT_EQ(rig.view.CursorY(), 2);
    rig.Paint();
    EXPECT_EQ(rig.panes.texts[1], "Y Pos: 2");
    EXPECT_EQ(rig.panes.texts[2], "Unknown");
}

TEST(ViewScroll, NoMapScrollsNothing)
{
    ViewRig rig;
    for (const UINT code : {SB_LINEDOWN, SB_PAGEDOWN, SB_PAGEUP, SB_LINEUP}) {
        rig.view.OnHScroll(code, 0, nullptr);
        rig.view.OnVScroll(code, 0, nullptr);
    }
    EXPECT_EQ(rig.window.bar(SB_HORZ).GetPos(), 0);
    EXPECT_EQ(rig.window.bar(SB_VERT).GetPos(), 0);
    EXPECT_TRUE(rig.window.scrolls.empty());
}

TEST(ViewKeys, CtrlWithAnArrowPagesAndNeitherMovesTheCursorNorPaints)
{
    const struct {
        UINT key;
        int horzPos, vertPos, cursorX, cursorY;
    } rows[] = {
        {VK_RIGHT, 120, 80, 40, 5},
        {VK_LEFT, 0, 80, 20, 5},
        {VK_DOWN, 60, 120, 5, 60},
        {VK_UP, 60, 40, 5, 40},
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
        rig.view.OnKeyDown(row.key, 1, 0);
        SCOPED_TRACE(testing::Message() << "key " << row.key);
        EXPECT_EQ(rig.window.bar(SB_HORZ).GetPos(), row.horzPos);
        EXPECT_EQ(rig.window.bar(SB_VERT).GetPos(), row.vertPos);
        EXPECT_EQ(rig.view.CursorX(), row.cursorX);
        EXPECT_EQ(rig.view.CursorY(), row.cursorY);
        EXPECT_FALSE(rig.doc.store.IsDirty());
        EXPECT_TRUE(rig.panes.log.empty());
    }
}

TEST(ViewKeys, ArrowsMoveTheCursorOneHexAndOtherKeysDoNothing)
{
    ScrollRig rig;
    rig.view.MoveCursor(5, 5);
    const struct {
        UINT key;
        int cursorX, cursorY;
    } rows[] = {{VK_RIGHT, 6, 5}, {VK_DOWN, 6, 6}, {VK_LEFT, 5, 6}, {VK_UP, 5, 5},
                {'A', 5, 5},      {VK_CONTROL, 5, 5}};
    for (const auto& row : rows) {
        rig.ClearLogs();
        rig.view.OnKeyDown(row.key, 1, 0);
        rig.view.OnKeyUp(row.key, 1, 0);
        EXPECT_EQ(rig.view.CursorX(), row.cursorX) << "key " << row.key;
        EXPECT_EQ(rig.view.CursorY(), row.cursorY) << "key " << row.key;
        const bool arrow = row.key >= VK_LEFT && row.key <= VK_DOWN;
        EXPECT_EQ(rig.panes.log.empty(), !arrow) << "key " << row.key;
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
        SCROLLINFO horz;
        SCROLLINFO vert;
        rig.window.GetScrollInfo(SB_HORZ, horz, SIF_ALL);
        rig.window.GetScrollInfo(SB_VERT, vert, SIF_ALL);
        EXPECT_EQ(horz.nPos, c.horzPos);
        EXPECT_EQ(vert.nPos, c.vertPos);
        EXPECT_EQ(rig.panes.texts[0], "X Pos: " + std::to_string(c.cursorX));
        EXPECT_EQ(rig.panes.texts[1], "Y Pos: " + std::to_string(c.cursorY));
        // Nothing is painted: the pen is up.
        EXPECT_TRUE(rig.doc.steps.empty());
    }
}
