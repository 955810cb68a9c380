#include "shell/save_changes_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>

#include "framework/message_box.h"

CSaveChangesDlg::CSaveChangesDlg(QWidget* pParent) : CDialog(pParent)
{
    setWindowTitle(tr("Corvane"));
    auto* buttons = new QDialogButtonBox(this);
    m_pYes = buttons->addButton(tr("&Yes"), QDialogButtonBox::YesRole);
    m_pNo = buttons->addButton(tr("&No"), QDialogButtonBox::NoRole);
    m_pCancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_pYes->setDefault(true);
    connect(m_pYes, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(m_pNo, &QPushButton::clicked, this, [this] { done(IDNO); });
    // Cancel, Escape and the close box all reject: IDCANCEL.
    connect(buttons, &QDialogButtonBox::rejected, this, &CSaveChangesDlg::reject);

    LayOutQuestion(QStyle::SP_MessageBoxQuestion,
                   tr("The map has been changed.\nWould you like to save the changes?"), buttons);
    m_pYes->setFocus();
}
