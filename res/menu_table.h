#pragma once
// The main menu: popups with their items ("&" marks the mnemonic, a tab separates the key
// text). An item with id 0 is a separator.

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
