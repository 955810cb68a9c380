#pragma once
// Commands as the framework dispatches them. A command is a number; the message that carries
// it may name the control that sent it. Update requests ask a handler to set a check mark or
// a state on each menu item, button or control that shows a command.

#include <QEvent>
#include <QPointer>

#include "platform/types.h"

class QAction;
class QWidget;

// One user-interface element that shows a command.
class CCmdUI {
public:
    UINT m_nID = 0;
    QAction* m_pAction = nullptr;  // a menu item or a toolbar button
    QWidget* m_pOther = nullptr;   // a control in a bar, such as a combo box

    void SetCheck(int nCheck = 1);
    // Greys the item or the control out, or makes it usable again.
    void Enable(BOOL bOn = TRUE);
};

// The command message being dispatched: its number and the control it came from (the
// message's lParam), for handlers that need the control.
struct CCommandMessage {
    UINT nID = 0;
    QObject* pSender = nullptr;
};
const CCommandMessage* GetCurrentMessage();

// Makes a command message the current one for its lifetime.
class CCurrentMessageScope {
public:
    explicit CCurrentMessageScope(const CCommandMessage& message);
    ~CCurrentMessageScope();
    CCurrentMessageScope(const CCurrentMessageScope&) = delete;
    CCurrentMessageScope& operator=(const CCurrentMessageScope&) = delete;

private:
    const CCommandMessage* m_pPrevious;
};

// Something commands are offered to. With pUpdate null the command is to be carried out,
// otherwise its user-interface element is to be brought up to date. Returns TRUE when handled.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual BOOL OnCmdMsg(UINT nID, CCmdUI* pUpdate) = 0;
};

// A command posted to a window's event queue, dispatched after the message that posted it.
class CCommandEvent : public QEvent {
public:
    CCommandEvent(UINT nID, QObject* pSender);
    static QEvent::Type EventType();

    UINT m_nID;
    QPointer<QObject> m_pSender;
};
