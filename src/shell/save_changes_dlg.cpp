#include "shell/save_changes_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "framework/message_box.h"

CSaveChangesDlg::CSaveChangesDlg(QWidget* pParent) : CDialog(pParent)
{
    setWindowTitle("Corvane");
    SetTemplateSize(186, 95);
    m_pYes = new QPushButton("Yes", this);
    m_pYes->setDefault(true);
    Place(m_pYes, 129, 7, 50, 14);
    m_pNo = new QPushButton("No", this);
    Place(m_pNo, 129, 24, 50, 14);
    auto* text = new QLabel("The map has been changed.\nWould you like to save the changes?", this);
    text->setWordWrap(true);
    Place(text, 5, 10, 120, 35);
    connect(m_pYes, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pNo, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CSaveChangesDlg::MayDiscardChanges(bool bChanged)
{
    if (!bChanged)
        return true;
    CSaveChangesDlg dlg;
    return dlg.DoModal() != IDOK;
}
