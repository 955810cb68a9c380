#pragma once
// Turns key presses into commands by the accelerator table, before the focused control sees
// them: the command's action is triggered, as its menu item would be.

#include <QObject>
#include <functional>

#include "platform/types.h"

class QAction;
class QKeyEvent;
class QWidget;

// The command of the first table entry the key press matches, or 0.
UINT MatchAccelerator(const QKeyEvent& event);

// Watches the whole application and takes the key presses meant for one window's controls
// that match the table, and triggers the action `actionOf` gives for the command. A command
// without an action (the clipboard and pane keys) takes its keys and does nothing.
class CAcceleratorFilter : public QObject {
    Q_OBJECT

public:
    CAcceleratorFilter(QWidget* pWindow, std::function<QAction*(UINT nID)> actionOf);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_pWindow;
    std::function<QAction*(UINT nID)> m_actionOf;
};
