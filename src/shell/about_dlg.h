#pragma once
// The About box: the application icon beside the version, authorship and contact lines, and
// OK below.

#include "framework/dialog.h"

class CAboutDlg : public CDialog {
    Q_OBJECT

public:
    // Runs as a window of `pParent` (the main window), centred on it.
    explicit CAboutDlg(QWidget* pParent = nullptr);
};
