/*
 * Presses, timer ticks and the arrow keys in the buddy edit all end in Step, which reads the
 * number from the edit, adds the signed increment and writes the result back through SetPos32. The
 * position is not stored here: the edit's text is the only copy, so each step starts from whatever
 * was typed last. Without a buddy, steps have no effect.
 */
#include "framework/spin_button_ctrl.h"

#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QWidget(parent), m_repeat(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton** button : {&m_pUp, &m_pDown}) {
        *button = new QToolButton(this);
        (*button)->setArrowType(button == &m_pUp ? Qt::UpArrow : Qt::DownArrow);
        (*button)->setFocusPolicy(Qt::NoFocus);
        (*button)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(*button);
        connect(*button, &QToolButton::released, m_repeat, &QTimer::stop);
    }
    connect(m_pUp, &QToolButton::pressed, this, [this] { Pressed(+1); });
    connect(m_pDown, &QToolButton::pressed, this, [this] { Pressed(-1); });
    connect(m_repeat, &QTimer::timeout, this, [this] {
        // The first tick comes 400 ms after the press; from then on they follow every 60 ms.
        m_repeat->setInterval(60);
        Step(m_nDirection, m_held.elapsed());
    });
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* pBuddy)
{
    m_pBuddy = pBuddy;
    m_pBuddy->installEventFilter(this);
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CSpinButtonCtrl::SetPos32(int nPos)
{
    nPos = std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    if (m_pBuddy)
        m_pBuddy->setText(QString::number(nPos));
}

int CSpinButtonCtrl::GetPos32() const
{
    bool ok = false;
    const int value = m_pBuddy ? m_pBuddy->text().trimmed().toInt(&ok) : 0;
    // Empty or non-numeric text counts as the lower limit: with the default range and step, an up
    // arrow then gives 1.
    return ok ? value : m_nLower;
}

void CSpinButtonCtrl::SetAccel(const std::vector<UDACCEL>& accel)
{
    // Step takes front() unchecked, so the table must keep at least one entry.
    m_accel = accel.empty() ? std::vector<UDACCEL>{{0, 1}} : accel;
}

void CSpinButtonCtrl::Step(int direction, qint64 heldMs)
{
    UINT step = m_accel.front().nInc;
    // The last entry whose time has been reached wins, so entries belong in ascending nSec. With
    // {0, 1}, {2, 5}, 1999 ms gives 1 and 2000 ms gives 5.
    for (const UDACCEL& a : m_accel)
        if (heldMs >= static_cast<qint64>(a.nSec) * 1000)
            step = a.nInc;
    // Done in 64 bits so that a sum past int's range is clamped before it is narrowed.
    const long long next = static_cast<long long>(GetPos32()) + direction * static_cast<long long>(step);
    SetPos32(static_cast<int>(std::clamp<long long>(next, m_nLower, m_nUpper)));
}

void CSpinButtonCtrl::Pressed(int direction)
{
    m_nDirection = direction;
    m_held.start();
    Step(direction, 0);
    // Sets the long first delay again, which the previous hold left at 60.
    m_repeat->start(400);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
