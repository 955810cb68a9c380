// SPDX-License-Identifier: MIT
#pragma once
// How creating, loading and saving a map report their progress: a text and a range when the
// work starts, the amount done as it advances, the end by any path.

#include <climits>
#include <exception>

#include "platform/text.h"

// Thrown by a progress's Report to stop the work it reports on. The work unwinds as it does on
// a failed read or write: a store built aside is dropped, a save's temporary file removed.
class WorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class MapProgress {
public:
    virtual ~MapProgress() = default;

    // `text` is marked in the context "Progress" (CORVANE_TRANSLATE_NOOP).
    virtual void Begin(const char* text, int low, int high) = 0;
    // A text with arguments, such as the step an undo takes back; by default in English.
    virtual void BeginText(const Text& text, int low, int high)
    {
        Begin(text.English().c_str(), low, high);
    }
    virtual void End() = 0;

    // Called for every step of the work, so it must be cheap: a position below the one that
    // Report last asked for (m_nextPos) would not change what the user sees and is dropped.
    void SetPos(int pos)
    {
        if (pos >= m_nextPos)
            Report(pos);
    }
    // SetPos for each position of first .. last, in order.
    void SetRun(int first, int last)
    {
        for (long long pos = first; pos <= last; ++pos) {
            if (pos < m_nextPos)
                pos = m_nextPos;
            if (pos > last)
                break;
            Report(static_cast<int>(pos));
        }
    }

protected:
    // May throw WorkCancelled.
    virtual void Report(int pos) = 0;

    int m_nextPos = INT_MIN;
};

// Begins the progress on construction and ends it when the scope is left, also by an exception.
class ProgressScope {
public:
    ProgressScope(MapProgress* progress, const char* text, int low, int high)
        : m_progress(progress)
    {
        if (m_progress)
            m_progress->Begin(text, low, high);
    }
    ProgressScope(MapProgress* progress, const Text& text, int low, int high)
        : m_progress(progress)
    {
        if (m_progress)
            m_progress->BeginText(text, low, high);
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->End();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void SetPos(int pos)
    {
        if (m_progress)
            m_progress->SetPos(pos);
    }
    void SetRun(int first, int last)
    {
        if (m_progress)
            m_progress->SetRun(first, last);
    }

private:
    MapProgress* m_progress;
};
