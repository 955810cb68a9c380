#include "shell/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "res/images.h"

CAboutDlg::CAboutDlg(QWidget* pParent) : CDialog(pParent)
{
    setWindowTitle("About corvane");
    SetTemplateSize(235, 55);
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(AppIconImage(32)));
    Place(icon, 5, 15, 21, 20);
    auto* version = new QLabel("corvane Version 1.1", this);
    version->setTextFormat(Qt::PlainText);
    Place(version, 40, 10, 119, 8);
    auto* author = new QLabel("Written by the corvane developers.", this);
    Place(author, 40, 25, 155, 8);
    auto* contact = new QLabel("Questions and comments are welcome on the project's issue tracker.", this);
    Place(contact, 40, 40, 190, 8);
    for (QLabel* label : {version, author, contact})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    Place(ok, 178, 7, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    setFixedWidth(std::max(width(), contact->geometry().right() + 12));
}
