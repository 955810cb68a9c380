#pragma once
// The accelerator table. Key entries match a key with exactly the given Shift, Ctrl and Alt
// state; character entries match the typed character, whatever keys produce it.

#include <Qt>
#include <vector>

#include "platform/types.h"

struct Accelerator {
    enum Kind { byKey, byCharacter };
    Kind kind;
    int key;                          // key entries: a Qt::Key
    Qt::KeyboardModifiers modifiers;  // key entries: Shift, Ctrl and Alt as they must be
    char character;                   // character entries
    UINT id;                          // the command
};

const std::vector<Accelerator>& AcceleratorTable();
