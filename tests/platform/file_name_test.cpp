// SPDX-License-Identifier: MIT
#include "platform/file_name.h"

#include <gtest/gtest.h>

namespace {

// Every byte string comes back from its text unchanged; valid UTF-8 reads as its characters,
// each byte of anything else as a lone surrogate of its own.
TEST(FileName, AnyBytesComeBackFromTheirTextAndValidUtf8ReadsAsItsCharacters)
{
    const struct {
        const char* name;
        std::string bytes;
        std::u16string text;
    } rows[] = {
        {"ASCII", "/tmp/map.txt", u"/tmp/map.txt"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x97\xBA", u"\u00E9\u20AC\U0001F5FA"},
        {"byte 0xFF", "a\xFF" "b", u"a\xDCFF" "b"},
        {"a sequence cut short", "\xE2\x82", u"\xDCE2\xDC82"},
        {"a stray continuation byte", "\x80" "a", u"\xDC80" "a"},
        {"an overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FileNameToText(r.bytes), r.text) << r.name;
        EXPECT_EQ(FileNameFromText(FileNameToText(r.bytes)), r.bytes) << r.name;
    }
    // A lone surrogate that stands for no byte has none to give back.
    EXPECT_EQ(FileNameFromText(u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
}

}  // namespace
