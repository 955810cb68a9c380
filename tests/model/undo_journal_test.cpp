// SPDX-License-Identifier: MIT
#include "model/undo_journal.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "model/cell_runs.h"
#include "support/temp_dir.h"

namespace {

// Cells with no three equal in a row, so that their coding is as long as they are.
std::vector<BYTE> Varied(std::size_t count, std::uint32_t seed)
{
    std::vector<BYTE> cells(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A plain generator that wraps at 32 bits, so the same seed gives the same cells on each
        // run. The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1664525u + 1013904223u;
        cells[i] = static_cast<BYTE>(seed >> 24);
        // Flipping the lowest bit makes the cell differ from the one before it, so no three equal
        // cells can end here: 5, 5, 5 becomes 5, 5, 4.
        if (i >= 2 && cells[i] == cells[i - 1] && cells[i] == cells[i - 2])
            cells[i] ^= 1;
    }
    return cells;
}

TEST(CellRunsTest, CodingsRoundTripAndStaySmall)
{
    // 300 pairs are 600 cells. The value wraps from 255 to 0, so neighbouring pairs still differ.
    // This is the bad case for a coding that gains only from three equal cells on.
    std::vector<BYTE> pairs;
    for (int i = 0; i < 300; ++i)
        pairs.insert(pairs.end(), {BYTE(i), BYTE(i)});
    // 2000 equal cells, 700 varied ones, and equal cells again up to a single different one at the
    // very end.
    std::vector<BYTE> mixed(5000, 0x24);
    const std::vector<BYTE> noise = Varied(700, 9);
    std::copy(noise.begin(), noise.end(), mixed.begin() + 2000);
    mixed[4999] = 0x11;
    const struct {
        const char* what;
        std::vector<BYTE> cells;
        std::size_t most;  // bytes of the coding at most
    } cases[] = {
        {"nothing", {}, 0},
        {"one cell", {0x3A}, 2},
        {"three equal", {7, 7, 7}, 2},
        {"a uniform row of 10000", std::vector<BYTE>(10000, 0x42), 4},
        {"a uniform row of 45000", std::vector<BYTE>(45000, 0), 4},
        {"pairs, never three equal", pairs, pairs.size() + 2},
        {"noise", Varied(1000, 3), 1000 + 2},
        {"sea, an island, sea", mixed, 700 + 20},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> coded{0xEE};  // the coding is appended after what is there
        AppendCellRuns(c.cells.data(), c.cells.size(), coded);
        // The byte 0xEE that was there before is not part of the coding, so it is taken off the
        // length.
        EXPECT_LE(coded.size() - 1, c.most) << c.what;
        // One cell more than asked for, to notice a write past the count.
        std::vector<BYTE> back(c.cells.size() + 1, 0x99);
        const BYTE* end = coded.data() + coded.size();
        // On success the reader returns the place where it stopped, which must be the exact end of
        // the coding.
        EXPECT_EQ(ReadCellRuns(coded.data() + 1, end, back.data(), c.cells.size()), end) << c.what;
        EXPECT_EQ(std::vector<BYTE>(back.begin(), back.end() - 1), c.cells) << c.what;
        EXPECT_EQ(back.back(), 0x99) << c.what << ": written past the count";
    }
}

// The coder as it was first written, one byte at a time: the wide coder must match it exactly.
std::vector<BYTE> ReferenceCoding(const std::vector<BYTE>& cells)
{
    std::vector<BYTE> out;
    std::size_t literal = 0;
    const auto flush = [&](std::size_t end) {
        if (end > literal) {
            AppendCount(static_cast<std::uint64_t>(end - literal) << 1, out);
            out.insert(out.end(), cells.begin() + literal, cells.begin() + end);
        }
    };
    for (std::size_t i = 0; i < cells.size();) {
        std::size_t same = i + 1;
        while (same < cells.size() && cells[same] == cells[i])
            ++same;
        if (same - i >= 3) {
            flush(i);
            AppendCount((static_cast<std::uint64_t>(same - i) << 1) | 1, out);
            out.push_back(cells[i]);
            literal = same;
        }
        i = same;
    }
    flush(cells.size());
    return out;
}

// Rows of every length up to 200 and a widest one, each shaped several ways, including a run
// of every length from every offset so that runs begin and end on each side of every word.
std::vector<std::vector<BYTE>> CoderRows()
{
    std::vector<std::vector<BYTE>> rows;
    std::uint32_t seed = 7;
    const auto random = [&seed](std::size_t n, unsigned values) {
        std::vector<BYTE> cells(n);
        for (auto& c : cells) {
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<BYTE>((seed >> 24) % values);
        }
        return cells;
    };
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n)
        lengths.push_back(n);
    lengths.push_back(45000);
    for (const std::size_t n : lengths) {
        rows.push_back(std::vector<BYTE>(n, 0x5A));                // uniform
        rows.push_back(Varied(n, static_cast<std::uint32_t>(n)));  // no runs at all
        rows.push_back(random(n, 2));                              // many short runs
        rows.push_back(random(n, 256));                            // noise
        std::vector<BYTE> stripes(n);                              // runs of 1, 2, 3, ...
        for (std::size_t i = 0, len = 1, at = 0; i < n; ++i, ++at) {
            if (at == len) {
                at = 0;
                ++len;
            }
            stripes[i] = static_cast<BYTE>(len & 1 ? 0xFF : 0x00);
        }
        rows.push_back(stripes);
        std::vector<BYTE> alternating(n);  // a maze's row: no repeat anywhere
        for (std::size_t i = 0; i < n; ++i)
            alternating[i] = static_cast<BYTE>(i & 1 ? 0x23 : 0x44);
        rows.push_back(alternating);
        if (n > 0) {
            std::vector<BYTE> lastDiffers(n, 0x11);
            lastDiffers.back() = 0x12;
            rows.push_back(lastDiffers);
        }
    }
    // Long runs that end before the row does, about where the coder stops trusting words alone.
    for (std::size_t len = 250; len <= 300; ++len)
        for (std::size_t n : {len, len + 1, std::size_t{700}}) {
            std::vector<BYTE> row = Varied(n, static_cast<std::uint32_t>(len));
            std::fill(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(len), BYTE{0xC3});
            rows.push_back(row);
        }
    for (std::size_t n : {std::size_t{80}, std::size_t{200}}) {
        for (std::size_t from = 0; from < 40; ++from) {
            for (std::size_t len = 1; len <= 40; ++len) {
                std::vector<BYTE> row = Varied(n, static_cast<std::uint32_t>(from * 41 + len));
                std::fill(row.begin() + from, row.begin() + from + len, BYTE{0xC3});
                rows.push_back(row);
                std::vector<BYTE> tailRun = Varied(n, 3);
                std::fill(tailRun.end() - from - len, tailRun.end() - from, BYTE{0xC3});
                rows.push_back(tailRun);
            }
        }
    }
    return rows;
}

TEST(CellRunsTest, TheWideCoderWritesWhatTheByteCoderWrote)
{
    for (const auto& row : CoderRows()) {
        std::vector<BYTE> coded;
        AppendCellRuns(row.data(), row.size(), coded);
        ASSERT_EQ(coded, ReferenceCoding(row)) << "a row of " << row.size();
    }
}

TEST(CellRunsTest, EqualEndsMatchAByteByByteCount)
{
    // Two rows that differ at the marked cells; the ends that agree are counted both ways.
    struct Case {
        std::size_t count;
        std::vector<std::size_t> differ;
    };
    std::vector<Case> cases = {{0, {}},          {45000, {}},         {45000, {0}},
                               {45000, {44999}}, {45000, {7, 44992}}, {45000, {22500}}};
    for (std::size_t n = 1; n <= 200; ++n) {
        cases.push_back({n, {}});
        for (std::size_t at = 0; at < n; ++at)
            cases.push_back({n, {at}});
        if (n >= 2)
            cases.push_back({n, {n / 3, n - 1 - n / 3}});
    }
    for (const auto& c : cases) {
        const std::vector<BYTE> a = Varied(c.count, 11);
        std::vector<BYTE> b = a;
        for (const std::size_t at : c.differ)
            b[at] ^= 0x80;
        std::size_t head = 0;
        while (head < c.count && a[head] == b[head])
            ++head;
        std::size_t tail = 0;
        while (tail < c.count && a[c.count - 1 - tail] == b[c.count - 1 - tail])
            ++tail;
        EXPECT_EQ(EqualPrefix(a.data(), b.data(), c.count), head) << c.count;
        EXPECT_EQ(EqualSuffix(a.data(), b.data(), c.count), tail) << c.count;
    }
}

TEST(CellRunsTest, DamagedCodingsAreRefused)
{
    // 70 equal cells, 60 varied ones and 70 equal again, so the cuts below fall into both kinds of
    // piece and between them.
    std::vector<BYTE> cells(200, 5);
    const std::vector<BYTE> noise = Varied(60, 4);
    std::copy(noise.begin(), noise.end(), cells.begin() + 70);
    std::vector<BYTE> coded;
    AppendCellRuns(cells.data(), cells.size(), coded);
    std::vector<BYTE> back(cells.size());
    // Every cut-off coding falls short of the cells.
    for (std::size_t cut = 0; cut < coded.size(); ++cut)
        EXPECT_EQ(ReadCellRuns(coded.data(), coded.data() + cut, back.data(), back.size()), nullptr)
            << cut;
    // More cells than asked for, a piece of none, a number that never ends.
    EXPECT_EQ(ReadCellRuns(coded.data(), coded.data() + coded.size(), back.data(), 199), nullptr);
    const BYTE empty[] = {0x00, 0x01};
    EXPECT_EQ(ReadCellRuns(empty, empty + 2, back.data(), 1), nullptr);
    const std::vector<BYTE> endless(11, 0xFF);
    EXPECT_EQ(ReadCellRuns(endless.data(), endless.data() + endless.size(), back.data(), 1),
              nullptr);
}

// Every cell of the map, row by row.
std::vector<BYTE> AllCells(MapStore& store)
{
    std::vector<BYTE> all(static_cast<std::size_t>(store.Width()) * store.Height());
    for (int y = 0; y < store.Height(); ++y)
        store.GetRow(0, y, store.Width(), all.data() + static_cast<std::size_t>(y) * store.Width());
    return all;
}

// A run of one value. It may reach past the edges of the map, and some tests rely on that.
struct CellRun {
    int x, y, count;
    BYTE value;
};

class UndoJournalTest : public ::testing::Test {
protected:
    // A W x H map of varied cells, opened (at its save point) with a fresh history.
    void MakeMap(int w, int h, std::uint64_t cap = UndoJournal::kDefaultCap,
                 std::size_t maxSteps = UndoJournal::kDefaultMaxSteps)
    {
        ASSERT_TRUE(store.Open(dir.file("map.scratch"), w, h));
        const std::vector<BYTE> cells = Varied(static_cast<std::size_t>(w) * h, 17);
        store.AppendBlock(cells.data(), static_cast<unsigned>(cells.size()));
        store.Flush();
        store.MarkSaved(dir.file("map.txt"));
        journal.Open(JournalPath(), cap, maxSteps);
    }
    std::string JournalPath() const { return UndoJournalPath(dir.file("map.scratch")); }

    std::string Cells()
    {
        const std::vector<BYTE> all = AllCells(store);
        return std::string(all.begin(), all.end());
    }
    void Write(const CellRun& r)
    {
        const std::vector<BYTE> cells(static_cast<std::size_t>(r.count), r.value);
        journal.WriteRun(r.x, r.y, r.count, cells.data());
    }
    void Step(const char* name, std::initializer_list<CellRun> runs)
    {
        journal.BeginStep(name);
        for (const CellRun& r : runs)
            Write(r);
        journal.EndStep();
    }
    // A step that writes every row whole, varied cells from `seed`.
    void NoisyStep(std::uint32_t seed, int times = 1)
    {
        journal.BeginStep("Rectangle");
        for (int t = 0; t < times; ++t)
            for (int y = 0; y < store.Height(); ++y) {
                const std::vector<BYTE> cells = Varied(store.Width(), seed + 31 * y + t);
                journal.WriteRun(0, y, store.Width(), cells.data());
            }
        journal.EndStep();
    }

    TempDir dir;
    MapStore store;
    UndoJournal journal{store};
};

TEST_F(UndoJournalTest, UndoAndRedoWalkThroughEveryState)
{
    MakeMap(8, 5);
    const struct {
        const char* name;
        std::initializer_list<CellRun> runs;
    } steps[] = {
        {"Paint", {{3, 2, 1, 0x07}}},
        // Hexes written twice within the step must get their first old value back.
        {"Line", {{0, 1, 6, 0x21}, {2, 1, 3, 0x33}, {1, 0, 2, 0x05}, {0, 1, 2, 0x44}}},
        // Runs reaching past the map's edges, and rows outside it.
        {"Rectangle", {{-3, 0, 6, 0x1A}, {5, 4, 10, 0x2B}, {0, -1, 8, 1}, {0, 5, 8, 1}}},
        {"Fill", {{0, 0, 8, 0}, {0, 1, 8, 0}, {0, 2, 8, 0}, {0, 3, 8, 0}, {0, 4, 8, 0}}},
        {"Paint", {{3, 2, 1, 0x07}, {4, 2, 1, 0x07}}},
    };
    // states[i] is the map after i steps, so five steps give six states, and undoing step i must
    // lead to states[i - 1].
    std::vector<std::string> states{Cells()};
    for (const auto& s : steps) {
        journal.BeginStep(s.name);
        for (const CellRun& r : s.runs)
            Write(r);
        journal.EndStep();
        // A step that changes nothing is not kept. It would shift the history against the table,
        // so each one has to alter the map.
        ASSERT_NE(Cells(), states.back()) << s.name;
        states.push_back(Cells());
    }
    EXPECT_FALSE(journal.CanRedo());
    EXPECT_EQ(journal.RedoName(), "");
    for (std::size_t i = std::size(steps); i > 0; --i) {
        ASSERT_TRUE(journal.CanUndo());
        EXPECT_EQ(journal.UndoName(), steps[i - 1].name);
        EXPECT_TRUE(journal.Undo());
        EXPECT_EQ(Cells(), states[i - 1]) << "undoing step " << i;
        EXPECT_EQ(journal.RedoName(), steps[i - 1].name);
    }
    EXPECT_FALSE(journal.CanUndo());
    EXPECT_FALSE(journal.Undo());
    EXPECT_EQ(journal.UndoName(), "");
    for (std::size_t i = 1; i <= std::size(steps); ++i) {
        EXPECT_TRUE(journal.Redo());
        EXPECT_EQ(Cells(), states[i]) << "redoing step " << i;
    }
    EXPECT_FALSE(journal.Redo());
}

// A band of rows handed over at once, as a fill hands them, must leave the history a run at a
// time would: the same records, and undo and redo through the same states. The rows are wide
// enough for the gap between two runs to pass the writer's joining distance.
TEST_F(UndoJournalTest, ChangedRowsGoInAsTheirRunsWould)
{
    constexpr int kWidth = static_cast<int>(kJoinGapBytes) + 500;
    constexpr int kRows = 6;
    const struct {
        const char* what;
        ChangedColumns changed[kRows];
        std::uint64_t cap;
    } cases[] = {
        {"whole rows, joined", {{0, kWidth - 1}, {0, kWidth - 1}, {0, kWidth - 1},
                                {0, kWidth - 1}, {0, kWidth - 1}, {0, kWidth - 1}}, 1 << 30},
        {"rows without a change between",
         {{}, {5, 40}, {}, {}, {7, 7}, {kWidth - 3, kWidth - 1}}, 1 << 30},
        // Far apart: the second run is past the joining gap from the first.
        {"runs too far apart to join",
         {{0, 10}, {kWidth - 20, kWidth - 1}, {0, 0}, {kWidth - 1, kWidth - 1}, {}, {3, 90}},
         1 << 30},
        {"a step that outgrows the cap", {{0, kWidth - 1}, {0, kWidth - 1}, {}, {1, 2}, {}, {}},
         200},
    };
    for (const auto& c : cases) {
        std::uint64_t journals[2] = {};
        std::string painted[2];
        for (const bool banded : {false, true}) {
            journal.Close();
            store.Close();
            MakeMap(kWidth, kRows + 2, c.cap);
            Step("Paint", {{0, 0, 1, 0x61}});
            const std::string before = Cells();
            // Cells outside the runs as the map holds them; inside, noise that keeps some of the
            // map's cells (ends that change nothing are left out of the records).
            std::vector<BYTE> cells(static_cast<std::size_t>(kWidth) * kRows);
            store.GetRows(1, kRows, cells.data());
            const std::vector<BYTE> noise = Varied(cells.size(), 5);
            for (int i = 0; i < kRows; ++i)
                for (int x = c.changed[i].left; x <= c.changed[i].right; ++x) {
                    const std::size_t at = static_cast<std::size_t>(i) * kWidth + x;
                    if (x % 7 != 3)
                        cells[at] = noise[at];
                }
            journal.BeginStep("Fill");
            if (banded)
                journal.WriteChangedRows(1, kRows, kWidth, c.changed, cells.data());
            else
                static_cast<CellRunWriter&>(journal).CellRunWriter::WriteChangedRows(
                    1, kRows, kWidth, c.changed, cells.data());
            journal.EndStep();
            painted[banded] = Cells();
            journals[banded] = journal.GetHistoryBytes();
            if (c.cap >= (1u << 30)) {
                ASSERT_TRUE(journal.Undo()) << c.what;
                EXPECT_EQ(Cells(), before) << c.what << (banded ? ", banded" : "");
                ASSERT_TRUE(journal.Redo()) << c.what;
                EXPECT_EQ(Cells(), painted[banded]) << c.what;
            } else {
                EXPECT_FALSE(journal.CanUndo()) << c.what;
            }
        }
        EXPECT_EQ(painted[1], painted[0]) << c.what;
        EXPECT_EQ(journals[1], journals[0]) << c.what << ": the history's bytes";
    }
}

TEST_F(UndoJournalTest, RunsThatChangeNothingLeaveNoStep)
{
    MakeMap(6, 3);
    std::vector<BYTE> row(6);
    store.GetRow(0, 1, 6, row.data());
    journal.BeginStep("Paint");
    journal.WriteRun(0, 1, 6, row.data());  // the row as it is
    Write({-5, 0, 3, 9});                   // left of the map
    Write({0, 7, 3, 9});                    // below it
    EXPECT_FALSE(journal.CanUndo());        // not while the step is open
    journal.EndStep();
    EXPECT_FALSE(journal.CanUndo());
    // Runs equal to the map and runs outside it must not take up room in the journal either.
    EXPECT_EQ(journal.GetHistoryBytes(), 0u);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_THROW(Write({0, 0, 1, 1}), std::logic_error);  // outside a step
}

TEST_F(UndoJournalTest, ANewStepDropsTheUndoneFuture)
{
    MakeMap(5, 2);
    const std::string before = Cells();
    Step("Paint", {{0, 0, 2, 0x0B}});
    const std::string afterA = Cells();
    Step("Line", {{0, 1, 5, 0x0C}});
    ASSERT_TRUE(journal.Undo());
    // Written after Line was undone, so Line can no longer be redone. Paint and Fill remain, which
    // gives the two steps counted below.
    Step("Fill", {{1, 0, 4, 0x0D}});
    EXPECT_FALSE(journal.CanRedo());
    EXPECT_EQ(journal.GetStepCount(), 2u);
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(Cells(), afterA);
    EXPECT_EQ(journal.RedoName(), "Fill");
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(Cells(), before);
}

// Redo is lost only to a step that changes the map: a step cancelled (midway through a fill),
// one that changed nothing and one left by an exception keep it, and the map redone is exact.
TEST_F(UndoJournalTest, UndoneStepsOutliveAStepThatChangesNothing)
{
    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"cancelled", [this] {
             journal.BeginStep("Fill");
             Write({0, 0, 9, 0x3E});
             Write({0, 1, 9, 0x3F});
             EXPECT_TRUE(journal.CancelStep());
         }},
        {"changing nothing", [this] { Step("Paint", {{-4, 0, 2, 0x3E}}); }},
        {"left by an exception", [this] {
             try {
                 JournalStep step(journal, "Line");
                 Write({2, 2, 5, 0x3E});
                 throw std::runtime_error("given up");
             } catch (const std::runtime_error&) {
             }
         }},
    };
    for (const auto& c : cases) {
        MakeMap(9, 4);
        Step("Paint", {{1, 1, 3, 0x0B}});
        Step("Fill", {{0, 2, 9, 0x0C}, {0, 3, 9, 0x0C}});
        const std::string done = Cells();
        ASSERT_TRUE(journal.Undo());
        const std::string undone = Cells();
        c.open();
        EXPECT_EQ(Cells(), undone) << c.what;
        ASSERT_TRUE(journal.CanRedo()) << c.what;
        EXPECT_EQ(journal.RedoName(), "Fill") << c.what;
        ASSERT_TRUE(journal.Redo()) << c.what;
        EXPECT_EQ(Cells(), done) << c.what;
        // A step that changes a hex after that still drops what was undone.
        ASSERT_TRUE(journal.Undo());
        Step("Paint", {{4, 0, 1, 0x2D}});
        EXPECT_FALSE(journal.CanRedo()) << c.what;
        ASSERT_TRUE(journal.Undo());
        EXPECT_EQ(Cells(), undone) << c.what;
    }
}

// A step that needs the room of undone steps takes it before the done ones'.
TEST_F(UndoJournalTest, UndoneStepsGiveWayFirstUnderTheCap)
{
    MakeMap(100, 10, 6000);
    NoisyStep(1);
    const std::string afterFirst = Cells();
    NoisyStep(2);
    ASSERT_TRUE(journal.Undo());
    journal.BeginStep("Fill");
    for (int y = 0; y < 10; ++y) {
        const std::vector<BYTE> cells = Varied(100, 500 + y);
        journal.WriteRun(0, y, 100, cells.data());
    }
    journal.EndStep();
    EXPECT_FALSE(journal.CanRedo());
    EXPECT_LE(journal.GetHistoryBytes(), 6000u);
    ASSERT_TRUE(journal.CanUndo());
    EXPECT_EQ(journal.UndoName(), "Fill");
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(Cells(), afterFirst);
}

// p: a new step, s: a save, u: undo, r: redo; after each, whether the map counts as changed.
TEST_F(UndoJournalTest, TheChangedMarkFollowsTheSavePoint)
{
    const struct {
        const char* ops;
        const char* changed;
    } cases[] = {
        {"pu", "10"},              // back to the state opened
        {"pspuur", "101010"},      // paint, save, paint, undo, undo, redo
        {"ppsuuurr", "11011110"},  // an undo with nothing left changes nothing
        {"psupu", "10111"},        // the saved state went with the undone future
        {"pusru", "10010"},        // saved at the state opened, after an undo
    };
    for (const auto& c : cases) {
        MapStore mapStore;
        ASSERT_TRUE(mapStore.Open(dir.file("sequence.scratch"), 4, 4));
        const std::vector<BYTE> cells = Varied(16, 5);
        mapStore.AppendBlock(cells.data(), 16);
        mapStore.MarkSaved("sequence.txt");
        std::string flips;
        mapStore.SetDirtyListener([&](bool dirty) { flips += dirty ? '+' : '-'; });
        UndoJournal history(mapStore);
        history.Open(dir.file("sequence.journal"));
        std::string changed;
        BYTE value = 0x30;
        for (const char* op = c.ops; *op; ++op) {
            switch (*op) {
            case 'p':
                history.BeginStep("Paint");
                ++value;
                history.WriteRun(1, 1, 1, &value);
                history.EndStep();
                break;
            case 's':
                mapStore.MarkSaved("sequence.txt");
                history.MarkSavePoint();
                break;
            case 'u': history.Undo(); break;
            case 'r': history.Redo(); break;
            }
            changed += mapStore.IsDirty() ? '1' : '0';
            EXPECT_EQ(history.IsAtSavePoint(), !mapStore.IsDirty()) << c.ops << " at " << *op;
        }
        EXPECT_EQ(changed, c.changed) << c.ops;
        // The listener heard each flip once, as the title would.
        std::string expected;
        char last = '0';
        for (char ch : changed) {
            if (ch != last)
                expected += ch == '1' ? '+' : '-';
            last = ch;
        }
        EXPECT_EQ(flips, expected) << c.ops;
    }
}

TEST_F(UndoJournalTest, ARecoveredMapStartsAnEmptyHistoryWithNoSavePoint)
{
    {
        MapStore first;
        ASSERT_TRUE(first.Open(dir.file("left.scratch"), 3, 3));
        const std::vector<BYTE> cells = Varied(9, 2);
        first.AppendBlock(cells.data(), 9);
    }
    // The journal of the editor that crashed is still there.
    const std::string path = UndoJournalPath(dir.file("left.scratch"));
    dir.write("left.scratch.journal", std::string(300, '\x5A'));
    ASSERT_TRUE(store.Adopt(dir.file("left.scratch"), 3, 3, dir.file("left.txt")));
    journal.Open(path);
    EXPECT_FALSE(journal.CanUndo());
    EXPECT_EQ(journal.GetFileLength(), 0u);
    EXPECT_FALSE(journal.IsAtSavePoint());
    const std::string recovered = Cells();
    Step("Paint", {{0, 0, 3, 0x44}});
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(Cells(), recovered);
    EXPECT_TRUE(store.IsDirty());  // still not what the map file holds
    store.Close();
}

TEST_F(UndoJournalTest, TheJournalLeavesNoFileAndFollowsNoLink)
{
    const struct {
        const char* what;
        bool link;
    } cases[] = {{"nothing there", false}, {"a link planted there", true}};
    for (const auto& c : cases) {
        MapStore mapStore;
        UndoJournal history(mapStore);
        dir.write("victim", "keep me");
        const std::string path = dir.file("planted.journal");
        std::filesystem::remove(path);
        if (c.link)
            std::filesystem::create_symlink(dir.file("victim"), path);
        history.Open(path);
        EXPECT_TRUE(history.IsOpen()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << c.what;
        EXPECT_EQ(dir.read("victim"), "keep me") << c.what;
    }
    MapStore mapStore;
    UndoJournal history(mapStore);
    EXPECT_THROW(history.Open(dir.file("no/such/folder/x.journal")), FileException);
    EXPECT_FALSE(history.IsOpen());
    EXPECT_THROW(history.BeginStep("Paint"), std::logic_error);
}

TEST_F(UndoJournalTest, TheCapDropsTheOldestStep)
{
    MakeMap(20, 4);
    // Three steps of one size: each rewrites a row of varied cells with one value.
    journal.BeginStep("Paint");
    Write({0, 0, 20, 0x01});
    journal.EndStep();
    // Measures what one such step costs, so that the cap can be set from it and not from a fixed
    // number.
    const std::uint64_t stepBytes = journal.GetHistoryBytes();
    ASSERT_TRUE(journal.Undo());
    // Room for two and a half steps: two fit and a third does not. If a step took 40 bytes, the
    // cap would be 100.
    const std::uint64_t cap = stepBytes * 5 / 2;
    // Opening again empties the history and starts with the new cap, on the map as it was before
    // the measured step.
    journal.Open(JournalPath(), cap);

    const std::string before = Cells();
    Step("Paint", {{0, 0, 20, 0x01}});
    const std::string afterFirst = Cells();
    Step("Line", {{0, 1, 20, 0x02}});
    EXPECT_EQ(journal.GetStepCount(), 2u);
    Step("Fill", {{0, 2, 20, 0x03}});
    EXPECT_EQ(journal.GetStepCount(), 2u);
    EXPECT_LE(journal.GetHistoryBytes(), cap);
    EXPECT_LE(journal.GetFileLength(), cap);
    ASSERT_TRUE(journal.Undo());
    EXPECT_EQ(journal.UndoName(), "Line");
    ASSERT_TRUE(journal.Undo());
    EXPECT_FALSE(journal.CanUndo());  // the first step is gone
    // With Paint dropped, its change can no longer be taken back and the map stops at the state
    // after it.
    EXPECT_EQ(Cells(), afterFirst);
    EXPECT_NE(Cells(), before);
}

// Many steps through a small ring: its records wrap around the file's end, and what is kept
// still undoes and redoes exactly.
TEST_F(UndoJournalTest, TheNewestStepsStayUndoableThroughTheRing)
{
    const struct {
        std::uint64_t cap;
        std::size_t maxSteps;
    } cases[] = {{700, UndoJournal::kDefaultMaxSteps}, {4093, 5}};
    for (const auto& c : cases) {
        MapStore mapStore;
        ASSERT_TRUE(mapStore.Open(dir.file("ring.scratch"), 30, 10));
        const std::vector<BYTE> cells = Varied(300, 8);
        mapStore.AppendBlock(cells.data(), 300);
        UndoJournal history(mapStore);
        history.Open(dir.file("ring.journal"), c.cap, c.maxSteps);
        std::vector<std::vector<BYTE>> states;
        auto snapshot = [&] { return AllCells(mapStore); };
        states.push_back(snapshot());
        for (int i = 0; i < 60; ++i) {
            history.BeginStep("Paint");
            const std::vector<BYTE> run = Varied(1 + i % 23, 100 + i);
            history.WriteRun(i % 9, i % 10, static_cast<int>(run.size()), run.data());
            if (i % 4 == 0)
                history.WriteRun(0, (i + 3) % 10, static_cast<int>(run.size()), run.data());
            history.EndStep();
            states.push_back(snapshot());
            EXPECT_LE(history.GetFileLength(), c.cap);
            EXPECT_LE(history.GetStepCount(), c.maxSteps);
        }
        std::size_t kept = history.GetStepCount();
        ASSERT_GE(kept, 2u) << c.cap;
        for (std::size_t i = 0; i < kept; ++i) {
            ASSERT_TRUE(history.Undo());
            EXPECT_EQ(snapshot(), states[states.size() - 2 - i]) << c.cap << " undo " << i;
        }
        EXPECT_FALSE(history.CanUndo());
        for (std::size_t i = kept; i > 0; --i) {
            ASSERT_TRUE(history.Redo());
            EXPECT_EQ(snapshot(), states[states.size() - i]) << c.cap << " redo " << i;
        }
    }
}

TEST_F(UndoJournalTest, AStepLargerThanTheCapPaintsAndEmptiesTheHistory)
{
    const struct {
        const char* what;
        bool cancel;
    } cases[] = {{"ended", false}, {"cancelled", true}};
    for (const auto& c : cases) {
        // The cap of 120 bytes is less than one step over the whole map needs, since its 240
        // varied cells do not get shorter when coded.
        MakeMap(40, 6, 120);
        Step("Paint", {{0, 0, 1, 0x61}});
        ASSERT_TRUE(journal.CanUndo());
        journal.BeginStep("Fill");
        for (int y = 0; y < 6; ++y)
            Write({0, y, 40, 0x62});
        const std::string painted = Cells();
        // The old cells did not fit in the journal, so there is nothing to roll back to.
        // CancelStep says so with false, and the painting stays as if the step had ended.
        if (c.cancel)
            EXPECT_FALSE(journal.CancelStep()) << c.what;
        else
            journal.EndStep();
        EXPECT_EQ(Cells(), painted) << c.what;
        EXPECT_EQ(Cells(), std::string(240, '\x62')) << c.what;
        // The small step before is lost too. Undoing it on top of a change that cannot be undone
        // would restore cells into the wrong map.
        EXPECT_FALSE(journal.CanUndo()) << c.what;
        EXPECT_LE(journal.GetFileLength(), 120u) << c.what;
        EXPECT_TRUE(store.IsDirty()) << c.what;
        // The history goes on from here.
        Step("Paint", {{1, 1, 1, 0x63}});
        ASSERT_TRUE(journal.Undo()) << c.what;
        EXPECT_EQ(Cells(), painted) << c.what;
    }
}

// A fill or a tool given up half way: everything it changed is restored, the history before
// it stays. The large case writes more than the journal buffers, so that part of the step is
// in the file when it is rolled back.
TEST_F(UndoJournalTest, ACancelledStepRestoresEveryHex)
{
    const struct {
        const char* what;
        int width, height, times;
        bool scope;  // left through a JournalStep by an exception
    } cases[] = {
        {"small", 12, 6, 1, false},
        {"overlapping twice", 12, 6, 2, false},
        {"larger than the buffer", 700, 400, 2, false},
        {"a scope left by an exception", 50, 20, 2, true},
    };
    for (const auto& c : cases) {
        MakeMap(c.width, c.height);
        Step("Paint", {{2, 2, 3, 0x71}});
        const std::string before = Cells();
        const std::uint64_t bytes = journal.GetHistoryBytes();
        if (c.scope) {
            try {
                JournalStep step(journal, "Fill");
                for (int y = 0; y < c.height; ++y)
                    Write({0, y, c.width, static_cast<BYTE>(y)});
                throw std::runtime_error("given up");
            } catch (const std::runtime_error&) {
            }
        } else {
            journal.BeginStep("Fill");
            for (int t = 0; t < c.times; ++t)
                for (int y = 0; y < c.height; ++y) {
                    const std::vector<BYTE> cells = Varied(c.width, y * 7 + t);
                    journal.WriteRun(0, y, c.width, cells.data());
                }
            ASSERT_NE(Cells(), before) << c.what;
            EXPECT_TRUE(journal.CancelStep()) << c.what;
        }
        EXPECT_FALSE(journal.IsStepOpen()) << c.what;
        EXPECT_EQ(Cells(), before) << c.what;
        EXPECT_EQ(journal.GetHistoryBytes(), bytes) << c.what;
        EXPECT_EQ(journal.UndoName(), "Paint") << c.what;
        EXPECT_FALSE(journal.CanRedo()) << c.what;
    }
}

class JournalProgressRecorder : public MapProgress {
public:
    void Begin(const char* text, int low, int) override
    {
        texts.push_back(text);
        m_nextPos = low;
    }
    void End() override { ++ends; }

    std::vector<std::string> texts;
    std::vector<int> positions;
    int ends = 0;

protected:
    void Report(int pos) override
    {
        positions.push_back(pos);
        m_nextPos = pos + 1;
    }
};

TEST_F(UndoJournalTest, ACancelledUndoOrRedoLeavesTheMapAsItWas)
{
    const struct {
        bool redo;
        int cancelAfter;  // runs done before the cancel check says stop
    } cases[] = {{false, 0}, {false, 1}, {false, 29}, {true, 0}, {true, 17}, {true, 39}};
    for (const auto& c : cases) {
        MakeMap(60, 40);
        const std::string before = Cells();
        NoisyStep(3);
        const std::string after = Cells();
        if (c.redo) {
            ASSERT_TRUE(journal.Undo());
        }
        const std::string start = c.redo ? before : after;
        int asked = 0;
        JournalProgressRecorder progress;
        auto cancelled = [&] { return asked++ == c.cancelAfter; };
        const bool done =
            c.redo ? journal.Redo(&progress, cancelled) : journal.Undo(&progress, cancelled);
        EXPECT_FALSE(done) << c.redo << " " << c.cancelAfter;
        EXPECT_EQ(Cells(), start) << c.redo << " " << c.cancelAfter;
        EXPECT_EQ(store.IsDirty(), c.redo ? false : true) << c.redo << " " << c.cancelAfter;
        EXPECT_EQ(progress.ends, 1);
        // And the same step goes through when not cancelled, with its progress to the end.
        JournalProgressRecorder whole;
        ASSERT_TRUE(c.redo ? journal.Redo(&whole) : journal.Undo(&whole));
        EXPECT_EQ(Cells(), c.redo ? after : before);
        ASSERT_EQ(whole.texts,
                  std::vector<std::string>{c.redo ? "Redo Rectangle" : "Undo Rectangle"});
        ASSERT_FALSE(whole.positions.empty());
        EXPECT_TRUE(std::is_sorted(whole.positions.begin(), whole.positions.end()));
        EXPECT_EQ(whole.positions.back(), 1000);
        EXPECT_EQ(whole.ends, 1);
    }
}

// A file-size limit stands in for a full disk. The child paints a first step, then one whose
// journal passes the limit: it must be refused, naming the journal, with the map as before it
// and the first step still undoable; a later step works again.
// `inRuns`: the failure comes from a run (records written out while the step goes on), not from
// the end of the step.
[[noreturn]] void StepPastAFileSizeLimit(const std::string& folder, int w, int h, rlim_t bytes,
                                         bool inRuns)
{
    MapStore store;
    if (!store.Open(folder + "/full.scratch", w, h))
        std::_Exit(3);
    const std::vector<BYTE> cells = Varied(static_cast<std::size_t>(w) * h, 1);
    store.AppendBlock(cells.data(), static_cast<unsigned>(cells.size()));
    store.Flush();
    UndoJournal journal(store);
    const std::string path = UndoJournalPath(folder + "/full.scratch");
    journal.Open(path);
    const BYTE one = 0x55;
    journal.BeginStep("Paint");
    journal.WriteRun(0, 0, 1, &one);
    journal.EndStep();
    const std::vector<BYTE> before = AllCells(store);

    struct rlimit limit = {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int cause = 0;
    std::string message;
    int rows = 0;
    journal.BeginStep("Fill");
    try {
        for (; rows < h; ++rows) {
            const std::vector<BYTE> row = Varied(w, 1000 + rows);
            journal.WriteRun(0, rows, w, row.data());
        }
        journal.EndStep();
    } catch (const FileException& e) {
        cause = e.GetCause();
        message = e.what();
    }
    if (cause != FileException::fileTooLarge || message.find(path) == std::string::npos ||
        (rows < h) != inRuns)
        std::_Exit(4);
    if (AllCells(store) != before)
        std::_Exit(5);
    if (journal.IsStepOpen() || journal.UndoName() != "Paint" || journal.CanRedo())
        std::_Exit(6);
    const BYTE two = 0x66;
    journal.BeginStep("Paint");
    journal.WriteRun(1, 0, 1, &two);
    journal.EndStep();
    if (!journal.Undo() || !journal.Undo())
        std::_Exit(7);
    std::_Exit(AllCells(store) == cells ? 0 : 8);
}

TEST_F(UndoJournalTest, AFailedJournalWriteRefusesTheStep)
{
    // The journal keeps old and new cells, and both are varied here. In the first case that is
    // about 80,000 bytes against a limit of 65,536, still held in the buffer until the step ends.
    // In the second it is about 600,000 against 409,600, more than the buffer holds, so a run
    // fails. The maps have 40,000 and 300,000 bytes and stay below their limits.
    const struct {
        const char* what;
        int width, height;
        rlim_t limit;
        bool inRuns;
    } cases[] = {
        {"failing as the step ends", 200, 200, 64 * 1024, false},
        {"failing in the middle of the step", 1000, 300, 400 * 1024, true},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(StepPastAFileSizeLimit(dir.path(), c.width, c.height, c.limit, c.inRuns),
                    testing::ExitedWithCode(0), "")
            << c.what;
}

}  // namespace
