// SPDX-License-Identifier: MIT
#include "ui/number_pair_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/message_box.h"

// Builds the two-field form on Dialog's helpers and checks what was typed. A subclass calls Take
// for each field, stops at the first that returns false, and closes only when both pass.
NumberPairDlg::NumberPairDlg(const QString& title, const QString& firstLabel,
                             const QString& secondLabel, QWidget* parent)
    : Dialog(parent), m_first(new NumberSpinBox(this)), m_second(new NumberSpinBox(this))
{
    setWindowTitle(title);
    // Wide enough for the largest number, and growing with the font.
    const int fieldWidth = MapDialogRect(0, 0, 85, 0).width();
    for (NumberSpinBox* box : {m_first, m_second})
        box->setMinimumWidth(fieldWidth);

    QDialogButtonBox* buttons = NewOkCancel(m_ok, m_cancel);
    auto* fields = new QFormLayout;
    fields->addRow(firstLabel, m_first);
    fields->addRow(secondLabel, m_second);
    LayOutForm(fields, buttons);

    setTabOrder(m_first, m_second);
    // The buttons exist only after NewOkCancel has filled m_ok and m_cancel, so the tab order
    // comes after it.
    setTabOrder(m_second, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_first->setFocus();
}

bool NumberPairDlg::Take(NumberSpinBox* box, long long lowest, long long highest,
                         const QString& outOfRange, const QString& notANumber, int& n)
{
    bool ok = false;
    // Read as 64 bits, 3000000000 is still a number and gets `outOfRange`; an empty text or one
    // beyond 64 bits gets `notANumber`.
    const long long number = box->text().trimmed().toLongLong(&ok);
    if (ok && number >= lowest && number <= highest) {
        // The cast is exact only while `lowest` and `highest` themselves fit an int. On refusal
        // `n` is left alone.
        n = static_cast<int>(number);
        return true;
    }
    MessageBox(this, ok ? outOfRange : notANumber, windowTitle(), QMessageBox::Warning);
    box->setFocus();
    box->selectAll();
    return false;
}
