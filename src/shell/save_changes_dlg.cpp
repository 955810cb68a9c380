// SPDX-License-Identifier: MIT
#include "shell/save_changes_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>

SaveChangesDlg::SaveChangesDlg(QWidget* parent) : Dialog(parent)
{
    setWindowTitle(tr("Corvane"));
    auto* buttons = new QDialogButtonBox(this);
    m_yes = buttons->addButton(tr("&Yes"), QDialogButtonBox::YesRole);
    m_no = buttons->addButton(tr("&No"), QDialogButtonBox::NoRole);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_yes->setDefault(true);
    // One connection for all three: the box's own accepted and rejected would also fire for
    // No, ending the dialog twice. Escape and the close box reject, as Cancel does.
    connect(buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
        if (button == m_cancel)
            return reject();
        m_answer = button == m_yes ? QMessageBox::Yes : QMessageBox::No;
        accept();
    });

    LayOutQuestion(QStyle::SP_MessageBoxQuestion,
                   tr("The map has been changed.\nWould you like to save the changes?"), buttons);
    m_yes->setFocus();
}
