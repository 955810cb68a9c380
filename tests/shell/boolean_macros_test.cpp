// C headers such as glib's define TRUE and FALSE as macros, and a program may include one
// before the editor's headers: those must still compile and mean the same.

#ifndef FALSE
#define FALSE (0)
#endif
#ifndef TRUE
#define TRUE (!FALSE)
#endif

#include <gtest/gtest.h>

#include "doc/corvane_doc.h"
#include "shell/corvane_app.h"
#include "shell/main_frame.h"

namespace {

TEST(BooleanMacros, TheEditorsHeadersCompileAfterACHeadersTrueAndFalse)
{
    const BOOL yes = TRUE;
    const BOOL no = FALSE;
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
}

}  // namespace
