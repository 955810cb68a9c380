// SPDX-License-Identifier: MIT
// The statistics dock in the whole editor: its counts against a brute-force count of the map,
// for the whole map and for irregular selections (spilled ones too), after strokes, fills,
// undo and redo, for a new map, and with the selection changing while a count runs.

#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

#include "doc/map_statistics.h"
#include "shell/statistics_dock.h"
#include "shell_fixture.h"

namespace {

class StatisticsDockTest : public ShellTest {
protected:
    void SetUp() override
    {
        start();
        frame->resize(1000, 700);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        dock = frame->GetStatisticsDock();
        ASSERT_FALSE(dock->isVisible());  // it waits to be asked for
        command(ID_VIEW_STATISTICS);
        ASSERT_TRUE(dock->isVisible());
        ASSERT_TRUE(stats().IsActive());
    }
    MapStatistics& stats() { return dock->Statistics(); }
    void WaitCounted()
    {
        QApplication::processEvents();  // the changed hexes are signalled once the loop runs
        ASSERT_TRUE(QTest::qWaitFor([this] { return !stats().IsCounting(); }, 10000));
    }
    // Every hex of the map read from the store, those the selection holds (all without one)
    // counted one by one.
    CellTally BruteForce()
    {
        MapStore& store = doc->GetMapStore();
        const Selection& selection = doc->GetSelection();
        CellTally tally;
        for (int y = 0; y < store.Height(); ++y)
            for (int x = 0; x < store.Width(); ++x) {
                if (!selection.IsEmpty() && !selection.Contains(x, y))
                    continue;
                BYTE cell = 0;
                store.GetCell(x, y, cell);
                tally.Add(&cell, 1);
            }
        return tally;
    }
    void ExpectCountsAsBruteForce()
    {
        WaitCounted();
        const CellTally brute = BruteForce();
        const CellTally& counted = stats().Totals();
        EXPECT_EQ(counted.terrain, brute.terrain);
        EXPECT_EQ(counted.elevation, brute.elevation);
        EXPECT_EQ(counted.total, brute.total);
        EXPECT_EQ(stats().Hexes(), static_cast<std::uint64_t>(brute.total));
        // The table shows the same numbers.
        const QLocale locale;
        for (int code = 0; code < TERRAIN_COUNT; ++code)
            EXPECT_EQ(dock->TerrainTable()->item(code, 1)->text(),
                      locale.toString(brute.terrain[static_cast<std::size_t>(code)]));
        for (int level = 0; level < 16; ++level)
            EXPECT_EQ(dock->ElevationTable()->item(level, 1)->text(),
                      locale.toString(brute.elevation[static_cast<std::size_t>(level)]));
        EXPECT_TRUE(dock->StateLabel()->text().isEmpty());
    }
    // Patches of random terrain and elevation over the map, as one step.
    void PaintRandom(unsigned seed)
    {
        std::mt19937 random(seed);
        const int width = doc->GetWidth();
        const int height = doc->GetHeight();
        doc->BeginStep("Paint");
        std::vector<BYTE> run;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width;) {
                const int count = std::min(width - x, 1 + static_cast<int>(random() % 9));
                run.assign(static_cast<std::size_t>(count),
                           ComposeCell(static_cast<int>(random() % TERRAIN_COUNT),
                                       static_cast<int>(random() % 16)));
                doc->StepWriter().WriteRun(x, y, count, run.data());
                x += count;
            }
        }
        doc->EndStep();
        waitForJobs();
    }
    // Random runs in every other row or so; few runs in memory spill the rest to a file.
    Selection RandomSelection(unsigned seed, std::size_t memoryRuns = kSelectionMemoryRuns)
    {
        std::mt19937 random(seed);
        SelectionStorage storage = doc->GetSelectionStorage();
        storage.memoryRuns = memoryRuns;
        SelectionBuilder builder(doc->GetWidth(), doc->GetHeight(), storage);
        for (int y = 0; y < doc->GetHeight(); ++y) {
            if (random() % 3 == 0)
                continue;
            for (int x = static_cast<int>(random() % 7); x < doc->GetWidth();) {
                const int count = 1 + static_cast<int>(random() % 12);
                builder.Add(y, x, x + count);
                x += count + 1 + static_cast<int>(random() % 12);
            }
        }
        return builder.Finish();
    }

    StatisticsDock* dock = nullptr;
};

TEST_F(StatisticsDockTest, CountsTheWholeMapAndSelectionsAsABruteForceCount)
{
    newMap(150, 110);
    PaintRandom(3);
    {
        SCOPED_TRACE("whole map, counted as it was painted");
        ExpectCountsAsBruteForce();
        EXPECT_TRUE(dock->ScopeLabel()->text().startsWith("Whole map"));
    }
    {
        SCOPED_TRACE("hidden, then shown again: counted afresh");
        command(ID_VIEW_STATISTICS);
        EXPECT_FALSE(stats().IsActive());
        EXPECT_EQ(stats().Totals().total, 0);
        command(ID_VIEW_STATISTICS);
        ExpectCountsAsBruteForce();
    }
    const std::vector<std::pair<const char*, Selection>> selections = {
        {"irregular", RandomSelection(5)},
        {"irregular, spilled to a file", RandomSelection(6, 4)},
        {"rectangle", Selection::Rectangle(150, 110, {140, 3}, {20, 70})},
    };
    for (const auto& [name, selection] : selections) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(doc->SetSelection(selection));
        ExpectCountsAsBruteForce();
        EXPECT_TRUE(stats().CountsSelection());
        EXPECT_TRUE(dock->ScopeLabel()->text().startsWith("Selection"));
    }
    ASSERT_TRUE(selections[1].second.IsSpilled());
    // The share of a terrain in the selection, in the user's locale.
    const CellTally& totals = stats().Totals();
    EXPECT_EQ(dock->TerrainTable()->item(TERRAIN_WATER, 2)->text(),
              QLocale().toString(100.0 * double(totals.terrain[TERRAIN_WATER]) /
                                     double(totals.total),
                                 'f', 1) +
                  QLocale().percent());
}

TEST_F(StatisticsDockTest, FollowsEveryEditUndoAndRedoWithinTheSelection)
{
    newMap(400, 300);
    PaintRandom(8);
    ASSERT_TRUE(doc->SetSelection(RandomSelection(9)));
    ExpectCountsAsBruteForce();

    const BYTE water = ComposeCell(TERRAIN_WATER, 2);
    const BYTE fire = ComposeCell(TERRAIN_FIRE, 7);
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"pencil stroke",
         [&] {
             doc->Editing().SetBrushRadius(2);
             stroke(water, EditTool::pencil, {100, 100}, std::vector<Point>(40, Point{1, 1}));
         }},
        {"rectangle", [&] { stroke(fire, EditTool::rectangle, {200, 50}, {{60, 90}}); }},
        {"fill", [&] { stroke(water, EditTool::fill, {30, 250}, {}); }},
        {"undo", [&] { command(ID_EDIT_UNDO); }},
        {"undo again", [&] { command(ID_EDIT_UNDO); }},
        {"redo", [&] { command(ID_EDIT_REDO); }},
        {"undo all",
         [&] {
             while (doc->CanUndo())
                 command(ID_EDIT_UNDO);
         }},
        {"redo all",
         [&] {
             while (doc->CanRedo())
                 command(ID_EDIT_REDO);
         }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        ExpectCountsAsBruteForce();
    }
}

TEST_F(StatisticsDockTest, AChangeTooLargeToCountInlineIsCountedOnTheReadingThread)
{
    // Each row counts its width: more rows than this make the change go to the thread.
    const int side = 2100;
    ASSERT_GT(std::int64_t(side) * side, MapStatistics::kInlineReadBytes);
    newMap(side, side);
    WaitCounted();
    const BYTE ice = ComposeCell(TERRAIN_ICE, 3);
    stroke(ice, EditTool::fill, {0, 0}, {});
    WaitCounted();
    EXPECT_EQ(stats().Totals().terrain[TERRAIN_ICE], std::int64_t(side) * side);
    EXPECT_EQ(stats().Totals().elevation[3], std::int64_t(side) * side);
    command(ID_EDIT_UNDO);
    WaitCounted();
    EXPECT_EQ(stats().Totals().terrain[TERRAIN_CLEAR], std::int64_t(side) * side);
    EXPECT_EQ(stats().Totals().total, std::int64_t(side) * side);
}

TEST_F(StatisticsDockTest, ANewMapIsCountedAfreshWithNothingSelected)
{
    newMap(300, 200);
    PaintRandom(1);
    ASSERT_TRUE(doc->SetSelection(RandomSelection(2)));
    ExpectCountsAsBruteForce();
    thenPrompt(Reply::no);  // the painted map counts as changed
    newMap(50, 40);
    ExpectCountsAsBruteForce();
    EXPECT_FALSE(stats().CountsSelection());
    EXPECT_EQ(stats().Totals().terrain[TERRAIN_CLEAR], 2000);
}

TEST_F(StatisticsDockTest, ANewSelectionStopsTheCountOnItsWay)
{
    newMap(1500, 1500);
    PaintRandom(4);
    WaitCounted();
    // One after another without the event loop between: the first count's rows, read or on
    // their way, must not reach the second's totals.
    ASSERT_TRUE(doc->SetSelection(RandomSelection(10)));
    EXPECT_TRUE(stats().IsCounting());
    EXPECT_TRUE(dock->StateLabel()->text().startsWith("Counting"));
    // The first count's rows read meanwhile wait to be handed over.
    QThread::msleep(20);
    ASSERT_TRUE(doc->SetSelection(Selection::Rectangle(1500, 1500, {10, 10}, {900, 1200})));
    ExpectCountsAsBruteForce();
    ASSERT_TRUE(doc->SetSelection(RandomSelection(11)));
    QThread::msleep(20);
    thenPrompt(Reply::no);
    newMap(70, 30);  // a new map stops it too
    ExpectCountsAsBruteForce();
}

}  // namespace
