/*
 * Asks for a file name with Qt's file dialogs, or leaves both the answer and the path to the
 * installed handler.
 */
#include "framework/file_dialog.h"

#include <QFileDialog>

namespace {
FileNameHandler g_handler;
}

bool PromptFileName(QWidget* pParent, bool bOpen, const QString& suggestion, QString& path)
{
    if (g_handler)
        return g_handler(bOpen, suggestion, path);
    // No filter and no default extension: every file is listed.
    path = bOpen ? QFileDialog::getOpenFileName(pParent, "Open", suggestion)
                 : QFileDialog::getSaveFileName(pParent, "Save As", suggestion);
    // Qt returns an empty string on cancel, and by now it has replaced what path held.
    return !path.isEmpty();
}

FileNameHandler SetFileNameHandler(FileNameHandler handler)
{
    FileNameHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}
