#pragma once
// The "Map Size" dialog: the width and height of a new map. It opens showing 50 and 50; OK
// takes 1 to 45000 each as typed, checking the height first; the arrows step from 1 to 9800,
// faster the longer they are held.

#include "framework/dialog.h"
#include "framework/number_spin_box.h"

class QLineEdit;
class QPushButton;

class CMapSizeDlg : public CDialog {
    Q_OBJECT

public:
    explicit CMapSizeDlg(QWidget* pParent = nullptr);

    // Takes the two numbers, or names the first one out of range and stays open on it.
    void accept() override;

    // What OK took.
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // The fields and buttons, for tests to type into and press.
    CNumberSpinBox* WidthSpin() const { return m_spinWidth; }
    CNumberSpinBox* HeightSpin() const { return m_spinHeight; }
    QLineEdit* WidthEdit() const { return m_pWidthEdit; }
    QLineEdit* HeightEdit() const { return m_pHeightEdit; }
    QPushButton* OkButton() const { return m_pOK; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    bool TakeSide(CNumberSpinBox* pBox, int& nSide);

    CNumberSpinBox* m_spinHeight;
    CNumberSpinBox* m_spinWidth;
    // What OK took.
    int m_nHeight = 0;
    int m_nWidth = 0;

    // The fields' texts.
    QLineEdit* m_pWidthEdit;
    QLineEdit* m_pHeightEdit;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
};
