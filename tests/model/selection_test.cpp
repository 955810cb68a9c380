// SPDX-License-Identifier: MIT
#include "model/selection.h"

#include <gtest/gtest.h>
#include <deque>
#include <random>

#include "model/hex_grid.h"
#include "support/temp_dir.h"

namespace {

// The plain answer: a bit a hex.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<char> bits;

    // One factor is widened before multiplying, so the size is worked out in std::size_t and not
    // in int.
    Bitmap(int w, int h) : width(w), height(h), bits(static_cast<std::size_t>(w) * h, 0) {}
    // Row by row, with no range check: x equal to the width would read the next row's first hex,
    // so callers clip first.
    char& at(int x, int y) { return bits[static_cast<std::size_t>(y) * width + x]; }
    char at(int x, int y) const { return bits[static_cast<std::size_t>(y) * width + x]; }
};

// Gives the longest possible runs, half-open and left to right: a row 0 1 1 0 1 gives {1,3} and
// {4,5}. ExpectSame compares these for equality, so a selection that returned touching runs
// unmerged would fail.
std::vector<SelectionRun> RunsOf(const Bitmap& b, int y)
{
    std::vector<SelectionRun> runs;
    for (int x = 0; x < b.width;) {
        if (!b.at(x, y)) {
            ++x;
            continue;
        }
        const int from = x;
        // The width is tested before the hex, since a run may end at the row's last column.
        while (x < b.width && b.at(x, y))
            ++x;
        runs.push_back({from, x});
    }
    return runs;
}

// Feeds the builder rows from the top and runs from the left. A row without a set hex makes no
// call at all, so the builder has to take a row it was not told of as empty.
Selection FromBitmap(const Bitmap& b, const SelectionStorage& storage)
{
    SelectionBuilder builder(b.width, b.height, storage);
    for (int y = 0; y < b.height; ++y)
        for (const SelectionRun& run : RunsOf(b, y))
            builder.Add(y, run.x0, run.x1);
    return builder.Finish();
}

// Every question a selection answers, against the bitmap.
void ExpectSame(const Selection& s, const Bitmap& b, const std::string& where)
{
    SCOPED_TRACE(where);
    std::uint64_t count = 0;
    // Starts inside out, so that the first set hex replaces all four sides. With no hex set it
    // stays so, which is why the check below takes an empty Rect for a count of zero.
    Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    std::vector<SelectionRun> runs;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            ASSERT_EQ(s.Contains(x, y), b.at(x, y) != 0) << x << "," << y;
            if (b.at(x, y)) {
                ++count;
                // Right and bottom are exclusive: the single hex 3,2 gives Rect(3, 2, 4, 3).
                bounds = Rect(std::min(bounds.left, x), std::min(bounds.top, y),
                              std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1));
            }
        }
        // The same vector goes in for each row, so RowRuns must replace what the row before left
        // there, not add to it.
        s.RowRuns(y, runs);
        ASSERT_EQ(runs, RunsOf(b, y)) << "row " << y;
    }
    // The bitmap has no hex at these places to compare with. The width and the height are
    // themselves the first column and row outside.
    EXPECT_FALSE(s.Contains(-1, 0));
    EXPECT_FALSE(s.Contains(b.width, 0));
    EXPECT_FALSE(s.Contains(0, b.height));
    EXPECT_EQ(s.Count(), count);
    EXPECT_EQ(s.Bounds(), count == 0 ? Rect() : bounds);
    // Below row 0, so that the first row visited passes the strict comparison. That comparison
    // also catches a row visited twice.
    int lastRow = -1;
    std::uint64_t visited = 0;
    s.ForEachRow([&](int y, const SelectionRun* r, std::size_t n) {
        EXPECT_GT(y, lastRow);
        lastRow = y;
        EXPECT_EQ(std::vector<SelectionRun>(r, r + n), RunsOf(b, y));
        for (std::size_t i = 0; i < n; ++i)
            visited += static_cast<std::uint64_t>(r[i].x1 - r[i].x0);
    });
    // The callback cannot notice a row that was never handed to it; the total can. An empty row
    // may be skipped or visited with no runs, and both pass.
    EXPECT_EQ(visited, count);
}

// Corners come in either order, both are included, and the rest is clipped: on a 7x5 map, 5,-2 and
// 2,1 paint columns 2 to 5 of rows 0 and 1. A rectangle wholly off the map paints nothing, because
// a loop then starts past its end.
void PaintRect(Bitmap& b, Point p, Point q, char value)
{
    for (int y = std::max(0, std::min(p.y, q.y)); y <= std::min(b.height - 1, std::max(p.y, q.y));
         ++y)
        for (int x = std::max(0, std::min(p.x, q.x));
             x <= std::min(b.width - 1, std::max(p.x, q.x)); ++x)
            b.at(x, y) = value;
}

struct MapSize {
    int width;
    int height;
};

class SelectionOracleTest : public ::testing::TestWithParam<MapSize> {
protected:
    // A member, so the folder outlives the selections made in the test body and can still be
    // listed once they are gone.
    TempDir spill;
};

// Random sequences of every operation, the rectangles' corners reaching past the map, each
// result checked in full; a spill threshold of a run or two puts every irregular shape in the
// file.
TEST_P(SelectionOracleTest, MatchesABitmapThroughRandomOperations)
{
    // Named, not bound: clang before 16 cannot capture a structured binding in a lambda.
    const int w = GetParam().width;
    const int h = GetParam().height;
    for (const std::size_t memoryRuns : {std::size_t{1}, std::size_t{3}, kSelectionMemoryRuns}) {
        const SelectionStorage storage{spill.path(), memoryRuns};
        // A fixed seed, so a failure repeats: 7x5 with a threshold of 3 gives 7005 + 3 = 7008. The
        // threshold is part of it, so each one gets a sequence of its own.
        std::mt19937 random(static_cast<unsigned>(w * 1000 + h) +
                            static_cast<unsigned>(memoryRuns));
        const auto corner = [&] {
            // Reaches two hexes past each side: with a width of 7 the columns run from -2 to 8,
            // where 0 to 6 are on the map. Braces fix the order of the draws, x before y.
            return Point{std::uniform_int_distribution<int>(-2, w + 1)(random),
                         std::uniform_int_distribution<int>(-2, h + 1)(random)};
        };
        Selection s = Selection::None(w, h);
        Bitmap b(w, h);
        for (int step = 0; step < 60; ++step) {
            // 0 selects all, 1 clears or adds a rectangle, 2 adds and 3 subtracts one, 4 inverts,
            // 5 adds a random selection, 6 and 7 subtract one.
            const int op = std::uniform_int_distribution<int>(0, 7)(random);
            std::string name;
            if (op == 0) {
                name = "all";
                s = Selection::All(w, h);
                std::fill(b.bits.begin(), b.bits.end(), 1);
            } else if (op == 1 && step % 5 == 0) {
                // Clearing is kept rare, as it throws away the shape built up so far: 12 of the 60
                // steps allow it, each with a chance of one in eight.
                name = "none";
                s = Selection::None(w, h);
                std::fill(b.bits.begin(), b.bits.end(), 0);
            } else if (op <= 3) {
                const Point p = corner();
                const Point q = corner();
                // Op 1 gets here on the steps where it may not clear, and then counts as an add.
                const bool add = op == 2 || op == 1;
                name = add ? "add rectangle" : "subtract rectangle";
                s = add ? s.WithRectangle(p, q, storage) : s.WithoutRectangle(p, q, storage);
                PaintRect(b, p, q, add ? 1 : 0);
            } else if (op == 4) {
                name = "invert";
                s = s.Inverted(storage);
                for (char& bit : b.bits)
                    bit = !bit;
            } else {
                Bitmap other(w, h);
                // Each hex is drawn on its own, so rows break into many short runs, far from any
                // rectangle.
                for (char& bit : other.bits)
                    bit = std::bernoulli_distribution(0.4)(random);
                const Selection o = FromBitmap(other, storage);
                const bool add = op == 5;
                name = add ? "add selection" : "subtract selection";
                s = add ? s.United(o, storage) : s.Subtracted(o, storage);
                // The bits are 0 or 1 and nothing else, so the bitwise forms act as union and
                // difference: 1 & !1 is 0, 1 & !0 is 1.
                for (std::size_t i = 0; i < b.bits.size(); ++i)
                    b.bits[i] = add ? (b.bits[i] | other.bits[i]) : (b.bits[i] & !other.bits[i]);
            }
            ExpectSame(s, b, "step " + std::to_string(step) + ": " + name);
            // An ASSERT inside ExpectSame leaves that function alone. Without this return the
            // later steps would run on from a state already known to differ.
            if (HasFatalFailure())
                return;
        }
    }
    // The selections were local to the loops above, so all of them are destroyed by now.
    EXPECT_TRUE(FolderEntries(spill.path()).empty()) << "the spill files go with the selections";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SelectionOracleTest,
                         ::testing::Values(MapSize{1, 1}, MapSize{1, 9}, MapSize{9, 1},
                                           MapSize{7, 5}, MapSize{70, 13}),
                         [](const auto& info) {
                             // The name may hold only letters, digits and underscores, hence an x
                             // between the numbers: 7x5.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(SelectionTest, RectanglesStayRectanglesAndSpillOnlyWhenIrregular)
{
    TempDir spill;
    const SelectionStorage storage{spill.path(), 1};
    // Corners in either order, both columns and rows included, clipped to the map.
    const Selection r = Selection::Rectangle(10, 8, {6, 5}, {2, -3});
    EXPECT_TRUE(r.IsRectangle());
    // Columns 2 to 6 and rows -3 to 5 are asked for; the rows are clipped to 0 to 5. That leaves 5
    // columns by 6 rows, 30 hexes, with the right and bottom sides one past the last.
    EXPECT_EQ(r.Bounds(), Rect(2, 0, 7, 6));
    EXPECT_EQ(r.Count(), 30u);
    // Two rectangles that make one stay one, however they were made.
    const Selection joined = r.WithRectangle({7, 0}, {9, 5}, storage);
    // Columns 7 to 9 touch column 6 over the same rows 0 to 5, so the union is columns 2 to 9. It
    // must not spill even with a threshold of one run.
    EXPECT_TRUE(joined.IsRectangle());
    EXPECT_FALSE(joined.IsSpilled());
    EXPECT_EQ(joined.Bounds(), Rect(2, 0, 10, 6));
    // One hex out of row 2 splits that row into columns 2 to 3 and 5 to 9. The shape is no
    // rectangle any more and passes the threshold.
    const Selection notched = joined.WithoutRectangle({4, 2}, {4, 2}, storage);
    EXPECT_FALSE(notched.IsRectangle());
    EXPECT_TRUE(notched.IsSpilled());
    EXPECT_EQ(notched.Count(), joined.Count() - 1);
    // The hex just right of the hole: outside after one inversion, inside again after two.
    EXPECT_TRUE(notched.Inverted(storage).Inverted(storage).Contains(5, 2));
    EXPECT_TRUE(Selection::All(10, 8).Inverted(storage).IsEmpty());
}

TEST(SelectionTest, CountsPastThirtyTwoBitsAndClipsToAnotherMap)
{
    TempDir spill;
    const SelectionStorage storage{spill.path(), 4};
    const Selection all = Selection::All(45000, 45000);
    EXPECT_EQ(all.Count(), 45000ull * 45000ull);
    // A hole in the middle of the whole map: runs of every row, two in the middle ones.
    const Selection holed = all.WithoutRectangle({100, 20000}, {44000, 20009}, storage);
    // Both corners are included: columns 100 to 44000 are 43901, rows 20000 to 20009 are 10, so
    // 439010 hexes are missing.
    EXPECT_EQ(holed.Count(), 45000ull * 45000ull - 43901ull * 10ull);
    EXPECT_TRUE(holed.IsSpilled());
    // The hole's first corner, then the hexes directly left and right of it, to catch an edge that
    // is off by one.
    EXPECT_FALSE(holed.Contains(100, 20000));
    EXPECT_TRUE(holed.Contains(99, 20000));
    EXPECT_TRUE(holed.Contains(44001, 20009));
    const Selection small = holed.ClippedTo(200, 20005, storage);
    // The hole does not shrink the bounds, since the rows above it still reach from column 0 to
    // 199.
    EXPECT_EQ(small.Bounds(), Rect(0, 0, 200, 20005));
    // Of the hole, the smaller map keeps columns 100 to 199 in rows 20000 to 20004: 100 by 5, so
    // 500 hexes are missing from 4001000.
    EXPECT_EQ(small.Count(), 200ull * 20005ull - 100ull * 5ull);
}

// ---- select same

MapCell RandomCell(std::mt19937& random)
{
    // Few values, so that regions are large and wind.
    return ComposeCell(std::uniform_int_distribution<int>(0, 2)(random),
                       std::uniform_int_distribution<int>(0, 1)(random));
}

// Keeps the map twice, in the store that is searched and in a plain vector. Walk and Everywhere
// work out the expected region from the vector, so a cell misread from the store shows up as a
// difference.
class SelectSameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options.storage = {spill.path(), 2};
        // The least the fill keeps: its bands come and go, and it reads back what it painted.
        options.fillRowCacheBytes = 1;
        options.walkRuns = 0;
    }

    // Random cells, or all alike with seed 0.
    void Make(int w, int h, unsigned seed)
    {
        std::mt19937 random(seed);
        cells.assign(static_cast<std::size_t>(w) * h, 0);
        ASSERT_TRUE(store.Open(dir.file("map.$$$"), w, h));
        // Cells are appended in the order CellAt indexes them, row after row; both copies depend
        // on that.
        for (MapCell& cell : cells) {
            cell = seed == 0 ? MapCell{0} : RandomCell(random);
            store.AppendCell(static_cast<BYTE>(CellTerrain(cell)),
                             static_cast<BYTE>(CellElevation(cell)));
        }
        store.Flush();
    }

    // The point must be on the map, as nothing is checked here. Walk tests a neighbour's bounds
    // before it asks.
    MapCell CellAt(Point p) const
    {
        return cells[static_cast<std::size_t>(p.y) * store.Width() + p.x];
    }

    // The region by a plain breadth-first walk over the grid's neighbours.
    Bitmap Walk(Point start, PaintMode mode) const
    {
        Bitmap b(store.Width(), store.Height());
        std::deque<Point> todo{start};
        b.at(start.x, start.y) = 1;
        while (!todo.empty()) {
            const Point p = todo.front();
            todo.pop_front();
            for (const Point n : HexNeighbours(p)) {
                // The bounds come first, because the bitmap may not be read outside them. A bit
                // already set means that the hex has been queued.
                if (n.x < 0 || n.y < 0 || n.x >= b.width || n.y >= b.height || b.at(n.x, n.y))
                    continue;
                // Compared with the start, not with the hex it was reached from, so the region is
                // defined by one cell throughout.
                if (SameRegion(CellAt(n), CellAt(start), mode)) {
                    // Marked when queued, not when taken out; otherwise a hex next to several of
                    // the region would be queued once for each.
                    b.at(n.x, n.y) = 1;
                    todo.push_back(n);
                }
            }
        }
        return b;
    }

    // The same test as in Walk without the need to be connected, so islands of matching cells
    // elsewhere count too.
    Bitmap Everywhere(Point start, PaintMode mode) const
    {
        Bitmap b(store.Width(), store.Height());
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                b.at(x, y) = SameRegion(CellAt({x, y}), CellAt(start), mode);
        return b;
    }

    TempDir dir;
    // Apart from the map's folder, so that a test can ask for this one to be empty while the map
    // file exists.
    TempDir spill;
    // Declared after the folders, so it is destroyed before they are.
    MapStore store;
    std::vector<MapCell> cells;
    SelectSameOptions options;
};

constexpr PaintMode kModes[] = {PaintMode::terrainAndElevation, PaintMode::terrainOnly,
                                PaintMode::elevationOnly};

TEST_F(SelectSameTest, MatchesABreadthFirstWalkAndAPlainScanInEveryMode)
{
    // The last size must stay 130x40: the check at the end reads back the map this loop leaves
    // behind.
    const MapSize sizes[] = {{1, 1}, {1, 17}, {17, 1}, {23, 19}, {130, 40}};
    // Starts at 1 because Make takes 0 to mean a uniform map.
    unsigned seed = 1;
    // On the map itself, the whole of it in the fill's cache; and on a copy, the fill keeping
    // four rows and the walk no run.
    for (const bool onCopy : {false, true})
        for (const MapSize size : sizes) {
            SCOPED_TRACE(onCopy ? "on a copy" : "on the map");
            options.fillRowCacheBytes = onCopy ? 1 : SelectSameOptions().fillRowCacheBytes;
            options.walkRuns = onCopy ? 0 : SelectSameOptions().walkRuns;
            // Make opens the same file name again for each size, so the map before has to be
            // closed first.
            store.Close();
            Make(size.width, size.height, seed++);
            std::mt19937 random(seed);
            for (const PaintMode mode : kModes) {
                for (int trial = 0; trial < 4; ++trial) {
                    const Point start{
                        std::uniform_int_distribution<int>(0, size.width - 1)(random),
                        std::uniform_int_distribution<int>(0, size.height - 1)(random)};
                    const std::string where =
                        std::to_string(size.width) + "x" + std::to_string(size.height) + " mode " +
                        std::to_string(static_cast<int>(mode)) + " from " +
                        std::to_string(start.x) + "," + std::to_string(start.y);
                    const SelectSameResult connected = SelectSame(store, start, mode, options);
                    EXPECT_FALSE(connected.cancelled);
                    ExpectSame(connected.selection, Walk(start, mode), "connected " + where);
                    const SelectSameResult all = SelectSameEverywhere(store, start, mode, options);
                    EXPECT_FALSE(all.cancelled);
                    ExpectSame(all.selection, Everywhere(start, mode), "everywhere " + where);
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    // The map is as it was, and neither the fill's copy nor a spill file is left.
    std::vector<BYTE> row(130);
    for (int y = 0; y < 40; ++y) {
        store.GetRow(0, y, 130, row.data());
        for (int x = 0; x < 130; ++x)
            ASSERT_EQ(row[static_cast<std::size_t>(x)], CellAt({x, y}));
    }
    EXPECT_TRUE(FolderEntries(spill.path()).empty());
}

TEST_F(SelectSameTest, OffTheMapSelectsNothing)
{
    // Columns are 0 to 4 and rows 0 to 3, so 5,0 is just past the right edge and 0,-1 just above
    // the top. There is no cell to match there, and the answer is an empty selection, not an
    // error.
    Make(5, 4, 3);
    EXPECT_TRUE(SelectSame(store, {5, 0}, PaintMode::terrainOnly, options).selection.IsEmpty());
    EXPECT_TRUE(
        SelectSameEverywhere(store, {0, -1}, PaintMode::terrainOnly, options).selection.IsEmpty());
}

// Cancels by throwing WorkCancelled out of a report, and counts what was begun and ended so that
// the test can see the two agree.
class CancelAfter : public MapProgress {
public:
    explicit CancelAfter(int reports) : m_left(reports) {}
    void Begin(const char* text, int low, int) override
    {
        texts.push_back(text);
        m_nextPos = low;
    }
    void End() override { ++ended; }
    std::vector<std::string> texts;
    int ended = 0;

protected:
    void Report(int pos) override
    {
        m_nextPos = pos + 1;
        // With 1 the first report passes and the second throws. The count then goes below zero, so
        // a later report would not throw again.
        if (m_left-- == 0)
            throw WorkCancelled();
    }

private:
    int m_left;
};

// Cancelled by the check or by the progress, part way: the result says so and selects
// nothing, the selection held before is untouched, the progress is ended, nothing is left in
// the spill folder.
TEST_F(SelectSameTest, CancelledPartWayLeavesThePreviousSelection)
{
    // Seed 0 makes one region of all 60000 hexes, so both ways of selecting have long work to be
    // stopped in.
    Make(300, 200, 0);
    const Selection before = Selection::Rectangle(300, 200, {3, 4}, {10, 12});
    for (const bool byProgress : {false, true}) {
        for (const bool everywhere : {false, true}) {
            SCOPED_TRACE(std::string(byProgress ? "progress" : "check") +
                         (everywhere ? " everywhere" : " connected"));
            SelectSameOptions cancelling = options;
            cancelling.storage.memoryRuns = kSelectionMemoryRuns;
            int asked = 0;
            CancelAfter progress(1);
            if (byProgress)
                cancelling.progress = &progress;
            else
                cancelling.isCancelled = [&asked] { return ++asked > 3; };
            // Plays the caller's part: the old selection is replaced only by a result that was not
            // cancelled.
            Selection held = before;
            const Point start{0, 0};
            const PaintMode mode = PaintMode::terrainAndElevation;
            const SelectSameResult r = everywhere
                                           ? SelectSameEverywhere(store, start, mode, cancelling)
                                           : SelectSame(store, start, mode, cancelling);
            ASSERT_TRUE(r.cancelled);
            EXPECT_TRUE(r.selection.IsEmpty());
            if (!r.cancelled)
                held = r.selection;
            EXPECT_EQ(held.Bounds(), before.Bounds());
            EXPECT_EQ(held.Count(), before.Count());
            if (byProgress) {
                // Each stretch of the work begun is ended, and says what the work is.
                EXPECT_EQ(progress.ended, static_cast<int>(progress.texts.size()));
                for (const std::string& text : progress.texts)
                    EXPECT_EQ(text, "Selecting...");
            }
            EXPECT_TRUE(FolderEntries(spill.path()).empty());
        }
    }
}

}  // namespace
