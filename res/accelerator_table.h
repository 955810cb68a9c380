// SPDX-License-Identifier: MIT
#pragma once
// The keys of the commands: for each command, the key sequences its action takes as shortcuts.

#include <QKeySequence>
#include <QList>
#include <vector>

struct CommandKeys {
    unsigned id;               // the command
    QList<QKeySequence> keys;  // no two of them match one key press
    // The platform's own keys for the command, which depend on the desktop; they come after
    // `keys` wherever another command does not take them already (AssignCommandKeys).
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
};

const std::vector<CommandKeys>& AcceleratorTable();
