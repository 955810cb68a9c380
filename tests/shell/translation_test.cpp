// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>

#include "ui/status_bar.h"
#include "shell/translations.h"
#include "shell_fixture.h"
#include "support/temp_dir.h"

namespace {

class TranslationTest : public ShellTest {};

TEST_F(TranslationTest, TheLocalesCatalogueTranslatesMenusAndTips)
{
    // The first folder has none; the build's test catalogue is in the second.
    const TempDir empty;
    const std::unique_ptr<QTranslator> translator = LoadTranslator(
        QLocale(QLocale::Esperanto), {QString::fromStdString(empty.path()), CORVANE_TEST_QM_DIR});
    ASSERT_TRUE(translator);
    QCoreApplication::installTranslator(translator.get());
    start();
    EXPECT_EQ(frame->menuBar()->actions().front()->text(), "&Dosiero");
    EXPECT_EQ(frame->Action(ID_TERRAIN_WATER)->text(), "Akvo");
    EXPECT_EQ(frame->Action(ID_TERRAIN_WATER)->toolTip(), "Akvo (W)");
    // What no catalogue has stays English.
    EXPECT_EQ(frame->Action(ID_TERRAIN_ICE)->text(), "Ice");
}

TEST_F(TranslationTest, DialogsPanesTipsAndTheDocumentsWordsFollowTheCatalogue)
{
    const std::unique_ptr<QTranslator> translator =
        LoadTranslator(QLocale(QLocale::Esperanto), {CORVANE_TEST_QM_DIR});
    ASSERT_TRUE(translator);
    QCoreApplication::installTranslator(translator.get());
    start();
    EXPECT_EQ(shownTitle(), "Sentitola - corvane");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(4), "Krajono, radiuso 0");
    EXPECT_EQ(frame->ToolBar()->ZoomBox()->toolTip(), "Zomo");
    // The job's words, from the map code, as its progress shows them.
    QString progress;
    QObject::connect(doc, &CorvaneDoc::progressBegun, frame,
                     [&] { progress = frame->GetStatusBar()->ProgressText()->text(); });
    newMap(3, 2);
    EXPECT_EQ(dialogs.back(), "Mapgrandeco");
    EXPECT_EQ(progress, "Kreante mapon...");
    // The panes the view fills, the terrain's name from the map code's catalogue.
    frame->ViewWidget()->RenderMarked();
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "X-pozicio: 0");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(2), "Klara");
}

// The texts the map code makes with arguments: translated whole, then filled.
TEST_F(TranslationTest, AReasonAndAnUndoStepAreTranslatedWithTheirArguments)
{
    const std::unique_ptr<QTranslator> translator =
        LoadTranslator(QLocale(QLocale::Esperanto), {CORVANE_TEST_QM_DIR});
    ASSERT_TRUE(translator);
    QCoreApplication::installTranslator(translator.get());
    ASSERT_EQ(::chmod(scratchDir.path().c_str(), 0777), 0);
    start();
    ::chmod(scratchDir.path().c_str(), 0700);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Aliaj uzantoj povas skribi en la provizora dosierujo (reĝimo 0777); "
                            "ĝi ne estas uzata. Privatigu ĝin per: chmod go-w " +
                            scratchDir.path()),
              std::string::npos)
        << boxes[0];

    newMap(3, 2);
    doc->Editing().SetBrush(0x24);
    press(Qt::Key_Insert);
    EXPECT_EQ(frame->Action(ID_EDIT_UNDO)->text(), "&Malfari pentradon");
    QString progress;
    QObject::connect(doc, &CorvaneDoc::progressBegun, frame,
                     [&] { progress = frame->GetStatusBar()->ProgressText()->text(); });
    command(ID_EDIT_UNDO);
    EXPECT_EQ(progress, "Malfaras pentradon...");
}

// The options are made after the translators are installed, as the editor starts: its help
// speaks the catalogue's language. A copy of the editor finds the catalogue beside it.
TEST(TranslatedHelp, TheHelpSpeaksTheLocalesLanguage)
{
    const TempDir dir;
    const QDir bin(QString::fromStdString(dir.path()));
    ASSERT_TRUE(bin.mkpath("translations"));
    ASSERT_TRUE(QFile::copy(CORVANE_EDITOR, bin.filePath("corvane")));
    ASSERT_TRUE(QFile::copy(QDir(CORVANE_TEST_QM_DIR).filePath("corvane_eo.qm"),
                            bin.filePath("translations/corvane_eo.qm")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        env.insert(name, "eo");
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(bin.filePath("corvane"), {"--help"});
    ASSERT_TRUE(editor.waitForFinished(10000));
    EXPECT_EQ(editor.exitCode(), 0);
    const QString out = QString::fromUtf8(editor.readAllStandardOutput());
    EXPECT_TRUE(
        out.contains("Redaktilo por la sesangulaj terenmapoj de plurludanta teksta ludservilo."))
        << out.toStdString();
    // What the catalogue lacks stays English.
    EXPECT_TRUE(out.contains("The map file to open.")) << out.toStdString();
}

TEST_F(TranslationTest, NoCatalogueForTheLocaleLeavesTheEnglishTexts)
{
    EXPECT_FALSE(LoadTranslator(QLocale(QLocale::Welsh), {CORVANE_TEST_QM_DIR}));
}

TEST(TranslationFolders, BesideTheBinaryThenTheInstalledShareFolder)
{
    EXPECT_EQ(TranslationFolders("/opt/x/bin"),
              QStringList({"/opt/x/bin/translations", "/opt/x/share/corvane/translations"}));
}

}  // namespace
