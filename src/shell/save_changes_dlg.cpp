#include "shell/save_changes_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>

CSaveChangesDlg::CSaveChangesDlg(QWidget* pParent) : CDialog(pParent)
{
    setWindowTitle(tr("Corvane"));
    auto* buttons = new QDialogButtonBox(this);
    m_pYes = buttons->addButton(tr("&Yes"), QDialogButtonBox::YesRole);
    m_pNo = buttons->addButton(tr("&No"), QDialogButtonBox::NoRole);
    m_pCancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_pYes->setDefault(true);
    // One connection for all three: the box's own accepted and rejected would also fire for
    // No, ending the dialog twice. Escape and the close box reject, as Cancel does.
    connect(buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* pButton) {
        if (pButton == m_pCancel)
            return reject();
        m_answer = pButton == m_pYes ? QMessageBox::Yes : QMessageBox::No;
        accept();
    });

    LayOutQuestion(QStyle::SP_MessageBoxQuestion,
                   tr("The map has been changed.\nWould you like to save the changes?"), buttons);
    m_pYes->setFocus();
}
