#pragma once
// The commands' keys as shortcuts of their actions (res/accelerator_table.h says which): Qt's
// shortcut map carries a command out whatever has the focus in the window, the menu bar
// included, and leaves the window's dialogs and other windows their own keys.

#include <functional>

#include "platform/types.h"

class QAction;
class QWidget;

// Gives each command of the table its keys, on the action `actionOf` gives for it, and adds the
// action to pWindow so that they count in all of it. A command without an action (the clipboard
// and pane keys) gets one that takes its keys and does nothing, in no menu.
void AssignCommandKeys(QWidget* pWindow, const std::function<QAction*(UINT nID)>& actionOf);
