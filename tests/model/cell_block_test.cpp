// SPDX-License-Identifier: MIT
#include "model/cell_block.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

#include "model/cell_block_text.h"
#include "model/cell_block_turn.h"
#include "model/cell_run_writer.h"
#include "model/hex_grid.h"
#include "model/map_store.h"
#include "model/paint_mode.h"
#include "model/selection.h"
#include "support/cell_blocks.h"
#include "support/temp_dir.h"

namespace {

// The text form of one hex: its terrain character, then its elevation as one hex digit. The
// elevation indexes the sixteen digits directly, so it must be 0..15.
std::string Glyphs(int terrain, int elevation)
{
    return {static_cast<char>(TerrainToChar(terrain)), "0123456789ABCDEF"[elevation]};
}

// Row y of a store as its cells.
std::vector<MapCell> StoreRow(MapStore& store, int y)
{
    // GetRow fills a plain pointer, so the row must already have room for the store's whole width.
    std::vector<MapCell> row(static_cast<std::size_t>(store.Width()));
    store.GetRow(0, y, store.Width(), row.data());
    return row;
}

// A block whose held hexes all differ, with random holes (never all of them).
CellBlock RandomBlock(std::mt19937& random, int width, int height, int parity)
{
    CellBlock block(width, height, 0, parity);
    // A running number serves as the cell, so the value alone tells one hex from another. The
    // largest block made here is 5 x 4, giving 0..19. These are not always valid cells: 13 is a
    // terrain that does not exist, so tests that need real cells overwrite them.
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            block.SetCell(x, y, static_cast<MapCell>(n++));
            // One draw is made for each hex, as the draw is evaluated first; about one hex in four
            // becomes a hole. Hex (0, 0) is held whatever the draw, which keeps the block from
            // being empty.
            block.SetHolds(x, y, random() % 4 != 0 || (x == 0 && y == 0));
        }
    return block;
}

class MapFixture : public ::testing::Test {
protected:
    // Declared before the store whose file it holds, so that the store is destroyed first.
    TempDir dir;
    MapStore store;
    // A W x H map whose hex (x, y) is terrain (x + y) % 13 at elevation y % 16.
    void MakeMap(int width, int height)
    {
        // A failed ASSERT returns from the function it stands in, which is why this helper returns
        // void.
        ASSERT_TRUE(store.Open(dir.file("map"), width, height));
        // Cells are appended row by row, so x must be the inner loop. The remainders keep terrain
        // within 0..12 and elevation within 0..15.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                store.AppendCell(static_cast<BYTE>((x + y) % 13), static_cast<BYTE>(y % 16));
    }
    SelectionStorage storage() const { return {dir.path()}; }
};

using CellBlockTest = MapFixture;

TEST_F(CellBlockTest, CopyKeepsTheBoxTheParityAndTheHolesOfAnIrregularSelection)
{
    MakeMap(8, 6);
    // Two rectangles touching at a corner: rows 1..2 columns 3..4, rows 3..4 columns 5..6.
    const Selection selection = Selection::Rectangle(8, 6, {3, 1}, {4, 2})
                                    .WithRectangle({5, 3}, {6, 4}, storage());
    // Both corners of a rectangle are included, so the box spans columns 3..6 and rows 1..4: 4 x 4
    // hexes. Its left column, 3, is odd, hence the parity of 1.
    const CellBlock block = CopyCellBlock(store, selection);
    ASSERT_EQ(block.Width(), 4);
    ASSERT_EQ(block.Height(), 4);
    EXPECT_EQ(block.ColumnParity(), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Block hex (x, y) is map hex (3 + x, 1 + y). The corners of the box that neither
            // rectangle covers must come back as holes, and a hole reads as cell 0 although the
            // map has something there.
            const bool held = selection.Contains(3 + x, 1 + y);
            EXPECT_EQ(block.Holds(x, y), held);
            BYTE cell = 0;
            store.GetCell(3 + x, 1 + y, cell);
            EXPECT_EQ(block.Cell(x, y), held ? cell : 0);
        }
    EXPECT_TRUE(CopyCellBlock(store, Selection::None(8, 6)).IsEmpty());
    // A stop between rows gives nothing.
    EXPECT_TRUE(CopyCellBlock(store, selection, [](int rows) { return rows == 2; }).IsEmpty());
}

TEST(CellBlockText, IsTheMapFileOfTheBoxWithHolesClear)
{
    CellBlock block(3, 2, ComposeCell(TERRAIN_WATER, 2), 1);
    block.SetCell(1, 0, ComposeCell(TERRAIN_MOUNTAIN, 15));
    block.SetCell(2, 1, ComposeCell(TERRAIN_ROAD, 7));
    // The hole is made over a road already set, so the text below must show clear at elevation 0
    // there and not the road.
    block.SetHolds(2, 1, false);
    const std::string water = Glyphs(TERRAIN_WATER, 2);
    EXPECT_EQ(CellBlockToText(block), "3 2\n" + water + Glyphs(TERRAIN_MOUNTAIN, 15) + water +
                                          "\n" + water + water + Glyphs(TERRAIN_CLEAR, 0) +
                                          "\n-1\n-1 -1 -1 -1\n");
    // The byte count is an upper limit for the text, not its exact length.
    EXPECT_LE(CellBlockToText(block).size(), CellBlockTextBytes(3, 2));

    const CellBlockFromTextResult back = CellBlockFromText(CellBlockToText(block));
    ASSERT_EQ(back.map.status, MapLoadResult::loaded);
    ASSERT_EQ(back.block.Width(), 3);
    ASSERT_EQ(back.block.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // The text cannot mark a hole, so the hex at (2, 1) comes back held, as a plain 0.
            EXPECT_TRUE(back.block.Holds(x, y));
            EXPECT_EQ(back.block.Cell(x, y), block.Holds(x, y) ? block.Cell(x, y) : 0);
        }
}

TEST(CellBlockText, ReadsWithTheMapReadersLeniencyAndItsPlaces)
{
    struct Case {
        const char* text;
        MapLoadResult::Status status;
        // Row and column are compared only for an invalid cell or an early end; the -1 in the
        // other cases is not checked.
        int row;
        int column;
        bool endedEarly;
    };
    // Places count from 0. In the invalid case the second row reads .0 and then ?0, so the fault
    // is at row 1, column 1. In the early end the second row has only .2, so the first hex missing
    // is again row 1, column 1.
    const Case cases[] = {
        {"2 2\r\n.0.1\r\n.2.3\r\n", MapLoadResult::loaded, -1, -1, false},
        {"2 2\n.0.1\n.2", MapLoadResult::loaded, 1, 1, true},  // ends early: repeats
        {"3 2\n.0.0.0\n.0?0.0\n-1\n", MapLoadResult::invalidCell, 1, 1, false},
        {"0 5\n", MapLoadResult::sizeTooSmall, -1, -1, false},
        {"99999 2\n", MapLoadResult::sizeTooLarge, -1, -1, false},
        {"", MapLoadResult::emptyFile, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CellBlockFromTextResult r = CellBlockFromText(c.text);
        EXPECT_EQ(r.map.status, c.status);
        // A text that ends early still counts as loaded and gives a block; any other status must
        // leave the block empty.
        EXPECT_EQ(r.block.IsEmpty(), c.status != MapLoadResult::loaded);
        if (c.status == MapLoadResult::invalidCell || c.endedEarly) {
            EXPECT_EQ(r.map.row, c.row);
            EXPECT_EQ(r.map.column, c.column);
        }
        EXPECT_EQ(r.map.endedEarly, c.endedEarly);
    }
    const CellBlockFromTextResult early = CellBlockFromText("2 2\n.0.1\n.2");
    // The missing hex (1, 1) repeats the last one read, .2 at (0, 1), and not the one above it.
    EXPECT_EQ(early.block.Cell(1, 1), early.block.Cell(0, 1));
}

TEST(CellBlockCells, RoundTripsHolesAndParity)
{
    std::mt19937 random(7);
    CellBlock block = RandomBlock(random, 5, 3, 1);
    // Replaces the running numbers, which reach 14 here, with valid cells, and sets holes to 0.
    // The holes themselves stay as drawn.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            block.SetCell(x, y, block.Holds(x, y) ? ComposeCell((x + y) % 13, y) : 0);
    const std::optional<CellBlock> back = CellBlockFromCells(CellBlockToCells(block));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ColumnParity(), 1);
    EXPECT_EQ(Landing(*back, {1, 0}), Landing(block, {1, 0}));
}

TEST(CellBlockCells, RefusesWhatDoesNotFit)
{
    const std::string good = CellBlockToCells(CellBlock(2, 1, ComposeCell(TERRAIN_ICE, 3)));
    // The unaltered data must be accepted, or the refusals below would prove nothing.
    ASSERT_TRUE(CellBlockFromCells(good));
    // The first line takes 16 bytes with its line end, so the search from 16 finds the end of the
    // size line. What follows is four bytes for this 2 x 1 block: two cells, then two held flags.
    const std::string body = good.substr(good.find('\n', 16) + 1);
    // Most entries spoil one thing in the good data. The negative sizes are chosen with care: -2
    // times -1 is 2, which agrees with the body's length, so the signs themselves must be refused.
    const std::string bad[] = {
        "",
        "corvane-cells 2\n2 1 0\n" + body,
        "corvane-cells 1\n2 1 0\n" + body.substr(1),
        "corvane-cells 1\n2 1 0\n" + body + "x",
        "corvane-cells 1\n2 1\n" + body,
        "corvane-cells 1\n2 1 2\n" + body,
        "corvane-cells 1\n2  1 0\n" + body,
        "corvane-cells 1\n0 1 0\n",
        "corvane-cells 1\n-2 -1 0\n" + body,
        "corvane-cells 1\n45001 1 0\n" + body,
        "corvane-cells 1\n2 1 0\n" + body.substr(0, 2) + "\x02\x01",  // held must be 0 or 1
        "corvane-cells 1\n2 1 0\n\x0D\x01\x01\x01",  // terrain 13 is none
    };
    for (const std::string& data : bad) {
        SCOPED_TRACE(data);
        EXPECT_FALSE(CellBlockFromCells(data));
    }
}

TEST(CellBlockTurn, KeepsEveryDistanceAndComesBackWhenTurnedTwice)
{
    std::mt19937 random(21);
    for (const BlockTurn turn :
         {BlockTurn::flipHorizontal, BlockTurn::flipVertical, BlockTurn::rotate180})
        for (int width = 1; width <= 5; ++width)
            for (int height = 1; height <= 4; ++height)
                for (int parity = 0; parity < 2; ++parity) {
                    SCOPED_TRACE(testing::Message() << "turn " << static_cast<int>(turn) << ", "
                                                    << width << " x " << height << ", parity "
                                                    << parity);
                    const CellBlock block = RandomBlock(random, width, height, parity);
                    // The column is as odd or even as the block's parity, so the block lands
                    // without its columns shifting against each other.
                    const Point at{10 + parity, 10};
                    const TurnedBlock once = TurnBlock(block, turn);
                    const Point onceAt{at.x + once.offset.x, at.y + once.offset.y};
                    // The offset must bring the turned block to a column of its own parity;
                    // otherwise landing would shift some columns by a row and spoil the distances.
                    ASSERT_EQ(onceAt.x & 1, once.block.ColumnParity());
                    const auto before = Landing(block, at);
                    const auto after = Landing(once.block, onceAt);
                    ASSERT_EQ(after.size(), before.size());
                    // Where each cell went: the cells are all different.
                    std::map<MapCell, Point> to;
                    for (const auto& hex : after)
                        to[hex.second] = Point{hex.first.first, hex.first.second};
                    // Cells are matched by value, and the distance of each pair is compared before
                    // and after. A plain move would pass this too, so the loop after it looks at
                    // the direction.
                    for (const auto& a : before)
                        for (const auto& b : before) {
                            const Point pa{a.first.first, a.first.second};
                            const Point pb{b.first.first, b.first.second};
                            ASSERT_EQ(HexDistance(to[a.second], to[b.second]),
                                      HexDistance(pa, pb));
                        }
                    // Mirrored, not moved: a flip keeps a column or a row of each hex.
                    for (const auto& a : before) {
                        const Point p = to[a.second];
                        if (turn == BlockTurn::flipVertical) {
                            EXPECT_EQ(p.x, a.first.first);
                        } else if (turn == BlockTurn::flipHorizontal) {
                            EXPECT_EQ(p.y, a.first.second);
                        }
                    }
                    // The second offset is added to the first, so a turn that lands a column aside
                    // must be undone by the next one.
                    const TurnedBlock twice = TurnBlock(once.block, turn);
                    EXPECT_EQ(Landing(twice.block,
                                      {onceAt.x + twice.offset.x, onceAt.y + twice.offset.y}),
                              before);
                }
}

TEST(CellBlockTurn, ExactShapes)
{
    // A flip of an odd width stays in its box; an even width lands a column aside. A vertical
    // flip of two columns grows a row; a half turn of an even width keeps its box.
    struct Case {
        BlockTurn turn;
        int width;
        Point offset;
        int widthAfter;
        int heightAfter;
    };
    // Columns alternate by half a hex, so a horizontal flip must keep even columns even. Width 4
    // sends columns 0..3 to 4..1, hence offset 1; width 3 sends 0..2 to 2..0. A vertical flip
    // reverses the stagger, which costs two columns an extra row. A half turn reverses it too, so
    // even and odd columns must swap: 0..3 to 3..0 stays in place, while 0..2 to 3..1 moves aside.
    const Case cases[] = {
        {BlockTurn::flipHorizontal, 3, {0, 0}, 3, 3},
        {BlockTurn::flipHorizontal, 4, {1, 0}, 4, 3},
        {BlockTurn::flipVertical, 1, {0, 0}, 1, 3},
        {BlockTurn::flipVertical, 2, {0, 0}, 2, 4},
        {BlockTurn::rotate180, 4, {0, 0}, 4, 3},
        {BlockTurn::rotate180, 3, {1, 0}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.turn) << " " << c.width);
        const TurnedBlock turned = TurnBlock(CellBlock(c.width, 3), c.turn);
        EXPECT_EQ(turned.offset, c.offset);
        EXPECT_EQ(turned.block.Width(), c.widthAfter);
        EXPECT_EQ(turned.block.Height(), c.heightAfter);
    }
}

// A writer that records the runs it is given, then writes them.
class RecordingWriter : public CellRunWriter {
public:
    explicit RecordingWriter(MapStore& store) : m_store(store) {}
    void WriteRun(int x, int y, int count, const BYTE* cells) override
    {
        // A HexRun starts with the row, while WriteRun takes the column first.
        runs.push_back({y, x, count});
        m_store.SetRow(x, y, count, cells);
    }
    std::vector<HexRun> runs;

private:
    MapStore& m_store;
};

using PlaceCellBlockTest = MapFixture;

TEST_F(PlaceCellBlockTest, LandsAsHexAtSaysInThePaintModeClippedAtTheEdges)
{
    for (const PaintMode mode :
         {PaintMode::terrainAndElevation, PaintMode::terrainOnly, PaintMode::elevationOnly})
        for (const Point at : {Point{2, 2}, Point{3, 2}, Point{-1, -1}, Point{5, 4}}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(mode) << " at " << at.x << ","
                                            << at.y);
            // The rounds share one fixture, so the store is closed before MakeMap opens it afresh.
            store.Close();
            MakeMap(7, 6);
            std::vector<std::vector<MapCell>> expected;
            for (int y = 0; y < 6; ++y)
                expected.push_back(StoreRow(store, y));
            // Seeded inside the loop, so each round has the same holes.
            std::mt19937 random(3);
            CellBlock block = RandomBlock(random, 3, 3, 0);
            // Elevations 9..11 occur nowhere in this map, whose rows stop at 5, so a wrongly kept
            // or wrongly laid elevation shows.
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    block.SetCell(x, y, ComposeCell(TERRAIN_ICE - x, 9 + y));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    const Point p = block.HexAt(at, x, y);
                    if (block.Holds(x, y) && p.x >= 0 && p.y >= 0 && p.x < 7 && p.y < 6) {
                        MapCell& cell = expected[p.y][p.x];
                        cell = ApplyBrush(cell, block.Cell(x, y), mode);
                    }
                }
            RecordingWriter writer(store);
            PlaceCellBlock(store, writer, block, at, mode, nullptr, 0);
            for (int y = 0; y < 6; ++y)
                EXPECT_EQ(StoreRow(store, y), expected[y]) << "row " << y;
            // The writer must be given runs already clipped to the map.
            for (const HexRun& run : writer.runs)
                EXPECT_TRUE(run.x >= 0 && run.x + run.count <= 7 && run.y >= 0 && run.y < 6);
        }
}

TEST_F(PlaceCellBlockTest, AMoveClearsTheLiftedHexesAndWritesTheBlockOverThem)
{
    MakeMap(8, 5);
    const Selection lifted = Selection::Rectangle(8, 5, {1, 1}, {3, 2});
    const CellBlock block = CopyCellBlock(store, lifted);
    // The expected map is built in the order a move must appear to have: lifted hexes get the
    // brush first, then the block goes over them. Column 3 is in both, and must end with the
    // block's cell.
    std::vector<std::vector<MapCell>> expected;
    for (int y = 0; y < 5; ++y)
        expected.push_back(StoreRow(store, y));
    const MapCell brush = ComposeCell(TERRAIN_ROUGH, 1);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 3; ++x)
            expected[y][x] = brush;
    // Two columns right: the same parity, so the rows stay.
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 3; ++x)
            expected[y][x + 2] = block.Cell(x - 1, y - 1);
    RecordingWriter writer(store);
    // In rows 1 and 2, columns 1..2 get the brush and 3..5 the block. They join into one run of
    // five from column 1, so the shared column is not written twice.
    PlaceCellBlock(store, writer, block, {3, 1}, PaintMode::terrainAndElevation, &lifted, brush);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(StoreRow(store, y), expected[y]) << "row " << y;
    // Each hex once: one run a row.
    EXPECT_EQ(writer.runs, (std::vector<HexRun>{{1, 1, 5}, {2, 1, 5}}));
}

}  // namespace
