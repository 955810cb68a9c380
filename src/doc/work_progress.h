#pragma once
// The progress of work on the worker thread (see CWorkRunner), shown by the status bar on the
// UI thread. Begin, Report and End are called on the worker thread and reach the bar as queued
// signals, never more than about a thousand a run; Report also looks at the runner's cancel
// flag and, for work that unwinds by exception (load, save, New), throws CWorkCancelled.

#include <QObject>
#include <QString>
#include <atomic>

#include "doc/status_progress.h"
#include "model/map_progress.h"

class CWorkProgress : public QObject, public CMapProgress {
    Q_OBJECT

public:
    // Positions passed on per run at most, so that the queue stays short whatever the range.
    static constexpr int kSteps = 1000;

    CWorkProgress(const std::atomic<bool>& cancelFlag, CStatusBar* pStatusBar);
    ~CWorkProgress() override;

    void Begin(const char* text, int low, int high) override;
    void End() override;
    // Whether a raised cancel flag makes Report throw; work that asks about cancelling on its
    // own (the fill, undo) and the restoring after it turn this off.
    void SetThrowsOnCancel(bool bThrows) { m_bThrows.store(bThrows); }
    // On the UI thread: whether the bar has been shown.
    bool HasBegun() const { return m_bBegun; }

signals:
    // On the worker thread; the bar follows through queued connections.
    void begun(const QString& text, int low, int high);
    void moved(int pos, int high);
    void ended();

protected:
    void Report(int pos) override;

private:
    const std::atomic<bool>& m_cancel;
    std::atomic<bool> m_bThrows{true};
    int m_nHigh = 0;
    int m_nStep = 1;
    CStatusProgress m_display;
    bool m_bBegun = false;  // the UI thread's
};
