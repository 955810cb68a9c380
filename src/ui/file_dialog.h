// SPDX-License-Identifier: MIT
#pragma once
// Asking the user for a file name to open or to save as. Tests replace the question.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The questions the editor asks for a file name.
enum class FilePromptKind { openMap, saveMap, exportImage };

// How the dialog asks: its title, whether it opens, the name filters offered (the first is
// chosen) and the suffix added to a name typed without one.
struct FilePrompt {
    QString title;
    bool open = false;
    QStringList filters;
    QString defaultSuffix;
};
FilePrompt DescribeFilePrompt(FilePromptKind kind);

// Shows the file dialog modal to its window and returns at once; `then` runs with the chosen
// path, or an empty one when the user cancelled. The window keeps one dialog for all its
// prompts (it opens in the folder the last one was left in, unless the suggestion names one).
void PromptFileName(QWidget* parent, FilePromptKind kind, const QString& suggestion,
                    std::function<void(const QString& path)> then);

using FileNameHandler =
    std::function<bool(const FilePrompt& prompt, const QString& suggestion, QString& path)>;
FileNameHandler SetFileNameHandler(FileNameHandler handler);
