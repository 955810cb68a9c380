// SPDX-License-Identifier: MIT
// Edit > Replace and its Find through the document, against a hex-by-hex oracle on small
// random maps, over the whole map and over an irregular selection.
#include <random>
#include <vector>

#include "doc/corvane_doc.h"
#include "support/doc_harness.h"
#include "support/gui_fixture.h"

namespace {

// Row buffers and the cell index y * kWidth + x rest on these sizes: hex (5, 2) is entry 2 * 37 +
// 5 = 79 of 851.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

// Holds one document per test and builds its input from fixed seeds. cells() reads kHeight rows of
// kWidth hexes, so randomMap() has to come first.
class ReplaceTest : public GuiTest {
protected:
    // A new map of random cells from a few terrains and elevations, so that rules find some.
    void randomMap(unsigned seed)
    {
        ASSERT_TRUE(RunJob(doc, [this] { return doc.NewMap(kWidth, kHeight); }));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> terrain(0, 4);
        // The sixteen draws fold evenly onto the levels 0, 5, 10 and 15: a draw of 6 gives 6 % 4 *
        // 5 = 10. The rules' limits of 5, 10 and 15 are therefore all met.
        std::uniform_int_distribution<int> elevation(0, 15);
        std::vector<BYTE> row(kWidth);
        // Painting as a named step puts "Paint" at the top of the history, which the tests look
        // for when a replace or find should have added nothing.
        doc.BeginStep("Paint");
        for (int y = 0; y < kHeight; ++y) {
            for (BYTE& cell : row)
                cell = ComposeCell(terrain(random), elevation(random) % 4 * 5);
            doc.StepWriter().WriteRun(0, y, kWidth, row.data());
        }
        doc.EndStep();
    }
    std::vector<BYTE> cells()
    {
        std::vector<BYTE> all(static_cast<std::size_t>(kWidth) * kHeight);
        doc.GetMapStore().GetRows(0, kHeight, all.data());
        return all;
    }
    // A selection of random runs, some rows without any, its hexes not a rectangle.
    Selection scattered(unsigned seed)
    {
        std::mt19937 random(seed);
        SelectionBuilder builder(kWidth, kHeight, doc.GetSelectionStorage());
        for (int y = 0; y < kHeight; ++y) {
            int x = std::uniform_int_distribution<int>(0, 6)(random);
            // Rows 2, 7, 12, 17 and 22 get no run, so the selection has gaps between rows as well
            // as within them.
            while (x < kWidth && y % 5 != 2) {
                // The last run of a row can reach past the map: x = 36 with length 8 gives 44, and
                // Add() gets it uncut.
                const int end = x + std::uniform_int_distribution<int>(1, 8)(random);
                // The row comes first here, unlike Contains(x, y). Runs are added by ascending
                // row, and from left to right within a row.
                builder.Add(y, x, end);
                x = end + std::uniform_int_distribution<int>(1, 6)(random);
            }
        }
        return builder.Finish();
    }

    // Declared before frame, which is built from it, and so destroyed after it.
    CorvaneDoc doc;
    DocHarness frame{doc};
};

// Rules with every kind of terrain and elevation change, on rules that find many hexes, few or
// none.
struct Rule {
    const char* name;
    CellMatch match;
    CellChange change;
};
// On the map's levels, up three takes 15 to 18 and down six takes 5 to -1, both outside 0 to 15,
// while 10 - 6 = 4 stays inside. The last two rules change nothing, one by matching hexes already
// as wanted, the other by matching none.
const Rule kRules[] = {
    {"any to water", {}, {TERRAIN_WATER, CellChange::keep, 0}},
    {"light woods to heavy woods", {TERRAIN_LIGHT_WOODS, 0, 15},
     {TERRAIN_HEAVY_WOODS, CellChange::keep, 0}},
    {"mountains up three, clamped", {TERRAIN_MOUNTAIN, 0, 15}, {-1, CellChange::shift, 3}},
    {"levels 5 to 10 down six, clamped", {-1, 5, 10}, {-1, CellChange::shift, -6}},
    {"water at 15 to clear at 2", {TERRAIN_WATER, 15, 15}, {TERRAIN_CLEAR, CellChange::set, 2}},
    {"clear at 0 to itself", {TERRAIN_CLEAR, 0, 0}, {TERRAIN_CLEAR, CellChange::set, 0}},
    {"ice, which the map has none of", {TERRAIN_ICE, 0, 15}, {TERRAIN_FIRE, CellChange::keep, 0}},
};

TEST_F(ReplaceTest, ReplaceChangesWhatTheOracleChangesAndUndoRedoRestoreEachState)
{
    for (const bool inSelection : {false, true}) {
        for (const Rule& rule : kRules) {
            SCOPED_TRACE(std::string(rule.name) + (inSelection ? ", in a selection" : ""));
            // Each rule starts on the same fresh map, with no selection and no replace left over
            // from the rule before.
            randomMap(7);
            const Selection within = scattered(11);
            ASSERT_FALSE(within.IsRectangle());
            if (inSelection) {
                ASSERT_TRUE(doc.SetSelection(within));
            }
            const std::vector<BYTE> before = cells();
            std::vector<BYTE> expected = before;
            std::uint64_t changes = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    BYTE& cell = expected[static_cast<std::size_t>(y) * kWidth + x];
                    if ((!inSelection || within.Contains(x, y)) && rule.match.Matches(cell)) {
                        const BYTE next = rule.change.Apply(cell);
                        // Counts only hexes whose value differs afterwards: "any to water" matches
                        // a water hex too, but adds 0 for it.
                        changes += next != cell;
                        cell = next;
                    }
                }
            // Starting as a failure makes the test fail if the callback is never called.
            JobResult result = JobResult::Failed("not started");
            // The callback writes to the local result, so FinishJob() must end the job before this
            // turn of the loop does.
            ASSERT_TRUE(doc.ReplaceCells(CellReplace(rule.match, rule.change), inSelection,
                                         [&result](const JobResult& r) { result = r; }));
            FinishJob(doc);
            ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
            EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
            EXPECT_EQ(result.hexes, changes);
            EXPECT_EQ(cells(), expected);
            // The selection stays what it was.
            EXPECT_EQ(doc.GetSelection().Count(), inSelection ? within.Count() : 0u);
            // A replace that changes nothing leaves no step to undo.
            EXPECT_EQ(doc.UndoName(), changes ? "Replace" : "Paint");
            // With no replace step, Undo() would take back the painting instead, and the
            // comparison with before would fail.
            if (!changes)
                continue;

            ASSERT_TRUE(RunJob(doc, [this] { return doc.Undo(); }));
            EXPECT_EQ(cells(), before);
            EXPECT_EQ(doc.UndoName(), "Paint");
            ASSERT_TRUE(RunJob(doc, [this] { return doc.Redo(); }));
            EXPECT_EQ(cells(), expected);
        }
    }
}

TEST_F(ReplaceTest, FindSelectsWhatTheOracleFinds)
{
    for (const bool inSelection : {false, true}) {
        for (const Rule& rule : kRules) {
            SCOPED_TRACE(std::string(rule.name) + (inSelection ? ", in a selection" : ""));
            randomMap(3);
            // The find replaces the document's selection, so the oracle needs this separate copy
            // of the hexes searched.
            const Selection within = scattered(5);
            if (inSelection) {
                ASSERT_TRUE(doc.SetSelection(within));
            }
            const std::vector<BYTE> before = cells();
            JobResult result = JobResult::Failed("not started");
            ASSERT_TRUE(doc.FindCells(rule.match, inSelection,
                                      [&result](const JobResult& r) { result = r; }));
            FinishJob(doc);
            ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
            const Selection& found = doc.GetSelection();
            std::uint64_t count = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const bool finds =
                        (!inSelection || within.Contains(x, y)) &&
                        rule.match.Matches(before[static_cast<std::size_t>(y) * kWidth + x]);
                    count += finds;
                    EXPECT_EQ(found.Contains(x, y), finds) << x << ", " << y;
                }
            // Checked apart from Contains(), since a selection could answer rightly for each hex
            // and still report a wrong total.
            EXPECT_EQ(found.Count(), count);
            EXPECT_EQ(result.hexes, count);
            // Finding changes no hex and makes no step.
            EXPECT_EQ(cells(), before);
            EXPECT_EQ(doc.UndoName(), "Paint");
        }
    }
}

TEST_F(ReplaceTest, ACancelledFindKeepsTheSelectionAndNoneStartsWithoutWhatItNeeds)
{
    const CellMatch any;
    const CellReplace rule(any, {TERRAIN_WATER, CellChange::keep, 0});
    // Without a map, or in a selection when there is none.
    EXPECT_FALSE(doc.FindCells(any, false));
    EXPECT_FALSE(doc.ReplaceCells(rule, false));
    // Now there is a map but still no selection, so only the requests limited to a selection must
    // be refused.
    randomMap(1);
    EXPECT_FALSE(doc.FindCells(any, true));
    EXPECT_FALSE(doc.ReplaceCells(rule, true));
    EXPECT_FALSE(doc.IsBusy());

    const Selection kept = scattered(2);
    ASSERT_TRUE(doc.SetSelection(kept));
    // Cancels as soon as the document turns busy. FindCells() still returns true because the job
    // did start; the cancellation shows in the result from FinishJob().
    const auto cancel = QObject::connect(&doc, &CorvaneDoc::busyChanged, &doc, [this](bool busy) {
        if (busy)
            doc.CancelWork();
    });
    ASSERT_TRUE(doc.FindCells(any, false));
    EXPECT_EQ(FinishJob(doc).status, JobResult::Status::cancelled);
    QObject::disconnect(cancel);
    // A completed find for any hex would select all 851 and reach the bottom row. The kept
    // selection has empty rows, row 22 among them, so both count and bounds would differ.
    EXPECT_EQ(doc.GetSelection().Count(), kept.Count());
    EXPECT_EQ(doc.GetSelection().Bounds(), kept.Bounds());
}

}  // namespace
