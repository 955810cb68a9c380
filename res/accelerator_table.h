#pragma once
// The keys of the commands: for each command, the key sequences its action takes as shortcuts.

#include <QKeySequence>
#include <QList>
#include <vector>

#include "platform/types.h"

struct CommandKeys {
    UINT id;                   // the command
    QList<QKeySequence> keys;  // no two of them match one key press
};

const std::vector<CommandKeys>& AcceleratorTable();
