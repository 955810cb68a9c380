// SPDX-License-Identifier: MIT
// What the real boxes and questions answer, with no test handler in between: the button
// pressed, or the safe answer for Escape and the close box, given to the continuation once.

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ui/message_box.h"
#include "shell/recover_map_dlg.h"
#include "shell/save_changes_dlg.h"
#include "support/gui_fixture.h"

namespace {

enum class Press { button, escape, closeBox };

// Ends `window` as the user would: by `button`, by Escape, or by its close box.
void End(QWidget* window, QAbstractButton* button, Press press)
{
    switch (press) {
    case Press::button: button->click(); break;
    case Press::escape: QTest::keyClick(window, Qt::Key_Escape); break;
    case Press::closeBox: window->close(); break;
    }
}

class AnswersTest : public GuiTest {
protected:
    AnswersTest()
    {
        SetMessageBoxHandler(nullptr);
        Dialog::SetModalHandler(nullptr);
    }

    static QMessageBox* ShownBox()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                return box;
        return nullptr;
    }
};

TEST_F(AnswersTest, ABoxAnswersWithTheButtonPressedAndNoWhenDismissed)
{
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const struct {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton pressed;  // the button clicked for Press::button
        Press press;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {yesNo, QMessageBox::Yes, Press::button, QMessageBox::Yes},
        {yesNo, QMessageBox::No, Press::button, QMessageBox::No},
        {yesNo, QMessageBox::NoButton, Press::escape, QMessageBox::No},
        {yesNo, QMessageBox::NoButton, Press::closeBox, QMessageBox::No},
        {QMessageBox::Ok, QMessageBox::Ok, Press::button, QMessageBox::Ok},
        {QMessageBox::Ok, QMessageBox::NoButton, Press::escape, QMessageBox::Ok},
        {QMessageBox::Ok, QMessageBox::NoButton, Press::closeBox, QMessageBox::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        std::vector<QMessageBox::StandardButton> answers;
        MessageBox(nullptr, "Go on?", "corvane", QMessageBox::Question, c.buttons,
                   [&](QMessageBox::StandardButton answer) { answers.push_back(answer); });
        QMessageBox* box = ShownBox();
        ASSERT_NE(box, nullptr);
        if (c.buttons & QMessageBox::No) {
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        }
        End(box, box->button(c.pressed), c.press);
        RunUntilIdle();
        EXPECT_EQ(answers, std::vector<QMessageBox::StandardButton>{c.answer});
        EXPECT_EQ(ShownBox(), nullptr);
    }
}

// How a dialog is ended, and what its continuation must get then.
template <class Dialog, class Answer>
struct Ending {
    QPushButton* (Dialog::*button)() const;  // pressed for Press::button
    Press press;
    QDialog::DialogCode result;
    Answer answer;
};

// Runs a dialog of `make` as the editor does for each ending: its continuation runs once with
// the result and the answer expected, and the dialog is gone afterwards.
template <class Dialog, class Answer, std::size_t N>
void ExpectEndings(const std::function<Dialog*()>& make, Answer (Dialog::*answerOf)() const,
                   const Ending<Dialog, Answer> (&endings)[N])
{
    for (const auto& e : endings) {
        SCOPED_TRACE(testing::Message() << e.answer << " by " << static_cast<int>(e.press));
        Dialog* dlg = make();
        QPointer<Dialog> alive(dlg);
        std::vector<std::pair<QDialog::DialogCode, Answer>> got;
        dlg->Ask([&got, dlg, answerOf](QDialog::DialogCode result) {
            got.emplace_back(result, (dlg->*answerOf)());
        });
        End(dlg, (dlg->*e.button)(), e.press);
        RunUntilIdle();
        EXPECT_EQ(got, (std::vector{std::pair{e.result, e.answer}}));
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(AnswersTest, TheSaveQuestionEndsOnceWithTheButtonPressed)
{
    using D = SaveChangesDlg;
    const Ending<D, QMessageBox::StandardButton> endings[] = {
        {&D::YesButton, Press::button, QDialog::Accepted, QMessageBox::Yes},
        {&D::NoButton, Press::button, QDialog::Accepted, QMessageBox::No},
        {&D::CancelButton, Press::button, QDialog::Rejected, QMessageBox::Cancel},
        {&D::YesButton, Press::escape, QDialog::Rejected, QMessageBox::Cancel},
        {&D::YesButton, Press::closeBox, QDialog::Rejected, QMessageBox::Cancel},
    };
    ExpectEndings<D>([] { return new D; }, &D::Answer, endings);
}

TEST_F(AnswersTest, TheRecoveryOfferEndsOnceWithTheButtonPressed)
{
    RecoverableMap map;
    map.width = 3;
    map.height = 2;
    using D = RecoverMapDlg;
    const Ending<D, D::Answer> endings[] = {
        {&D::RecoverButton, Press::button, QDialog::Accepted, D::recover},
        {&D::DiscardButton, Press::button, QDialog::Accepted, D::discard},
        {&D::LaterButton, Press::button, QDialog::Rejected, D::later},
        {&D::RecoverButton, Press::escape, QDialog::Rejected, D::later},
        {&D::RecoverButton, Press::closeBox, QDialog::Rejected, D::later},
    };
    ExpectEndings<D>([&map] { return new D(map, true); }, &D::GetAnswer, endings);
}

}  // namespace
