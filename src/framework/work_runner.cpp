#include "framework/work_runner.h"

#include <QEventLoop>
#include <QThread>
#include <stdexcept>

CWorkRunner::CWorkRunner(QObject* parent) : QObject(parent) {}

CWorkRunner::~CWorkRunner() = default;

void CWorkRunner::Run(const std::function<void()>& work)
{
    if (m_pThread)
        throw std::logic_error("work is already running");
    m_bCancel.store(false);
    std::exception_ptr error;
    // The hand-over both ways goes through these atomics as well as through QThread: what the
    // UI thread did before is the work's to see, and what the work did is seen after it. They
    // also let the thread checker see it, which does not see inside Qt's own locks.
    std::atomic<bool> handedOver{false};
    std::atomic<bool> handedBack{false};
    QThread* thread = QThread::create([&work, &error, &handedOver, &handedBack] {
        while (!handedOver.load(std::memory_order_acquire)) {
        }
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        handedBack.store(true, std::memory_order_release);
    });
    thread->setObjectName(QStringLiteral("corvane work"));
    m_pThread = thread;
    QEventLoop loop;
    // Queued: finished is emitted on the worker thread, and a quit posted before exec starts
    // still ends the loop.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    emit workStarting();
    handedOver.store(true, std::memory_order_release);
    thread->start();
    loop.exec();
    // The loop may also end because the application quits: the work is never cut off.
    thread->wait();
    while (!handedBack.load(std::memory_order_acquire)) {
    }
    delete thread;
    m_pThread = nullptr;
    if (error)
        std::rethrow_exception(error);
}

void CWorkRunner::Cancel()
{
    if (!m_pThread || m_bCancel.exchange(true))
        return;
    emit cancelRequested();
}

bool CWorkRunner::OnWorkerThread() const
{
    return m_pThread && QThread::currentThread() == m_pThread;
}
