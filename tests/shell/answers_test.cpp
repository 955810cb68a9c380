// What the real boxes and questions answer, with no test handler in between: the button
// pressed, or the safe answer for Escape and the close box, given to the continuation once.

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>

#include "framework/message_box.h"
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
        CDialog::SetModalHandler(nullptr);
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

// Runs `dlg` as the editor does, ends it with `press`, and gives what its continuation got;
// the dialog must be gone afterwards.
template <class Dialog, class Answer>
void AskAndEnd(Dialog* dlg, QAbstractButton* button, Press press,
               Answer (Dialog::*answerOf)() const,
               std::vector<std::pair<QDialog::DialogCode, Answer>>& got)
{
    QPointer<Dialog> alive(dlg);
    dlg->Ask([&got, dlg, answerOf](QDialog::DialogCode result) {
        got.emplace_back(result, (dlg->*answerOf)());
    });
    End(dlg, button, press);
    RunUntilIdle();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(AnswersTest, TheSaveQuestionEndsOnceWithTheButtonPressed)
{
    using Pick = std::function<QPushButton*(CSaveChangesDlg&)>;
    const struct {
        Pick button;
        Press press;
        QDialog::DialogCode result;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {&CSaveChangesDlg::YesButton, Press::button, QDialog::Accepted, QMessageBox::Yes},
        {&CSaveChangesDlg::NoButton, Press::button, QDialog::Accepted, QMessageBox::No},
        {&CSaveChangesDlg::CancelButton, Press::button, QDialog::Rejected, QMessageBox::Cancel},
        {&CSaveChangesDlg::YesButton, Press::escape, QDialog::Rejected, QMessageBox::Cancel},
        {&CSaveChangesDlg::YesButton, Press::closeBox, QDialog::Rejected, QMessageBox::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<std::pair<QDialog::DialogCode, QMessageBox::StandardButton>> got;
        auto* dlg = new CSaveChangesDlg;
        AskAndEnd(dlg, c.button(*dlg), c.press, &CSaveChangesDlg::Answer, got);
        EXPECT_EQ(got, (std::vector{std::pair{c.result, c.answer}}));
    }
}

TEST_F(AnswersTest, TheRecoveryOfferEndsOnceWithTheButtonPressed)
{
    CRecoverableMap map;
    map.width = 3;
    map.height = 2;
    using Pick = std::function<QPushButton*(CRecoverMapDlg&)>;
    const struct {
        Pick button;
        Press press;
        QDialog::DialogCode result;
        CRecoverMapDlg::Answer answer;
    } cases[] = {
        {&CRecoverMapDlg::RecoverButton, Press::button, QDialog::Accepted, CRecoverMapDlg::recover},
        {&CRecoverMapDlg::DiscardButton, Press::button, QDialog::Accepted, CRecoverMapDlg::discard},
        {&CRecoverMapDlg::LaterButton, Press::button, QDialog::Rejected, CRecoverMapDlg::later},
        {&CRecoverMapDlg::RecoverButton, Press::escape, QDialog::Rejected, CRecoverMapDlg::later},
        {&CRecoverMapDlg::RecoverButton, Press::closeBox, QDialog::Rejected, CRecoverMapDlg::later},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<std::pair<QDialog::DialogCode, CRecoverMapDlg::Answer>> got;
        auto* dlg = new CRecoverMapDlg(map, true);
        AskAndEnd(dlg, c.button(*dlg), c.press, &CRecoverMapDlg::GetAnswer, got);
        EXPECT_EQ(got, (std::vector{std::pair{c.result, c.answer}}));
    }
}

}  // namespace
