// SPDX-License-Identifier: MIT
#pragma once
// What the editor's window tests share: a private current folder and a private scratch folder,
// message boxes, dialogs and file prompts answered by the test, and small helpers.

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/dialog.h"
#include "ui/file_dialog.h"

class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    // Each box shown, as "caption: text"; the boxes are answered with OK. A box shown while
    // the wait cursor is up fails the test and is counted.
    std::vector<std::string> boxes;
    int boxesUnderWaitCursor = 0;
    // Each modal dialog is handed to this; when empty, a dialog is a test failure.
    std::function<QDialog::DialogCode(Dialog&)> answerDialog;
    // The file names the file prompts give, in order; empty means Cancel.
    QStringList fileAnswers;
    // How each file prompt asked, in order.
    std::vector<FilePrompt> filePrompts;
    int dialogsShown = 0;

    TempDir dir;
    // Where the editor keeps its scratch files during the test (CORVANE_SCRATCH_DIR).
    TempDir scratchDir{"corvane-scratch"};
    QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }

private:
    std::string m_oldCwd;
};

// What an editor that ended without closing leaves of a live scratch: a copy named `left`, with
// its description beside it, whose lock no one holds. Returns `left`.
std::string LeaveBehind(const std::string& liveScratch, const std::string& left);

// Runs the event loop until it has been idle once.
void RunUntilIdle();

class StatusBar;
// Lays the status bar's window out once with the Cancel button that work shows: the window
// grows to that width the first time its layout comes round while work runs, which may be
// during a job whose screen a test compares. Shown windows only.
void MakeRoomForCancel(StatusBar& status);
