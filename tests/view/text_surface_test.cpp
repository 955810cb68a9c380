// SPDX-License-Identifier: MIT
#include "view/text_surface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextSurface, AmpersandRule)
{
    const std::pair<const char*, const char*> rows[] = {
        {"&&&&", "&&"}, {"&&5", "&5"}, {"a&b", "ab"}, {"&", ""}, {"x&", "x"}, {"", ""},
        {"/][", "/]["},
    };
    for (const auto& row : rows) {
        // Named copies, not a structured binding: clang before 16 cannot capture one in a lambda.
        const char* const passed = row.first;
        const char* const shown = row.second;
        std::string out;
        int expectedIndex = 0;
        ForEachShownChar(passed, [&](int index, char ch) {
            EXPECT_EQ(index, expectedIndex++) << passed;
            out += ch;
        });
        EXPECT_EQ(out, shown) << passed;
    }
}

}  // namespace
