// SPDX-License-Identifier: MIT
#pragma once
// SIGINT, SIGTERM and SIGHUP as a Qt signal on the UI thread: the handler writes to a pipe
// (SignalPipe) and a socket notifier reads it in the event loop, where ending the editor in
// order is safe.

#include <QObject>
#include <memory>

#include "platform/signal_pipe.h"

class QSocketNotifier;

class SignalNotifier : public QObject {
    Q_OBJECT

public:
    explicit SignalNotifier(QObject* parent = nullptr);
    ~SignalNotifier() override;

    bool Installed() const { return m_pipe.Installed(); }

signals:
    // One of the signals came: its number.
    void signalled(int sig);

private:
    void OnReadable();

    SignalPipe m_pipe;
    QSocketNotifier* m_notifier = nullptr;
};
