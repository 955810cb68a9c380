// SPDX-License-Identifier: MIT
#include "doc/shown_text.h"

#include <QCoreApplication>

QString ShownText(const Text& text)
{
    // Converting at this boundary keeps QString out of Shown, which takes and returns std UTF-16
    // strings.
    return QString::fromStdU16String(text.Shown([](const char* context, const char* source) {
        return QCoreApplication::translate(context, source).toStdU16String();
    }));
}
