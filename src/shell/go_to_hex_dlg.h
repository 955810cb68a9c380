// SPDX-License-Identifier: MIT
#pragma once
// The "Go to Hex" dialog: a hex's column X and row Y, counted from 0 as the status panes show
// them. It opens on the cursor's hex with X focused; OK (Enter) takes two numbers within the
// map, checking X first, and names the range of the first one outside it.

#include "ui/dialog.h"
#include "ui/number_spin_box.h"

class QLineEdit;
class QPushButton;

class GoToHexDlg : public Dialog {
    Q_OBJECT

public:
    // For a map width x height, showing hex (x, y).
    GoToHexDlg(int width, int height, int x, int y, QWidget* parent = nullptr);

    // Takes the two numbers, or names the first one out of the map and stays open on it.
    void accept() override;

    // What OK took.
    int X() const { return m_x; }
    int Y() const { return m_y; }

    // The fields and buttons, for tests to type into and press.
    NumberSpinBox* XSpin() const { return m_spinX; }
    NumberSpinBox* YSpin() const { return m_spinY; }
    QLineEdit* XEdit() const { return m_xEdit; }
    QLineEdit* YEdit() const { return m_yEdit; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    bool Take(NumberSpinBox* box, const char* name, int last, int& n);

    NumberSpinBox* m_spinX;
    NumberSpinBox* m_spinY;
    // What OK took.
    int m_x = 0;
    int m_y = 0;

    QLineEdit* m_xEdit;
    QLineEdit* m_yEdit;
    QPushButton* m_ok;
    QPushButton* m_cancel;

    int m_width;
    int m_height;
};
