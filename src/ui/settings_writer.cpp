// SPDX-License-Identifier: MIT
#include "ui/settings_writer.h"

#include <QSettings>

#include <cassert>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Applies queued settings changes through QSettings on a background thread that lives only while
// there is work. WriteSettings gives a batch to the one shared Writer, which starts a thread if
// none is running; the thread takes the whole queue at once, writes it, and ends when it finds the
// queue empty. The mutex guards the queue, the flags and the pending count.
struct Batch {
    QString organization;
    QString application;
    std::vector<SettingsChange> changes;
};

class Writer {
public:
    // What is queued is still written, even under a hold: m_stop overrides it, and Run returns
    // only at an empty queue.
    ~Writer()
    {
        {
            std::unique_lock lock(m_mutex);
            m_held = false;
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void Queue(Batch batch)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(batch));
            ++m_pending;
            if (!m_running) {
                if (m_thread.joinable())
                    m_thread.join();  // it has ended, or is about to: it needs the lock no more
                m_running = true;
                m_thread = std::thread([this] { Run(); });
            }
        }
        m_wake.notify_all();
    }

    void Wait()
    {
        std::unique_lock lock(m_mutex);
        assert(!m_held || m_pending == 0);
        // Once m_running is false the thread needs the lock no more, so the join below cannot
        // deadlock while holding it.
        m_done.wait(lock, [this] { return m_pending == 0 && !m_running; });
        if (m_thread.joinable())
            m_thread.join();
    }

    // A pass already taken from the queue is still written; the hold stops the next one.
    void Hold(bool hold)
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = hold;
        }
        m_wake.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // The thread ends once nothing is queued, so that none is left over when Qt ends.
            if (m_queue.empty()) {
                m_running = false;
                m_done.notify_all();
                return;
            }
            m_wake.wait(lock, [this] { return m_stop || !m_held; });
            // Everything queued meanwhile goes in one pass: one sync a file, not one a change.
            std::deque<Batch> batches;
            batches.swap(m_queue);
            // The disk is waited for without the lock, so Queue does not block on it.
            lock.unlock();
            Apply(batches);
            lock.lock();
            // Counts batches, and only after they are written: with two taken and a third queued
            // meanwhile, 3 drops to 1 and Wait goes on waiting.
            m_pending -= batches.size();
            m_done.notify_all();
        }
    }

    // Only neighbouring batches share a sync, which keeps the order: files A, A, B, A take three.
    static void Apply(const std::deque<Batch>& batches)
    {
        std::size_t i = 0;
        while (i < batches.size()) {
            QSettings settings(batches[i].organization, batches[i].application);
            for (; i < batches.size() && batches[i].organization == settings.organizationName() &&
                   batches[i].application == settings.applicationName();
                 ++i) {
                for (const SettingsChange& change : batches[i].changes) {
                    if (change.value)
                        settings.setValue(change.key, *change.value);
                    else
                        settings.remove(change.key);
                }
            }
            settings.sync();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Batch> m_queue;
    std::size_t m_pending = 0;  // queued and not yet in the file
    bool m_held = false;
    bool m_stop = false;
    bool m_running = false;  // the thread is at work or about to be
    std::thread m_thread;
};

Writer& GetWriter()
{
    // Built at first use; its destructor finishes the queue at program exit.
    static Writer writer;
    return writer;
}

}  // namespace

void WriteSettings(const QString& organization, const QString& application,
                   std::vector<SettingsChange> changes)
{
    GetWriter().Queue(Batch{organization, application, std::move(changes)});
}

void WaitForSettingsWrites()
{
    GetWriter().Wait();
}

void HoldSettingsWrites(bool hold)
{
    GetWriter().Hold(hold);
}
