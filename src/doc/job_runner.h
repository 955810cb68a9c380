// SPDX-License-Identifier: MIT
#pragma once
// Long work as a job: the work runs on a QThread of its own while the UI thread's event loop
// goes on, and once it has ended its continuation runs on the UI thread with what it threw.
// Nothing waits for a job: whatever must follow one is done in its continuation. Cancel only
// raises a flag; the work looks at it (through its progress reports) and unwinds.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>

class QThread;

// How a job ended, as the user is to be told.
struct JobResult {
    enum class Status { succeeded, cancelled, failed };
    Status status = Status::succeeded;
    // Failed: what went wrong, naming the file and the cause. Succeeded: something the user is
    // still to be told (a map file that ended early), or empty.
    QString message;
    // The message box's caption; empty for the application's title.
    QString caption;
    // Succeeded: how many hexes the job changed or found, for a job that counts them.
    std::uint64_t hexes = 0;

    bool Succeeded() const { return status == Status::succeeded; }
    static JobResult Failed(QString text, QString caption = {})
    {
        return {Status::failed, std::move(text), std::move(caption), 0};
    }
    static JobResult Cancelled() { return {Status::cancelled, {}, {}, 0}; }
};

class JobRunner : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void()>;
    using Done = std::function<void(std::exception_ptr error)>;

    explicit JobRunner(QObject* parent = nullptr);
    // A job still running is cancelled and its unwinding waited for; its continuation never
    // runs.
    ~JobRunner() override;

    // Runs `work` on the worker thread and returns at once; `done` runs on this thread once the
    // work has ended, with what it threw (null when it returned). One job at a time: false,
    // with nothing started, while one runs.
    bool Start(Work work, Done done);
    bool IsRunning() const { return m_thread != nullptr; }

    // Asks the running job to stop; nothing when none runs.
    void Cancel();
    bool IsCancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    const std::atomic<bool>& CancelFlag() const { return m_cancel; }

    // Whether the caller is on the running job's thread.
    bool OnWorkerThread() const;

signals:
    // Start is about to start the worker: IsRunning already holds, and a Cancel from here
    // stops the work before it does anything.
    void starting();
    void cancelRequested();

private:
    // On this thread, once the worker has ended.
    void Finish();

    QThread* m_thread = nullptr;
    Work m_work;
    Done m_done;
    std::exception_ptr m_error;
    std::atomic<bool> m_cancel{false};
    // The hand-over both ways also goes through this atomic, besides QThread: the thread
    // checker does not see inside Qt's own locks.
    std::atomic<bool> m_handedBack{false};
};
