// SPDX-License-Identifier: MIT
#pragma once
// Files and folders to remove if the process is ended by SIGINT, SIGTERM or SIGHUP: a private
// scratch, a half-written save. Entries are kept in fixed slots that the handler reads with
// async-signal-safe calls alone; nothing is removed unless InstallSignalCleanup was called.

#include <string>

class SignalCleanup {
public:
    enum Kind { file, folder };

    SignalCleanup() = default;
    // Registers the path; a path too long for a slot, or no slot free, is simply not tracked.
    SignalCleanup(const std::string& path, Kind kind);
    ~SignalCleanup() { Release(); }
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    // Forgets the path without removing it (it was renamed, or is removed by other means).
    void Release();

private:
    int m_slot = -1;
};

// Installs the handler: it unlinks the tracked files and removes the tracked folders, newest
// first, then ends the process by the same signal.
void InstallSignalCleanup();
