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
    QThread* thread = QThread::create([&work, &error] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    });
    thread->setObjectName(QStringLiteral("corvane work"));
    m_pThread = thread;
    QEventLoop loop;
    // Queued: finished is emitted on the worker thread, and a quit posted before exec starts
    // still ends the loop.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    emit workStarting();
    thread->start();
    loop.exec();
    // The loop may also end because the application quits: the work is never cut off.
    thread->wait();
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
