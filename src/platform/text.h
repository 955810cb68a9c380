// SPDX-License-Identifier: MIT
#pragma once
// A text for the user made where there is no Qt, such as the reason for a failure: an English
// template marked with CORVANE_TEXT, whose %1..%9 take its arguments. An argument is a text of
// its own or words shown as they are (a file name, a number, the system's error, which libc has
// already put in the user's language). The window translates every template and fills it;
// corvane-map and the exceptions' what() fill the English.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_mark.h"

class Text {
public:
    Text() = default;
    // Each argument is a Text or, taken as it is, a string.
    template <class... Args>
    explicit Text(TextSource source, Args&&... args)
        : m_context(source.context), m_text(source.text)
    {
        m_args.reserve(sizeof...(args));
        (m_args.push_back(Argument(std::forward<Args>(args))), ...);
    }
    // Words shown as they are, never translated.
    static Text Verbatim(std::string words);

    bool IsEmpty() const { return m_text.empty() && !m_context; }
    std::string English() const;
    // The text in the window's words: each template through `translate` (its context and its
    // English), verbatim words read as file names (platform/file_name.h), which keeps any bytes.
    using Translate = std::function<std::u16string(const char* context, const char* text)>;
    std::u16string Shown(const Translate& translate) const;

private:
    static Text Argument(Text text) { return text; }
    static Text Argument(std::string words) { return Verbatim(std::move(words)); }

    const char* m_context = nullptr;  // none: m_text is verbatim
    std::string m_text;
    std::vector<Text> m_args;
};
