#include "doc/work_progress.h"

#include <algorithm>
#include <climits>

#include "doc/shown_text.h"

CWorkProgress::CWorkProgress(const std::atomic<bool>& cancelFlag) : m_cancel(cancelFlag) {}

void CWorkProgress::Begin(const char* text, int low, int high)
{
    BeginText(CText(CTextSource{"Progress", text ? text : ""}), low, high);
}

void CWorkProgress::BeginText(const CText& text, int low, int high)
{
    m_nHigh = high;
    m_nStep = static_cast<int>(
        std::max<long long>(1, (static_cast<long long>(high) - low) / kSteps));
    m_nNextPos = low;
    emit begun(ShownText(text), low, high);
}

void CWorkProgress::Report(int pos)
{
    if (m_bThrows.load(std::memory_order_relaxed) && m_cancel.load(std::memory_order_relaxed))
        throw CWorkCancelled{};
    // The last two positions are always passed on, so that the bar reaches its end for work
    // that counts to the end and for work that counts items from 0 (its last is high - 1).
    const long long last = pos < m_nHigh - 1 ? m_nHigh - 1LL : m_nHigh;
    m_nNextPos = pos >= m_nHigh ? INT_MAX
                                : static_cast<int>(std::min<long long>(
                                      static_cast<long long>(pos) + m_nStep, last));
    emit moved(pos, m_nHigh);
}

void CWorkProgress::End()
{
    m_nNextPos = INT_MAX;
    emit ended();
}
