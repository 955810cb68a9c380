#pragma once
// "The map has been changed. Would you like to save the changes?" "Yes" (IDOK) goes back to
// the editor to save; "No" (IDCANCEL, also Escape and the close box) goes on without saving.

#include "framework/dialog.h"

class QPushButton;

class CSaveChangesDlg : public CDialog {
    Q_OBJECT

public:
    explicit CSaveChangesDlg(QWidget* pParent = nullptr);

    // Asks only when the map has changes; false when the user goes back to save them.
    static bool MayDiscardChanges(bool bChanged);

    QPushButton* m_pYes;
    QPushButton* m_pNo;
};
