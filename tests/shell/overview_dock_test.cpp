// SPDX-License-Identifier: MIT
// The overview dock in the whole editor: built for each new map, following every stroke, tool,
// fill, undo and redo exactly as a fresh build of the map would show it, and a click in it
// centring the view.

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/overview_dock.h"
#include "shell_fixture.h"
#include "view/qt/overview_widget.h"

namespace {

class OverviewDockTest : public ShellTest {
protected:
    void SetUp() override
    {
        start();
        frame->resize(1000, 700);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The picture's size these cases count pixels and hexes at, whatever the first start
        // gives the dock.
        frame->resizeDocks({frame->GetOverviewDock()}, {200}, Qt::Horizontal);
        RunUntilIdle();
        overview = frame->GetOverviewDock()->Overview();
    }
    void WaitBuilt()
    {
        if (overview->IsBuilding()) {
            QSignalSpy built(overview, &OverviewWidget::built);
            ASSERT_TRUE(built.wait(10000));
        }
        ASSERT_FALSE(overview->IsBuilding());
    }
    // The picture a fresh build of the map's file gives now, at the dock's size.
    QImage Rebuilt()
    {
        OverviewWidget fresh;
        fresh.resize(overview->size());
        QSignalSpy built(&fresh, &OverviewWidget::built);
        const MapStore& store = doc->GetMapStore();
        fresh.SetMap(store.GetFilePath(), store.Width(), store.Height());
        if (!built.wait(10000))
            ADD_FAILURE() << "the fresh build did not end";
        return fresh.image();
    }

    OverviewWidget* overview = nullptr;
};

TEST_F(OverviewDockTest, FollowsEveryEditAsAFreshBuildWouldShowIt)
{
    newMap(900, 600);
    WaitBuilt();
    ASSERT_EQ(overview->layout().MapWidth(), 900);
    // Smaller than the map: pixels sample the hexes, so a change can miss every pixel.
    ASSERT_LT(overview->layout().ImageWidth(), 900);
    const QImage blank = overview->image();

    const BYTE water = ComposeCell(TERRAIN_WATER, 2);
    const BYTE fire = ComposeCell(TERRAIN_FIRE, 0);
    const BYTE woods = ComposeCell(TERRAIN_LIGHT_WOODS, 0);
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"pencil stroke",
         [&] {
             doc->Editing().SetBrushRadius(3);
             stroke(water, EditTool::pencil, {100, 100}, std::vector<Point>(40, Point{1, 1}));
         }},
        {"line",
         [&] {
             stroke(woods, EditTool::line, {0, 599}, {{40, -30}, {300, -200}});
         }},
        {"rectangle",
         [&] {
             stroke(fire, EditTool::rectangle, {500, 50}, {{30, 20}});
         }},
        {"fill",
         [&] {
             stroke(fire, EditTool::fill, {450, 300}, {});
         }},
        {"undo", [&] { command(ID_EDIT_UNDO); }},
        {"undo again", [&] { command(ID_EDIT_UNDO); }},
        {"redo", [&] { command(ID_EDIT_REDO); }},
        {"fill over the stroke",
         [&] {
             stroke(woods, EditTool::fill, {110, 110}, {});
         }},
        {"undo all",
         [&] {
             while (doc->CanUndo())
                 command(ID_EDIT_UNDO);
         }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        QApplication::processEvents();  // the changed hexes are signalled once the loop runs
        // A large change (the fill, its undo) is read again by a refresh on the overview's thread.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !overview->IsReading(); }, 10000));
        ASSERT_EQ(overview->image(), Rebuilt());
    }
    EXPECT_EQ(overview->image(), blank);
}

TEST_F(OverviewDockTest, EachNewMapIsBuiltAgain)
{
    newMap(300, 200);
    WaitBuilt();
    EXPECT_EQ(overview->layout().MapWidth(), 300);
    thenPrompt(Reply::no);  // a new map counts as changed
    newMap(50, 400);
    WaitBuilt();
    EXPECT_EQ(overview->layout().MapWidth(), 50);
    EXPECT_EQ(overview->layout().MapHeight(), 400);
    EXPECT_EQ(overview->image(), Rebuilt());
}

TEST_F(OverviewDockTest, AClickCentresTheViewThereAndTheOutlineFollows)
{
    newMap(2000, 2000);
    WaitBuilt();
    const Rect target =
        overview->layout().TargetIn(qRound(overview->width() * overview->devicePixelRatioF()),
                                    qRound(overview->height() * overview->devicePixelRatioF()));
    const qreal ratio = overview->devicePixelRatioF();
    // The far corner.
    QTest::mouseClick(overview, Qt::LeftButton, Qt::NoModifier,
                      QPoint(int((target.right - 1) / ratio), int((target.bottom - 1) / ratio)));
    EXPECT_GE(view().CursorX(), 1990);
    EXPECT_GE(view().CursorY(), 1990);
    const Rect units = view().GetVisibleUnits();
    EXPECT_GE(units.right / 3, 1995);  // scrolled to the map's end
    EXPECT_GE(units.bottom / 2, 1995);
    const Rect outlined = overview->VisibleHexes();
    EXPECT_EQ(outlined.right, 2000);
    EXPECT_EQ(outlined.bottom, 2000);
    EXPECT_LE(outlined.left, view().CursorX());
    EXPECT_LE(outlined.top, view().CursorY());
    EXPECT_FALSE(doc->CanUndo());  // nothing painted

    // The middle.
    QTest::mouseClick(overview, Qt::LeftButton, Qt::NoModifier,
                      QPoint(int((target.left + target.right) / 2 / ratio),
                             int((target.top + target.bottom) / 2 / ratio)));
    EXPECT_NEAR(view().CursorX(), 1000, 2000 / target.Width() + 2);
    EXPECT_NEAR(view().CursorY(), 1000, 2000 / target.Height() + 2);
    const Rect seen = view().GetVisibleUnits();
    EXPECT_LE(seen.left / 3, view().CursorX());
    EXPECT_GE(seen.right / 3, view().CursorX());
    EXPECT_EQ(overview->VisibleHexes().left, seen.left / 3);
    EXPECT_EQ(overview->VisibleHexes().top, seen.top / 2);
}

}  // namespace
