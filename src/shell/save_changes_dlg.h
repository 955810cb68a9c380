// SPDX-License-Identifier: MIT
#pragma once
// The question before a changed map is closed or replaced: "The map has been changed. Would
// you like to save the changes?" with "Yes" (the default: save, and go on only if the map was
// saved), "No" (go on without saving) and "Cancel" (also Escape and the close box: stay with
// the map as it is).

#include <QMessageBox>

#include "ui/dialog.h"

class QPushButton;

class SaveChangesDlg : public Dialog {
    Q_OBJECT

public:
    // Runs as a window of `parent`, centred on it. Yes and No accept it, Cancel rejects it.
    explicit SaveChangesDlg(QWidget* parent = nullptr);

    // The button pressed: Yes, No, or Cancel when none was (Escape, the close box).
    QMessageBox::StandardButton Answer() const { return m_answer; }

    // The three answers, for tests to press.
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    QPushButton* m_yes;
    QPushButton* m_no;
    QPushButton* m_cancel;
    QMessageBox::StandardButton m_answer = QMessageBox::Cancel;
};
