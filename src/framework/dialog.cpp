/*
 * Runs dialogs without blocking the caller and builds their common layouts. Ask gives the dialog
 * to an installed handler or opens it and waits for the finished signal; either way the result
 * goes to a continuation and the dialog then deletes itself. LayOutForm and LayOutBeside each
 * install the dialog's top-level layout, so one dialog can use only one of them, once;
 * LayOutQuestion goes through LayOutBeside.
 */
#include "framework/dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

CDialog::ModalHandler g_modalHandler;

}  // namespace

CDialog::CDialog(QWidget* pParent) : QDialog(pParent) {}

QRect CDialog::MapDialogRect(int x, int y, int cx, int cy) const
{
    const QFontMetrics fm(font());
    const int baseX = fm.averageCharWidth();
    const int baseY = fm.height();
    // Multiplying before dividing keeps the precision: with an average character width of 6, x = 7
    // gives 42 / 4 = 10 pixels, where 7 / 4 * 6 would give 6.
    return QRect(x * baseX / 4, y * baseY / 8, cx * baseX / 4, cy * baseY / 8);
}

// The dialog must be allocated with new, and then must not be empty. With a handler installed,
// then runs before Ask returns.
void CDialog::Ask(std::function<void(QDialog::DialogCode result)> then)
{
    setResult(Rejected);
    if (g_modalHandler) {
        then(g_modalHandler(*this));
        deleteLater();
        return;
    }
    connect(this, &QDialog::finished, this, [this, then = std::move(then)](int result) {
        then(static_cast<DialogCode>(result));
        // Deferred, since the dialog is still emitting finished here.
        deleteLater();
    });
    open();
}

CDialog::ModalHandler CDialog::SetModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(g_modalHandler);
    g_modalHandler = std::move(handler);
    return previous;
}

QDialogButtonBox* CDialog::NewOkCancel(QPushButton*& pOK, QPushButton*& pCancel)
{
    auto* buttons = new QDialogButtonBox(this);
    pOK = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    pCancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    pOK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    return buttons;
}

void CDialog::LayOutForm(QFormLayout* pFields, QDialogButtonBox* pButtons)
{
    // Each label above its field.
    pFields->setRowWrapPolicy(QFormLayout::WrapAllRows);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pFields);
    layout->addWidget(pButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* CDialog::NewPicture(const QPixmap& picture)
{
    auto* label = new QLabel(this);
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignTop);
    return label;
}

void CDialog::LayOutBeside(QLabel* pPicture, QLayout* pContent, QDialogButtonBox* pButtons)
{
    auto* top = new QHBoxLayout;
    top->addWidget(pPicture);
    top->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    // The stretch of 1 gives spare width to the content, not the picture.
    top->addLayout(pContent, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* CDialog::LayOutQuestion(QStyle::StandardPixmap icon, const QString& text,
                                QDialogButtonBox* pButtons)
{
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    QLabel* picture = NewPicture(
        style()->standardIcon(icon, nullptr, this).pixmap(QSize(side, side), devicePixelRatioF()));
    auto* label = new QLabel(text, this);
    // Text that looks like markup, such as a name holding <b>, is shown literally.
    label->setTextFormat(Qt::PlainText);
    auto* content = new QVBoxLayout;
    content->addWidget(label);
    LayOutBeside(picture, content, pButtons);
    return label;
}
