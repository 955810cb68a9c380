#include "framework/message_box.h"

#include <QMessageBox>


namespace {
MessageBoxHandler g_handler;
}

int MessageBox(QWidget* pOwner, const QString& text, const QString& caption, UINT nType)
{
    if (g_handler)
        return g_handler(text, caption, nType);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if ((nType & 0xF0) == MB_ICONEXCLAMATION)
        icon = QMessageBox::Warning;
    else if ((nType & 0xF0) == MB_ICONINFORMATION)
        icon = QMessageBox::Information;
    else if ((nType & 0xF0) == MB_ICONQUESTION)
        icon = QMessageBox::Question;
    if ((nType & 0x0F) == MB_YESNO) {
        QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, pOwner);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, pOwner);
    box.exec();
    return IDOK;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}
