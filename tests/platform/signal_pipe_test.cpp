// SPDX-License-Identifier: MIT
#include "platform/signal_pipe.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

// The signal's handler as it is now.
void (*HandlerOf(int sig))(int)
{
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    return now.sa_handler;
}

TEST(SignalPipe, EachEndingSignalArrivesAsItsNumberAndTheOldHandlersComeBack)
{
    // Ignored beforehand, so that a handler not given back shows, and a failed catch cannot end
    // the test program.
    for (int sig : SignalPipe::kSignals)
        std::signal(sig, SIG_IGN);
    {
        SignalPipe pipe;
        ASSERT_TRUE(pipe.Installed());
        EXPECT_EQ(pipe.TakeSignal(), 0);
        for (int sig : {SIGTERM, SIGHUP, SIGINT})
            std::raise(sig);
        EXPECT_EQ(pipe.TakeSignal(), SIGTERM);
        EXPECT_EQ(pipe.TakeSignal(), SIGHUP);
        EXPECT_EQ(pipe.TakeSignal(), SIGINT);
        EXPECT_EQ(pipe.TakeSignal(), 0);
        // The signals are the first pipe's while it lasts.
        const SignalPipe second;
        EXPECT_FALSE(second.Installed());
        std::raise(SIGTERM);
        EXPECT_EQ(pipe.TakeSignal(), SIGTERM);
    }
    for (int sig : SignalPipe::kSignals) {
        EXPECT_EQ(HandlerOf(sig), SIG_IGN) << sig;
        std::signal(sig, SIG_DFL);
    }
}

}  // namespace
