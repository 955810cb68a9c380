#pragma once
// An up-down control: two arrow buttons beside a buddy edit that step the number in the edit
// within the control's range, faster the longer an arrow is held. The arrow keys in the edit
// step it too. Typing in the edit is not limited by the range.

#include <QElapsedTimer>
#include <QWidget>
#include <vector>

#include "platform/types.h"

class QLineEdit;
class QToolButton;
class QKeyEvent;
class QTimer;

struct UDACCEL {
    UINT nSec;  // seconds the arrow has been held
    UINT nInc;  // the step from then on
};

class CSpinButtonCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* pBuddy);
    void SetRange32(int nLower, int nUpper);
    // Sets the position and writes it into the buddy edit.
    void SetPos32(int nPos);
    int GetPos32() const;
    void SetAccel(const std::vector<UDACCEL>& accel);

    // One step up (+1) or down (-1) by the step the acceleration gives after `heldMs`.
    void Step(int direction, qint64 heldMs = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pressed(int direction);

    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_pUp = nullptr;
    QToolButton* m_pDown = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    std::vector<UDACCEL> m_accel{{0, 1}};
    int m_nDirection = 0;
    QElapsedTimer m_held;  // since the arrow went down
    QTimer* m_repeat;      // repeats the step while the arrow is held
};
