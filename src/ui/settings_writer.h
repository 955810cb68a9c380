// SPDX-License-Identifier: MIT
#pragma once
// The per-user settings are written on a thread of their own. QSettings puts its file on disk
// (fdatasync) at every write, and on a busy disk that waits for a second or more; the UI thread
// only queues the change and goes on. Writes land in the order they were queued.

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

struct SettingsChange {
    QString key;
    std::optional<QVariant> value;  // none: the key is removed
};

// Queues the changes to the settings of `organization` / `application` and returns at once.
void WriteSettings(const QString& organization, const QString& application,
                   std::vector<SettingsChange> changes);

// Returns once every write queued so far is in its file. Whatever reads the settings calls it
// first, so that it sees what this program wrote; the program's end calls it, so that nothing
// queued is lost. With nothing queued it returns at once.
void WaitForSettingsWrites();

// For tests: while held, queued writes wait and the files stay as they are.
void HoldSettingsWrites(bool hold);
