// SPDX-License-Identifier: MIT
#pragma once
// The main menu: popups with their items ("&" marks the mnemonic). The texts carry no keys:
// the menus show each action's first shortcut, and screen readers read the text alone. An item
// with id 0 is a separator. The texts are the English ones, marked for translation in the
// context "MainMenu": MenuText gives them as the user reads them.

#include <QString>
#include <vector>

struct MenuItem {
    unsigned id;
    const char* text;
};

struct MenuPopup {
    const char* title;
    std::vector<MenuItem> items;
};

const std::vector<MenuPopup>& MainMenu();

// A menu text of the table (a popup's title or an item's) in the language of the translators
// installed; the English text when none has it.
QString MenuText(const char* text);
