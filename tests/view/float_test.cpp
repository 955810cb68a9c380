// SPDX-License-Identifier: MIT
// The floating block on the character grid: where it shows and lands, its outline, the keys
// and the pointer that move it, placing, dropping, and the pen held back while it floats.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "view_rig.h"

namespace {

using Art = std::vector<std::string>;
using Steps = std::vector<std::string>;

constexpr MapCell kMountain = ComposeCell(TERRAIN_MOUNTAIN, 3);

// A point inside hex (x, y) of an unscrolled view without rulers (pitch 21, line 16).
Point HexCenter(int x, int y)
{
    return Point{21 * x + 10, 32 * y + (x % 2 == 0 ? 24 : 8)};
}

// Three by two hexes of mountain with a hole at (1, 0), taken from a column of the parity.
std::shared_ptr<const CellBlock> HoledBlock(int parity = 0)
{
    auto block = std::make_shared<CellBlock>(3, 2, kMountain, parity);
    block->SetHolds(1, 0, false);
    return block;
}

// A 9 x 6 map of clear terrain; the brush water at level 2.
struct FloatRig : ViewRig {
    FloatRig()
    {
        Map(9, 6);
        doc.brush = ComposeCell(TERRAIN_WATER, 2);
    }
    void PlaceCursor(int x, int y) { view.MoveCursor(x - view.CursorX(), y - view.CursorY()); }
    // The map as letters: '.' clear at level 0, 'm' the block's mountain, 'w' the brush, 'r'
    // the rough the tests lay down, '?' anything else.
    Art Cells()
    {
        Art rows;
        for (int y = 0; y < doc.store.Height(); ++y) {
            std::string row;
            for (int x = 0; x < doc.store.Width(); ++x) {
                BYTE cell = 0;
                doc.store.GetCell(x, y, cell);
                row += cell == 0           ? '.'
                       : cell == kMountain ? 'm'
                       : cell == doc.brush ? 'w'
                       : CellTerrain(cell) == TERRAIN_ROUGH ? 'r'
                                                            : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    Art Screen()
    {
        Paint();
        return Text();
    }
    char ColourAt(int column, int line)
    {
        const auto it = ColourKey().find(window.grid().ColourAt(column, line));
        return it == ColourKey().end() ? '?' : it->second;
    }
};

TEST(ViewFloat, TheBlockShowsWhereItWillLandAndPlacingWritesThatOnly)
{
    using enum ViewKey;
    const struct {
        const char* name;
        int parity;
        std::vector<ViewKey> keys;
        Point pointer;  // where the mouse goes after the keys; (-1, -1): it stays
        Point at;
        Art cells;  // when given
    } rows[] = {
        {"under the cursor", 0, {}, {-1, -1}, {2, 1},
         {".........",
          "..m.m....",
          "..mmm....",
          ".........",
          ".........",
          "........."}},
        // One column right: the columns that were odd go a row up, the block keeps its shape.
        {"an arrow to an odd column", 0, {right}, {-1, -1}, {3, 1},
         {".........",
          "...mmm...",
          "...m.m...",
          ".........",
          ".........",
          "........."}},
        {"arrows down and left", 0, {down, down, left, left}, {-1, -1}, {0, 3}, {}},
        // Taken from an odd column, pasted on an even one: its first column is the one a row
        // up, so the top-left under the cursor means `at` a row lower.
        {"a block from an odd column", 1, {}, {-1, -1}, {2, 2},
         {".........",
          "..m.m....",
          "..m.m....",
          "...m.....",
          ".........",
          "........."}},
        {"the pointer to an odd column", 0, {}, {5, 3}, {5, 3}, {}},
        {"the pointer, block from an odd column", 1, {}, {5, 3}, {5, 3}, {}},
        {"the pointer to an even column", 1, {}, {4, 3}, {4, 4}, {}},
        // The block's top-left off the map: only what lies on it is written.
        {"partly off the map", 0, {right, right, right, right, right, right, down, down, down, down},
         {-1, -1}, {8, 5},
         {".........",
          ".........",
          ".........",
          ".........",
          ".........",
          "........m"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FloatRig rig;
        rig.PlaceCursor(2, 1);
        const auto block = HoledBlock(row.parity);
        ASSERT_TRUE(rig.view.StartFloating(block));
        for (ViewKey key : row.keys)
            rig.view.OnKeyDown(key);
        if (row.pointer.x >= 0) {
            rig.view.OnMouseMove(0, HexCenter(row.pointer.x, row.pointer.y));
            // The top-left follows the pointer's hex.
            EXPECT_EQ(block->HexAt(rig.view.FloatingAt(), 0, 0), row.pointer);
        } else {
            // The arrows move the cursor, and the block with it, its top-left under it.
            EXPECT_EQ(block->HexAt(rig.view.FloatingAt(), 0, 0),
                      (Point{rig.view.CursorX(), rig.view.CursorY()}));
        }
        EXPECT_EQ(rig.view.FloatingAt(), row.at);
        const Art floating = rig.Screen();
        EXPECT_FALSE(rig.doc.store.IsDirty());
        EXPECT_TRUE(rig.doc.steps.empty());

        rig.view.OnKeyDown(enter);
        EXPECT_FALSE(rig.view.IsFloating());
        ASSERT_EQ(rig.doc.placed.size(), 1U);
        EXPECT_EQ(rig.doc.placed[0].at, row.at);
        EXPECT_FALSE(rig.doc.placed[0].lifted);
        EXPECT_FALSE(rig.doc.placed[0].keepOriginal);
        EXPECT_EQ(rig.doc.steps, (Steps{"Paste", "end"}));
        if (!row.cells.empty()) {
            EXPECT_EQ(rig.Cells(), row.cells);
        }
        // The outline's sides are the same characters as the hexes' own.
        EXPECT_EQ(rig.Screen(), floating);
    }
}

TEST(ViewFloat, HolesShowTheMapAndThePaintModeShowsAsItWillBeWritten)
{
    FloatRig rig;
    rig.Set(3, 1, ComposeCell(TERRAIN_ROUGH, 5));
    rig.Set(2, 1, ComposeCell(TERRAIN_ROUGH, 5));
    rig.doc.mode = PaintMode::elevationOnly;
    rig.PlaceCursor(2, 1);
    const Art before = rig.Screen();
    ASSERT_TRUE(rig.view.StartFloating(HoledBlock()));
    const Art floating = rig.Screen();
    EXPECT_NE(floating, before);
    rig.view.OnKeyDown(ViewKey::enter);
    EXPECT_EQ(rig.Screen(), floating);
    // (2, 1) keeps its rough at the block's level; the hole at (3, 1) keeps it at 5.
    BYTE cell = 0;
    rig.doc.store.GetCell(2, 1, cell);
    EXPECT_EQ(cell, ComposeCell(TERRAIN_ROUGH, 3));
    rig.doc.store.GetCell(3, 1, cell);
    EXPECT_EQ(cell, ComposeCell(TERRAIN_ROUGH, 5));
}

TEST(ViewFloat, TheOutlineFollowsTheHeldHexesAndLeavesSharedSidesAlone)
{
    FloatRig rig;
    rig.PlaceCursor(0, 0);
    // Three hexes side by side, carried by the arrows: (4, 2) under the cursor, (5, 2), an odd
    // column a half hex higher, and (6, 2).
    ASSERT_TRUE(rig.view.StartFloating(std::make_shared<CellBlock>(3, 1, kMountain, 0)));
    for (int i = 0; i < 4; ++i)
        rig.view.OnKeyDown(ViewKey::right);
    rig.view.OnKeyDown(ViewKey::down);
    rig.view.OnKeyDown(ViewKey::down);
    ASSERT_EQ(rig.view.FloatingAt(), (Point{4, 2}));
    rig.Paint();
    // Hex (4, 2) starts at cell column 12, line 5, (5, 2) at column 15, line 4, (6, 2) at
    // column 18, line 5; the cursor's outline is (4, 2)'s sides.
    const struct {
        int column;
        int line;
        char colour;
    } cells[] = {
        {12, 5, 'c'},                // the cursor's
        {15, 4, 'O'},                // (5, 2)'s upper left side
        {18, 4, 'O'},                // its upper right side
        {18, 5, 'G'},                // the side it shares with (6, 2)
        {18, 6, 'O'},                // (6, 2)'s lower left side
        {21, 5, 'O'}, {21, 6, 'O'},  // its right sides
        {9, 4, 'G'},                 // the hex beside them is not outlined
    };
    for (const auto& cell : cells)
        EXPECT_EQ(rig.ColourAt(cell.column, cell.line), cell.colour)
            << cell.column << ", " << cell.line;
    // Dropped, the outline goes with it.
    rig.view.OnKeyDown(ViewKey::escape);
    rig.Paint();
    EXPECT_EQ(rig.ColourAt(18, 6), 'G');
}

TEST(ViewFloat, EnterOrAClickPlacesItCtrlKeepingTheOriginal)
{
    const struct {
        const char* name;
        bool click;
        bool ctrl;
    } rows[] = {
        {"Enter", false, false},
        {"Ctrl+Enter", false, true},
        {"click", true, false},
        {"Ctrl+click", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FloatRig rig;
        rig.view.OnMouseMove(0, HexCenter(2, 1));
        ASSERT_TRUE(rig.view.StartFloating(HoledBlock()));
        rig.window.SetCtrlHeld(row.ctrl);
        if (row.click) {
            // The click's own hex, also when no move came before it.
            rig.view.OnLButtonDown(0, HexCenter(4, 2));
            rig.view.OnMouseMove(0, HexCenter(6, 3));
            rig.view.OnLButtonUp(0, HexCenter(6, 3));
        } else {
            rig.view.OnKeyDown(ViewKey::enter);
        }
        ASSERT_EQ(rig.doc.placed.size(), 1U);
        EXPECT_EQ(rig.doc.placed[0].at, row.click ? (Point{4, 2}) : (Point{2, 1}));
        EXPECT_EQ(rig.doc.placed[0].keepOriginal, row.ctrl);
        // The button's release and moves paint nothing.
        EXPECT_EQ(rig.doc.steps, (Steps{"Paste", "end"}));
        EXPECT_FALSE(rig.view.IsFloating());
    }
}

TEST(ViewFloat, EscapeDropsItAfterADragAndWritesNothing)
{
    FloatRig rig;
    const Art before = rig.Screen();
    // A dragged rectangle goes first.
    rig.doc.tool = EditTool::rectangle;
    rig.view.OnKeyDown(ViewKey::insert);
    rig.view.OnKeyDown(ViewKey::right);
    ASSERT_TRUE(rig.view.IsDragging());
    EXPECT_TRUE(rig.view.Escape());
    EXPECT_FALSE(rig.view.IsDragging());
    rig.view.OnKeyUp(ViewKey::insert);

    ASSERT_TRUE(rig.view.StartFloating(HoledBlock()));
    EXPECT_NE(rig.Screen(), before);
    rig.view.OnKeyDown(ViewKey::escape);
    EXPECT_FALSE(rig.view.IsFloating());
    EXPECT_EQ(rig.Screen(), before);
    EXPECT_TRUE(rig.doc.placed.empty());
    EXPECT_TRUE(rig.doc.steps.empty());
    EXPECT_FALSE(rig.doc.store.IsDirty());
    // Nothing left for Escape: the key goes on to what comes after.
    EXPECT_FALSE(rig.view.Escape());
    // The arrows move the cursor again.
    rig.view.OnKeyDown(ViewKey::right);
    EXPECT_EQ(rig.view.CursorX(), 2);
}

TEST(ViewFloat, ThePenDoesNotPaintWhileABlockFloats)
{
    for (const EditTool tool : {EditTool::pencil, EditTool::line, EditTool::fill}) {
        SCOPED_TRACE(ToolName(tool));
        FloatRig rig;
        rig.doc.tool = tool;
        ASSERT_TRUE(rig.view.StartFloating(HoledBlock()));
        rig.view.OnKeyDown(ViewKey::insert);
        rig.view.OnKeyDown(ViewKey::insert);  // a held key's repeat
        rig.view.OnKeyUp(ViewKey::insert);
        EXPECT_TRUE(rig.view.IsFloating());
        EXPECT_TRUE(rig.doc.steps.empty());
        EXPECT_TRUE(rig.doc.fills.empty());
        EXPECT_FALSE(rig.doc.store.IsDirty());
    }
}

TEST(ViewFloat, ANewMapDropsItWhileLosingThePenOrThePlacingKeepsIt)
{
    FloatRig rig;
    ASSERT_TRUE(rig.view.StartFloating(HoledBlock()));
    // A dialog or a job lifts the pen; the block waits for the user.
    rig.view.LiftPen();
    EXPECT_TRUE(rig.view.IsFloating());
    // A step that could not start leaves it floating where it was.
    rig.doc.placeFails = true;
    rig.view.OnKeyDown(ViewKey::enter);
    EXPECT_TRUE(rig.view.IsFloating());
    EXPECT_EQ(rig.view.FloatingAt(), (Point{0, 0}));
    EXPECT_EQ(rig.doc.placed.size(), 1U);
    // The flips hand it a new block: it keeps its place.
    rig.view.OnKeyDown(ViewKey::down);
    auto turned = std::make_shared<CellBlock>(2, 2, kMountain, 0);
    rig.view.ReplaceFloatingBlock(turned);
    EXPECT_EQ(rig.view.FloatingBlock(), turned);
    EXPECT_EQ(rig.view.FloatingAt(), (Point{0, 1}));

    rig.Map(9, 6);
    EXPECT_FALSE(rig.view.IsFloating());
    EXPECT_FALSE(rig.view.StartFloating(std::make_shared<CellBlock>()));
}

TEST(ViewFloat, MovingTheSelectionLiftsItsHexesAndKeepsTheGrip)
{
    using enum ViewKey;
    const struct {
        const char* name;
        bool keepOriginal;
        std::vector<ViewKey> keys;
        Point pointer;  // (-1, -1): the keys alone
        Point at;
        Art cells;
    } rows[] = {
        // An irregular selection: (1..3, 1) and (2, 2), the rest of its box a hole.
        {"by the arrows", false, {right, right, down}, {-1, -1}, {3, 2},
         {".........",
          ".www.....",
          ".rwrrr...",
          "....r....",
          ".........",
          "........."}},
        {"a copy by the arrows", true, {down, down}, {-1, -1}, {1, 3},
         {".........",
          ".rrr.....",
          ".rrr.....",
          ".rrr.....",
          "..r......",
          "........."}},
        // Held at (2, 1), dragged to (5, 1): odd columns pass, and the hex pressed stays
        // under the pointer.
        {"by the pointer", false, {}, {5, 1}, {4, 1},
         {"....r.r..",
          ".www.r...",
          ".rwr.r...",
          ".........",
          ".........",
          "........."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FloatRig rig;
        SelectionBuilder builder(9, 6, SelectionStorage{rig.doc.dir.path()});
        builder.Add(1, 1, 4);
        builder.Add(2, 2, 3);
        rig.doc.selection = builder.Finish();
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 2; ++y)
                rig.Set(x, y, ComposeCell(TERRAIN_ROUGH, 1));
        rig.view.OnMouseMove(0, HexCenter(2, 1));
        ASSERT_TRUE(rig.view.StartMoveFromSelection(Point{2, 1}));
        ASSERT_EQ(rig.view.FloatingAt(), (Point{1, 1}));
        const auto block = rig.view.FloatingBlock();
        ASSERT_EQ(block->Width(), 3);
        ASSERT_EQ(block->Height(), 2);
        EXPECT_TRUE(block->Holds(1, 1));
        EXPECT_FALSE(block->Holds(0, 1));

        for (ViewKey key : row.keys)
            rig.view.OnKeyDown(key);
        if (row.pointer.x >= 0) {
            rig.view.OnMouseMove(0, HexCenter(row.pointer.x, row.pointer.y));
            EXPECT_EQ(block->HexAt(rig.view.FloatingAt(), 1, 0), row.pointer);
        }
        EXPECT_EQ(rig.view.FloatingAt(), row.at);
        // While it floats the lifted hexes show cleared, unless a copy will leave them.
        const Art floating = rig.Screen();
        EXPECT_FALSE(rig.doc.store.IsDirty());

        rig.window.SetCtrlHeld(row.keepOriginal);
        rig.view.OnKeyDown(enter);
        ASSERT_EQ(rig.doc.placed.size(), 1U);
        EXPECT_EQ(rig.doc.placed[0].at, row.at);
        EXPECT_TRUE(rig.doc.placed[0].lifted);
        EXPECT_EQ(rig.doc.placed[0].keepOriginal, row.keepOriginal);
        EXPECT_EQ(rig.Cells(), row.cells);
        if (!row.keepOriginal) {
            EXPECT_EQ(rig.Screen(), floating);
        }
    }
}

TEST(ViewFloat, ALiftByAPressIsADragThatItsReleaseSetsDown)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape on the way" : "released");
        FloatRig rig;
        rig.doc.selection = Selection::Rectangle(9, 6, {1, 1}, {3, 2});
        // The press lifts the selection, as the Select tool's press inside it will.
        rig.doc.tool = EditTool::fill;
        rig.doc.onFill = [&rig] { rig.view.StartMoveFromSelection(Point{2, 1}); };
        rig.view.OnMouseMove(0, HexCenter(2, 1));
        rig.view.OnLButtonDown(0, HexCenter(2, 1));
        ASSERT_TRUE(rig.view.IsFloating());
        rig.view.OnMouseMove(0, HexCenter(2, 3));
        if (escape)
            rig.view.OnKeyDown(ViewKey::escape);
        rig.view.OnLButtonUp(0, HexCenter(2, 4));
        EXPECT_FALSE(rig.view.IsFloating());
        if (escape) {
            EXPECT_TRUE(rig.doc.placed.empty());
            EXPECT_TRUE(rig.doc.steps.empty());
        } else {
            ASSERT_EQ(rig.doc.placed.size(), 1U);
            EXPECT_EQ(rig.doc.placed[0].at, (Point{1, 4}));
            EXPECT_EQ(rig.doc.steps, (Steps{"Move", "end"}));
        }
    }
    // A block that floats by a command waits for a click: a release alone does not place it.
    FloatRig rig;
    ASSERT_TRUE(rig.view.StartFloating(HoledBlock()));
    rig.view.OnLButtonUp(0, HexCenter(2, 1));
    EXPECT_TRUE(rig.view.IsFloating());
}

TEST(ViewFloat, TheArrowsCarryTheBlockWithTheCursorAndTheViewFollows)
{
    FloatRig rig;
    ASSERT_TRUE(rig.view.StartFloating(HoledBlock()));
    for (int i = 0; i < 5; ++i) {
        rig.view.OnKeyDown(ViewKey::left);
        rig.view.OnKeyDown(ViewKey::up);
    }
    // The map's edge stops the cursor; the block goes on alone as long as its last column and
    // row are still on the map, and comes back with the cursor.
    EXPECT_EQ(rig.view.CursorX(), 0);
    EXPECT_EQ(rig.view.CursorY(), 0);
    EXPECT_EQ(rig.view.FloatingAt(), (Point{-2, -1}));
    rig.view.OnKeyDown(ViewKey::right);
    rig.view.OnKeyDown(ViewKey::right);
    rig.view.OnKeyDown(ViewKey::down);
    rig.view.OnKeyDown(ViewKey::enter);
    ASSERT_EQ(rig.doc.placed.size(), 1u);
    EXPECT_EQ(rig.doc.placed[0].at.x, 0);

    // On a map wider than the view the view scrolls after the block.
    FloatRig wide;
    wide.Map(200, 6);
    ASSERT_TRUE(wide.view.StartFloating(HoledBlock()));
    const Rect before = wide.view.GetVisibleUnits();
    for (int i = 0; i < 150; ++i)
        wide.view.OnKeyDown(ViewKey::right);
    EXPECT_NE(wide.view.GetVisibleUnits(), before);
    EXPECT_TRUE(wide.view.IsHexVisible(wide.view.FloatingAt().x, wide.view.FloatingAt().y));

    // A page down carries it too, its top-left still under the cursor.
    FloatRig tall;
    tall.Map(9, 300);
    const auto block = HoledBlock();
    ASSERT_TRUE(tall.view.StartFloating(block));
    tall.view.OnKeyDown(ViewKey::pageDown);
    ASSERT_GT(tall.view.CursorY(), 0);
    EXPECT_EQ(block->HexAt(tall.view.FloatingAt(), 0, 0),
              (Point{tall.view.CursorX(), tall.view.CursorY()}));
}

TEST(ViewFloat, NothingMovesWithoutASelectionOfThisMap)
{
    FloatRig rig;
    EXPECT_FALSE(rig.view.StartMoveFromSelection(Point{0, 0}));
    rig.doc.selection = Selection::All(5, 5);
    EXPECT_FALSE(rig.view.StartMoveFromSelection(Point{0, 0}));
    rig.doc.selection = Selection::None(9, 6);
    EXPECT_FALSE(rig.view.StartMoveFromSelection(Point{0, 0}));
    EXPECT_FALSE(rig.view.IsFloating());
}

}  // namespace

namespace {

// The screen `before` with the window's log applied as a real window would: the moved cells
// go with a scroll, what it uncovered and every cell a marked rectangle touches is drawn again
// (taken from `after`, a full repaint).
Art ReplayLog(const Art& before, const Art& after, const GridViewWindow& window, int cellWidth,
              int lineHeight)
{
    const auto at = [](const Art& art, int column, int line) {
        if (line < 0 || line >= static_cast<int>(art.size()) || column < 0 ||
            column >= static_cast<int>(art[static_cast<std::size_t>(line)].size()))
            return ' ';
        return art[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
    };
    const int lines = static_cast<int>(std::max(before.size(), after.size()));
    int columns = 0;
    for (const Art* art : {&before, &after})
        for (const std::string& row : *art)
            columns = std::max(columns, static_cast<int>(row.size()));
    std::vector<std::string> screen(static_cast<std::size_t>(lines),
                                    std::string(static_cast<std::size_t>(columns), ' '));
    std::vector<std::string> redrawn = screen;
    for (int line = 0; line < lines; ++line)
        for (int column = 0; column < columns; ++column)
            screen[line][column] = at(before, column, line);
    const auto cellRect = [&](int column, int line) {
        return Rect(column * cellWidth, line * lineHeight, (column + 1) * cellWidth,
                    (line + 1) * lineHeight);
    };
    for (const ScrollCall& call : window.scrolls) {
        const Rect clip = call.clip.value_or(window.GetClientRect());
        const std::vector<std::string> from = screen;
        for (int line = 0; line < lines; ++line)
            for (int column = 0; column < columns; ++column) {
                // Only what shows counts: the last line may be cut by the client's edge.
                const Rect cell = cellRect(column, line).Intersect(window.GetClientRect());
                if (cell.IsRectEmpty() || clip.Intersect(cell) != cell)
                    continue;
                const int sourceColumn = column - call.dx / cellWidth;
                const int sourceLine = line - call.dy / lineHeight;
                const Rect source(cell.left - call.dx, cell.top - call.dy, cell.right - call.dx,
                                  cell.bottom - call.dy);
                if (clip.Intersect(source) == source)
                    screen[line][column] = from[sourceLine][sourceColumn];
                else
                    redrawn[line][column] = '*';
            }
    }
    for (const std::optional<Rect>& marked : window.invalidated)
        for (int line = 0; line < lines; ++line)
            for (int column = 0; column < columns; ++column)
                if (!marked || !marked->Intersect(cellRect(column, line)).IsRectEmpty())
                    redrawn[line][column] = '*';
    for (int line = 0; line < lines; ++line)
        for (int column = 0; column < columns; ++column)
            if (redrawn[line][column] == '*')
                screen[line][column] = at(after, column, line);
    // Trailing blanks as Text() leaves them.
    for (std::string& row : screen)
        row.erase(row.find_last_not_of(' ') + 1);
    while (!screen.empty() && screen.back().empty())
        screen.pop_back();
    return screen;
}

TEST(ViewFloat, AStepOfABlockWithoutHolesMovesItsPixelsAndRedrawsOnlyItsEdges)
{
    using enum ViewKey;
    for (const bool rulers : {false, true}) {
        SCOPED_TRACE(rulers ? "rulers" : "no rulers");
        ViewRig rig(400, 300);
        rig.Map(40, 30);
        rig.view.SetShowCoords(rulers);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                rig.Set(x, y, ComposeCell((x * 7 + y * 3) % TERRAIN_COUNT, (x + y) % 4));
        rig.view.MoveCursor(1, 1);
        auto block = std::make_shared<CellBlock>(14, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 14; ++x)
                block->SetCell(x, y, ComposeCell((x * 5 + y) % TERRAIN_COUNT, (x * y) % 3));
        ASSERT_TRUE(rig.view.StartFloating(block));
        std::size_t pixelMoves = 0;
        for (const ViewKey key : {right, right, down, left, down, right, up, up, left, left}) {
            rig.Paint();
            const Art before = rig.Text();
            rig.ClearLogs();
            rig.view.OnKeyDown(key);
            const GridViewWindow logged = rig.window;
            rig.Paint();
            const Art after = rig.Text();
            EXPECT_EQ(ReplayLog(before, after, logged, 7, 16), after) << key;
            pixelMoves += logged.scrolls.size();
            // Never the whole view: the block's edges, the cursor and what a move uncovers.
            for (const std::optional<Rect>& marked : logged.invalidated)
                EXPECT_TRUE(marked.has_value());
        }
        EXPECT_GT(pixelMoves, 0U);
    }
}

}  // namespace
