#pragma once
// Message boxes. Tests replace what shows them, so that a box never blocks an automated run.

#include <QString>
#include <functional>

#include "platform/types.h"

class QWidget;

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a box modal to its owner with an OK button (IDOK), or Yes and No with MB_YESNO (IDYES or
// IDNO; the close box and Escape answer No), and returns at once: `then`, when given, runs with
// the answer once the user has given it.
void MessageBox(QWidget* pOwner, const QString& text, const QString& caption, UINT nType = MB_OK,
                std::function<void(int answer)> then = {});

using MessageBoxHandler =
    std::function<int(const QString& text, const QString& caption, UINT nType)>;
// Replaces how boxes are shown (null restores the real box); returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
