#include "shell/map_size_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "framework/message_box.h"
#include "model/map_format.h"

namespace {

// The largest side the arrows reach, and how their step grows while one is held.
constexpr int kMaxSteppedSide = 9800;
const std::vector<CNumberSpinBox::Acceleration> kAcceleration = {
    {0, 1}, {2, 2}, {3, 10}, {4, 100}, {5, 1000}};

}  // namespace

CMapSizeDlg::CMapSizeDlg(QWidget* pParent) : CDialog(pParent)
{
    setWindowTitle(tr("Map Size"));
    m_spinWidth = new CNumberSpinBox(this);
    m_spinHeight = new CNumberSpinBox(this);
    // Wide enough for the largest side, and growing with the font.
    const int fieldWidth = MapDialogRect(0, 0, 85, 0).width();
    for (CNumberSpinBox* box : {m_spinWidth, m_spinHeight}) {
        box->SetStepRange(1, kMaxSteppedSide);
        box->SetAcceleration(kAcceleration);
        box->SetNumber(50);
        box->setMinimumWidth(fieldWidth);
    }
    m_pWidthEdit = m_spinWidth->lineEdit();
    m_pHeightEdit = m_spinHeight->lineEdit();

    QDialogButtonBox* buttons = NewOkCancel(m_pOK, m_pCancel);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Width (X)"), m_spinWidth);
    fields->addRow(tr("Height (Y)"), m_spinHeight);
    LayOutForm(fields, buttons);

    setTabOrder(m_spinWidth, m_spinHeight);
    setTabOrder(m_spinHeight, m_pOK);
    setTabOrder(m_pOK, m_pCancel);
    m_spinWidth->setFocus();
    m_spinWidth->selectAll();
}

void CMapSizeDlg::accept()
{
    // The height is checked first.
    if (TakeSide(m_spinHeight, m_nHeight) && TakeSide(m_spinWidth, m_nWidth))
        CDialog::accept();
}

bool CMapSizeDlg::TakeSide(CNumberSpinBox* pBox, int& nSide)
{
    bool ok = false;
    const long long number = pBox->text().trimmed().toLongLong(&ok);
    if (ok && number >= 1 && number <= kMaxMapSide) {
        nSide = static_cast<int>(number);
        return true;
    }
    MessageBox(this,
               ok ? tr("Enter a whole number from %1 to %2.").arg(1).arg(kMaxMapSide)
                  : tr("Enter a whole number."),
               windowTitle(), QMessageBox::Warning);
    pBox->setFocus();
    pBox->selectAll();
    return false;
}
