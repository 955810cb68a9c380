/*
 * Asks for a path and passes it to a continuation, with an empty path meaning cancelled. An
 * installed handler answers before PromptFileName returns; otherwise the continuation runs later,
 * from the dialog's finished signal.
 */
#include "framework/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
FileNameHandler g_handler;
}

void PromptFileName(QWidget* pParent, bool bOpen, const QString& suggestion,
                    std::function<void(const QString& path)> then)
{
    if (g_handler) {
        QString path;
        // A handler may have written to path before refusing, and a leftover would look like a
        // choice.
        if (!g_handler(bOpen, suggestion, path))
            path.clear();
        then(path);
        return;
    }
    // No filter and no default extension: every file is listed.
    auto* dialog = new QFileDialog(pParent, bOpen ? "Open" : "Save As");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!suggestion.isEmpty()) {
        const QFileInfo suggested(suggestion);
        // For /maps/a.map the dialog starts in /maps with a.map selected; a bare a.map leaves the
        // starting directory alone.
        if (suggested.isAbsolute())
            dialog->setDirectory(suggested.absolutePath());
        dialog->selectFile(suggested.fileName());
    }
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, then = std::move(then)](int result) {
                         const QStringList chosen = dialog->selectedFiles();
                         then(result == QDialog::Accepted && !chosen.isEmpty() ? chosen.front()
                                                                               : QString());
                     });
    dialog->open();
}

FileNameHandler SetFileNameHandler(FileNameHandler handler)
{
    FileNameHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}
