// SPDX-License-Identifier: MIT
#pragma once
// A number field with arrows. The text is what the user typed (digits only, any length) until
// the dialog checks it; the arrows, the arrow keys and the wheel step the number within a range
// of their own, by a step that grows the longer an arrow button is held.
//
// It is a QAbstractSpinBox of no value type on purpose: a QSpinBox puts its own value back
// into the text on Enter and when the focus leaves, so a number out of range or an empty field
// would never reach the dialog's check.

#include <QAbstractSpinBox>
#include <QElapsedTimer>
#include <vector>

class NumberSpinBox : public QAbstractSpinBox {
    Q_OBJECT

public:
    // From `seconds` of holding an arrow button on, each step is `step`.
    struct Acceleration {
        int seconds;
        int step;
    };

    explicit NumberSpinBox(QWidget* parent = nullptr);

    // The range the arrows stop at; typing is not limited by it.
    void SetStepRange(int lower, int upper);
    void SetAcceleration(std::vector<Acceleration> table);
    // Shows `n`, clamped to the step range.
    void SetNumber(int n);
    // What the arrows step from: the number shown, or the lower end of the step range when the
    // text holds none (empty, or too large for an int).
    int Number() const;

    // `steps` steps up (down when negative) by the step the table gives after `heldMs`.
    void Step(int steps, qint64 heldMs);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    // The dialog's check selects what it refuses; tests type into it.
    using QAbstractSpinBox::lineEdit;

protected:
    StepEnabled stepEnabled() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int Stepped(int steps, qint64 heldMs) const;

    int m_lower = 0;
    int m_upper = 99;
    std::vector<Acceleration> m_acceleration{{0, 1}};
    QElapsedTimer m_held;  // since the mouse went down; invalid while it is up
};
