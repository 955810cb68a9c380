// SPDX-License-Identifier: MIT
#pragma once
// The "Map Size" dialog: the width and height of a new map. It opens showing 50 and 50; OK
// takes 1 to 45000 each as typed, checking the height first; the arrows step from 1 to 9800,
// faster the longer they are held.

#include <QLineEdit>

#include "ui/number_pair_dlg.h"

class MapSizeDlg : public NumberPairDlg {
    Q_OBJECT

public:
    explicit MapSizeDlg(QWidget* parent = nullptr);

    // Takes the two numbers, or names the first one out of range and stays open on it.
    void accept() override;

    // What OK took.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    NumberSpinBox* WidthSpin() const { return FirstSpin(); }
    NumberSpinBox* HeightSpin() const { return SecondSpin(); }
    QLineEdit* WidthEdit() const { return FirstSpin()->lineEdit(); }
    QLineEdit* HeightEdit() const { return SecondSpin()->lineEdit(); }

private:
    bool TakeSide(NumberSpinBox* box, int& side);

    // What OK took.
    int m_width = 0;
    int m_height = 0;
};
