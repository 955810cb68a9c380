// SPDX-License-Identifier: MIT
#include "shell/go_to_hex_dlg.h"

#include <algorithm>

// Limits two number boxes to the map's columns and rows, then has NumberPairDlg check both on OK.
GoToHexDlg::GoToHexDlg(int width, int height, int x, int y, QWidget* parent)
    : NumberPairDlg(tr("Go to Hex"), tr("&X"), tr("&Y"), parent), m_width(width),
      m_height(height)
{
    // The last column is width - 1: 200 columns give 0 to 199.
    XSpin()->SetStepRange(0, std::max(width - 1, 0));
    YSpin()->SetStepRange(0, std::max(height - 1, 0));
    XSpin()->SetNumber(x);
    YSpin()->SetNumber(y);
    XSpin()->selectAll();
}

void GoToHexDlg::accept()
{
    // && stops at a refused X, so Y is not checked then.
    if (Take(XSpin(), "X", m_width - 1, m_x) && Take(YSpin(), "Y", m_height - 1, m_y))
        Dialog::accept();
}

bool GoToHexDlg::Take(NumberSpinBox* box, const char* name, int last, int& n)
{
    return NumberPairDlg::Take(box, 0, last,
                               tr("%1 must be a whole number from 0 to %2.").arg(name).arg(last),
                               tr("Enter a whole number for %1.").arg(name), n);
}
