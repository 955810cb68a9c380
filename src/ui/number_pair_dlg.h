// SPDX-License-Identifier: MIT
#pragma once
// A dialog of two labelled number fields over OK and Cancel, as Go to Hex and Map Size ask:
// the first field has the focus, its text selected, and OK takes both or stays open on the one
// that is refused.

#include <QString>

#include "ui/dialog.h"
#include "ui/number_spin_box.h"

class QLineEdit;
class QPushButton;

class NumberPairDlg : public Dialog {
    Q_OBJECT

public:
    // The fields and buttons, for tests to type into and press.
    NumberSpinBox* FirstSpin() const { return m_first; }
    NumberSpinBox* SecondSpin() const { return m_second; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    // Titled `title`, the fields labelled as given.
    NumberPairDlg(const QString& title, const QString& firstLabel, const QString& secondLabel,
                  QWidget* parent);
    // The box's number when it is a whole number from `lowest` to `highest`; otherwise says
    // `outOfRange` (a whole number beyond them) or `notANumber`, puts the focus back on the
    // box with its text selected, and returns false.
    bool Take(NumberSpinBox* box, long long lowest, long long highest, const QString& outOfRange,
              const QString& notANumber, int& n);

private:
    NumberSpinBox* m_first;
    NumberSpinBox* m_second;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
