// SPDX-License-Identifier: MIT
#include "shell/map_size_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/message_box.h"
#include "model/map_format.h"

namespace {

// The largest side the arrows reach, and how their step grows while one is held.
constexpr int kMaxSteppedSide = 9800;
const std::vector<NumberSpinBox::Acceleration> kAcceleration = {
    {0, 1}, {2, 2}, {3, 10}, {4, 100}, {5, 1000}};

}  // namespace

MapSizeDlg::MapSizeDlg(QWidget* parent) : Dialog(parent)
{
    setWindowTitle(tr("Map Size"));
    m_spinWidth = new NumberSpinBox(this);
    m_spinHeight = new NumberSpinBox(this);
    // Wide enough for the largest side, and growing with the font.
    const int fieldWidth = MapDialogRect(0, 0, 85, 0).width();
    for (NumberSpinBox* box : {m_spinWidth, m_spinHeight}) {
        box->SetStepRange(1, kMaxSteppedSide);
        box->SetAcceleration(kAcceleration);
        box->SetNumber(50);
        box->setMinimumWidth(fieldWidth);
    }
    m_widthEdit = m_spinWidth->lineEdit();
    m_heightEdit = m_spinHeight->lineEdit();

    QDialogButtonBox* buttons = NewOkCancel(m_ok, m_cancel);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Width (X)"), m_spinWidth);
    fields->addRow(tr("Height (Y)"), m_spinHeight);
    LayOutForm(fields, buttons);

    setTabOrder(m_spinWidth, m_spinHeight);
    setTabOrder(m_spinHeight, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_spinWidth->setFocus();
    m_spinWidth->selectAll();
}

void MapSizeDlg::accept()
{
    // The height is checked first.
    if (TakeSide(m_spinHeight, m_height) && TakeSide(m_spinWidth, m_width))
        Dialog::accept();
}

bool MapSizeDlg::TakeSide(NumberSpinBox* box, int& side)
{
    bool ok = false;
    const long long number = box->text().trimmed().toLongLong(&ok);
    if (ok && number >= 1 && number <= kMaxMapSide) {
        side = static_cast<int>(number);
        return true;
    }
    MessageBox(this,
               ok ? tr("Enter a whole number from %1 to %2.").arg(1).arg(kMaxMapSide)
                  : tr("Enter a whole number."),
               windowTitle(), QMessageBox::Warning);
    box->setFocus();
    box->selectAll();
    return false;
}
