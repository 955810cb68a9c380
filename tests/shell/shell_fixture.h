// SPDX-License-Identifier: MIT
#pragma once
// The whole editor in a test: the application started as from the command line, its window on
// the offscreen screen, the per-user settings empty.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QSettings>
#include <QWindow>
#include <deque>
#include <memory>

#include "doc/corvane_doc.h"
#include "ui/message_box.h"
#include "res/resource.h"
#include "shell/corvane_app.h"
#include "shell/editor_settings.h"
#include "shell/main_frame.h"
#include "shell/map_tool_bar.h"
#include "support/doc_harness.h"
#include "support/gui_fixture.h"
#include "view/qt/map_view_widget.h"

// How a test answers the close prompt.
enum class Reply { yes, no, cancel, escape, closeBox };

class ShellTest : public GuiTest {
protected:
    ShellTest()
    {
        // Empty settings, and none where earlier editors kept them, which the start would move.
        QSettings(kRegistryKey, kProfileName).clear();
        QDir(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(kOldRegistryKey))
            .removeRecursively();
        app = std::make_unique<CorvaneApp>();
        answerDialog = [this](Dialog& dlg) {
            dialogs.push_back(dlg.windowTitle().toStdString());
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected dialog " << dialogs.back();
                return QDialog::Rejected;
            }
            auto answer = std::move(answers.front());
            answers.pop_front();
            return answer(dlg);
        };
    }
    void start(const QStringList& files = {})
    {
        ASSERT_TRUE(app->InitInstance(files));
        frame = app->GetMainWnd();
        doc = app->GetDocument();
        // Active, as the window a user types in is: the keys are its shortcuts. Set here, since
        // the window system's word comes only when events next run, and with it the first paint
        // that some tests look at the window before.
        QApplication::setActiveWindow(frame);
        waitForJobs();
    }
    // The answers to the next dialogs, in order: the "Map Size" dialog with a size, the close
    // prompt with a button, the Escape key or its close box.
    void thenMapSize(int width, int height);
    void thenPrompt(Reply reply);
    void thenYes();
    void thenNo();
    // What the window's title bar shows: the caption with Qt's "[*]" resolved.
    QString shownTitle() const { return frame->windowHandle()->title(); }
    // Carries out a command as its menu item, button or key does: its action is triggered, and
    // the jobs it starts are waited for.
    void command(unsigned id);
    // Opens the File menu and chooses recent file id (ID_FILE_MRU_FILE1 onwards) in it.
    void openRecent(unsigned id);
    void newMap(int width, int height)
    {
        thenMapSize(width, height);
        command(ID_FILE_NEW);
    }
    // Paints with `tool` and `brush` as the pen does: down at `from` (the view centred there),
    // moved by each step, up; the jobs it starts are waited for.
    void stroke(MapCell brush, EditTool tool, Point from, const std::vector<Point>& moves)
    {
        doc->Editing().SetBrush(brush);
        doc->Editing().SetTool(tool);
        view().CentreOn(from.x, from.y);
        view().PenDown();
        for (const Point& move : moves)
            view().MoveCursor(move.x, move.y);
        view().PenUp();
        waitForJobs();
    }
    // Opens a map file as the editor does (CorvaneApp::OpenDocumentFile) and waits for it:
    // whether it was loaded.
    bool open(const QString& file);
    // Closes the window as its close box does, and waits for what the close starts (a save):
    // whether the window closed.
    bool closeWindow()
    {
        frame->close();
        waitForJobs();
        QCoreApplication::processEvents();
        return !frame->isVisible();
    }
    // File > Save (or Save As) as the window does it, waited for: whether the map was saved.
    bool saveDocument(bool askName = false);
    BigScrollView& view() { return frame->ViewWidget()->view(); }
    // Sends a key press and release to the map view (or to another control that has the focus)
    // as the window system would deliver them; the shortcut map sees the press first.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        pressIn(frame->ViewWidget(), key, mods, text);
    }
    void pressIn(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &up);
        waitForJobs();
    }
    // When a job runs: waits for it and for the jobs its continuations start.
    void waitForJobs()
    {
        if (doc->IsBusy())
            SettleJobs(*doc);
    }
    QComboBox* zoom() { return frame->ToolBar()->ZoomBox(); }

    std::unique_ptr<CorvaneApp> app;
    MainFrame* frame = nullptr;
    CorvaneDoc* doc = nullptr;
    std::deque<std::function<QDialog::DialogCode(Dialog&)>> answers;
    // The captions of the dialogs shown so far.
    std::vector<std::string> dialogs;
};
