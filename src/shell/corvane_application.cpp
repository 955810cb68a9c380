/*
 * Wraps Qt's event delivery in a try block: a CFileException thrown by a handler becomes a message
 * over the active window and the event is reported as handled, while other exceptions pass on.
 */
#include "shell/corvane_application.h"

#include "framework/message_box.h"
#include "platform/file_exception.h"
#include "res/string_table.h"

CCorvaneApplication::CCorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CCorvaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const CFileException& e) {
        MessageBox(activeWindow(),
                   QString("The map's scratch file could not be used.\n\n%1").arg(QString::fromLocal8Bit(e.what())),
                   AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    }
    return true;
}
