// SPDX-License-Identifier: MIT
#include "platform/text.h"

#include "platform/file_name.h"

namespace {

// One pass, so that an argument holding "%1" stays as it is. A number without an argument is
// kept, as QString::arg keeps it.
template <class String, class ArgumentOf>
String Fill(const String& pattern, std::size_t count, ArgumentOf argument)
{
    String filled;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const auto next = at + 1 < pattern.size() ? pattern[at + 1] : 0;
        if (pattern[at] == '%' && next >= '1' && next <= '9' && std::size_t(next - '1') < count) {
            filled += argument(std::size_t(next - '1'));
            ++at;
        } else {
            filled += pattern[at];
        }
    }
    return filled;
}

}  // namespace

Text Text::Verbatim(std::string words)
{
    Text text;
    text.m_text = std::move(words);
    return text;
}

std::string Text::English() const
{
    if (!m_context)
        return m_text;
    return Fill(m_text, m_args.size(), [this](std::size_t i) { return m_args[i].English(); });
}

std::u16string Text::Shown(const Translate& translate) const
{
    if (!m_context)
        return FileNameToText(m_text);
    return Fill(translate(m_context, m_text.c_str()), m_args.size(),
                [&](std::size_t i) { return m_args[i].Shown(translate); });
}
