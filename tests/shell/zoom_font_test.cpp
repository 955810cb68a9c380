// SPDX-License-Identifier: MIT
// The zoom box's entries, 20% to 180%, as the size of the view's font.

#include <QComboBox>

#include "shell_fixture.h"
#include "view/qt/view_font.h"

namespace {

class ZoomFontTest : public ShellTest {};

TEST_F(ZoomFontTest, EachEntryGivesTheViewItsFontSize)
{
    start();
    const int sizes[] = {24, 49, 74, 99, 124, 148, 173, 198, 223};
    ASSERT_EQ(zoom()->count(), static_cast<int>(std::size(sizes)));
    for (int sel = 0; sel < zoom()->count(); ++sel) {
        zoom()->setCurrentIndex(sel);
        emit zoom()->activated(sel);
        const auto* font = dynamic_cast<const ViewFont*>(view().GetFont());
        ASSERT_NE(font, nullptr);
        // The font is made for the screen's device pixels.
        EXPECT_NEAR(font->qfont().pointSizeF() * 10 / frame->ViewWidget()->devicePixelRatioF(),
                    sizes[sel], 1e-9) << sel;
    }
}

}  // namespace
