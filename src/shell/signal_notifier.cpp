// SPDX-License-Identifier: MIT
#include "shell/signal_notifier.h"

#include <QSocketNotifier>

// Turns signals read from the pipe into signalled(), emptying the pipe until TakeSignal gives
// zero; if the pipe is not installed, no notifier is made.
SignalNotifier::SignalNotifier(QObject* parent) : QObject(parent)
{
    if (!m_pipe.Installed())
        return;
    m_notifier = new QSocketNotifier(m_pipe.ReadFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalNotifier::OnReadable);
}

SignalNotifier::~SignalNotifier() = default;

void SignalNotifier::OnReadable()
{
    while (const int sig = m_pipe.TakeSignal())
        emit signalled(sig);
}
