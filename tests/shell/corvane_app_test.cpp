#include "shell/corvane_app.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "framework/recent_file_list.h"
#include "shell_fixture.h"

namespace {

const std::string kSample = "3 2\n.0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";

class AppTest : public ShellTest {
protected:
    void paintOneHex()
    {
        const BYTE fire = 0x0A;
        doc->m_store.SetCell(0, 0, fire);
    }
    QStringList recentMenu()
    {
        QMenu* file = frame->Menus()[0];
        frame->UpdateMenu(file);
        QStringList items;
        for (QAction* a : file->actions())
            if (a->isVisible() && !a->isSeparator())
                items << a->text();
        return items;
    }
};

TEST_F(AppTest, ClosePromptOutcomes)
{
    const struct {
        const char* name;
        bool paint;
        int answer;  // 0 no prompt expected, 1 Yes, 2 No, 3 Escape
        bool closes;
    } rows[] = {
        {"unchanged map", false, 0, true},
        {"Yes goes back to the editor", true, 1, false},
        {"No closes without saving", true, 2, true},
        {"Escape is No", true, 3, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        app = std::make_unique<CCorvaneApp>();
        dialogs.clear();
        start();
        dir.write("map.txt", kSample);
        ASSERT_TRUE(app->OpenDocumentFile(path("map.txt")));
        if (r.paint)
            paintOneHex();
        if (r.answer == 1)
            thenYes();
        else if (r.answer == 2)
            thenNo();
        else if (r.answer == 3)
            answers.push_back([](CDialog& dlg) {
                dlg.OnCancel();  // what the Escape key and the close box do
                return dlg.GetResult();
            });
        EXPECT_EQ(frame->close(), r.closes);
        EXPECT_EQ(dialogs.size(), r.answer ? 1u : 0u);
        EXPECT_EQ(dir.read("map.txt"), kSample);
    }
}

TEST_F(AppTest, ExitIsClosingAndANewMapCountsAsChanged)
{
    start();
    newMap(10, 10);
    thenYes();
    frame->OnCommand(ID_APP_EXIT);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Map Size", "Corvane"}));
}

TEST_F(AppTest, SavingClearsTheChangeSoClosingAsksNothing)
{
    start();
    newMap(2, 1);
    fileAnswers << path("saved.txt");
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(dir.read("saved.txt"), "2 1\n.0.0\n-1\n-1 -1 -1 -1\n");
    EXPECT_EQ(frame->windowTitle(), "saved.txt - corvane");
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(dialogs, std::vector<std::string>{"Map Size"});
}

TEST_F(AppTest, NewAndOpenAskFirstWhenTheMapHasChanged)
{
    start();
    dir.write("map.txt", kSample);
    ASSERT_TRUE(app->OpenDocumentFile(path("map.txt")));
    paintOneHex();

    thenYes();  // back to the editor: no Map Size dialog
    frame->OnCommand(ID_FILE_NEW);
    thenYes();  // no file prompt either
    fileAnswers << path("map.txt");
    frame->OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Corvane", "Corvane"}));
    EXPECT_EQ(fileAnswers.size(), 1);
    EXPECT_EQ(doc->m_nWidth, 3);

    thenNo();
    thenMapSize(5, 4);
    frame->OnCommand(ID_FILE_NEW);
    EXPECT_EQ(doc->m_nWidth, 5);
    EXPECT_EQ(doc->GetTitle(), "Untitled");

    thenNo();
    frame->OnCommand(ID_FILE_OPEN);
    EXPECT_TRUE(fileAnswers.isEmpty());
    EXPECT_EQ(doc->m_nWidth, 3);
    EXPECT_EQ(frame->windowTitle(), "map.txt - corvane");

    // An unchanged map is replaced without a question.
    dialogs.clear();
    thenMapSize(2, 2);
    frame->OnCommand(ID_FILE_NEW);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Map Size"});
}

TEST_F(AppTest, RecentFilesKeepFiveAcrossRunsAndOnlyWhatOpened)
{
    start();
    EXPECT_EQ(recentMenu().filter("Recent File").size(), 1);
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "map" + std::to_string(i) + ".txt";
        dir.write(name, kSample);
        ASSERT_TRUE(app->OpenDocumentFile(path(name)));
    }
    dir.write("bad.txt", "0 0\n");
    EXPECT_FALSE(app->OpenDocumentFile(path("bad.txt")));
    EXPECT_EQ(doc->GetTitle(), "map6.txt");

    const QStringList expected = {"&1 " + path("map6.txt"), "&2 " + path("map5.txt"),
                                  "&3 " + path("map4.txt"), "&4 " + path("map3.txt"),
                                  "&5 " + path("map2.txt")};
    const QStringList menu = recentMenu();
    EXPECT_EQ(menu.mid(4, 5), expected);
    EXPECT_FALSE(menu.contains("Recent File"));

    CRecentFileList later("Local AppWizard-Generated Applications", "corvane", 5);
    later.ReadList();
    EXPECT_EQ(later.Entries().size(), 5);
    EXPECT_EQ(later.Entries().front(), path("map6.txt"));

    frame->OnCommand(ID_FILE_MRU_FILE1 + 3);
    EXPECT_EQ(doc->GetTitle(), "map3.txt");
    EXPECT_EQ(recentMenu().mid(4, 1), QStringList{"&1 " + path("map3.txt")});
}

TEST_F(AppTest, StartsWithTheMapNamedOnTheCommandLine)
{
    dir.write("map.txt", kSample);
    start({path("map.txt")});
    EXPECT_EQ(frame->windowTitle(), "map.txt - corvane");
    EXPECT_EQ(view().m_nMaxX, 2);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(AppTest, AMapThatCannotBeOpenedEndsStartUp)
{
    dir.write("bad.txt", "45001 2\n");
    EXPECT_FALSE(app->InitInstance({path("bad.txt")}));
    EXPECT_EQ(boxes, std::vector<std::string>{"Error!: The dimensions of the map is far too large."});
    EXPECT_FALSE(app->GetMainWnd()->isVisible());
}

TEST_F(AppTest, AboutBox)
{
    start();
    answers.push_back([](CDialog& dlg) {
        QStringList texts;
        for (auto* label : dlg.findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains("corvane Version 1.1"));
        dlg.OnOK();
        return dlg.GetResult();
    });
    frame->OnCommand(ID_APP_ABOUT);
    EXPECT_EQ(dialogs, std::vector<std::string>{"About corvane"});
}

}  // namespace
