#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMenuBar>

#include "framework/status_bar.h"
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
    QObject::connect(doc, &CCorvaneDoc::progressBegun, frame,
                     [&] { progress = frame->GetStatusBar()->ProgressText()->text(); });
    newMap(3, 2);
    EXPECT_EQ(dialogs.back(), "Mapgrandeco");
    EXPECT_EQ(progress, "Kreante mapon...");
    // The panes the view fills, the terrain's name from the map code's catalogue.
    frame->ViewWidget()->RenderMarked();
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "X-pozicio: 0");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(2), "Klara");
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
