#include "shell/save_changes_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/document.h"
#include "framework/message_box.h"

CSaveChangesDlg::CSaveChangesDlg(QWidget* pParent) : CDialog(pParent)
{
    setWindowTitle("Corvane");
    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QIcon question = style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this);
    icon->setPixmap(question.pixmap(side));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel("The map has been changed.\nWould you like to save the changes?", this);
    text->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(this);
    m_pYes = buttons->addButton("&Yes", QDialogButtonBox::YesRole);
    m_pNo = buttons->addButton("&No", QDialogButtonBox::NoRole);
    m_pCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    m_pYes->setDefault(true);
    connect(m_pYes, &QPushButton::clicked, this, [this] { EndDialog(IDYES); });
    connect(m_pNo, &QPushButton::clicked, this, [this] { EndDialog(IDNO); });
    // Cancel, Escape and the close box all reject: IDCANCEL.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });

    auto* message = new QHBoxLayout;
    message->addWidget(icon);
    message->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    message->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pYes->setFocus();
}

bool CSaveChangesDlg::SaveModified(CDocument& doc, QWidget* pParent)
{
    if (!doc.IsModified())
        return true;
    CSaveChangesDlg dlg(pParent);
    switch (dlg.DoModal()) {
    case IDYES: return doc.DoFileSave();
    case IDNO: return true;
    default: return false;
    }
}
