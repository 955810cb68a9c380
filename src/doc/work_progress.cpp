// SPDX-License-Identifier: MIT
#include "doc/work_progress.h"

#include <algorithm>
#include <climits>

#include "doc/shown_text.h"

WorkProgress::WorkProgress(const std::atomic<bool>& cancelFlag) : m_cancel(cancelFlag) {}

void WorkProgress::Begin(const char* text, int low, int high)
{
    BeginText(Text(TextSource{"Progress", text ? text : ""}), low, high);
}

void WorkProgress::BeginText(const Text& text, int low, int high)
{
    m_high = high;
    m_step = static_cast<int>(
        std::max<long long>(1, (static_cast<long long>(high) - low) / kSteps));
    m_nextPos = low;
    emit begun(ShownText(text), low, high);
}

void WorkProgress::Report(int pos)
{
    if (m_throws.load(std::memory_order_relaxed) && m_cancel.load(std::memory_order_relaxed))
        throw WorkCancelled{};
    // The last two positions are always passed on, so that the bar reaches its end for work
    // that counts to the end and for work that counts items from 0 (its last is high - 1).
    const long long last = pos < m_high - 1 ? m_high - 1LL : m_high;
    m_nextPos = pos >= m_high ? INT_MAX
                                : static_cast<int>(std::min<long long>(
                                      static_cast<long long>(pos) + m_step, last));
    emit moved(pos, m_high);
}

void WorkProgress::End()
{
    m_nextPos = INT_MAX;
    emit ended();
}
