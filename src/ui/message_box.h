// SPDX-License-Identifier: MIT
#pragma once
// Message boxes. Tests replace what shows them, so that a box never blocks an automated run.

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Shows a box modal to its owner with `buttons` and returns at once: `then`, when given, runs
// with the button pressed, once the user has answered. A box with Yes and No answers No by
// default, and also when closed by its close box or Escape; any other box answers OK then.
void MessageBox(QWidget* owner, const QString& text, const QString& caption,
                QMessageBox::Icon icon, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                std::function<void(QMessageBox::StandardButton answer)> then = {});

using MessageBoxHandler = std::function<QMessageBox::StandardButton(
    const QString& text, const QString& caption, QMessageBox::StandardButtons buttons)>;
// Replaces how boxes are shown (null restores the real box); returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
