// SPDX-License-Identifier: MIT
#include "shell/about_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "res/images.h"
#include "res/string_table.h"

namespace {

const char* const kLines[] = {
    QT_TRANSLATE_NOOP("AboutDlg", "Written by the corvane developers."),
    QT_TRANSLATE_NOOP("AboutDlg",
                      "Questions and comments are welcome on the project's issue tracker."),
};

}  // namespace

AboutDlg::AboutDlg(QWidget* parent) : Dialog(parent)
{
    setWindowTitle(tr("About corvane"));
    // The icon is drawn for the screen's ratio rather than blown up from 32 pixels.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture = QPixmap::fromImage(AppIconImage(qRound(32 * ratio)));
    picture.setDevicePixelRatio(ratio);
    QLabel* icon = NewPicture(picture);

    auto* texts = new QVBoxLayout;
    // The version --version prints, so that a report names the build it came from.
    auto* version = new QLabel(tr("corvane Version %1").arg(AppVersion()), this);
    version->setTextFormat(Qt::PlainText);
    texts->addWidget(version);
    for (const char* line : kLines) {
        auto* label = new QLabel(tr(line), this);
        label->setTextFormat(Qt::PlainText);
        texts->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &AboutDlg::accept);
    LayOutBeside(icon, texts, buttons);
}
