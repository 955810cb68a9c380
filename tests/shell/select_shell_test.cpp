// SPDX-License-Identifier: MIT
// Selecting in the whole editor, by keys and mouse: the Select tool's drag, the Edit menu's
// keys, the status pane, the overview's outline, and Clear with its undo.

#include <QtTest/QTest>

#include "shell/overview_dock.h"
#include "shell_fixture.h"
#include "ui/status_bar.h"
#include "view/qt/overview_widget.h"

namespace {

// The pane is found by its place in the bar, counted from 0, so a pane put in before it moves this
// number.
constexpr int kSelectionPane = 5;

class SelectShellTest : public ShellTest {
protected:
    void SetUp() override { start(); }
    QString pane() { return frame->GetStatusBar()->GetPaneText(kSelectionPane); }
    // The middle of hex (x, y) on the unscrolled map area, in its device-independent pixels.
    QPoint at(int x, int y)
    {
        BigScrollView& v = view();
        const int P = v.HexPitch();
        const int L = v.LineHeight();
        const int line = 2 * y + (x % 2 == 0 ? 1 : 0);
        const qreal ratio = frame->ViewWidget()->mapArea()->devicePixelRatioF();
        // Pitch and line height are in device pixels, hence the division: at a ratio of 2, device
        // pixel 90 becomes 45.
        return (QPointF(P * x + P / 2, L * line + L / 2) / ratio).toPoint();
    }
    BYTE cell(int x, int y)
    {
        BYTE c = 0;
        doc->GetMapStore().GetCell(x, y, c);
        return c;
    }
};

TEST_F(SelectShellTest, TheSelectToolAndTheEditKeysSelectAndThePaneAndOverviewFollow)
{
    newMap(100, 50);
    EXPECT_EQ(pane(), "");
    press(Qt::Key_Q, Qt::NoModifier, "q");
    ASSERT_EQ(doc->GetTool(), EditTool::select);
    QWidget* area = frame->ViewWidget()->mapArea();
    QTest::mouseMove(area, at(2, 1));
    QTest::mousePress(area, Qt::LeftButton, {}, at(2, 1));
    QTest::mouseMove(area, at(5, 3));
    QTest::mouseRelease(area, Qt::LeftButton, {}, at(5, 3));
    RunUntilIdle();
    // Both ends of the drag are selected, and right and bottom are one past the last hex: columns
    // 2 to 5 and rows 1 to 3, 4 x 3 = 12 hexes.
    EXPECT_EQ(doc->GetSelection().Bounds(), Rect(2, 1, 6, 4));
    EXPECT_EQ(pane(), "Selection: 4 x 3, 12 hexes");
    OverviewWidget* overview = frame->GetOverviewDock()->Overview();
    overview->repaint();
    EXPECT_FALSE(overview->SelectionEdges().empty());

    // Shift adds a second rectangle.
    QTest::mouseMove(area, at(8, 1));
    QTest::mousePress(area, Qt::LeftButton, Qt::ShiftModifier, at(8, 1));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::ShiftModifier, at(8, 1));
    // The size is that of the box around all selected hexes, now columns 2 to 8, while the count
    // is of the hexes themselves, 12 + 1.
    EXPECT_EQ(pane(), "Selection: 7 x 3, 13 hexes");

    // Each row starts from what the one before it left, so Ctrl+A comes back before each key that
    // should empty the selection.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char* shown;
    } keys[] = {
        {Qt::Key_A, Qt::ControlModifier, "Selection: 100 x 50, 5,000 hexes"},
        {Qt::Key_I, Qt::ControlModifier, ""},  // everything inverted is nothing
        {Qt::Key_A, Qt::ControlModifier, "Selection: 100 x 50, 5,000 hexes"},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_A, Qt::ControlModifier, "Selection: 100 x 50, 5,000 hexes"},
        {Qt::Key_Escape, Qt::NoModifier, ""},
    };
    for (const auto& k : keys) {
        press(k.key, k.mods);
        RunUntilIdle();
        EXPECT_EQ(pane(), k.shown) << k.key;
    }
    overview->repaint();
    EXPECT_TRUE(overview->SelectionEdges().empty());
}

TEST_F(SelectShellTest, DeleteClearsTheSelectionToTheBrushAsOneStepThatUndoes)
{
    newMap(10, 8);
    command(ID_TERRAIN_WATER);
    press(Qt::Key_3, Qt::NoModifier, "3");
    doc->SelectRectangle({1, 1}, {3, 2}, SelectHow::replace);
    // Taking (2, 2) out again makes Delete follow the selected hexes and not just the rectangle
    // around them.
    doc->SelectRectangle({2, 2}, {2, 2}, SelectHow::subtract);
    press(Qt::Key_Delete);
    waitForJobs();
    // The selection has to outlive Delete, as the expected cells are read from it; hexes outside
    // it keep the 0 of a new map.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(cell(x, y), doc->GetSelection().Contains(x, y) ? ComposeCell(TERRAIN_WATER, 3)
                                                                     : 0)
                << x << ", " << y;
    EXPECT_EQ(frame->Action(ID_EDIT_UNDO)->text(), "&Undo Clear");
    press(Qt::Key_Z, Qt::ControlModifier);
    waitForJobs();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(cell(x, y), 0) << x << ", " << y;
}

}  // namespace
