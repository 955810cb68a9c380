#include "shell/signal_notifier.h"

#include <QSocketNotifier>

CSignalNotifier::CSignalNotifier(QObject* parent) : QObject(parent)
{
    if (!m_pipe.Installed())
        return;
    m_pNotifier = new QSocketNotifier(m_pipe.ReadFd(), QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CSignalNotifier::OnReadable);
}

CSignalNotifier::~CSignalNotifier() = default;

void CSignalNotifier::OnReadable()
{
    while (const int sig = m_pipe.TakeSignal())
        emit signalled(sig);
}
