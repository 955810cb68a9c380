// SPDX-License-Identifier: MIT
#pragma once
// The signals that end the program (SIGINT, SIGTERM, SIGHUP) turned into bytes on a pipe, so
// that the program's own loop can end it in order: the handler only writes the signal's number
// to the pipe, which is async-signal-safe, and the loop reads it when ReadFd() is readable.
// One at a time: while one exists the signals are its own; its end gives them back as they were.

#include <csignal>
#include <iterator>

class SignalPipe {
public:
    // Installs the handler; Installed() says whether it could (the pipe may fail to open, or
    // another pipe holds the signals).
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    bool Installed() const { return m_readFd >= 0; }
    // Readable once a signal has come; non-blocking.
    int ReadFd() const { return m_readFd; }
    // The next signal that came, 0 when none is waiting.
    int TakeSignal();

    // The signals caught.
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

private:
    int m_readFd = -1;
    int m_writeFd = -1;
    struct sigaction m_old[std::size(kSignals)] = {};
};
