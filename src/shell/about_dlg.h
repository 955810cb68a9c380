// SPDX-License-Identifier: MIT
#pragma once
// The About box: the application icon beside the version, authorship and contact lines, and
// OK below.

#include "ui/dialog.h"

class AboutDlg : public Dialog {
    Q_OBJECT

public:
    // Runs as a window of `parent` (the main window), centred on it.
    explicit AboutDlg(QWidget* parent = nullptr);
};
