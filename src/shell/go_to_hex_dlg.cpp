#include "shell/go_to_hex_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "framework/message_box.h"

CGoToHexDlg::CGoToHexDlg(int nWidth, int nHeight, int x, int y, QWidget* pParent)
    : CDialog(pParent), m_nWidth(nWidth), m_nHeight(nHeight)
{
    setWindowTitle(tr("Go to Hex"));
    m_spinX = new CNumberSpinBox(this);
    m_spinY = new CNumberSpinBox(this);
    // Wide enough for the largest column, and growing with the font.
    const int fieldWidth = MapDialogRect(0, 0, 85, 0).width();
    m_spinX->SetStepRange(0, std::max(nWidth - 1, 0));
    m_spinY->SetStepRange(0, std::max(nHeight - 1, 0));
    m_spinX->SetNumber(x);
    m_spinY->SetNumber(y);
    for (CNumberSpinBox* box : {m_spinX, m_spinY})
        box->setMinimumWidth(fieldWidth);
    m_pXEdit = m_spinX->lineEdit();
    m_pYEdit = m_spinY->lineEdit();

    QDialogButtonBox* buttons = NewOkCancel(m_pOK, m_pCancel);

    auto* fields = new QFormLayout;
    fields->addRow(tr("&X"), m_spinX);
    fields->addRow(tr("&Y"), m_spinY);
    LayOutForm(fields, buttons);

    setTabOrder(m_spinX, m_spinY);
    setTabOrder(m_spinY, m_pOK);
    setTabOrder(m_pOK, m_pCancel);
    m_spinX->setFocus();
    m_spinX->selectAll();
}

void CGoToHexDlg::accept()
{
    if (Take(m_spinX, "X", m_nWidth - 1, m_nX) && Take(m_spinY, "Y", m_nHeight - 1, m_nY))
        CDialog::accept();
}

bool CGoToHexDlg::Take(CNumberSpinBox* pBox, const char* name, int nLast, int& n)
{
    bool ok = false;
    const long long number = pBox->text().trimmed().toLongLong(&ok);
    if (ok && number >= 0 && number <= nLast) {
        n = static_cast<int>(number);
        return true;
    }
    MessageBox(this,
               ok ? tr("%1 must be a whole number from 0 to %2.").arg(name).arg(nLast)
                  : tr("Enter a whole number for %1.").arg(name),
               windowTitle(), QMessageBox::Warning);
    pBox->setFocus();
    pBox->selectAll();
    return false;
}
