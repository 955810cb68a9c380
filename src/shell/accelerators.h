#pragma once
// Turns key presses into commands by the accelerator table, before the focused control sees
// them.

#include <QObject>
#include <functional>

#include "platform/types.h"

class QKeyEvent;
class QWidget;

// The command of the first table entry the key press matches, or 0.
UINT MatchAccelerator(const QKeyEvent& event);

// Watches the whole application and takes the key presses meant for one window's controls
// that match the table; the command goes to `onCommand`.
class CAcceleratorFilter : public QObject {
    Q_OBJECT

public:
    CAcceleratorFilter(QWidget* pWindow, std::function<void(UINT)> onCommand);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_pWindow;
    std::function<void(UINT)> m_onCommand;
};
