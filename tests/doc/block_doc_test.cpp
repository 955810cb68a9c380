// SPDX-License-Identifier: MIT
// The document's blocks: pasting, moving and turning as undoable steps, copying the selection,
// a new map from a block and a region exported as its own map.
#include <gtest/gtest.h>

#include "doc/corvane_doc.h"
#include "model/cell_block_text.h"
#include "model/paint_mode.h"
#include "support/cell_blocks.h"
#include "support/doc_harness.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

namespace {

using Cells = std::vector<MapCell>;

// Checks the document's block commands against results worked out hex by hex in plain vectors.
// Each test opens a map of this pattern, runs a command, finishes the job if one was left running,
// and compares what the document or the written file holds. Neighbours in a row differ, so a
// result that is shifted or mirrored wrongly shows up. Terrain runs from 0 to 12 and elevation
// from 0 to 15: hex (5, 4) gets terrain 19 % 13 = 6 and elevation 13.
MapCell Pattern(int x, int y) { return ComposeCell((3 * x + y) % 13, (x + 2 * y) % 16); }

class BlockDocTest : public GuiTest {
protected:
    // A W x H map of the pattern, opened from a file.
    void openMap(int width, int height)
    {
        // A failed ASSERT leaves only this helper; the test that called it still goes on.
        dir.write("map.txt", PatternMapText(width, height, Pattern));
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Open(path("map.txt")); }));
    }
    // The whole map row after row, hex (x, y) at index y * width + x.
    Cells cells()
    {
        Cells all(static_cast<std::size_t>(doc.GetWidth()) * doc.GetHeight());
        doc.GetMapStore().GetRows(0, doc.GetHeight(), all.data());
        return all;
    }
    // Uses the document's present width, so a vector from cells() fits only while a map of that
    // width is open.
    MapCell& at(Cells& all, int x, int y)
    {
        return all[static_cast<std::size_t>(y) * doc.GetWidth() + x];
    }
    // Runs the job a command started, if it started one.
    void settle()
    {
        if (doc.IsBusy()) {
            EXPECT_TRUE(FinishJob(doc).Succeeded());
        }
    }
    // Expects the step to be the latest one, and leaves the map redone, as in `after`, so that a
    // test can carry on from there.
    void undoRedoRestore(const Cells& before, const Cells& after, const QString& name)
    {
        EXPECT_EQ(doc.UndoName(), name);
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Undo(); }));
        EXPECT_EQ(cells(), before) << "undo";
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Redo(); }));
        EXPECT_EQ(cells(), after) << "redo";
    }
    CorvaneDoc doc;
    // Built from doc and so declared after it: members are built in this order and destroyed in
    // reverse.
    DocHarness frame{doc};
};

TEST_F(BlockDocTest, PlacingIsOneStepThatUndoAndRedoRestoreExactly)
{
    struct Case {
        const char* name;
        int mapWidth, mapHeight;
        int blockWidth, blockHeight;
        Point at;
        bool lifted;
        bool keepOriginal;
        PaintMode mode;
    };
    const Case cases[] = {
        {"paste", 20, 15, 5, 4, {3, 2}, false, false, PaintMode::terrainAndElevation},
        {"paste half a hex up, clipped", 20, 15, 6, 5, {17, -1}, false, false,
         PaintMode::terrainAndElevation},
        {"paste terrain only", 20, 15, 5, 4, {2, 7}, false, false, PaintMode::terrainOnly},
        {"paste elevation only", 20, 15, 5, 4, {2, 7}, false, false, PaintMode::elevationOnly},
        {"move over its own hexes", 20, 15, 5, 4, {3, 3}, true, false,
         PaintMode::terrainAndElevation},
        {"move keeping the original", 20, 15, 5, 4, {9, 8}, true, true,
         PaintMode::terrainAndElevation},
        // Over a million hexes: long work behind the progress.
        {"a large move", 1100, 1010, 1030, 1020, {5, 1}, true, false,
         PaintMode::terrainAndElevation},
    };
    // The hexes a move leaves behind take the brush. Both moves that clear them run in
    // terrainAndElevation mode, so the whole cell becomes the brush.
    const MapCell brush = ComposeCell(TERRAIN_ROUGH, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMap(c.mapWidth, c.mapHeight);
        doc.Editing().PickBrush(brush);
        doc.Editing().SetMode(c.mode);
        const Cells before = cells();
        // A block with a hole in each row, lifted from the top-left corner.
        CellBlock block(c.blockWidth, c.blockHeight, 0, 0);
        for (int y = 0; y < c.blockHeight; ++y)
            for (int x = 0; x < c.blockWidth; ++x) {
                block.SetCell(x, y, ComposeCell((x + y) % 13, (x * y) % 16));
                // In a block of 5 x 4 the holes are (0, 0), (1, 1), (2, 2) and (3, 3); the map
                // must keep its own cells under them.
                block.SetHolds(x, y, x != y % c.blockWidth);
            }
        // Both corners are included: 5 columns by 4 rows, 20 hexes. That is the block's size in
        // the small moves, but the large move also clears just these 20, since the lifted
        // selection and not the block says what is cleared.
        const Selection lifted =
            Selection::Rectangle(c.mapWidth, c.mapHeight, {0, 0}, {4, 3});
        // The order matters where a move lands on the hexes it came from: they are cleared first
        // and the block is laid over them, so the block's cells win and only its holes leave the
        // brush showing.
        Cells expected = before;
        if (c.lifted && !c.keepOriginal)
            for (int y = 0; y <= 3; ++y)
                for (int x = 0; x <= 4; ++x)
                    at(expected, x, y) = brush;
        for (int y = 0; y < c.blockHeight; ++y)
            for (int x = 0; x < c.blockWidth; ++x) {
                const Point p = block.HexAt(c.at, x, y);
                // The paint mode merges the block's cell with what is there by now, which after a
                // move may already be the brush.
                if (block.Holds(x, y) && p.x >= 0 && p.y >= 0 && p.x < c.mapWidth &&
                    p.y < c.mapHeight)
                    at(expected, p.x, p.y) = ApplyBrush(at(expected, p.x, p.y), block.Cell(x, y),
                                                        c.mode);
            }
        // The selection does not limit where a block lands: the first paste starts at column 3 and
        // is 5 wide, past the selection's last column 4, and is still expected whole.
        ASSERT_TRUE(doc.SetSelection(lifted));
        ASSERT_TRUE(doc.PlaceBlock(block, c.at, c.lifted ? &lifted : nullptr, c.keepOriginal));
        settle();
        EXPECT_EQ(cells(), expected);
        // A move's selection goes with its hexes; a paste leaves the selection alone.
        std::vector<char> selected(static_cast<std::size_t>(c.mapWidth) * c.mapHeight, 0);
        for (int y = 0; y < c.mapHeight; ++y)
            for (int x = 0; x < c.mapWidth; ++x)
                selected[static_cast<std::size_t>(y) * c.mapWidth + x] =
                    !c.lifted && lifted.Contains(x, y);
        // A move that keeps the original follows the same rule: its old hexes keep their cells but
        // are no longer selected. Holes and hexes off the map are not selected either.
        if (c.lifted)
            for (int y = 0; y < c.blockHeight; ++y)
                for (int x = 0; x < c.blockWidth; ++x) {
                    const Point p = block.HexAt(c.at, x, y);
                    if (block.Holds(x, y) && p.x >= 0 && p.y >= 0 && p.x < c.mapWidth &&
                        p.y < c.mapHeight)
                        selected[static_cast<std::size_t>(p.y) * c.mapWidth + p.x] = 1;
                }
        // ASSERT stops at the first wrong hex; the large map has 1,111,000 of them to report
        // otherwise.
        for (int y = 0; y < c.mapHeight; ++y)
            for (int x = 0; x < c.mapWidth; ++x)
                ASSERT_EQ(doc.GetSelection().Contains(x, y),
                          selected[static_cast<std::size_t>(y) * c.mapWidth + x] != 0)
                    << x << "," << y;
        // A single undo has to bring back the cleared hexes and the overwritten ones together.
        undoRedoRestore(before, expected, c.lifted ? "Move" : "Paste");
    }
}

TEST_F(BlockDocTest, CopyingTheSelectionGivesItsBoxWithHoles)
{
    for (const int width : {30, 1300}) {
        SCOPED_TRACE(width);
        openMap(width, 900);
        // Two overlapping rectangles: the second starts at an odd column.
        const Selection selection =
            Selection::Rectangle(width, 900, {2, 1}, {width - 3, 600})
                .WithRectangle({7, 500}, {width - 1, 899}, doc.GetSelectionStorage());
        ASSERT_TRUE(doc.SetSelection(selection));
        std::shared_ptr<const CellBlock> block;
        // Starts as a failure, so that a callback that is never called fails the test.
        JobResult result = JobResult::Failed("not called");
        // The callback writes to locals by reference, so the job has to be finished within this
        // pass of the loop, as settle() does.
        ASSERT_TRUE(doc.CopySelection([&](const JobResult& r, std::shared_ptr<const CellBlock> b) {
            result = r;
            block = std::move(b);
        }));
        // The large one is a job.
        EXPECT_EQ(doc.IsBusy(), width > 1000);
        settle();
        ASSERT_TRUE(result.Succeeded());
        ASSERT_TRUE(block);
        // The rectangles together span columns 2 to width - 1 and rows 1 to 899. Column 2 is even,
        // hence the parity 0 below.
        ASSERT_EQ(block->Width(), width - 2);
        ASSERT_EQ(block->Height(), 899);
        EXPECT_EQ(block->ColumnParity(), 0);
        // Every seventh row is compared, 129 of the 899, among them rows above, within and below
        // the overlap.
        for (int y = 0; y < block->Height(); y += 7)
            for (int x = 0; x < block->Width(); ++x) {
                const bool held = selection.Contains(2 + x, 1 + y);
                ASSERT_EQ(block->Holds(x, y), held) << x << "," << y;
                // A hole reads as cell 0, not as the map's cell at that place.
                ASSERT_EQ(block->Cell(x, y), held ? Pattern(2 + x, 1 + y) : 0) << x << "," << y;
            }
    }
}

TEST_F(BlockDocTest, TurningTheSelectionInPlaceIsOneStepAndTheSelectionFollows)
{
    openMap(12, 10);
    const Cells before = cells();
    // Columns 3..7 (odd width: mirrored about column 5), rows 2..5.
    ASSERT_TRUE(doc.SetSelection(Selection::Rectangle(12, 10, {3, 2}, {7, 5})));
    ASSERT_TRUE(doc.TurnSelection(BlockTurn::flipHorizontal));
    settle();
    // Column x takes column 3 + 7 - x, so 3 takes 7 and 5 stays. The source is `before`, because
    // `expected` is overwritten as the loop runs.
    Cells expected = before;
    for (int y = 2; y <= 5; ++y)
        for (int x = 3; x <= 7; ++x)
            at(expected, x, y) = before[static_cast<std::size_t>(y) * 12 + (10 - x)];
    EXPECT_EQ(cells(), expected);
    // The right and bottom edges lie one past the last hex: columns 3 to 7 and rows 2 to 5.
    EXPECT_EQ(doc.GetSelection().Bounds(), Rect(3, 2, 8, 6));
    undoRedoRestore(before, expected, "Flip Horizontal");

    // A vertical flip: the odd columns end a row below the even ones, so the selection grows.
    ASSERT_TRUE(doc.TurnSelection(BlockTurn::flipVertical));
    settle();
    EXPECT_EQ(doc.UndoName(), "Flip Vertical");
    // Each of the 5 columns still has its 4 hexes, 20 in all, but with some of them a row lower
    // the box is 5 rows high.
    EXPECT_EQ(doc.GetSelection().Bounds().Height(), 5);
    EXPECT_EQ(doc.GetSelection().Count(), 20u);
}

TEST_F(BlockDocTest, PasteAsNewMapIsAnUntitledMapOfTheBlocksSize)
{
    openMap(5, 5);
    auto block = std::make_shared<CellBlock>(3, 2, ComposeCell(TERRAIN_WATER, 3), 1);
    block->SetHolds(1, 1, false);
    // The hole gets a cell of its own after it is made, to show that the new map ignores it.
    block->SetCell(1, 1, ComposeCell(TERRAIN_FIRE, 9));
    ASSERT_TRUE(RunJob(doc, [&] { return doc.NewMapFromBlock(block); }));
    EXPECT_EQ(doc.GetWidth(), 3);
    EXPECT_EQ(doc.GetHeight(), 2);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    const MapCell water = ComposeCell(TERRAIN_WATER, 3);
    // Index 4 is row 1, column 1 of a map 3 wide: the hole, which comes out as 0 and not as fire.
    EXPECT_EQ(cells(), (Cells{water, water, water, water, 0, water}));
}

TEST_F(BlockDocTest, ExportRegionWritesTheBoxAsAMapWithHolesClear)
{
    openMap(8, 6);
    EXPECT_FALSE(doc.ExportRegion(path("none.txt")));  // nothing selected
    // The box is columns 1 to 3 and rows 1 to 3, with 4 + 2 = 6 of its 9 hexes selected.
    const Selection selection = Selection::Rectangle(8, 6, {1, 1}, {2, 2}).WithRectangle(
        {3, 2}, {3, 3}, doc.GetSelectionStorage());
    ASSERT_TRUE(doc.SetSelection(selection));
    ASSERT_TRUE(RunJob(doc, [this] { return doc.ExportRegion(path("region.txt")); }));
    // The cells start as 0, which the unselected hexes keep; the last argument is 1 because the
    // box begins at an odd column.
    CellBlock expected(3, 3, 0, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (selection.Contains(1 + x, 1 + y))
                expected.SetCell(x, y, Pattern(1 + x, 1 + y));
    EXPECT_EQ(dir.read("region.txt"), CellBlockToText(expected));
    // Unlike an edit, an export leaves the open map unchanged.
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
