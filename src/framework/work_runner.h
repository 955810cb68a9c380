#pragma once
// Long work (loading, saving, filling) on a thread of its own. Run hands the work to a QThread
// and keeps the UI thread's events going in a local event loop until the work has ended, so
// that the window paints and answers and its caller still reads as one call: whatever the work
// throws is thrown again on the UI thread. Cancel only raises a flag; the work looks at it
// (through its progress reports) and unwinds.

#include <QObject>
#include <atomic>
#include <exception>
#include <functional>

class QThread;

class CWorkRunner : public QObject {
    Q_OBJECT

public:
    explicit CWorkRunner(QObject* parent = nullptr);
    ~CWorkRunner() override;

    // Runs `work` on the worker thread and returns once it has ended; meanwhile the events of
    // the calling thread are handled. One piece of work at a time: a second Run while one runs
    // throws std::logic_error. A work that was cancelled still runs to the end of its unwinding.
    void Run(const std::function<void()>& work);
    bool IsRunning() const { return m_pThread != nullptr; }

    // Asks the running work to stop; nothing when none runs.
    void Cancel();
    bool IsCancelled() const { return m_bCancel.load(std::memory_order_relaxed); }
    const std::atomic<bool>& CancelFlag() const { return m_bCancel; }

    // Whether the caller is on the thread of the running work.
    bool OnWorkerThread() const;

signals:
    // Run is about to start the worker: IsRunning already holds, and a Cancel from here stops
    // the work before it does anything.
    void workStarting();
    // Cancel was asked for the running work.
    void cancelRequested();

private:
    QThread* m_pThread = nullptr;
    std::atomic<bool> m_bCancel{false};
};
