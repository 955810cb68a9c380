// SPDX-License-Identifier: MIT
#include "platform/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> g_writeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free fd");

void OnSignal(int sig)
{
    const int saved = errno;  // the interrupted code may be about to read it
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(sig);
        // A full pipe already holds a signal to act on; this one may go.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    int expected = -1;
    if (!g_writeFd.compare_exchange_strong(expected, fds[1])) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The worker's reads and writes of a save go on after the handler instead of failing with
    // EINTR; the save stops by being cancelled, as Cancel stops it.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &m_old[i]);
}

SignalPipe::~SignalPipe()
{
    if (m_readFd < 0)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &m_old[i], nullptr);
    g_writeFd.store(-1);
    ::close(m_writeFd);
    ::close(m_readFd);
}

int SignalPipe::TakeSignal()
{
    unsigned char byte = 0;
    if (m_readFd < 0 || ::read(m_readFd, &byte, 1) != 1)
        return 0;
    return byte;
}
