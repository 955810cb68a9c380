// SPDX-License-Identifier: MIT
#include "ui/file_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {
FileNameHandler g_handler;
constexpr const char* kPromptName = "filePrompt";

// Return on a name the completion list offers accepts the prompt with the list still up. The
// list is a window of its own, which hiding the dialog leaves open, and while Qt has a popup
// open it ignores the main window's activation and gives the keys to the popup: the first key
// after the prompt (Alt+F for the File menu) only closed the list. A dialog deleted took its
// list with it; the kept one closes it.
void CloseCompletionLists(QFileDialog& dialog)
{
    if (!QApplication::activePopupWidget())
        return;  // popup() would make a list for each completer that never showed one
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (completer->popup()->isVisible())
            completer->popup()->hide();
}
}  // namespace

FilePrompt DescribeFilePrompt(FilePromptKind kind)
{
    // Maps first, so that the list shows them alone; any other name can still be chosen.
    const QStringList maps = {QCoreApplication::translate("PromptFileName", "Map files (*.map)"),
                              QCoreApplication::translate("PromptFileName", "All files (*)")};
    switch (kind) {
    case FilePromptKind::openMap:
        return {QCoreApplication::translate("PromptFileName", "Open"), true, maps, QString()};
    case FilePromptKind::saveMap:
        return {QCoreApplication::translate("PromptFileName", "Save As"), false, maps,
                QStringLiteral("map")};
    case FilePromptKind::exportImage:
        return {QCoreApplication::translate("PromptFileName", "Export Image"),
                false,
                {QCoreApplication::translate("PromptFileName", "PNG images (*.png)")},
                QStringLiteral("png")};
    }
    return {};
}

void PromptFileName(QWidget* parent, FilePromptKind kind, const QString& suggestion,
                    std::function<void(const QString& path)> then)
{
    const FilePrompt prompt = DescribeFilePrompt(kind);
    if (g_handler) {
        QString path;
        if (!g_handler(prompt, suggestion, path))
            path.clear();
        then(path);
        return;
    }
    // One dialog a window, kept from one prompt to the next: Qt's dialog writes its own
    // settings (QtProject.conf) and puts them on disk, on the UI thread, whenever one is
    // destroyed, which on a busy disk froze the window after each prompt. Kept, it does so once,
    // when the window goes, and it opens again in the folder it was left in.
    QFileDialog* dialog = parent ? parent->findChild<QFileDialog*>(kPromptName,
                                                                     Qt::FindDirectChildrenOnly)
                                  : nullptr;
    if (!dialog) {
        dialog = new QFileDialog(parent);
        dialog->setObjectName(kPromptName);
        if (!parent)
            dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->setWindowTitle(prompt.title);
    dialog->setAcceptMode(prompt.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(prompt.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilters(prompt.filters);
    dialog->selectNameFilter(prompt.filters.front());
    // Added to a name typed without a suffix, before the dialog asks about replacing a file.
    dialog->setDefaultSuffix(prompt.defaultSuffix);
    const QFileInfo suggested(suggestion);
    if (suggested.isAbsolute())
        dialog->setDirectory(suggested.absolutePath());
    // The name the last prompt chose is not offered again.
    dialog->selectFile(suggestion.isEmpty() ? QString() : suggested.fileName());
    QObject::connect(
        dialog, &QFileDialog::finished, dialog,
        [dialog, then = std::move(then)](int result) {
            CloseCompletionLists(*dialog);
            const QStringList chosen = dialog->selectedFiles();
            then(result == QDialog::Accepted && !chosen.isEmpty() ? chosen.front() : QString());
        },
        Qt::SingleShotConnection);
    dialog->open();
}

FileNameHandler SetFileNameHandler(FileNameHandler handler)
{
    FileNameHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}
