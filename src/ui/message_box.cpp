// SPDX-License-Identifier: MIT
#include "ui/message_box.h"

namespace {
// Shows a message box without blocking, or lets the installed handler answer in its place. With a
// handler, the continuation runs before MessageBox returns; with a real box it runs later, from
// the finished signal. Callers must therefore work with either order.
MessageBoxHandler g_handler;
}

void MessageBox(QWidget* owner, const QString& text, const QString& caption,
                QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                std::function<void(QMessageBox::StandardButton answer)> then)
{
    if (g_handler) {
        const QMessageBox::StandardButton answer = g_handler(text, caption, buttons);
        if (then)
            then(answer);
        return;
    }
    auto* box = new QMessageBox(icon, caption, text, buttons, owner);
    // The box frees itself once closed, so no caller keeps a pointer to it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Saying No is never the step that cannot be taken back; the close box, which presses no
    // button, answers as Escape does.
    const QMessageBox::StandardButton dismissed =
        buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    if (dismissed == QMessageBox::No) {
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
    }
    QObject::connect(box, &QMessageBox::finished, box, [box, dismissed, then = std::move(then)] {
        // The answer is read from the button, not from the signal's result. With no button
        // clicked, standardButton() gives NoButton, which `dismissed` then replaces.
        const QMessageBox::StandardButton pressed = box->standardButton(box->clickedButton());
        if (then)
            then(pressed == QMessageBox::NoButton ? dismissed : pressed);
    });
    box->open();
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}
