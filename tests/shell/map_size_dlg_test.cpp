// SPDX-License-Identifier: MIT
#include "shell/map_size_dlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionSpinBox>
#include <QTest>

#include "ui/message_box.h"
#include "support/dialog_layout.h"
#include "support/gui_fixture.h"

namespace {

// Drives the map size dialog as a user would, by typing, pressing Return, stepping and clicking
// the arrows, and checks its texts, limits and layout. type() fills a field; the tests then read
// the outcome from the dialog itself or, where input is refused, from the inherited `boxes` list
// of messages. Typing and stepping have different ceilings: 45000 can be typed and accepted, while
// stepping stops at 9800. The dialogs are built on the stack and not run modally, so a test sends
// the events itself and reads GetResult() afterwards.
class MapSizeDlgTest : public GuiTest {
protected:
    // Replaces what the field holds by typing `text` into it.
    static void type(NumberSpinBox* box, const QString& text)
    {
        // Without this the digits would join the number already shown. With an empty `text` no key
        // is sent and the field stays empty, which the rows with "" rely on.
        box->clear();
        QTest::keyClicks(box, text);
    }
};

TEST_F(MapSizeDlgTest, OpensShowing50And50WithTheWidthSelected)
{
    MapSizeDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Map Size");
    EXPECT_EQ(dlg.WidthSpin()->text(), "50");
    EXPECT_EQ(dlg.HeightSpin()->text(), "50");
    EXPECT_EQ(dlg.focusWidget(), dlg.WidthSpin());
    EXPECT_EQ(dlg.WidthEdit()->selectedText(), "50");
    EXPECT_TRUE(dlg.OkButton()->isDefault());
    EXPECT_EQ(dlg.OkButton()->text(), "OK");
    EXPECT_EQ(dlg.CancelButton()->text(), "Cancel");
}

TEST_F(MapSizeDlgTest, MapSizeDialogAcceptsOneTo45000AndChecksTheHeightFirst)
{
    const char* range = "Map Size: Enter a whole number from 1 to 45000.";
    // The last row has both fields wrong, an empty width and a height of 0, and expects the
    // height's range message: that is what proves the order of the checks. Eleven nines still
    // count as a number out of range, while twenty nines no longer fit 64 bits and get the same
    // message as an empty field.
    const struct {
        const char* width;
        const char* height;
        const char* box;     // null: accepted
        bool heightRefused;  // which field is focused and selected after the box
        int acceptedWidth, acceptedHeight;
    } rows[] = {
        {"45000", "1", nullptr, false, 45000, 1},
        {"1", "45000", nullptr, false, 1, 45000},
        {"4 5x", "1e3", nullptr, false, 45, 13},  // only digits can be typed
        {"0", "5", range, false, 0, 0},
        {"5", "45001", range, true, 0, 0},
        {"99999999999", "5", range, false, 0, 0},
        {"99999999999999999999", "5", "Map Size: Enter a whole number.", false, 0, 0},
        {"5", "", "Map Size: Enter a whole number.", true, 0, 0},
        {"", "0", range, true, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.width) + " x " + r.height);
        boxes.clear();
        MapSizeDlg dlg;
        dlg.show();
        type(dlg.WidthSpin(), r.width);
        type(dlg.HeightSpin(), r.height);
        // Neither leaving a field nor Enter puts another number in place of what was typed.
        for (NumberSpinBox* box : {dlg.WidthSpin(), dlg.HeightSpin()}) {
            // Leaving a field is the moment a spin box would normally correct its text, so the
            // event is sent to both fields before Return is pressed.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
        }
        QTest::keyClick(dlg.HeightSpin(), Qt::Key_Return);
        EXPECT_EQ(dlg.GetResult() == QDialog::Accepted, r.box == nullptr);
        if (!r.box) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dlg.Width(), r.acceptedWidth);
            EXPECT_EQ(dlg.Height(), r.acceptedHeight);
            continue;
        }
        // Exactly one message per attempt: with two bad fields the second is not reported as well.
        EXPECT_EQ(boxes, std::vector<std::string>{r.box});
        NumberSpinBox* refused = r.heightRefused ? dlg.HeightSpin() : dlg.WidthSpin();
        EXPECT_EQ(dlg.focusWidget(), refused);
        EXPECT_EQ(refused->lineEdit()->selectedText(), refused->text());
        // What was typed stays for the user to mend.
        EXPECT_EQ(dlg.WidthSpin()->text(), QString(r.width).remove(QRegularExpression("\\D")));
    }
}

// Where the up or down arrow of a field is.
QPoint ArrowAt(NumberSpinBox* box, QStyle::SubControl arrow)
{
    // The style needs a filled option to say where an arrow lies. The centre returned is in the
    // box's own coordinates, which is what mouseClick expects.
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = true;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box).center();
}

TEST_F(MapSizeDlgTest, UpDownArrowsStepFasterTheLongerTheyAreHeldAndStopAt9800)
{
    MapSizeDlg dlg;
    // The step grows with the time held: 1 up to 1999 ms, 2 at 2000, 10 at 3000, 100 at 4000 and
    // 1000 at 5000. From 9500 a long hold gains just 300, because it ends at 9800; from 45000, a
    // value that may be typed, a step up lands on 9800 too.
    const struct {
        qint64 heldMs;
        int from, to;
    } rows[] = {
        {0, 50, 51},     {1999, 50, 51},   {2000, 50, 52},      {3000, 50, 60},
        {4000, 50, 150}, {5000, 50, 1050}, {60000, 9500, 9800}, {0, 45000, 9800},
    };
    for (const auto& r : rows) {
        type(dlg.WidthSpin(), QString::number(r.from));
        dlg.WidthSpin()->Step(+1, r.heldMs);
        EXPECT_EQ(dlg.WidthSpin()->text(), QString::number(r.to)) << r.from << " held " << r.heldMs;
    }
    type(dlg.HeightSpin(), "1");
    // A step down is held at 1, however large the step for 5000 ms is.
    dlg.HeightSpin()->Step(-1, 5000);
    EXPECT_EQ(dlg.HeightSpin()->text(), "1");

    // The arrow keys, the arrow buttons and the wheel step as a freshly pressed arrow does.
    dlg.show();
    type(dlg.WidthSpin(), "9799");
    QTest::keyClick(dlg.WidthSpin(), Qt::Key_Up);
    EXPECT_EQ(dlg.WidthSpin()->text(), "9800");
    QTest::keyClick(dlg.WidthSpin(), Qt::Key_Up);
    EXPECT_EQ(dlg.WidthSpin()->text(), "9800");
    QTest::keyClick(dlg.WidthSpin(), Qt::Key_Down);
    EXPECT_EQ(dlg.WidthSpin()->text(), "9799");
    type(dlg.HeightSpin(), "");
    QTest::mouseClick(dlg.HeightSpin(), Qt::LeftButton, {},
                      ArrowAt(dlg.HeightSpin(), QStyle::SC_SpinBoxUp));
    EXPECT_EQ(dlg.HeightSpin()->text(), "2");  // an empty field steps from 1
    QTest::mouseClick(dlg.HeightSpin(), Qt::LeftButton, {},
                      ArrowAt(dlg.HeightSpin(), QStyle::SC_SpinBoxDown));
    EXPECT_EQ(dlg.HeightSpin()->text(), "1");
}

TEST_F(MapSizeDlgTest, TheButtonsSitRightBelowTheFieldsAtAnyFont)
{
    for (const int points : {8, 20}) {
        SCOPED_TRACE(points);
        // Set before the dialog is built, so that its fields are laid out with this font.
        ScopedAppFont font(points);
        MapSizeDlg dlg;
        EXPECT_EQ(LayoutFaults(dlg), std::vector<std::string>());
        // The fields grow with the font: wide enough for the largest side.
        type(dlg.WidthSpin(), "45000");
        EXPECT_GE(dlg.WidthEdit()->width(),
                  dlg.WidthEdit()->fontMetrics().horizontalAdvance("45000"));
    }
}

}  // namespace
