#pragma once
// Asking the user for a file name to open or to save as. Tests replace the question.

#include <QString>
#include <functional>

class QWidget;

// Shows the file dialog modal to its window and returns at once; `then` runs with the chosen
// path, or an empty one when the user cancelled. The window keeps one dialog for all its
// prompts (it opens in the folder the last one was left in, unless the suggestion names one).
void PromptFileName(QWidget* parent, bool open, const QString& suggestion,
                    std::function<void(const QString& path)> then);

using FileNameHandler = std::function<bool(bool open, const QString& suggestion, QString& path)>;
FileNameHandler SetFileNameHandler(FileNameHandler handler);
