// SPDX-License-Identifier: MIT
#include "support/gui_fixture.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/status_bar.h"
#include "platform/scratch_folder.h"

// Gives each window test its own process state: the constructor moves into a private folder,
// points the scratch variable at another, and installs handlers that record boxes, dialogs and
// file prompts and answer them from the fixture's members. The handlers capture the fixture, so
// the destructor takes them away before those members go. The free functions help tests to turn
// the event loop, settle the status bar's layout, or copy a scratch file with its description.
GuiTest::GuiTest() : m_oldCwd(std::filesystem::current_path())
{
    std::filesystem::current_path(dir.path());
    setenv("CORVANE_SCRATCH_DIR", scratchDir.path().c_str(), 1);
    SetMessageBoxHandler(
        [this](const QString& text, const QString& caption, QMessageBox::StandardButtons) {
            boxes.push_back((caption + ": " + text).toStdString());
            // The user reads a box with the ordinary pointer, whatever work it interrupts.
            if (QApplication::overrideCursor()) {
                ++boxesUnderWaitCursor;
                ADD_FAILURE() << "a box under the wait cursor: " << boxes.back();
            }
            return QMessageBox::Ok;
        });
    Dialog::SetModalHandler([this](Dialog& dlg) {
        ++dialogsShown;
        if (!answerDialog) {
            ADD_FAILURE() << "unexpected dialog " << dlg.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        return answerDialog(dlg);
    });
    SetFileNameHandler([this](const FilePrompt& prompt, const QString&, QString& path) {
        filePrompts.push_back(prompt);
        // A list with no answer left and an empty answer both cancel; the empty one is taken off,
        // so the next prompt gets the answer after it.
        if (fileAnswers.isEmpty() || fileAnswers.front().isEmpty()) {
            if (!fileAnswers.isEmpty())
                fileAnswers.pop_front();
            return false;
        }
        path = fileAnswers.takeFirst();
        return true;
    });
}

GuiTest::~GuiTest()
{
    SetMessageBoxHandler(nullptr);
    Dialog::SetModalHandler(nullptr);
    SetFileNameHandler(nullptr);
    // The members are destroyed after this body, so the process has left the private folder by the
    // time TempDir removes it.
    std::filesystem::current_path(m_oldCwd);
}

void RunUntilIdle()
{
    QEventLoop loop;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // aboutToBlock is the moment the loop has nothing left to do.
    const auto connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                             &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    // Bounds the wait at one second, should the dispatcher never come to block.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    QCoreApplication::processEvents();
}

void MakeRoomForCancel(StatusBar& status)
{
    status.ShowCancel(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    status.ShowCancel(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

std::string LeaveBehind(const std::string& liveScratch, const std::string& left)
{
    std::filesystem::copy_file(liveScratch, left);
    // copy_file throws when its target exists, so `left` must be a new name.
    std::filesystem::copy_file(ScratchDescriptionPath(liveScratch), ScratchDescriptionPath(left));
    return left;
}
