// SPDX-License-Identifier: MIT
#pragma once
// The translators of the editor's texts and of Qt's own, for the user's language.

#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <memory>

// Where the editor's catalogues (corvane_<locale>.qm) are looked for, first found first: beside
// the binary (the build's translations folder) and in the share folder of its installed prefix.
QStringList TranslationFolders(const QString& binaryFolder);
// The editor's catalogue for `locale` from the first of `folders` that has one; null when none
// has, and the English texts stay.
std::unique_ptr<QTranslator> LoadTranslator(const QLocale& locale, const QStringList& folders);
// Qt's own texts (its dialogs' buttons) for `locale`, from Qt's translations folder; null when
// Qt has none for it.
std::unique_ptr<QTranslator> LoadQtTranslator(const QLocale& locale);
