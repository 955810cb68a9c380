// SPDX-License-Identifier: MIT
#include "ui/dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the editor's dialogs their way of being asked and their common layouts. Ask either hands
// the dialog to the one handler all dialogs share or opens it and waits for its finished signal;
// both ways end in the continuation and then in deletion. A subclass makes its buttons with
// NewOkCancel first and passes them to one of the LayOut methods, each of which installs the
// dialog's only top-level layout, so just one of them may be called.
Dialog::ModalHandler g_modalHandler;

}  // namespace

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

QRect Dialog::MapDialogRect(int x, int y, int cx, int cy) const
{
    const QFontMetrics fm(font());
    const int baseX = fm.averageCharWidth();
    const int baseY = fm.height();
    // Multiplying before dividing keeps the rounding to the last step: 85 units at an average
    // width of 6 give 85 * 6 / 4 = 127 pixels, where 6 / 4 first would give 85.
    return QRect(x * baseX / 4, y * baseY / 8, cx * baseX / 4, cy * baseY / 8);
}

void Dialog::Ask(std::function<void(QDialog::DialogCode result)> then)
{
    // A handler that returns GetResult() without ending the dialog thus reports Rejected.
    setResult(Rejected);
    if (g_modalHandler) {
        then(g_modalHandler(*this));
        // Deletion waits for the event loop, so the caller's pointer still holds when Ask returns.
        deleteLater();
        return;
    }
    connect(this, &QDialog::finished, this, [this, then = std::move(then)](int result) {
        // The continuation runs before the deletion is asked for, so it can still read the
        // dialog's fields.
        then(static_cast<DialogCode>(result));
        deleteLater();
    });
    open();
}

Dialog::ModalHandler Dialog::SetModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(g_modalHandler);
    g_modalHandler = std::move(handler);
    return previous;
}

QDialogButtonBox* Dialog::NewOkCancel(QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QDialogButtonBox(this);
    ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &Dialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &Dialog::reject);
    return buttons;
}

void Dialog::LayOutForm(QFormLayout* fields, QDialogButtonBox* buttons)
{
    // Each label above its field.
    fields->setRowWrapPolicy(QFormLayout::WrapAllRows);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* Dialog::NewPicture(const QPixmap& picture)
{
    auto* label = new QLabel(this);
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignTop);
    return label;
}

void Dialog::LayOutBeside(QLabel* picture, QLayout* content, QDialogButtonBox* buttons)
{
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    // The stretch gives spare width to the content, and the picture keeps its own.
    top->addLayout(content, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The layout holds the dialog at its size hint, so it follows its contents and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* Dialog::LayOutQuestion(QStyle::StandardPixmap icon, const QString& text,
                                QDialogButtonBox* buttons)
{
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    QLabel* picture = NewPicture(
        style()->standardIcon(icon, nullptr, this).pixmap(QSize(side, side), devicePixelRatioF()));
    auto* label = new QLabel(text, this);
    // Left to detect the format itself, the label could take a text holding tags for rich text.
    label->setTextFormat(Qt::PlainText);
    auto* content = new QVBoxLayout;
    content->addWidget(label);
    LayOutBeside(picture, content, buttons);
    return label;
}
