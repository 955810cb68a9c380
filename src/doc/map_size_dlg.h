#pragma once
// The "Map Size" dialog: the width and height of a new map, 1 to 45000 each when typed; the
// arrows step from 1 to 9800, faster the longer they are held.

#include "framework/dialog.h"
#include "framework/spin_button_ctrl.h"

class QLineEdit;
class QPushButton;

class CMapSizeDlg : public CDialog {
    Q_OBJECT

public:
    explicit CMapSizeDlg(QWidget* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CSpinButtonCtrl* m_spinHeight;
    CSpinButtonCtrl* m_spinWidth;
    int m_nHeight = 0;
    int m_nWidth = 0;

    QLineEdit* m_pWidthEdit;
    QLineEdit* m_pHeightEdit;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
};
