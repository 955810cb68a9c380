#pragma once
// Marks a text of code without Qt that the editor shows translated: lupdate reads the mark as
// QT_TRANSLATE_NOOP (translations/CMakeLists.txt), and the window translates the text in
// `context` where it shows it. corvane-map prints the English text, which the mark leaves as
// it is.

#define CORVANE_TRANSLATE_NOOP(context, text) text
