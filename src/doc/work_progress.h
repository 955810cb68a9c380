// SPDX-License-Identifier: MIT
#pragma once
// The progress of a job (see JobRunner), passed on as signals. Begin, Report and End are
// called on the worker thread, never more than about a thousand times a run; the document
// hands them on to whatever shows them, queued to the UI thread. Report also looks at the
// job's cancel flag and, for work that unwinds by exception (load, save, New), throws
// WorkCancelled.

#include <QObject>
#include <QString>
#include <atomic>

#include "model/map_progress.h"

class WorkProgress : public QObject, public MapProgress {
    Q_OBJECT

public:
    // Positions passed on per run at most, so that the queue stays short whatever the range.
    static constexpr int kSteps = 1000;

    explicit WorkProgress(const std::atomic<bool>& cancelFlag);

    void Begin(const char* text, int low, int high) override;
    void BeginText(const Text& text, int low, int high) override;
    void End() override;
    // Whether a raised cancel flag makes Report throw; work that asks about cancelling on its
    // own (the fill, undo) and the restoring after it turn this off.
    void SetThrowsOnCancel(bool throws) { m_throws.store(throws); }

signals:
    // On the worker thread; the text already translated.
    void begun(const QString& text, int low, int high);
    void moved(int pos, int high);
    void ended();

protected:
    void Report(int pos) override;

private:
    const std::atomic<bool>& m_cancel;
    std::atomic<bool> m_throws{true};
    int m_high = 0;
    int m_step = 1;
};
