// SPDX-License-Identifier: MIT
#pragma once
// The editor's modal dialogs. Ask shows one over its window and returns at once; what the user
// answers reaches a continuation. A test's handler answers instead, at once, so that no dialog
// blocks an automated run. A dialog is accepted or rejected; one with more answers than that
// keeps which button was pressed; a dialog that checks what was entered does so in accept().

#include <QDialog>
#include <QStyle>
#include <functional>

class QDialogButtonBox;
class QLabel;
class QFormLayout;
class QLayout;
class QPushButton;

class Dialog : public QDialog {
    Q_OBJECT

public:
    explicit Dialog(QWidget* parent = nullptr);

    // Dialog units: a quarter of the dialog font's average character width across, an eighth
    // of its height down; lengths given in them grow with the font.
    QRect MapDialogRect(int x, int y, int cx, int cy) const;

    // Shows the dialog modal to its window, without an event loop of its own, and returns at
    // once; `then` runs with what it ended with (Rejected when closed by its close box), after
    // which the dialog deletes itself: make it with new.
    void Ask(std::function<void(QDialog::DialogCode result)> then);
    // What the dialog ended with so far: Rejected until it ends otherwise.
    QDialog::DialogCode GetResult() const { return static_cast<QDialog::DialogCode>(result()); }

    // OK and Cancel, as a test presses them.
    void OnOK() { accept(); }
    void OnCancel() { reject(); }

    // Tests answer dialogs through a handler of their own: it gets the dialog and returns what
    // the dialog ended with.
    using ModalHandler = std::function<QDialog::DialogCode(Dialog&)>;
    static ModalHandler SetModalHandler(ModalHandler handler);

protected:
    // OK, the default button, and Cancel, ending the dialog through accept() and reject().
    QDialogButtonBox* NewOkCancel(QPushButton*& ok, QPushButton*& cancel);
    // Fields above the buttons, the dialog as large as its contents at whatever font.
    void LayOutForm(QFormLayout* fields, QDialogButtonBox* buttons);
    // A picture for LayOutBeside, aligned to the top.
    QLabel* NewPicture(const QPixmap& picture);
    // A picture beside the content, the buttons below, the dialog as large as its contents at
    // whatever font.
    void LayOutBeside(QLabel* picture, QLayout* content, QDialogButtonBox* buttons);
    // The layout of a question: the style's icon of that kind beside the plain text, laid out
    // as LayOutBeside does. Returns the text's label.
    QLabel* LayOutQuestion(QStyle::StandardPixmap icon, const QString& text,
                           QDialogButtonBox* buttons);
};
