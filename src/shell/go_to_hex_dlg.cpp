// SPDX-License-Identifier: MIT
#include "shell/go_to_hex_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "ui/message_box.h"

GoToHexDlg::GoToHexDlg(int width, int height, int x, int y, QWidget* parent)
    : Dialog(parent), m_width(width), m_height(height)
{
    setWindowTitle(tr("Go to Hex"));
    m_spinX = new NumberSpinBox(this);
    m_spinY = new NumberSpinBox(this);
    // Wide enough for the largest column, and growing with the font.
    const int fieldWidth = MapDialogRect(0, 0, 85, 0).width();
    m_spinX->SetStepRange(0, std::max(width - 1, 0));
    m_spinY->SetStepRange(0, std::max(height - 1, 0));
    m_spinX->SetNumber(x);
    m_spinY->SetNumber(y);
    for (NumberSpinBox* box : {m_spinX, m_spinY})
        box->setMinimumWidth(fieldWidth);
    m_xEdit = m_spinX->lineEdit();
    m_yEdit = m_spinY->lineEdit();

    QDialogButtonBox* buttons = NewOkCancel(m_ok, m_cancel);

    auto* fields = new QFormLayout;
    fields->addRow(tr("&X"), m_spinX);
    fields->addRow(tr("&Y"), m_spinY);
    LayOutForm(fields, buttons);

    setTabOrder(m_spinX, m_spinY);
    setTabOrder(m_spinY, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_spinX->setFocus();
    m_spinX->selectAll();
}

void GoToHexDlg::accept()
{
    if (Take(m_spinX, "X", m_width - 1, m_x) && Take(m_spinY, "Y", m_height - 1, m_y))
        Dialog::accept();
}

bool GoToHexDlg::Take(NumberSpinBox* box, const char* name, int last, int& n)
{
    bool ok = false;
    const long long number = box->text().trimmed().toLongLong(&ok);
    if (ok && number >= 0 && number <= last) {
        n = static_cast<int>(number);
        return true;
    }
    MessageBox(this,
               ok ? tr("%1 must be a whole number from 0 to %2.").arg(name).arg(last)
                  : tr("Enter a whole number for %1.").arg(name),
               windowTitle(), QMessageBox::Warning);
    box->setFocus();
    box->selectAll();
    return false;
}
