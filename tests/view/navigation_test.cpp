// SPDX-License-Identifier: MIT
// Finding the way: centring on a hex, the paging keys, zooming about the pointer.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "model/hex_grid.h"
#include "model/terrain.h"
#include "view_rig.h"

namespace {

// A 200 x 150 map in a window whose pages are 60 cells (20 hexes) and 40 lines (20 rows).
struct NavRig : ViewRig {
    NavRig() : ViewRig(14 + 60 * 7, 14 + 40 * 16) { Map(200, 150); }
    Rect units() { return view.GetVisibleUnits(); }
    void Key(ViewKey key, bool ctrl = false)
    {
        window.SetCtrlHeld(ctrl);
        view.OnKeyDown(key);
        view.OnKeyUp(key);
        window.SetCtrlHeld(false);
    }
    Point cursor() const { return {view.CursorX(), view.CursorY()}; }
};

// The scroll positions furthest right and down: ranges to 3 * 199 + 1 and 2 * 149 + 1, less
// a page.
constexpr int kLastHorz = 539;
constexpr int kLastVert = 260;

TEST(ViewNavigation, CentreOnPutsTheHexInTheMiddleWhereTheMapAllows)
{
    const struct {
        int x, y;           // asked for
        int cursorX, cursorY;
        int horz, vert;     // where the view ends
    } cases[] = {
        // The middle of hex (100, 75) is cell 302 and line 152 (even column: one lower).
        {100, 75, 100, 75, 302 - 30, 152 - 20},
        {101, 75, 101, 75, 305 - 30, 151 - 20},
        // The edges stop it.
        {0, 0, 0, 0, 0, 0},
        {3, 140, 3, 140, 0, kLastVert},
        {199, 149, 199, 149, kLastHorz, kLastVert},
        // Off the map: its nearest hex.
        {-5, 400, 0, 149, 0, kLastVert},
        {250, -1, 199, 0, kLastHorz, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hex " << c.x << "," << c.y);
        NavRig rig;
        rig.ScrollTo(90, 60);
        rig.view.CentreOn(c.x, c.y);
        EXPECT_EQ(rig.cursor(), (Point{c.cursorX, c.cursorY}));
        EXPECT_EQ(rig.units().left, c.horz);
        EXPECT_EQ(rig.units().top, c.vert);
        EXPECT_TRUE(rig.view.IsHexVisible(c.cursorX, c.cursorY));
        rig.Paint();
        EXPECT_EQ(rig.panes.texts[0], "X Pos: " + std::to_string(c.cursorX));
        EXPECT_EQ(rig.panes.texts[1], "Y Pos: " + std::to_string(c.cursorY));
    }
}

TEST(ViewNavigation, PagingKeysAtTheMapsEdges)
{
    using enum ViewKey;
    const struct {
        const char* name;
        ViewKey key;
        bool ctrl;
        int startX, startY, startHorz, startVert;
        int cursorX, cursorY, horz, vert;
    } cases[] = {
        // Home and End stay on the row and scroll only across.
        {"Home", home, false, 50, 40, 120, 60, 0, 40, 0, 60},
        {"Home at the first column", home, false, 0, 40, 0, 60, 0, 40, 0, 60},
        {"End", end, false, 50, 40, 120, 60, 199, 40, kLastHorz, 60},
        {"End at the last column", end, false, 199, 40, kLastHorz, 60, 199, 40, kLastHorz, 60},
        // A hex already in sight is reached without scrolling.
        {"Home in sight", home, false, 5, 10, 0, 0, 0, 10, 0, 0},
        {"End in sight", end, false, 190, 140, kLastHorz, kLastVert, 199, 140, kLastHorz,
         kLastVert},
        {"Ctrl+Home", home, true, 50, 40, 120, 60, 0, 0, 0, 0},
        {"Ctrl+End", end, true, 50, 40, 120, 60, 199, 149, kLastHorz, kLastVert},
        {"Ctrl+End at the end", end, true, 199, 149, kLastHorz, kLastVert, 199, 149,
         kLastHorz, kLastVert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        rig.ScrollTo(c.startHorz, c.startVert);
        rig.view.JumpCursor(c.startX, c.startY);
        rig.Key(c.key, c.ctrl);
        EXPECT_EQ(rig.cursor(), (Point{c.cursorX, c.cursorY}));
        EXPECT_EQ(rig.units().left, c.horz);
        EXPECT_EQ(rig.units().top, c.vert);
    }
}

TEST(ViewNavigation, PageUpAndDownAreCtrlUpAndDownUpToTheEdges)
{
    using enum ViewKey;
    const struct {
        ViewKey page;
        ViewKey arrow;
        int startVert;
    } cases[] = {
        {pageDown, down, 0}, {pageDown, down, 200}, {pageDown, down, kLastVert},
        {pageUp, up, kLastVert}, {pageUp, up, 30}, {pageUp, up, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.page << " from " << c.startVert);
        NavRig paged;
        NavRig arrowed;
        for (NavRig* rig : {&paged, &arrowed}) {
            rig->ScrollTo(60, c.startVert);
            rig->view.JumpCursor(25, c.startVert / 2 + 3);
            rig->ClearLogs();
        }
        // Twice: the second press meets the edge when the first got there.
        for (int i = 0; i < 2; ++i) {
            paged.Key(c.page);
            arrowed.Key(c.arrow, true);
            EXPECT_EQ(paged.cursor(), arrowed.cursor());
            EXPECT_EQ(paged.units(), arrowed.units());
        }
        EXPECT_EQ(paged.window.scrolls, arrowed.window.scrolls);
    }
}

TEST(ViewNavigation, WithInsertHeldTheJumpsPaint)
{
    const struct {
        const char* name;
        ViewKey key;
        bool ctrl;
        Point last;  // where the stroke ends
    } cases[] = {
        {"End", ViewKey::end, false, {199, 40}},
        {"Home", ViewKey::home, false, {0, 40}},
        {"Ctrl+Home", ViewKey::home, true, {0, 0}},
        // The first row of the next page.
        {"Page Down", ViewKey::pageDown, false, {50, 50}},
    };
    const MapCell wall = ComposeCell(TERRAIN_WALL, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        rig.ScrollTo(120, 60);
        rig.view.JumpCursor(50, 40);
        rig.doc.brush = wall;
        rig.view.OnKeyDown(ViewKey::insert);
        rig.window.SetCtrlHeld(c.ctrl);
        rig.view.OnKeyDown(c.key);
        rig.window.SetCtrlHeld(false);
        rig.view.OnKeyUp(ViewKey::insert);
        EXPECT_EQ(rig.cursor(), c.last);
        MapCell cell = 0;
        for (const Point hex : {Point{50, 40}, c.last}) {
            ASSERT_TRUE(rig.doc.store.GetCell(hex.x, hex.y, cell));
            EXPECT_EQ(cell, wall) << hex.x << "," << hex.y;
        }
        // Every hex between, as an arrow key's stroke would: a hex half-way is painted.
        const Point half{(50 + c.last.x) / 2, (40 + c.last.y) / 2};
        int painted = 0;
        for (int dy = -1; dy <= 1; ++dy)
            if (rig.doc.store.GetCell(half.x, half.y + dy, cell) && cell == wall)
                ++painted;
        EXPECT_GE(painted, 1);
        EXPECT_EQ(rig.doc.steps, (std::vector<std::string>{"Paint", "end"}));
    }
}

TEST(ViewNavigation, WithInsertHeldAPagingKeyPaintsAlongItsWayAndNeverBack)
{
    using Keys = std::vector<std::pair<ViewKey, bool>>;  // each key with Ctrl or without
    const Keys down = {{ViewKey::pageDown, false}, {ViewKey::down, true}};
    const Keys up = {{ViewKey::pageUp, false}, {ViewKey::up, true}};
    const Keys right = {{ViewKey::right, true}};
    const Keys left = {{ViewKey::left, true}};
    const Keys home = {{ViewKey::home, false}};
    const Keys end = {{ViewKey::end, false}};
    const Keys ctrlHome = {{ViewKey::home, true}};
    const Keys ctrlEnd = {{ViewKey::end, true}};
    const struct {
        const char* name;
        Keys keys;
        int width, height;  // of the map
        int horz, vert;     // where the view starts
        Point from, to;
        bool along;  // the stroke runs on the hex line between; else only its two ends
    } cases[] = {
        {"Page Down from the top", down, 200, 150, 120, 0, {50, 5}, {50, 20}, true},
        // A page one line short of the end goes back up to the first row in view.
        {"Page Down at the bottom", down, 200, 150, 120, kLastVert, {50, 145}, {50, 129}, false},
        {"Page Down, all rows in sight", down, 200, 10, 120, 0, {50, 3}, {50, 0}, false},
        {"Page Up from the bottom", up, 200, 150, 120, kLastVert, {50, 145}, {50, 130}, true},
        {"Page Up at the top", up, 200, 150, 120, 0, {50, 3}, {50, 20}, false},
        // The page's last row is one past the map's: nothing lands on the map.
        {"Page Up, all rows in sight", up, 200, 10, 120, 0, {50, 3}, {50, 10}, false},
        {"Ctrl+Right from the left", right, 200, 150, 0, 60, {5, 40}, {20, 40}, true},
        {"Ctrl+Right at the edge", right, 200, 150, kLastHorz, 60, {195, 40}, {179, 40}, false},
        {"Ctrl+Right, all columns in sight", right, 15, 150, 0, 60, {3, 40}, {0, 40}, false},
        {"Ctrl+Left from the right", left, 200, 150, kLastHorz, 60, {195, 40}, {179, 40}, true},
        {"Ctrl+Left at the edge", left, 200, 150, 0, 60, {3, 40}, {20, 40}, false},
        {"Ctrl+Left, all columns in sight", left, 15, 150, 0, 60, {3, 40}, {14, 40}, false},
        {"Home", home, 200, 150, 120, 60, {50, 40}, {0, 40}, true},
        {"Home at the edge", home, 200, 150, 0, 60, {0, 40}, {0, 40}, true},
        {"End", end, 200, 150, 120, 60, {50, 40}, {199, 40}, true},
        {"End at the edge", end, 200, 150, kLastHorz, 60, {199, 40}, {199, 40}, true},
        {"Ctrl+Home", ctrlHome, 200, 150, 120, 60, {50, 40}, {0, 0}, true},
        {"Ctrl+Home, corner", ctrlHome, 200, 150, 0, 0, {0, 0}, {0, 0}, true},
        {"Ctrl+End", ctrlEnd, 200, 150, 120, 60, {50, 40}, {199, 149}, true},
        {"Ctrl+End, corner", ctrlEnd, 200, 150, kLastHorz, kLastVert, {199, 149}, {199, 149}, true},
    };
    const MapCell wall = ComposeCell(TERRAIN_WALL, 0);
    for (const auto& c : cases)
        for (const auto& [key, ctrl] : c.keys) {
            SCOPED_TRACE(testing::Message() << c.name << ", key " << key << (ctrl ? "+Ctrl" : ""));
            NavRig rig;
            rig.Map(c.width, c.height);
            rig.ScrollTo(c.horz, c.vert);
            rig.view.JumpCursor(c.from.x, c.from.y);
            ASSERT_EQ(rig.units().left, c.horz);
            ASSERT_EQ(rig.units().top, c.vert);
            rig.doc.brush = wall;
            rig.view.OnKeyDown(ViewKey::insert);
            rig.Key(key, ctrl);
            rig.view.OnKeyUp(ViewKey::insert);
            EXPECT_EQ(rig.cursor(), c.to);

            std::set<std::pair<int, int>> expected;
            for (const Point hex : c.along ? HexLine(c.from, c.to) : std::vector{c.from, c.to})
                if (hex.x < c.width && hex.y < c.height)
                    expected.emplace(hex.x, hex.y);
            std::set<std::pair<int, int>> painted;
            std::vector<BYTE> row(static_cast<std::size_t>(c.width));
            for (int y = 0; y < c.height; ++y) {
                rig.doc.store.GetRow(0, y, c.width, row.data());
                for (int x = 0; x < c.width; ++x)
                    if (row[static_cast<std::size_t>(x)] == wall)
                        painted.emplace(x, y);
            }
            EXPECT_EQ(painted, expected);
            EXPECT_EQ(rig.doc.steps, (std::vector<std::string>{"Paint", "end"}));
        }
}

// The view's font sizes for the zoom box's entries 20% to 180%, measured in proportion to the
// rig's default 7 x 16 cells at 120 points.
constexpr int kZoomSizes[] = {24, 49, 74, 99, 124, 148, 173, 198, 223};

void MeasureZoomFonts(GridViewWindow& window)
{
    for (int size : kZoomSizes)
        window.SetFontMetrics(size, std::max(1, size * 7 / 124), std::max(2, size * 16 / 124));
}

TEST(ViewNavigation, ZoomAtThePointerKeepsTheHexUnderIt)
{
    const Point pointers[] = {{3, 5}, {200, 150}, {417, 600}, {98, 333}, {250, 17}};
    // Large enough that no edge is in reach at any zoom.
    NavRig rig;
    rig.Map(2000, 2000);
    MeasureZoomFonts(rig.window);
    for (bool rulers : {false, true}) {
        for (std::size_t from = 0; from < std::size(kZoomSizes); ++from) {
            for (const int to : {static_cast<int>(from) - 1, static_cast<int>(from) + 1}) {
                if (to < 0 || to >= static_cast<int>(std::size(kZoomSizes)))
                    continue;
                for (const Point pointer : pointers) {
                    SCOPED_TRACE(testing::Message()
                                 << "rulers " << rulers << ", " << kZoomSizes[from] << " to "
                                 << kZoomSizes[to] << " at " << pointer.x << "," << pointer.y);
                    rig.view.SetShowCoords(rulers);
                    rig.view.SetZoomFont(kZoomSizes[from]);
                    rig.ScrollTo(3000, 2000);
                    // A pointer over a ruler, at either size, has no hex to keep.
                    const auto overRuler = [&] {
                        return rulers && (pointer.x < rig.view.RulerWidth() ||
                                          pointer.y < rig.view.RulerHeight());
                    };
                    const bool rulerBefore = overRuler();
                    int x = 0;
                    int y = 0;
                    ASSERT_EQ(rig.view.HexAt(pointer, x, y), !rulerBefore);
                    rig.ClearLogs();
                    rig.view.ZoomAt(kZoomSizes[to], pointer);
                    const bool rulerAfter = overRuler();
                    int afterX = 0;
                    int afterY = 0;
                    ASSERT_EQ(rig.view.HexAt(pointer, afterX, afterY), !rulerAfter);
                    if (!rulerBefore && !rulerAfter) {
                        EXPECT_EQ(afterX, x);
                        EXPECT_EQ(afterY, y);
                    }
                    EXPECT_EQ(rig.window.fontsCreated.back().first, kZoomSizes[to]);
                    // The whole view is drawn again at the new size.
                    EXPECT_FALSE(rig.window.invalidated.empty());
                    EXPECT_FALSE(rig.window.invalidated.back().has_value());
                }
            }
        }
    }
}

TEST(ViewNavigation, ZoomAtTheMapsCornerStopsAtItsEdge)
{
    NavRig rig;
    MeasureZoomFonts(rig.window);
    rig.view.SetZoomFont(124);
    rig.view.ZoomAt(24, Point{400, 600});
    EXPECT_EQ(rig.units().left, 0);
    EXPECT_EQ(rig.units().top, 0);
}

TEST(ViewNavigation, AZoomChosenInTheBoxKeepsTheCursorHexInView)
{
    // Columns 80 to 100 and rows 50 to 70 are in sight; at twice the size 80 to 90 and 50 to 60.
    const struct {
        const char* name;
        int cursorX, cursorY;
        bool scrolls;
    } cases[] = {
        {"still in sight", 82, 52, false},
        {"at the bottom right", 98, 68, true},
        {"at the right", 98, 52, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        // Cells of two grid cells each way, so that the grid can show what is drawn.
        rig.window.SetFontMetrics(223, 14, 32);
        rig.ScrollTo(240, 100);
        rig.view.JumpCursor(c.cursorX, c.cursorY);
        rig.view.ZoomKeepingCursor(223);
        EXPECT_EQ(rig.cursor(), (Point{c.cursorX, c.cursorY}));
        EXPECT_TRUE(rig.view.IsHexVisible(c.cursorX, c.cursorY));
        EXPECT_EQ(rig.units().left != 240 || rig.units().top != 100, c.scrolls);
    }
}

}  // namespace
