// SPDX-License-Identifier: MIT
#include "shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>

#include "shell/map_size_dlg.h"
#include "support/doc_harness.h"
#include "shell/save_changes_dlg.h"

// Queues answers for dialogs a test expects and drives the editor's commands, file opening and
// saving to their end. A queued answer is a closure that runs only when a dialog appears:
// answerDialog takes one from the front per dialog, so answers must be queued beforehand and in
// the order the dialogs come. The driving methods use frame and doc, so start() must have run
// first.
void ShellTest::thenMapSize(int width, int height)
{
    answers.push_back([=](Dialog& dlg) {
        auto* size = dynamic_cast<MapSizeDlg*>(&dlg);
        if (!size) {
            ADD_FAILURE() << "expected the Map Size dialog";
            return QDialog::Rejected;
        }
        size->WidthEdit()->setText(QString::number(width));
        size->HeightEdit()->setText(QString::number(height));
        size->OnOK();
        return size->GetResult();
    });
}

namespace {
QDialog::DialogCode Answer(Dialog& dlg, Reply reply)
{
    auto* prompt = dynamic_cast<SaveChangesDlg*>(&dlg);
    // A dialog of another type fails the test but is still answered, with Rejected, so the caller
    // gets a result.
    if (!prompt) {
        ADD_FAILURE() << "expected the close prompt";
        return QDialog::Rejected;
    }
    switch (reply) {
    case Reply::yes: prompt->YesButton()->click(); break;
    case Reply::no: prompt->NoButton()->click(); break;
    case Reply::cancel: prompt->CancelButton()->click(); break;
    case Reply::escape: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(prompt, &escape);
        break;
    }
    case Reply::closeBox:
        // A window that is not shown ignores a close; the real prompt is on the screen.
        prompt->show();
        prompt->close();
        break;
    }
    return prompt->GetResult();
}
}  // namespace

void ShellTest::thenPrompt(Reply reply)
{
    answers.push_back([reply](Dialog& dlg) { return Answer(dlg, reply); });
}

void ShellTest::thenYes()
{
    thenPrompt(Reply::yes);
}

void ShellTest::thenNo()
{
    thenPrompt(Reply::no);
}

void ShellTest::command(unsigned id)
{
    QAction* action = frame->Action(id);
    // A failed assertion leaves only this method, and the calling test runs on.
    ASSERT_NE(action, nullptr) << "no action for command " << id;
    action->trigger();
    waitForJobs();
}

void ShellTest::openRecent(unsigned id)
{
    emit frame->Menus().front()->aboutToShow();
    // ID_FILE_MRU_FILE1 + 2 gives index 2; an id below the first wraps to a huge unsigned value,
    // which the upper bound check also rejects.
    const std::size_t index = id - ID_FILE_MRU_FILE1;
    ASSERT_LT(index, frame->RecentFileActions().size());
    frame->RecentFileActions()[index]->trigger();
    waitForJobs();
}

bool ShellTest::open(const QString& file)
{
    bool opened = false;
    // The callback writes to a local by reference, so the jobs are settled before returning;
    // without a callback the result stays false.
    app->OpenDocumentFile(file, [&opened](bool ok) { opened = ok; });
    SettleJobs(*doc);
    return opened;
}

bool ShellTest::saveDocument(bool askName)
{
    bool saved = false;
    frame->SaveDocument(askName, [&saved](bool ok) { saved = ok; });
    SettleJobs(*doc);
    return saved;
}
