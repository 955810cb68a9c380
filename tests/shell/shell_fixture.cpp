#include "shell_fixture.h"

#include <QLineEdit>
#include <QPushButton>

#include "doc/map_size_dlg.h"
#include "shell/save_changes_dlg.h"

void ShellTest::thenMapSize(int width, int height)
{
    answers.push_back([=](CDialog& dlg) {
        auto* size = dynamic_cast<CMapSizeDlg*>(&dlg);
        if (!size) {
            ADD_FAILURE() << "expected the Map Size dialog";
            return IDCANCEL;
        }
        size->m_pWidthEdit->setText(QString::number(width));
        size->m_pHeightEdit->setText(QString::number(height));
        size->OnOK();
        return size->GetResult();
    });
}

namespace {
int Press(CDialog& dlg, bool yes)
{
    auto* prompt = dynamic_cast<CSaveChangesDlg*>(&dlg);
    if (!prompt) {
        ADD_FAILURE() << "expected the close prompt";
        return IDCANCEL;
    }
    (yes ? prompt->m_pYes : prompt->m_pNo)->click();
    return prompt->GetResult();
}
}  // namespace

void ShellTest::thenYes()
{
    answers.push_back([](CDialog& dlg) { return Press(dlg, true); });
}

void ShellTest::thenNo()
{
    answers.push_back([](CDialog& dlg) { return Press(dlg, false); });
}
