/*
 * Shows a message box and passes the answer on as an ID constant. An installed handler answers
 * before MessageBox returns; otherwise the answer comes from the box's finished signal.
 */
#include "framework/message_box.h"

#include <QMessageBox>


namespace {
MessageBoxHandler g_handler;
}

void MessageBox(QWidget* pOwner, const QString& text, const QString& caption, UINT nType,
                std::function<void(int answer)> then)
{
    // The low hex digit of nType holds the buttons and the next one the icon: 0x24 is MB_YESNO
    // with MB_ICONQUESTION.
    const bool yesNo = (nType & 0x0F) == MB_YESNO;
    if (g_handler) {
        const int answer = g_handler(text, caption, nType);
        if (then)
            then(answer);
        return;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if ((nType & 0xF0) == MB_ICONEXCLAMATION)
        icon = QMessageBox::Warning;
    else if ((nType & 0xF0) == MB_ICONINFORMATION)
        icon = QMessageBox::Information;
    else if ((nType & 0xF0) == MB_ICONQUESTION)
        icon = QMessageBox::Question;
    auto* box = new QMessageBox(icon, caption, text,
                                yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                                pOwner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (yesNo) {
        // Enter pressed without thinking answers No.
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
    }
    QObject::connect(box, &QMessageBox::finished, box, [yesNo, then = std::move(then)](int result) {
        // Without Yes and No, however the box is closed, the answer is IDOK.
        if (then)
            then(!yesNo ? IDOK : result == QMessageBox::Yes ? IDYES : IDNO);
    });
    box->open();
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}
