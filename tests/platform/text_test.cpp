// SPDX-License-Identifier: MIT
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/file_exception.h"

namespace {

// A translator that marks what it was asked for, so that a test sees which parts went through
// it and in which context.
std::u16string Marked(const char* context, const char* text)
{
    std::u16string out = u"[";
    for (const char* p = context; *p; ++p)
        out += char16_t(*p);
    out += u":";
    for (const char* p = text; *p; ++p)
        out += char16_t(*p);
    return out + u"]";
}

TEST(Text, FillsTheArgumentsInEnglishAndThroughTheTranslator)
{
    const Text inner(CORVANE_TEXT("In", "inner %1"), "x");
    const struct {
        const char* name;
        Text text;
        std::string english;
        std::u16string shown;
    } rows[] = {
        {"none", Text(CORVANE_TEXT("C", "plain")), "plain", u"[C:plain]"},
        {"in order", Text(CORVANE_TEXT("C", "%1 then %2"), "a", "b"), "a then b", u"[C:a then b]"},
        {"reordered", Text(CORVANE_TEXT("C", "%2 before %1"), "a", "b"), "b before a",
         u"[C:b before a]"},
        // Filled once: an argument's own "%1" is not filled again.
        {"percent in argument", Text(CORVANE_TEXT("C", "%1 and %2"), "%2", "b"), "%2 and b",
         u"[C:%2 and b]"},
        {"no such argument", Text(CORVANE_TEXT("C", "%1 of %3%"), "a"), "a of %3%",
         u"[C:a of %3%]"},
        {"nested", Text(CORVANE_TEXT("C", "outer: %1"), inner), "outer: inner x",
         u"[C:outer: [In:inner x]]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.text.English(), r.english);
        // The fake translator keeps the pattern inside its mark, so the filled arguments show
        // that each template was translated before it was filled.
        EXPECT_EQ(r.text.Shown(Marked), r.shown);
    }
}

TEST(Text, VerbatimWordsAreNeverTranslatedAndKeepTheirBytes)
{
    // A name that is not UTF-8: its byte survives as the file-name escape.
    const Text name = Text::Verbatim("map\xff.txt");
    EXPECT_EQ(name.English(), "map\xff.txt");
    EXPECT_EQ(name.Shown(Marked), u"map\xdcff.txt");
    EXPECT_TRUE(Text().IsEmpty());
    EXPECT_FALSE(name.IsEmpty());
}

TEST(Text, AFileErrorSaysTheNameAndTheReasonInBothForms)
{
    const FileException e(FileException::accessDenied, 0, "a.map",
                           Text(CORVANE_TEXT("File", "The file %1 is read-only."), "a.map"));
    EXPECT_STREQ(e.what(), "a.map: The file a.map is read-only.");
    EXPECT_EQ(e.GetText().Shown(Marked), u"[File:a.map: [File:The file a.map is read-only.]]");
    // The system's words and no name: the reason alone, as it is.
    const FileException bare(FileException::generic, 0, "", "No such file or directory");
    EXPECT_STREQ(bare.what(), "No such file or directory");
    EXPECT_EQ(bare.GetText().Shown(Marked), u"No such file or directory");
}

}  // namespace
