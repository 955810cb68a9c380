// SPDX-License-Identifier: MIT
#pragma once
// The "Map Size" dialog: the width and height of a new map. It opens showing 50 and 50; OK
// takes 1 to 45000 each as typed, checking the height first; the arrows step from 1 to 9800,
// faster the longer they are held.

#include "ui/dialog.h"
#include "ui/number_spin_box.h"

class QLineEdit;
class QPushButton;

class MapSizeDlg : public Dialog {
    Q_OBJECT

public:
    explicit MapSizeDlg(QWidget* parent = nullptr);

    // Takes the two numbers, or names the first one out of range and stays open on it.
    void accept() override;

    // What OK took.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The fields and buttons, for tests to type into and press.
    NumberSpinBox* WidthSpin() const { return m_spinWidth; }
    NumberSpinBox* HeightSpin() const { return m_spinHeight; }
    QLineEdit* WidthEdit() const { return m_widthEdit; }
    QLineEdit* HeightEdit() const { return m_heightEdit; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    bool TakeSide(NumberSpinBox* box, int& side);

    NumberSpinBox* m_spinHeight;
    NumberSpinBox* m_spinWidth;
    // What OK took.
    int m_height = 0;
    int m_width = 0;

    // The fields' texts.
    QLineEdit* m_widthEdit;
    QLineEdit* m_heightEdit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
