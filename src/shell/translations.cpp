// SPDX-License-Identifier: MIT
#include "shell/translations.h"

#include <QDir>
#include <QLibraryInfo>

// Finds the .qm catalogues for a locale and hands back each one loaded as a translator the caller
// owns. Nothing here installs it on the application. LoadTranslator walks the folders in the order
// it is given them.
QStringList TranslationFolders(const QString& binaryFolder)
{
    const QDir binary(binaryFolder);
    return {binary.filePath(QStringLiteral("translations")),
            QDir::cleanPath(binary.filePath(QStringLiteral(CORVANE_INSTALLED_TRANSLATIONS)))};
}

std::unique_ptr<QTranslator> LoadTranslator(const QLocale& locale, const QStringList& folders)
{
    for (const QString& folder : folders) {
        auto translator = std::make_unique<QTranslator>();
        // QTranslator also tries shorter names of the locale, so corvane_de.qm serves de_AT when
        // there is no closer match.
        if (translator->load(locale, QStringLiteral("corvane"), QStringLiteral("_"), folder))
            return translator;
    }
    return nullptr;
}

std::unique_ptr<QTranslator> LoadQtTranslator(const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return translator;
    return nullptr;
}
