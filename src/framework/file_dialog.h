#pragma once
// Asking the user for a file name to open or to save as. Tests replace the question.

#include <QString>
#include <functional>

class QWidget;

// True with a chosen path; false when the user cancelled.
bool PromptFileName(QWidget* pParent, bool bOpen, const QString& suggestion, QString& path);

using FileNameHandler = std::function<bool(bool bOpen, const QString& suggestion, QString& path)>;
FileNameHandler SetFileNameHandler(FileNameHandler handler);
