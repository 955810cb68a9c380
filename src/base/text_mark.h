// SPDX-License-Identifier: MIT
#pragma once
// Marks a text of code without Qt that the editor shows translated: lupdate reads both marks as
// QT_TRANSLATE_NOOP (translations/CMakeLists.txt), and the window translates the text in
// `context` where it shows it. corvane-map prints the English text, which the marks leave as
// they are.
//
// CORVANE_TRANSLATE_NOOP gives the text alone, for tables whose context is known where they are
// shown; CORVANE_TEXT keeps the context with it, for a Text (platform/text.h) that travels.

#define CORVANE_TRANSLATE_NOOP(context, text) text
#define CORVANE_TEXT(context, text) \
    TextSource                     \
    {                               \
        context, text               \
    }

struct TextSource {
    const char* context;
    const char* text;
};
