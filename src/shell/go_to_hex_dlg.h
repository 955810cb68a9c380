#pragma once
// The "Go to Hex" dialog: a hex's column X and row Y, counted from 0 as the status panes show
// them. It opens on the cursor's hex with X focused; OK (Enter) takes two numbers within the
// map, checking X first, and names the range of the first one outside it.

#include "framework/dialog.h"
#include "framework/number_spin_box.h"

class QLineEdit;
class QPushButton;

class CGoToHexDlg : public CDialog {
    Q_OBJECT

public:
    // For a map nWidth x nHeight, showing hex (x, y).
    CGoToHexDlg(int nWidth, int nHeight, int x, int y, QWidget* pParent = nullptr);

    // Takes the two numbers, or names the first one out of the map and stays open on it.
    void accept() override;

    // What OK took.
    int X() const { return m_nX; }
    int Y() const { return m_nY; }

    // The fields and buttons, for tests to type into and press.
    CNumberSpinBox* XSpin() const { return m_spinX; }
    CNumberSpinBox* YSpin() const { return m_spinY; }
    QLineEdit* XEdit() const { return m_pXEdit; }
    QLineEdit* YEdit() const { return m_pYEdit; }
    QPushButton* OkButton() const { return m_pOK; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    bool Take(CNumberSpinBox* pBox, const char* name, int nLast, int& n);

    CNumberSpinBox* m_spinX;
    CNumberSpinBox* m_spinY;
    // What OK took.
    int m_nX = 0;
    int m_nY = 0;

    QLineEdit* m_pXEdit;
    QLineEdit* m_pYEdit;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;

    int m_nWidth;
    int m_nHeight;
};
