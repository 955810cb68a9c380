// SPDX-License-Identifier: MIT
#pragma once
// The "Go to Hex" dialog: a hex's column X and row Y, counted from 0 as the status panes show
// them. It opens on the cursor's hex with X focused; OK (Enter) takes two numbers within the
// map, checking X first, and names the range of the first one outside it.

#include <QLineEdit>

#include "ui/number_pair_dlg.h"

class GoToHexDlg : public NumberPairDlg {
    Q_OBJECT

public:
    // For a map width x height, showing hex (x, y).
    GoToHexDlg(int width, int height, int x, int y, QWidget* parent = nullptr);

    // Takes the two numbers, or names the first one out of the map and stays open on it.
    void accept() override;

    // What OK took.
    int X() const { return m_x; }
    int Y() const { return m_y; }

    NumberSpinBox* XSpin() const { return FirstSpin(); }
    NumberSpinBox* YSpin() const { return SecondSpin(); }
    QLineEdit* XEdit() const { return FirstSpin()->lineEdit(); }
    QLineEdit* YEdit() const { return SecondSpin()->lineEdit(); }

private:
    bool Take(NumberSpinBox* box, const char* name, int last, int& n);

    int m_width;
    int m_height;
    // What OK took.
    int m_x = 0;
    int m_y = 0;
};
