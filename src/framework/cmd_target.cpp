/*
 * Passes check marks and the enabled state on to the action or widget a CCmdUI names, and holds
 * the message being dispatched in one global pointer, which scopes set and put back in nested
 * order.
 */
#include "framework/cmd_target.h"

#include <QAction>
#include <QWidget>

namespace {
const CCommandMessage* g_pCurrent = nullptr;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pAction) {
        m_pAction->setCheckable(true);
        m_pAction->setChecked(nCheck != 0);
    }
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pAction)
        m_pAction->setEnabled(bOn);
    if (m_pOther)
        m_pOther->setEnabled(bOn);
}

const CCommandMessage* GetCurrentMessage()
{
    return g_pCurrent;
}

CCurrentMessageScope::CCurrentMessageScope(const CCommandMessage& message) : m_pPrevious(g_pCurrent)
{
    // Only the address is kept, so the message has to outlive this scope.
    g_pCurrent = &message;
}

CCurrentMessageScope::~CCurrentMessageScope()
{
    g_pCurrent = m_pPrevious;
}

CCommandEvent::CCommandEvent(UINT nID, QObject* pSender)
    : QEvent(EventType()), m_nID(nID), m_pSender(pSender)
{
}

QEvent::Type CCommandEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
