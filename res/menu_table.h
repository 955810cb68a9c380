#pragma once
// The main menu: popups with their items ("&" marks the mnemonic). The texts carry no keys:
// the menus show each action's first shortcut, and screen readers read the text alone. An item
// with id 0 is a separator.

#include <vector>

#include "platform/types.h"

struct MenuItem {
    UINT id;
    const char* text;
};

struct MenuPopup {
    const char* title;
    std::vector<MenuItem> items;
};

const std::vector<MenuPopup>& MainMenu();
