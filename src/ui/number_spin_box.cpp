// SPDX-License-Identifier: MIT
#include "ui/number_spin_box.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

// Keeps the number as the line edit's text alone, with no stored value beside it. Each step reads
// the text through Number, works out the target in Stepped and writes it back. The mouse handlers
// run a timer that stepBy reads to pick the step from the acceleration table.
NumberSpinBox::NumberSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {}

void NumberSpinBox::SetStepRange(int lower, int upper)
{
    // Ends given in reverse are swapped, since std::clamp needs the lower one first.
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
}

void NumberSpinBox::SetAcceleration(std::vector<Acceleration> table)
{
    // Stepped reads the first row unasked, so an empty table becomes plain steps of 1.
    m_acceleration = table.empty() ? std::vector<Acceleration>{{0, 1}} : std::move(table);
}

void NumberSpinBox::SetNumber(int n)
{
    lineEdit()->setText(QString::number(std::clamp(n, m_lower, m_upper)));
}

int NumberSpinBox::Number() const
{
    bool ok = false;
    const int n = text().trimmed().toInt(&ok);
    return ok ? n : m_lower;
}

int NumberSpinBox::Stepped(int steps, qint64 heldMs) const
{
    int step = m_acceleration.front().step;
    // The last row that matches wins, so rows must go up by seconds: with {0, 1} and {2, 10}, 2500
    // ms gives 10.
    for (const Acceleration& a : m_acceleration)
        if (heldMs >= static_cast<qint64>(a.seconds) * 1000)
            step = a.step;
    // 64 bits keep a step from near the largest int from overflowing before the clamp.
    const long long next = static_cast<long long>(Number()) + static_cast<long long>(steps) * step;
    return static_cast<int>(std::clamp<long long>(next, m_lower, m_upper));
}

void NumberSpinBox::Step(int steps, qint64 heldMs)
{
    const int n = Stepped(steps, heldMs);
    // Texts are compared, not numbers, so "07" still becomes "7", while an unchanged text is not
    // set again.
    if (QString::number(n) != text())
        lineEdit()->setText(QString::number(n));
}

void NumberSpinBox::stepBy(int steps)
{
    // Only a held arrow button accelerates; each key press is one plain step.
    Step(steps, m_held.isValid() ? m_held.elapsed() : 0);
}

QValidator::State NumberSpinBox::validate(QString& input, int&) const
{
    // An empty text passes too, so the field can be cleared while typing.
    const bool digits =
        std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= '0' && c <= '9'; });
    return digits ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled NumberSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    // A number above the range steps down to its end whichever arrow is pressed.
    StepEnabled enabled = StepNone;
    // In 0..99, "99" steps up to itself, so that arrow is off; "150" gives 99 both ways, so both
    // are on.
    if (QString::number(Stepped(+1, 0)) != text())
        enabled |= StepUpEnabled;
    if (QString::number(Stepped(-1, 0)) != text())
        enabled |= StepDownEnabled;
    return enabled;
}

void NumberSpinBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_held.start();
    QAbstractSpinBox::mousePressEvent(event);
}

void NumberSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_held.invalidate();
    QAbstractSpinBox::mouseReleaseEvent(event);
}
