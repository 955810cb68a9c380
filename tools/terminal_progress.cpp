// SPDX-License-Identifier: MIT
#include "terminal_progress.h"

#include <unistd.h>

#include <cstdio>

namespace {
// The bar's hashes are cut from a literal in Report, which must hold at least this many.
constexpr int kBarWidth = 40;
}

TerminalProgress::TerminalProgress() : m_terminal(::isatty(STDERR_FILENO) == 1) {}

void TerminalProgress::Begin(const char* text, int low, int high)
{
    m_text = text;
    m_low = low;
    m_high = high;
    m_shown = false;
    // Without a terminal nothing is drawn, so no position needs reporting.
    m_nextPos = m_terminal ? low : INT_MAX;
}

void TerminalProgress::Report(int pos)
{
    // An empty or reversed range counts as one step, so the divisions never meet zero.
    const long long span = m_high > m_low ? m_high - m_low : 1;
    const long long percent = (pos - m_low) * 100 / span;
    const int filled = static_cast<int>(percent * kBarWidth / 100);
    std::fprintf(stderr, "\r%s [%.*s%*s] %3lld%%", m_text.c_str(), filled,
                 "########################################", kBarWidth - filled, "", percent);
    std::fflush(stderr);
    m_shown = true;
    // The next position that shows a higher percentage.
    const long long next = m_low + ((percent + 1) * span + 99) / 100;
    // Adding 99 rounds up: from 0% with a span of 250, (250 + 99) / 100 gives 3 past m_low, the
    // first position to reach 1%.
    m_nextPos = next > INT_MAX ? INT_MAX : static_cast<int>(next);
}

void TerminalProgress::End()
{
    // The 8 covers " [", "] " and the four-character percentage, so the blanks overwrite the whole
    // line.
    if (m_shown)
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_text.size()) + kBarWidth + 8, "");
    m_shown = false;
    m_nextPos = INT_MIN;
}
