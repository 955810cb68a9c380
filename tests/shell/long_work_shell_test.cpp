// SPDX-License-Identifier: MIT
// Long work in the whole editor: what the window allows while it runs, Escape cancelling a fill,
// the close question, and the window shown before a map named at start-up is loaded.

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <optional>

#include "ui/status_bar.h"
#include "model/scratch_description.h"
#include "res/string_table.h"
#include "shell/map_file_watcher.h"
#include "shell_fixture.h"
#include "support/temp_dir.h"

namespace {

std::string ClearMapFile(int width, int height)
{
    std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
    const std::string row = [width] {
        std::string r;
        for (int x = 0; x < width; ++x)
            r += ".0";
        return r + "\n";
    }();
    for (int y = 0; y < height; ++y)
        text += row;
    return text;
}

class LongWorkShellTest : public ShellTest {
protected:
    // Runs `act` on the UI thread once the next work is half done, while the worker waits.
    QMetaObject::Connection atMidway(std::function<void()> act)
    {
        acted = false;
        return QObject::connect(
            doc, &CorvaneDoc::workProgress, doc,
            [this, act = std::move(act)](int pos, int high) {
                if (!acted && pos >= high / 2 && pos < high) {
                    acted = true;
                    act();
                }
            },
            Qt::BlockingQueuedConnection);
    }
    // Answers the next Yes/No box with `answer`, counting the boxes.
    void answerBoxes(QMessageBox::StandardButton answer)
    {
        SetMessageBoxHandler(
            [this, answer](const QString& text, const QString&, QMessageBox::StandardButtons) {
                questions.push_back(text.toStdString());
                return answer;
            });
    }
    // A changed 300 x 15000 map saved once as map.txt: tall enough that its save reports a
    // position between its first and its last, as the bar follows the disk in chunks of MiB.
    void changedSavedMap()
    {
        newMap(300, 15000);
        ASSERT_TRUE(RunJob(*doc, [&] { return doc->Save(path("map.txt")); }));
        doc->GetMapStore().SetCell(3, 3, ComposeCell(TERRAIN_WATER, 2));
        ASSERT_TRUE(doc->IsModified());
    }

    bool acted = false;
    std::vector<std::string> questions;
};

TEST_F(LongWorkShellTest, CommandsThatTouchTheMapAreGreyedWhileWorkRuns)
{
    start();
    changedSavedMap();
    // The map's commands, and the brush, tool and mode that a fill or a line reads as it runs.
    const unsigned greyed[] = {
        ID_FILE_NEW,      ID_FILE_OPEN, ID_FILE_SAVE,      ID_FILE_SAVE_AS, ID_FILE_EXPORT_IMAGE,
        ID_EDIT_UNDO,     ID_EDIT_REDO, ID_EDIT_GO_TO_HEX, ID_TOOL_PICK,    ID_VIEW_ZOOM_IN,
        ID_TERRAIN_WATER, ID_TOOL_FILL, ID_BRUSH_LARGER,   LevelCommand(3), ID_PAINT_TERRAIN_ONLY};
    const std::size_t dialogsBefore = dialogs.size();
    std::vector<bool> during;
    bool zoomDuring = true;
    bool cancelShown = false;
    bool barShown = false;
    const auto c = atMidway([&] {
        for (unsigned id : greyed)
            during.push_back(frame->Action(id)->isEnabled());
        zoomDuring = frame->ToolBar()->ZoomBox()->isEnabled();
        cancelShown = frame->GetStatusBar()->CancelButton()->isVisible();
        barShown = frame->GetStatusBar()->ProgressBar()->isVisible();
        // A greyed command does nothing: no size dialog, no second work.
        frame->Action(ID_FILE_NEW)->trigger();
        // The view takes no pen while the worker has the map.
        const QPoint at(20, 20);
        QTest::mouseClick(frame->ViewWidget()->mapArea(), Qt::LeftButton, {}, at);
    });
    ASSERT_TRUE(saveDocument());
    QObject::disconnect(c);
    ASSERT_TRUE(acted);
    EXPECT_EQ(during, std::vector<bool>(std::size(greyed), false));
    EXPECT_FALSE(zoomDuring);
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(barShown);
    EXPECT_EQ(dialogs.size(), dialogsBefore);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->UndoName(), "");  // the click painted nothing

    // Afterwards each command is as its own rule says again.
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_TOOL_PICK,
                        ID_TERRAIN_WATER, ID_TOOL_FILL, ID_BRUSH_LARGER, ID_PAINT_TERRAIN_ONLY})
        EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
    EXPECT_FALSE(frame->Action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_TRUE(frame->ToolBar()->ZoomBox()->isEnabled());
    EXPECT_FALSE(frame->GetStatusBar()->CancelButton()->isVisible());
}

TEST_F(LongWorkShellTest, EscapeCancelsAFillAndTheMapIsAsBefore)
{
    start();
    newMap(300, 300);
    doc->GetMapStore().Flush();
    const std::string before = ReadFile(doc->GetMapStore().GetScratchPath());
    command(ID_TERRAIN_WATER);
    command(ID_TOOL_FILL);
    const auto c = atMidway(
        [this] { QTest::keyClick(frame->ViewWidget()->mapArea(), Qt::Key_Escape); });
    QTest::mouseClick(frame->ViewWidget()->mapArea(), Qt::LeftButton, {}, QPoint(20, 20));
    waitForJobs();
    QObject::disconnect(c);
    ASSERT_TRUE(acted);
    EXPECT_FALSE(doc->IsBusy());
    doc->GetMapStore().Flush();
    EXPECT_TRUE(ReadFile(doc->GetMapStore().GetScratchPath()) == before);
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(frame->Action(ID_EDIT_UNDO)->isEnabled());

    // Left alone, the same click fills, and Escape is the view's again.
    QTest::mouseClick(frame->ViewWidget()->mapArea(), Qt::LeftButton, {}, QPoint(20, 20));
    waitForJobs();
    EXPECT_EQ(doc->UndoName(), "Fill");
}

// A dialog that needs no map (About) opened during a save stays usable, and the window's busy
// state ends with the save, while the dialog is still up.
TEST_F(LongWorkShellTest, ADialogOpenedDuringAJobDoesNotOutlastIt)
{
    start();
    changedSavedMap();
    bool aboutShown = false;
    bool endedUnderAbout = false;
    bool freeUnderAbout = false;
    answers.push_back([&](Dialog&) {
        aboutShown = true;
        // The dialog's own event loop runs meanwhile, as exec() would.
        endedUnderAbout = QTest::qWaitFor([&] { return !doc->IsBusy(); }, 5000);
        QApplication::processEvents();
        freeUnderAbout = frame->Action(ID_FILE_NEW)->isEnabled() &&
                         !frame->GetStatusBar()->CancelButton()->isVisible() &&
                         !frame->GetStatusBar()->ProgressBar()->isVisible();
        return QDialog::Accepted;
    });
    const auto c = atMidway([this] {
        EXPECT_TRUE(frame->Action(ID_APP_ABOUT)->isEnabled());
        // Opened from the event loop, once the worker goes on.
        QTimer::singleShot(0, frame, [this] { frame->Action(ID_APP_ABOUT)->trigger(); });
    });
    EXPECT_TRUE(saveDocument());
    QObject::disconnect(c);
    ASSERT_TRUE(acted);
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(endedUnderAbout);
    EXPECT_TRUE(freeUnderAbout);
    EXPECT_FALSE(doc->IsModified());
}

// Cancel leaves the history as it was: a fill stopped midway keeps what Redo would do.
TEST_F(LongWorkShellTest, ACancelledFillKeepsRedo)
{
    start();
    newMap(300, 300);
    command(ID_TERRAIN_WATER);
    command(ID_TOOL_FILL);
    const auto click = [this] {
        QTest::mouseClick(frame->ViewWidget()->mapArea(), Qt::LeftButton, {}, QPoint(20, 20));
        waitForJobs();
    };
    click();
    command(ID_EDIT_UNDO);
    doc->GetMapStore().Flush();
    const std::string undone = ReadFile(doc->GetMapStore().GetScratchPath());
    QAction* redo = frame->Action(ID_EDIT_REDO);
    ASSERT_EQ(redo->text(), "&Redo Fill");
    command(ID_TERRAIN_FIRE);
    const auto c = atMidway([this] { doc->CancelWork(); });
    click();
    QObject::disconnect(c);
    ASSERT_TRUE(acted);
    doc->GetMapStore().Flush();
    EXPECT_TRUE(ReadFile(doc->GetMapStore().GetScratchPath()) == undone);
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), "&Redo Fill");
    command(ID_EDIT_REDO);
    BYTE cell = 0;
    doc->GetMapStore().GetCell(150, 150, cell);
    EXPECT_EQ(cell, ComposeCell(TERRAIN_WATER, 0));
}

// A stroke cut short by a save: the screen the save holds shows every hex the stroke painted,
// also those whose repaint had not come round yet.
TEST_F(LongWorkShellTest, TheScreenASaveHoldsShowsTheStrokeItEnded)
{
    start();
    changedSavedMap();
    command(ID_TERRAIN_WATER);
    // Whether the window grew for the Cancel button during an earlier job or grows during this
    // save, under the held screen, is the scheduler's choice: it grows now.
    MakeRoomForCancel(*frame->GetStatusBar());
    MapViewWidget* widget = frame->ViewWidget();
    const QSize areaBefore = widget->mapArea()->size();
    QCoreApplication::processEvents();
    widget->RenderMarked();
    const auto mouse = [widget](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapArea()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget->mapArea(), &event);
    };
    // Pressed and moved, with no event loop between: the painted hexes wait for a repaint.
    mouse(QEvent::MouseButtonPress, QPoint(40, 40), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(140, 40), Qt::LeftButton);
    ASSERT_FALSE(widget->MarkedRegion().isEmpty());
    QImage held;
    const auto c = atMidway([&] { held = widget->backingImage().copy(); });
    ASSERT_TRUE(saveDocument());
    QObject::disconnect(c);
    ASSERT_TRUE(acted);
    EXPECT_EQ(widget->mapArea()->size(), areaBefore);
    mouse(QEvent::MouseButtonRelease, QPoint(140, 40), Qt::NoButton);
    QCoreApplication::processEvents();
    widget->RenderMarked();
    EXPECT_TRUE(held == widget->backingImage());
}

// A script writing the map's file while the editor saves it: nothing is read or asked while the
// worker has the map, and the editor's own file, which the save puts in place, is no change.
TEST_F(LongWorkShellTest, AFileChangedOnDiskDuringWorkWaitsForTheWorkToEnd)
{
    start();
    changedSavedMap();
    frame->FileWatcher()->SetSettleTime(0);
    answerBoxes(QMessageBox::Yes);
    const auto c = atMidway([this] {
        dir.write("map.txt", "1 1\n~0\n-1\n-1 -1 -1 -1\n");
        QTest::qWait(200);
    });
    const bool saved = saveDocument();
    QObject::disconnect(c);
    QTest::qWait(200);
    ASSERT_TRUE(acted);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(doc->GetHeight(), 15000);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(LongWorkShellTest, ClosingWhileWorkRunsAsksWhetherToStopIt)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop the work" : "go on");
        start();
        changedSavedMap();
        const std::string onDisk = ReadFile(dir.file("map.txt"));
        answerBoxes(stop ? QMessageBox::Yes : QMessageBox::No);
        const auto c = atMidway([this] { frame->close(); });
        if (stop)
            thenNo();  // afterwards the close asks about the changes as always: not saved
        const bool saved = saveDocument();
        QObject::disconnect(c);
        RunUntilIdle();
        ASSERT_TRUE(acted);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("Stop the work"), std::string::npos);
        if (stop) {
            // The save was cancelled cleanly: the file as it was, the map changed, the window
            // closed only once the work had unwound.
            EXPECT_FALSE(saved);
            EXPECT_EQ(ReadFile(dir.file("map.txt")), onDisk);
            EXPECT_FALSE(frame->isVisible());
            EXPECT_EQ(dialogs.size(), 2u);  // the map size and the close prompt
        } else {
            EXPECT_TRUE(saved);
            EXPECT_NE(ReadFile(dir.file("map.txt")), onDisk);
            EXPECT_FALSE(doc->IsModified());
            EXPECT_TRUE(frame->isVisible());
        }
        EXPECT_TRUE(answers.empty());
        questions.clear();
        dialogs.clear();
        app = std::make_unique<CorvaneApp>();
    }
}

TEST_F(LongWorkShellTest, SIGTERMDuringASaveCancelsItAndKeepsTheWorkForTheNextStart)
{
    start();
    app->EndOnSignals();
    std::optional<int> status;
    QObject::connect(app.get(), &CorvaneApp::ended, [&status](int s) { status = s; });
    changedSavedMap();
    const std::string onDisk = ReadFile(dir.file("map.txt"));
    answerBoxes(QMessageBox::Yes);
    const auto c = atMidway([this] {
        std::raise(SIGTERM);
        // The signal reaches the editor through its event loop, while the worker waits here.
        EXPECT_TRUE(QTest::qWaitFor([this] { return app->IsEnding(); }));
    });
    const bool saved = saveDocument();
    QObject::disconnect(c);
    RunUntilIdle();
    ASSERT_TRUE(acted);
    // Cancelled as Cancel does: the old file as it was, no temporary beside it.
    EXPECT_FALSE(saved);
    EXPECT_TRUE(ReadFile(dir.file("map.txt")) == onDisk);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"map.txt"});
    // The editor would end with 128 + 15, its scratch left with a description that offers the
    // work back.
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_TRUE(app->KeepsWorkForRecovery());
    ScratchDescription about;
    Text problem;
    ASSERT_TRUE(about.Read(ScratchDescriptionPath(doc->GetMapStore().GetScratchPath()), problem))
        << problem.English();
    EXPECT_TRUE(about.unsaved);
    EXPECT_EQ(about.mapPath, dir.file("map.txt"));
    // Nothing was asked, and the close that comes with the end asks nothing either.
    frame->close();
    RunUntilIdle();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(dialogs, std::vector<std::string>{"Map Size"});
    EXPECT_TRUE(boxes.empty());
}

// The work ending while the close question is up: Yes still closes the window.
TEST_F(LongWorkShellTest, YesToTheCloseQuestionClosesAlsoWhenTheWorkEndedMeanwhile)
{
    start();
    changedSavedMap();
    SetMessageBoxHandler([this](const QString& text, const QString&, QMessageBox::StandardButtons) {
        questions.push_back(text.toStdString());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !doc->IsBusy(); }, 5000));
        return QMessageBox::Yes;
    });
    const auto c = atMidway([this] { QTimer::singleShot(0, frame, [this] { frame->close(); }); });
    const bool saved = saveDocument();
    QObject::disconnect(c);
    RunUntilIdle();
    ASSERT_TRUE(acted);
    EXPECT_TRUE(saved);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(frame->isVisible());
}

// What the events handled during the start-up load saw: the window on the screen, the bar.
class StartUpWatch : public QObject {
public:
    explicit StartUpWatch(CorvaneApp& app) : m_app(app) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const CorvaneDoc* doc = m_app.GetDocument();
        const MainFrame* frame = m_app.GetMainWnd();
        if (!doc || !frame || !doc->IsBusy())
            return false;
        if (frame->windowHandle() && frame->windowHandle()->isExposed())
            exposedWhileLoading = true;
        if (event->type() == QEvent::Show && qobject_cast<QProgressBar*>(watched))
            barWhileLoading = true;
        return false;
    }
    bool exposedWhileLoading = false;
    bool barWhileLoading = false;

private:
    CorvaneApp& m_app;
};

TEST_F(LongWorkShellTest, AMapNamedAtStartUpLoadsWithTheWindowAlreadyShown)
{
    dir.write("big.txt", ClearMapFile(600, 400));
    StartUpWatch watch(*app);
    qApp->installEventFilter(&watch);
    start({path("big.txt")});
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.exposedWhileLoading);
    EXPECT_TRUE(watch.barWhileLoading);
    EXPECT_EQ(doc->GetWidth(), 600);
    EXPECT_EQ(shownTitle(), "big.txt - " + AppTitle());
}

}  // namespace
