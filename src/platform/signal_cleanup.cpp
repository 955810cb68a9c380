// SPDX-License-Identifier: MIT
#include "platform/signal_cleanup.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace {

constexpr int kSlots = 16;
constexpr std::size_t kPathMax = 4096;

struct Slot {
    // The handler reads a path only while `used` is set; it is set after the path is written
    // and cleared before the slot is given back.
    std::atomic<bool> used{false};
    std::atomic<unsigned> sequence{0};
    SignalCleanup::Kind kind = SignalCleanup::file;
    char path[kPathMax] = {};
};

Slot g_slots[kSlots];
std::atomic<unsigned> g_sequence{0};
std::mutex g_claim;  // between threads only; the handler never takes it
bool g_claimed[kSlots] = {};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "the signal handler needs lock-free flags");

void OnSignal(int sig)
{
    // Newest first, so that a file goes before the folder holding it.
    for (;;) {
        int newest = -1;
        unsigned best = 0;
        for (int i = 0; i < kSlots; ++i) {
            if (g_slots[i].used.load() && g_slots[i].sequence.load() >= best) {
                best = g_slots[i].sequence.load();
                newest = i;
            }
        }
        if (newest < 0)
            break;
        Slot& slot = g_slots[newest];
        if (slot.kind == SignalCleanup::folder)
            ::rmdir(slot.path);
        else
            ::unlink(slot.path);
        slot.used.store(false);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

SignalCleanup::SignalCleanup(const std::string& path, Kind kind)
{
    if (path.empty() || path.size() >= kPathMax)
        return;
    std::lock_guard<std::mutex> lock(g_claim);
    for (int i = 0; i < kSlots; ++i) {
        if (g_claimed[i])
            continue;
        g_claimed[i] = true;
        Slot& slot = g_slots[i];
        slot.kind = kind;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.sequence.store(++g_sequence);
        slot.used.store(true);
        m_slot = i;
        return;
    }
}

void SignalCleanup::Release()
{
    if (m_slot < 0)
        return;
    g_slots[m_slot].used.store(false);
    std::lock_guard<std::mutex> lock(g_claim);
    g_claimed[m_slot] = false;
    m_slot = -1;
}

void InstallSignalCleanup()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, sig);  // one cleanup at a time
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}
