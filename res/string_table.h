// SPDX-License-Identifier: MIT
#pragma once
// The program's strings by resource number: command prompts and tooltips ("prompt\ntip"),
// the status panes' first texts and the application's title.
// The texts are marked for translation in the context "StringTable" and given translated, in
// UTF-8, as the translators installed have them.

#include <QString>
#include <string>

// The string of `id`, or an empty text when there is none.
std::string LoadResString(unsigned id);
// The application's title, the caption of its windows and message boxes.
QString AppTitle();
// The build's version, "1.1.0".
QString AppVersion();
// The part after the line break: the tooltip of a command; empty when it has none.
std::string TooltipOf(unsigned id);
