// SPDX-License-Identifier: MIT
#pragma once
// The commands' keys as shortcuts of their actions (res/accelerator_table.h says which): Qt's
// shortcut map carries a command out whatever has the focus in the window, the menu bar
// included, and leaves the window's dialogs and other windows their own keys.

#include <QKeySequence>
#include <QList>
#include <functional>
#include <vector>

class QAction;
class QWidget;
struct CommandKeys;

// The desktop's keys for a standard command (QKeySequence::keyBindings in the program).
using StandardBindings = std::function<QList<QKeySequence>(QKeySequence::StandardKey)>;

// The table's keys with the desktop's added: each command's own keys first (the menus show the
// first), then those of its standard key that no command takes yet, whichever comes first
// keeping one. So no key is taken twice whatever the desktop binds: Qt carries out neither
// command of a key that two shortcuts match.
std::vector<CommandKeys> ResolveCommandKeys(const std::vector<CommandKeys>& table,
                                            const StandardBindings& bindings);

// Gives each command of the table its keys (resolved with the desktop's as above), on the action
// `actionOf` gives for it, and adds the action to window so that they count in all of it. A
// command without an action (the clipboard and pane keys) gets one that takes its keys and does
// nothing, in no menu.
void AssignCommandKeys(QWidget* window, const std::function<QAction*(unsigned id)>& actionOf);
