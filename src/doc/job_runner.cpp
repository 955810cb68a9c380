// SPDX-License-Identifier: MIT
#include "doc/job_runner.h"

#include <QThread>

JobRunner::JobRunner(QObject* parent) : QObject(parent) {}

JobRunner::~JobRunner()
{
    if (!m_thread)
        return;
    // A Finish still queued is not delivered once this object is destroyed, so the thread is
    // joined and deleted here.
    m_cancel.store(true);
    m_thread->wait();
    delete m_thread;
}

bool JobRunner::Start(Work work, Done done)
{
    if (m_thread)
        return false;
    // Cleared before starting is emitted, so that a Cancel made from that signal is kept.
    m_cancel.store(false);
    m_work = std::move(work);
    m_done = std::move(done);
    m_error = nullptr;
    m_handedBack.store(false, std::memory_order_release);
    m_thread = QThread::create([this] {
        try {
            m_work();
        } catch (...) {
            m_error = std::current_exception();
        }
        m_handedBack.store(true, std::memory_order_release);
    });
    m_thread->setObjectName(QStringLiteral("corvane job"));
    // Queued: finished is emitted on the worker thread, after the work's own queued signals.
    connect(m_thread, &QThread::finished, this, &JobRunner::Finish, Qt::QueuedConnection);
    emit starting();
    m_thread->start();
    return true;
}

void JobRunner::Finish()
{
    if (!m_thread)
        return;
    m_thread->wait();
    // The wait has returned, so the flag is already set; reading it with acquire pairs with the
    // worker's release store and makes m_error visible here.
    while (!m_handedBack.load(std::memory_order_acquire)) {
    }
    // The thread and both callbacks are cleared before done runs, so that it can Start the next
    // job itself.
    delete m_thread;
    m_thread = nullptr;
    m_work = nullptr;
    const Done done = std::move(m_done);
    m_done = nullptr;
    const std::exception_ptr error = std::exchange(m_error, nullptr);
    if (done)
        done(error);
}

void JobRunner::Cancel()
{
    if (!m_thread || m_cancel.exchange(true))
        return;
    emit cancelRequested();
}

bool JobRunner::OnWorkerThread() const
{
    return m_thread && QThread::currentThread() == m_thread;
}
