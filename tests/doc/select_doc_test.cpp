// SPDX-License-Identifier: MIT
// The document's selection: the tools' writes and the fill kept inside it (against a
// brute-force flood on random maps), the whole-selection step, the Select Same jobs, and undo
// and redo of each step exactly.

#include <QSignalSpy>
#include <deque>
#include <random>

#include "doc/corvane_doc.h"
#include "model/hex_grid.h"
#include "support/doc_harness.h"
#include "support/gui_fixture.h"

namespace {

using Cells = std::vector<BYTE>;

class SelectDocTest : public GuiTest {
protected:
    void newMap(int width, int height)
    {
        ASSERT_TRUE(RunJob(doc, [&] { return doc.NewMap(width, height); }));
    }
    // Random clear and light woods hexes, a few at elevation 1, without a step in the history:
    // regions that wind far through the map.
    void randomMap(int width, int height, unsigned seed)
    {
        newMap(width, height);
        std::mt19937 random(seed);
        Cells row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (BYTE& cell : row)
                cell = ComposeCell(static_cast<int>(random() % 2), random() % 8 == 0 ? 1 : 0);
            doc.GetMapStore().SetRow(0, y, width, row.data());
        }
    }
    Cells cells()
    {
        MapStore& store = doc.GetMapStore();
        Cells all(static_cast<std::size_t>(store.Width()) * store.Height());
        store.GetRows(0, store.Height(), all.data());
        return all;
    }
    // The selection as a bitmap, row by row.
    std::vector<bool> selected() const
    {
        const Selection& selection = doc.GetSelection();
        std::vector<bool> in(static_cast<std::size_t>(doc.GetWidth()) * doc.GetHeight());
        for (int y = 0; y < doc.GetHeight(); ++y)
            for (int x = 0; x < doc.GetWidth(); ++x)
                in[static_cast<std::size_t>(y) * doc.GetWidth() + x] = selection.Contains(x, y);
        return in;
    }
    // The step just started has ended: the large one as long work.
    void finishStep(bool large)
    {
        ASSERT_EQ(doc.IsBusy(), large);
        if (large) {
            ASSERT_TRUE(FinishJob(doc).Succeeded());
        }
    }
    // The map is `before` with each selected hex (`in`) as `paint` makes it; undo gives back
    // `before` exactly, redo the step's map.
    template <typename Paint>
    void expectInside(const std::vector<bool>& in, const Cells& before, Paint paint,
                      const QString& name)
    {
        Cells expected = before;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (in[i])
                expected[i] = paint(before[i]);
        EXPECT_TRUE(cells() == expected);
        expectUndoRedo(before, expected, name);
    }
    // Undo gives back `before` exactly, redo `after`.
    void expectUndoRedo(const Cells& before, const Cells& after, const QString& name)
    {
        EXPECT_EQ(doc.UndoName(), name);
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Undo(); }));
        EXPECT_TRUE(cells() == before);
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Redo(); }));
        EXPECT_TRUE(cells() == after);
    }

    CorvaneDoc doc;
    DocHarness frame{doc};
};

// Small rectangles added and a few cut, as the Select tool makes them: pieces that like
// hexes outside the selection would join.
void RandomSelection(CorvaneDoc& doc, std::mt19937& random)
{
    const auto corner = [&] {
        return Point{static_cast<int>(random() % doc.GetWidth()),
                     static_cast<int>(random() % doc.GetHeight())};
    };
    const auto near = [&](Point p) {
        return Point{p.x + static_cast<int>(random() % 9), p.y + static_cast<int>(random() % 7)};
    };
    for (int i = 0; i < 14; ++i) {
        const Point a = corner();
        doc.SelectRectangle(a, near(a), i % 4 == 3 ? SelectHow::subtract : SelectHow::add);
    }
}

TEST_F(SelectDocTest, TheFillStaysInsideTheSelectionAndDoesNotSpreadThroughWhatIsOutside)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        randomMap(47, 31, seed);
        std::mt19937 random(seed * 7919);
        RandomSelection(doc, random);
        const std::vector<bool> in = selected();
        if (doc.GetSelection().IsEmpty())
            continue;
        const Rect box = doc.GetSelection().Bounds();
        Point start{box.left, box.top};
        while (!doc.GetSelection().Contains(start.x, start.y))
            ++start.x;
        const PaintMode mode = seed % 3 == 0 ? PaintMode::terrainOnly : PaintMode::terrainAndElevation;
        doc.Editing().SetMode(mode);
        doc.Editing().SetBrush(ComposeCell(TERRAIN_WATER, 3));
        const Cells before = cells();

        // The oracle: a flood through like hexes that are selected.
        const int width = doc.GetWidth();
        const auto at = [width](Point p) { return static_cast<std::size_t>(p.y) * width + p.x; };
        Cells expected = before;
        std::vector<bool> seen(before.size());
        std::deque<Point> todo{start};
        seen[at(start)] = true;
        while (!todo.empty()) {
            const Point hex = todo.front();
            todo.pop_front();
            expected[at(hex)] = ApplyBrush(before[at(hex)], doc.GetBrush(), mode);
            for (const Point next : HexNeighbours(hex)) {
                if (next.x < 0 || next.y < 0 || next.x >= width || next.y >= doc.GetHeight() ||
                    seen[at(next)] || !in[at(next)] ||
                    !SameRegion(before[at(next)], before[at(start)], mode))
                    continue;
                seen[at(next)] = true;
                todo.push_back(next);
            }
        }

        ASSERT_TRUE(RunJob(doc, [&] { return doc.FillAt(start.x, start.y); }));
        EXPECT_TRUE(cells() == expected);
        expectUndoRedo(before, expected, "Fill");
    }
    // Outside the selection a fill does not start.
    doc.SelectRectangle({0, 0}, {3, 3}, SelectHow::replace);
    EXPECT_FALSE(doc.FillAt(10, 10));
    EXPECT_FALSE(doc.IsBusy());
}

TEST_F(SelectDocTest, EveryToolsWritesAreCutToTheSelectionSmallOrAsAJob)
{
    // 1100 x 1000 hexes is past the step that runs as a job.
    for (const int width : {40, 1100}) {
        SCOPED_TRACE(width);
        newMap(width, 1000);
        doc.SelectRectangle({2, 1}, {5, 3}, SelectHow::replace);
        doc.SelectRectangle({4, 2}, {30, 2}, SelectHow::add);
        const std::vector<bool> in = selected();
        const Cells before = cells();
        const BYTE water = ComposeCell(TERRAIN_WATER, 1);
        doc.RunStep("Rectangle", static_cast<std::uint64_t>(width) * 1000, [this, width, water] {
            const Cells row(static_cast<std::size_t>(width), water);
            for (int y = 0; y < 1000; ++y)
                doc.StepWriter().WriteRun(0, y, width, row.data());
        });
        finishStep(width > 40);
        expectInside(in, before, [&](BYTE) { return water; }, "Rectangle");
    }
}

TEST_F(SelectDocTest, FillSelectionPaintsEverySelectedHexInThePaintModeAsOneStep)
{
    for (const int width : {30, 1100}) {
        SCOPED_TRACE(width);
        randomMap(width, 1000, 5);
        EXPECT_FALSE(doc.FillSelection("Clear", 0, PaintMode::terrainAndElevation));
        // Irregular: everything but a hole and a strip.
        doc.SelectAll();
        doc.SelectRectangle({3, 3}, {8, 900}, SelectHow::subtract);
        doc.SelectRectangle({0, 500}, {width - 1, 500}, SelectHow::subtract);
        const std::vector<bool> in = selected();
        const Cells before = cells();
        const BYTE brush = ComposeCell(TERRAIN_MOUNTAIN, 7);
        // The view draws only what its own tools paint: it is told to draw the map again.
        QSignalSpy redraws(&doc, &CorvaneDoc::contentChanged);
        ASSERT_TRUE(doc.FillSelection("Clear", brush, PaintMode::elevationOnly));
        finishStep(width > 40);
        EXPECT_GE(redraws.count(), 1);
        expectInside(
            in, before, [&](BYTE hex) { return ApplyBrush(hex, brush, PaintMode::elevationOnly); },
            "Clear");
    }
}

TEST_F(SelectDocTest, SelectSameJobsAddAndCutAndACancelledOneKeepsTheSelection)
{
    newMap(12, 8);
    // Water in two pieces: columns 1 and 2 of rows 1 to 3, and column 9 of rows 5 and 6.
    for (const Point hex : {Point{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {9, 5}, {9, 6}})
        doc.GetMapStore().SetCell(hex.x, hex.y, ComposeCell(TERRAIN_WATER, 0));
    const auto count = [this] { return doc.GetSelection().Count(); };
    QSignalSpy changes(&doc, &CorvaneDoc::selectionChanged);

    ASSERT_TRUE(RunJob(doc, [this] { return doc.SelectSameAt(1, 1, SelectHow::replace); }));
    EXPECT_EQ(count(), 6u);
    EXPECT_TRUE(doc.GetSelection().Contains(2, 3));
    ASSERT_TRUE(RunJob(doc, [this] { return doc.SelectSameAt(9, 6, SelectHow::add); }));
    EXPECT_EQ(count(), 8u);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.SelectSameAt(2, 2, SelectHow::subtract); }));
    EXPECT_EQ(count(), 2u);
    ASSERT_TRUE(
        RunJob(doc, [this] { return doc.SelectSameEverywhereAt(1, 1, SelectHow::replace); }));
    EXPECT_EQ(count(), 8u);
    EXPECT_EQ(changes.count(), 4);

    // Cancelled before its first row: nothing changes, and it says so.
    const auto cancel = QObject::connect(&doc, &CorvaneDoc::busyChanged, &doc, [this](bool busy) {
        if (busy)
            doc.CancelWork();
    });
    ASSERT_TRUE(doc.SelectSameAt(0, 0, SelectHow::replace));
    EXPECT_EQ(FinishJob(doc).status, JobResult::Status::cancelled);
    QObject::disconnect(cancel);
    EXPECT_EQ(count(), 8u);
    EXPECT_EQ(changes.count(), 4);

    // Invert and none; a new map selects nothing.
    doc.InvertSelection();
    EXPECT_EQ(count(), 12u * 8 - 8);
    EXPECT_FALSE(doc.GetSelection().Contains(9, 5));
    doc.SelectNone();
    EXPECT_TRUE(doc.GetSelection().IsEmpty());
    doc.SelectAll();
    newMap(5, 5);
    EXPECT_TRUE(doc.GetSelection().IsEmpty());
}

}  // namespace
