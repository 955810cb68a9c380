// SPDX-License-Identifier: MIT
#include "model/flood_fill.h"

#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <gtest/gtest.h>

#include "model/hex_grid.h"
#include "model/selection.h"
#include "support/temp_dir.h"

namespace {

using Art = std::vector<std::string>;

// Goes to the store and keeps what it was given: the runs, and whether anything was in the
// spill folder when it was called.
class RecordingWriter : public CellRunWriter {
public:
    RecordingWriter(MapStore& store, std::string folder)
        : m_store(store), m_folder(std::move(folder))
    {
    }
    void WriteRun(int x, int y, int count, const BYTE* cells) override
    {
        runs.push_back({y, x, count});
        if (!std::filesystem::is_empty(m_folder))
            sawAFile = true;
        m_store.SetRow(x, y, count, cells);
    }
    std::vector<HexRun> runs;
    bool sawAFile = false;

private:
    MapStore& m_store;
    std::string m_folder;
};

class ProgressLog : public MapProgress {
public:
    void Begin(const char* text, int low, int high) override
    {
        begun = std::string(text) + " " + std::to_string(low) + ".." + std::to_string(high);
        m_nextPos = low;
    }
    void End() override { ended = true; }
    std::string begun;
    bool ended = false;
    int last = -1;

protected:
    void Report(int pos) override
    {
        last = pos;
        m_nextPos = pos + 1;
    }
};

MapCell Cell(char terrain, int elevation = 0)
{
    return ComposeCell(TerrainFromChar(terrain), elevation);
}

// A map as text art: a line a row, a column a character, in the map file's terrain characters
// (odd columns are drawn half a hex higher than even ones, which the art does not show).
// Elevations, where given, are a second art of hex digits.
class FloodFillTest : public ::testing::Test {
protected:
    void SetUp() override { options.spillFolder = spill.path(); }

    void Load(const Art& terrain, const Art& levels = {})
    {
        const int h = static_cast<int>(terrain.size());
        const int w = static_cast<int>(terrain[0].size());
        ASSERT_TRUE(store.Open(dir.file("dswap.$$$"), w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int level = levels.empty() ? 0 : std::stoi(levels[y].substr(x, 1), 0, 16);
                store.AppendCell(static_cast<BYTE>(TerrainFromChar(terrain[y][x])),
                                 static_cast<BYTE>(level));
            }
        store.Flush();
    }

    Art Terrain()
    {
        Art art(store.Height(), std::string(store.Width(), ' '));
        for (int y = 0; y < store.Height(); ++y)
            for (int x = 0; x < store.Width(); ++x)
                art[y][x] = static_cast<char>(TerrainToChar(CellTerrain(At(x, y))));
        return art;
    }
    Art Levels()
    {
        Art art(store.Height(), std::string(store.Width(), ' '));
        for (int y = 0; y < store.Height(); ++y)
            for (int x = 0; x < store.Width(); ++x)
                art[y][x] = "0123456789ABCDEF"[CellElevation(At(x, y))];
        return art;
    }
    MapCell At(int x, int y)
    {
        BYTE cell = 0;
        store.GetCell(x, y, cell);
        return cell;
    }

    FillResult Fill(Point start, MapCell brush, PaintMode mode = PaintMode::terrainAndElevation)
    {
        return FloodFill(store, writer, start, brush, mode, options);
    }

    TempDir dir;
    TempDir spill{"corvane-spill"};
    MapStore store;
    RecordingWriter writer{store, spill.path()};
    FillOptions options;
};

TEST_F(FloodFillTest, GoldenArt)
{
    const struct {
        const char* name;
        Art before;
        Point start;
        Art after;
        Rect changed;
    } rows[] = {
        {"the sea around an island, out to every edge",
         {"~~~~~~",
          "~~^^~~",
          "~^^^~~",
          "~~^~~~",
          "~~~~~~"},
         {0, 0},
         {"------",
          "--^^--",
          "-^^^--",
          "--^---",
          "------"},
         {0, 0, 6, 5}},
        {"a lake in the land, and not the sea beyond the shore",
         {"......~",
          ".~~~..~",
          ".~.~..~",
          ".~~...~",
          "......~"},
         {2, 1},
         {"......~",
          ".---..~",
          ".-.-..~",
          ".--...~",
          "......~"},
         {1, 1, 4, 4}},
        {"two lakes through a one-hex neck",
         {"~~~.~~~",
          "~~~~~~~",
          "~~~.~~~"},
         {0, 2},
         {"---.---",
          "-------",
          "---.---"},
         {0, 0, 7, 3}},
        {"the neck closed: the far lake stays",
         {"~~~.~~~",
          "~~~.~~~",
          "~~~.~~~"},
         {0, 2},
         {"---.~~~",
          "---.~~~",
          "---.~~~"},
         {0, 0, 3, 3}},
        // An even column touches the rows y and y + 1 of the columns beside it.
        {"down to the right from an even column: joined",
         {"~.",
          ".~"},
         {0, 0},
         {"-.",
          ".-"},
         {0, 0, 2, 2}},
        {"up to the right from an even column: apart",
         {".~",
          "~."},
         {0, 1},
         {".~",
          "-."},
         {0, 1, 1, 2}},
        // An odd column touches the rows y - 1 and y.
        {"up to the right from an odd column: joined",
         {"..~",
          ".~."},
         {1, 1},
         {"..-",
          ".-."},
         {1, 0, 3, 2}},
        {"down to the right from an odd column: apart",
         {".~.",
          "..~"},
         {1, 0},
         {".-.",
          "..~"},
         {1, 0, 2, 1}},
        {"a zigzag row, even columns a row above the odd ones, needs no straight neighbours",
         {"~.~.~.",
          ".~.~.~"},
         {5, 1},
         {"-.-.-.",
          ".-.-.-"},
         {0, 0, 6, 2}},
        {"a one-hex map",
         {"~"},
         {0, 0},
         {"-"},
         {0, 0, 1, 1}},
        {"the last column and row",
         {"^^^~",
          "^^^~",
          "~~~~"},
         {3, 0},
         {"^^^-",
          "^^^-",
          "----"},
         {0, 0, 4, 3}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        store.Close();
        Load(r.before);
        const FillResult result = Fill(r.start, Cell('-'));
        EXPECT_EQ(Terrain(), r.after);
        EXPECT_EQ(result.changed, r.changed);
        std::uint64_t changed = 0;
        for (std::size_t y = 0; y < r.before.size(); ++y)
            for (std::size_t x = 0; x < r.before[y].size(); ++x)
                changed += r.before[y][x] != r.after[y][x];
        EXPECT_EQ(result.changedCount, changed);
        EXPECT_FALSE(result.cancelled);
    }
}

TEST_F(FloodFillTest, TheModeChoosesTheRegionAndWhatTheBrushLays)
{
    const Art terrain = {"~~~~.",
                         "~..~.",
                         "~~~~."};
    const Art levels = {"11221",
                        "11122",
                        "11211"};
    const struct {
        PaintMode mode;
        Point start;
        Art terrain, levels;
    } rows[] = {
        // Water at level 1 only: the water at 1 bottom right is cut off by water at 2.
        {PaintMode::terrainAndElevation,
         {0, 0},
         {"&&~~.", "&..~.", "&&~~."},
         {"55221", "51122", "55211"}},
        // All the water, whatever its level; each hex keeps its elevation.
        {PaintMode::terrainOnly,
         {0, 0},
         {"&&&&.", "&..&.", "&&&&."},
         {"11221", "11122", "11211"}},
        // Every hex at level 1 that joins it, water or clear (not the one top right); each
        // keeps its terrain.
        {PaintMode::elevationOnly,
         {0, 0},
         {"~~~~.", "~..~.", "~~~~."},
         {"55221", "55522", "55255"}},
        {PaintMode::elevationOnly,
         {2, 0},
         {"~~~~.", "~..~.", "~~~~."},
         {"11551", "11155", "11211"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        store.Close();
        Load(terrain, levels);
        Fill(r.start, Cell('&', 5), r.mode);
        EXPECT_EQ(Terrain(), r.terrain);
        EXPECT_EQ(Levels(), r.levels);
    }
}

TEST_F(FloodFillTest, ABrushThatStaysInTheRegionChangesNothingAndReturnsAtOnce)
{
    const Art terrain = {"~~~", "~~~"};
    const Art levels = {"123", "321"};
    const struct {
        PaintMode mode;
        MapCell brush;
    } rows[] = {
        {PaintMode::terrainAndElevation, Cell('~', 1)},
        {PaintMode::terrainOnly, Cell('~', 9)},  // water stays water
        {PaintMode::elevationOnly, Cell('&', 1)},  // level 1 stays level 1
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        store.Close();
        Load(terrain, levels);
        ProgressLog log;
        options.progress = &log;
        const FillResult result = Fill({0, 0}, r.brush, r.mode);
        EXPECT_EQ(result.changedCount, 0u);
        EXPECT_TRUE(result.changed.IsRectEmpty());
        EXPECT_TRUE(writer.runs.empty());
        EXPECT_EQ(log.begun, "");
        EXPECT_EQ(Terrain(), terrain);
        EXPECT_EQ(Levels(), levels);
    }
    // Off the map there is nothing to fill.
    EXPECT_EQ(Fill({3, 0}, Cell('-')).changedCount, 0u);
    EXPECT_EQ(Fill({0, -1}, Cell('-')).changedCount, 0u);
    EXPECT_TRUE(writer.runs.empty());
}

TEST_F(FloodFillTest, EachChangedRowGoesToTheWriterOnceAndTheProgressCountsHexes)
{
    Load({"~~~~~~~~",
          "~~^^^^~~",
          "~~^~~^~~",
          "~~^^^^~~",
          "~~~~~~~~"});
    ProgressLog log;
    options.progress = &log;
    const FillResult result = Fill({0, 0}, Cell('-'));
    EXPECT_EQ(result.changedCount, 28u);
    EXPECT_EQ(log.begun, "Filling... 0..40");
    EXPECT_EQ(log.last, 28);
    EXPECT_TRUE(log.ended);
    // One run a row, from its first to its last changed hex.
    std::vector<HexRun> runs = writer.runs;
    std::sort(runs.begin(), runs.end(),
              [](const HexRun& a, const HexRun& b) { return a.y < b.y; });
    EXPECT_EQ(runs, (std::vector<HexRun>{{0, 0, 8}, {1, 0, 8}, {2, 0, 8}, {3, 0, 8}, {4, 0, 8}}));
    EXPECT_EQ(Terrain(), (Art{"--------",
                              "--^^^^--",
                              "--^~~^--",
                              "--^^^^--",
                              "--------"}));
}

// Keeps the rows it is handed together, and writes nothing.
class BandWriter : public CellRunWriter {
public:
    void WriteRun(int, int, int, const BYTE*) override { ADD_FAILURE() << "a run on its own"; }
    void WriteChangedRows(int y, int rows, int, const ChangedColumns* changed,
                          const BYTE*) override
    {
        std::string runs;
        for (int i = 0; i < rows; ++i)
            runs += std::to_string(changed[i].left) + ".." + std::to_string(changed[i].right) + " ";
        bands.push_back("rows " + std::to_string(y) + "+" + std::to_string(rows) + ": " + runs);
    }
    std::vector<std::string> bands;
};

TEST_F(FloodFillTest, RowsGoToTheWriterTogetherAsTheyWereReadTogether)
{
    Load({"~~~~~~~~", "~~^^^^~~", "~~^~~^~~", "~~^^^^~~", "~~~~~~~~"});
    const struct {
        std::size_t rowCacheBytes;
        std::vector<std::string> bands;
    } cases[] = {
        // The whole map is read in one go: one write with each row's changed columns, from
        // its first to its last changed hex.
        {kFillRowCacheBytes, {"rows 0+5: 0..7 0..7 0..7 0..7 0..7 "}},
        // A row at a time: each row once.
        {1,
         {"rows 4+1: 0..7 ", "rows 0+1: 0..7 ", "rows 1+1: 0..7 ", "rows 2+1: 0..7 ",
          "rows 3+1: 0..7 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowCacheBytes);
        BandWriter bands;
        options.rowCacheBytes = c.rowCacheBytes;
        const FillResult result =
            FloodFill(store, bands, {0, 0}, Cell('-'), PaintMode::terrainAndElevation, options);
        EXPECT_EQ(result.changedCount, 28u);
        std::vector<std::string> got = bands.bands;
        std::sort(got.begin(), got.end());
        std::vector<std::string> expected = c.bands;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

// A maze of one-hex corridors, each cell of a grid of cells two hexes apart opening either up
// or left at random: thousands of dead ends, each a span left waiting on the stack.
Art Maze(int cells, unsigned seed)
{
    const int side = 2 * cells - 1;
    Art art(side, std::string(side, '^'));
    std::mt19937 random(seed);
    for (int cy = 0; cy < cells; ++cy)
        for (int cx = 0; cx < cells; ++cx) {
            art[2 * cy][2 * cx] = '~';
            const bool up = cy > 0 && (cx == 0 || random() % 2 == 0);
            if (up)
                art[2 * cy - 1][2 * cx] = '~';
            else if (cx > 0)
                art[2 * cy][2 * cx - 1] = '~';
        }
    return art;
}

TEST_F(FloodFillTest, CancelStopsPartWayWithAllItChangedWritten)
{
    // Large enough that ten looks at the cancel check come before the end: a step fills
    // whatever of the maze lies in a word of a row.
    constexpr int kCells = 100;
    const Art maze = Maze(kCells, 3);
    const std::uint64_t water = 2 * kCells * kCells - 1;
    const struct {
        int asksBeforeStop;
        bool partial;
    } rows[] = {{1, false}, {4, true}, {10, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.asksBeforeStop);
        store.Close();
        Load(maze);
        int asked = 0;
        options.isCancelled = [&asked, &r] { return ++asked >= r.asksBeforeStop; };
        const FillResult result = Fill({0, 0}, Cell('-'));
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.changedCount > 0, r.partial);
        EXPECT_LT(result.changedCount, water);
        // What the map shows is what the result counts, all of it from the region, within the
        // rectangle.
        std::uint64_t changed = 0;
        const Art after = Terrain();
        for (int y = 0; y < store.Height(); ++y)
            for (int x = 0; x < store.Width(); ++x)
                if (after[y][x] != maze[y][x]) {
                    ++changed;
                    EXPECT_EQ(maze[y][x], '~');
                    EXPECT_EQ(after[y][x], '-');
                    EXPECT_TRUE(PtInRect(result.changed, {x, y})) << x << "," << y;
                }
        EXPECT_EQ(changed, result.changedCount);
        // Fills from whatever water is left find exactly the rest.
        options.isCancelled = nullptr;
        std::uint64_t rest = 0;
        for (int y = 0; y < store.Height(); ++y)
            for (int x = 0; x < store.Width(); ++x)
                if (At(x, y) == Cell('~'))
                    rest += Fill({x, y}, Cell('-')).changedCount;
        EXPECT_EQ(result.changedCount + rest, water);
    }
}

// The spill file has no name while the fill writes its runs: a crash leaves nothing.
TEST_F(FloodFillTest, AMazeSpillsTheSpanStackToAFileThatIsNeverSeen)
{
    const Art maze = Maze(40, 7);
    Load(maze);
    options.stackMemorySpans = 4;
    options.rowCacheBytes = 1;  // three rows: rows are written back all through the fill
    const FillResult result = Fill({78, 78}, Cell('-'));
    EXPECT_GT(result.spilledSpans, 0u);
    EXPECT_FALSE(writer.sawAFile);
    EXPECT_TRUE(std::filesystem::is_empty(spill.path()));
    Art expected = maze;
    for (std::string& row : expected)
        std::replace(row.begin(), row.end(), '~', '-');
    EXPECT_EQ(Terrain(), expected);
    EXPECT_EQ(result.changedCount, 40u * 40 + 40 * 40 - 1);  // the cells and the tree's passages
}

// The fill's answer worked out the slow way: breadth first over the six neighbours.
std::vector<MapCell> BruteFill(std::vector<MapCell> cells, int w, int h, Point start,
                               MapCell brush, PaintMode mode)
{
    const MapCell seed = cells[start.y * w + start.x];
    if (SameRegion(ApplyBrush(seed, brush, mode), seed, mode))
        return cells;
    std::vector<bool> seen(cells.size());
    std::deque<Point> queue{start};
    seen[start.y * w + start.x] = true;
    while (!queue.empty()) {
        const Point hex = queue.front();
        queue.pop_front();
        MapCell& cell = cells[hex.y * w + hex.x];
        cell = ApplyBrush(cell, brush, mode);
        for (const Point& next : HexNeighbours(hex)) {
            if (next.x < 0 || next.x >= w || next.y < 0 || next.y >= h)
                continue;
            const std::size_t i = static_cast<std::size_t>(next.y) * w + next.x;
            if (!seen[i] && SameRegion(cells[i], seed, mode)) {
                seen[i] = true;
                queue.push_back(next);
            }
        }
    }
    return cells;
}

// Random maps filled both ways: each round's size and how often a hex differs from the
// rest come from the caller.
class FloodFillRandomTest : public FloodFillTest {
protected:
    struct Shape {
        int width;   // at most
        int height;  // at most
        int minWidth;
        unsigned odd;  // one hex in `odd` is drawn from the whole palette, the rest are alike
    };

    void FillRandomMaps(unsigned seed, int rounds, const Shape& narrow, const Shape& wide)
    {
        std::mt19937 random(seed);
        const PaintMode modes[] = {PaintMode::terrainAndElevation, PaintMode::terrainOnly,
                                   PaintMode::elevationOnly};
        const MapCell palette[] = {Cell('~', 0), Cell('~', 1), Cell('.', 0), Cell('.', 1)};
        for (int round = 0; round < rounds; ++round) {
            // Now and then wider than the 64 hexes the fill looks at in one go, so that runs
            // and the hexes beside them cross from one to the next.
            const Shape& shape = round % 4 == 3 ? wide : narrow;
            const int w = shape.minWidth +
                          static_cast<int>(random() % (shape.width - shape.minWidth + 1));
            const int h = 1 + static_cast<int>(random() % shape.height);
            std::vector<MapCell> cells(static_cast<std::size_t>(w) * h);
            for (MapCell& cell : cells)
                cell = palette[random() % shape.odd == 0 ? random() % 4 : 0];
            const Point start{static_cast<int>(random() % w), static_cast<int>(random() % h)};
            const PaintMode mode = modes[random() % 3];
            const MapCell brush = ComposeCell(static_cast<int>(random() % 3) * 4 % 12,
                                              static_cast<int>(random() % 3));
            SCOPED_TRACE("round " + std::to_string(round));

            store.Close();
            ASSERT_TRUE(store.Open(dir.file("dswap.$$$"), w, h));
            store.AppendBlock(cells.data(), static_cast<unsigned>(cells.size()));
            store.Flush();
            // Small limits half the time, so that the row cache and the spill file take part.
            options.rowCacheBytes = round % 2 ? 1 : kFillRowCacheBytes;
            options.stackMemorySpans = round % 2 ? 2 : kSpanStackMemorySpans;
            const FillResult result = Fill(start, brush, mode);

            const std::vector<MapCell> expected = BruteFill(cells, w, h, start, brush, mode);
            std::vector<MapCell> got(cells.size());
            for (int y = 0; y < h; ++y)
                store.GetRow(0, y, w, got.data() + static_cast<std::size_t>(y) * w);
            ASSERT_EQ(got, expected);
            std::uint64_t changed = 0;
            Rect box(w, h, -1, -1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (expected[y * w + x] != cells[y * w + x]) {
                        ++changed;
                        box = Rect(std::min(box.left, x), std::min(box.top, y),
                                    std::max(box.right, x + 1), std::max(box.bottom, y + 1));
                    }
            ASSERT_EQ(result.changedCount, changed);
            if (changed > 0) {
                ASSERT_EQ(result.changed, box);
            }
        }
        EXPECT_TRUE(std::filesystem::is_empty(spill.path()));
    }
};

TEST_F(FloodFillRandomTest, RandomMapsFillAsABreadthFirstWalkOverTheNeighbours)
{
    // Mostly one cell, so that regions wind about.
    FillRandomMaps(2024, 400, {14, 14, 1, 3}, {199, 8, 60, 3});
}

// Half the hexes in the region and half out, on maps from just under two words wide to a few:
// runs of a hex or two, as in a maze, many of them at the ends of a word, where the hexes
// beside them in the rows above and below lie in the word before or after.
TEST_F(FloodFillRandomTest, PatchyWideMapsFillAsABreadthFirstWalkOverTheNeighbours)
{
    FillRandomMaps(77, 400, {200, 40, 120, 2}, {260, 12, 60, 2});
}

// Within a selection, with three rows held at a time so that bands are written and read again
// all through the fill: the brute-force walk only steps on selected hexes. The writer leaves
// out what lies outside the selection, as the editor's does.
TEST_F(FloodFillTest, AFillWithinASelectionNeitherPaintsNorSpreadsOutsideIt)
{
    class ClippingWriter : public CellRunWriter {
    public:
        ClippingWriter(MapStore& store, const Selection& selection)
            : m_store(store), m_selection(selection)
        {
        }
        void WriteRun(int x, int y, int count, const BYTE* cells) override
        {
            for (int i = 0; i < count; ++i)
                if (m_selection.Contains(x + i, y))
                    m_store.SetRow(x + i, y, 1, cells + i);
        }

    private:
        MapStore& m_store;
        const Selection& m_selection;
    };
    std::mt19937 random(31);
    const SelectionStorage storage{spill.path(), 4};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int w = 20 + static_cast<int>(random() % 130);
        const int h = 3 + static_cast<int>(random() % 30);
        std::vector<MapCell> cells(static_cast<std::size_t>(w) * h);
        for (MapCell& cell : cells)
            cell = random() % 3 == 0 ? Cell('~') : Cell('.');
        Selection selection = Selection::None(w, h);
        for (int i = 0; i < 12; ++i) {
            const Point a{static_cast<int>(random() % w), static_cast<int>(random() % h)};
            const Point b{a.x + static_cast<int>(random() % 12), a.y + static_cast<int>(random() % 5)};
            selection = i % 4 == 3 ? selection.WithoutRectangle(a, b, storage)
                        : selection.IsEmpty() ? Selection::Rectangle(w, h, a, b)
                                              : selection.WithRectangle(a, b, storage);
        }
        if (selection.IsEmpty())
            continue;
        const Point start{selection.Bounds().left, [&] {
                              int y = selection.Bounds().top;
                              while (!selection.Contains(selection.Bounds().left, y))
                                  ++y;
                              return y;
                          }()};
        store.Close();
        ASSERT_TRUE(store.Open(dir.file("dswap.$$$"), w, h));
        store.AppendBlock(cells.data(), static_cast<unsigned>(cells.size()));
        store.Flush();
        options.rowCacheBytes = 1;
        options.within = &selection;
        ClippingWriter clipped(store, selection);
        const MapCell brush = Cell('^', 2);
        FloodFill(store, clipped, start, brush, PaintMode::terrainAndElevation, options);

        std::vector<MapCell> expected = cells;
        std::vector<bool> seen(cells.size());
        std::deque<Point> queue{start};
        seen[static_cast<std::size_t>(start.y) * w + start.x] = true;
        while (!queue.empty()) {
            const Point hex = queue.front();
            queue.pop_front();
            expected[static_cast<std::size_t>(hex.y) * w + hex.x] = brush;
            for (const Point& next : HexNeighbours(hex)) {
                if (next.x < 0 || next.x >= w || next.y < 0 || next.y >= h ||
                    !selection.Contains(next.x, next.y))
                    continue;
                const std::size_t i = static_cast<std::size_t>(next.y) * w + next.x;
                if (!seen[i] && cells[i] == cells[static_cast<std::size_t>(start.y) * w + start.x]) {
                    seen[i] = true;
                    queue.push_back(next);
                }
            }
        }
        std::vector<MapCell> got(cells.size());
        for (int y = 0; y < h; ++y)
            store.GetRow(0, y, w, got.data() + static_cast<std::size_t>(y) * w);
        ASSERT_EQ(got, expected);
    }
    options.within = nullptr;
}

TEST(SpanStack, SpillsTheOlderHalfAndGivesEverySpanBackLastInFirstOut)
{
    TempDir folder("corvane-spill");
    std::vector<HexSpan> model;
    bool spilled = false;
    {
        SpanStack stack(folder.path(), 8);
        std::mt19937 random(5);
        std::mt19937 dropped(11);
        for (int step = 0; step < 5000; ++step) {
            // A span pushed but not kept leaves no trace, even when the memory is full.
            if (dropped() % 3 == 0)
                stack.PushIf({-step, step, 0, 0, dropped(), dropped()}, false);
            ASSERT_EQ(stack.GetSize(), model.size());
            // Pushes win on the whole, so that the file grows, shrinks and grows again.
            if (random() % 5 < 3 || model.empty()) {
                const std::uint64_t bits = std::uint64_t{random()} << 32 | random();
                const HexSpan span{step, -step, static_cast<int>(random()), 0, bits, ~bits};
                if (dropped() % 2 == 0)
                    stack.Push(span);
                else
                    stack.PushIf(span, true);
                model.push_back(span);
            } else {
                HexSpan span;
                ASSERT_TRUE(stack.Pop(span));
                ASSERT_EQ(span, model.back()) << step;
                model.pop_back();
            }
            ASSERT_EQ(stack.GetSize(), model.size());
        }
        EXPECT_GT(stack.GetPeakSpilled(), 8u);
        spilled = stack.HasSpillFile();
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
        while (!model.empty()) {
            HexSpan span;
            ASSERT_TRUE(stack.Pop(span));
            ASSERT_EQ(span, model.back());
            model.pop_back();
        }
        HexSpan span;
        EXPECT_FALSE(stack.Pop(span));
        EXPECT_TRUE(stack.IsEmpty());
    }
    EXPECT_TRUE(spilled);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(SpanStack, NoFileWhileItFitsAndAnErrorWhenTheFolderIsGone)
{
    TempDir folder("corvane-spill");
    {
        SpanStack stack(folder.path(), 4);
        for (int i = 0; i < 4; ++i)
            stack.Push({i, i, i});
        EXPECT_FALSE(stack.HasSpillFile());
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
    for (const std::string& bad : {folder.path() + "/missing", std::string()}) {
        SpanStack stack(bad, 4);
        for (int i = 0; i < 4; ++i)
            stack.Push({i, i, i});
        EXPECT_THROW(stack.Push({9, 9, 9}), FileException) << bad;
    }
}

}  // namespace
