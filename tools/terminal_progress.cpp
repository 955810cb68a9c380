/*
 * Draws a one-line bar and redraws it when the percentage rises. Begin sets the range, Report
 * draws and works out the next position worth reporting, and End wipes the line.
 */
#include "terminal_progress.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr int kBarWidth = 40;
}

CTerminalProgress::CTerminalProgress() : m_bTerminal(::isatty(STDERR_FILENO) == 1) {}

void CTerminalProgress::Begin(const char* text, int low, int high)
{
    m_text = text;
    m_nLow = low;
    m_nHigh = high;
    m_bShown = false;
    // Without a terminal nothing is drawn, so no position needs reporting.
    m_nNextPos = m_bTerminal ? low : INT_MAX;
}

void CTerminalProgress::Report(int pos)
{
    // An empty range counts as 1, which avoids a division by zero.
    const long long span = m_nHigh > m_nLow ? m_nHigh - m_nLow : 1;
    const long long percent = (pos - m_nLow) * 100 / span;
    const int filled = static_cast<int>(percent * kBarWidth / 100);
    std::fprintf(stderr, "\r%s [%.*s%*s] %3lld%%", m_text.c_str(), filled,
                 "########################################", kBarWidth - filled, "", percent);
    std::fflush(stderr);
    m_bShown = true;
    // The next position that shows a higher percentage.
    const long long next = m_nLow + ((percent + 1) * span + 99) / 100;
    // In a range of 0 to 250, the position after 0% is (250 + 99) / 100 = 3, the first to reach
    // 1%.
    m_nNextPos = next > INT_MAX ? INT_MAX : static_cast<int>(next);
}

void CTerminalProgress::End()
{
    // The 8 covers " [", "] " and the four characters of the percentage.
    if (m_bShown)
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_text.size()) + kBarWidth + 8, "");
    m_bShown = false;
    m_nNextPos = INT_MIN;
}
