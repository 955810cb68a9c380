// SPDX-License-Identifier: MIT
#include "shell/corvane_app.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>

#include "ui/message_box.h"
#include "ui/recent_file_list.h"
#include "ui/settings_writer.h"
#include "model/scratch_description.h"
#include "platform/file_name.h"
#include "shell/overview_dock.h"
#include "shell/recover_map_dlg.h"
#include "shell_fixture.h"
#include "support/temp_dir.h"

namespace {

// The first line gives width 3 and height 2, and the second starts with cell (0, 0), stored as
// 0x00 and written as '.'.
const std::string kSample = "3 2\n.0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";

// The texts a dialog shows in its labels.
QStringList labelTexts(const Dialog& dlg)
{
    QStringList texts;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Answers the recovery offer by recovering the first map it lists.
QDialog::DialogCode RecoverTheFirst(Dialog& dlg)
{
    auto* box = dynamic_cast<RecoverMapDlg*>(&dlg);
    if (!box || !box->RecoverButton())
        return QDialog::Rejected;
    box->RecoverButton()->click();
    return box->GetResult();
}

class AppTest : public ShellTest {
protected:
    void paintOneHex()
    {
        const BYTE fire = 0x0A;
        doc->GetMapStore().SetCell(0, 0, fire);
    }
    QStringList recentMenu()
    {
        QMenu* file = frame->Menus()[0];
        emit file->aboutToShow();
        QStringList items;
        for (QAction* a : file->actions())
            if (a->isVisible() && !a->isSeparator())
                items << a->text();
        return items;
    }
    // Boxes must be Yes/No questions: noted in `asked`, answered with `reply` as it is then.
    static void answerYesNo(std::vector<QString>& asked, const QMessageBox::StandardButton& reply)
    {
        SetMessageBoxHandler([&asked, &reply](const QString& text, const QString&,
                                              QMessageBox::StandardButtons buttons) {
            asked.push_back(text);
            EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
            return reply;
        });
    }
};

TEST_F(AppTest, ClosePromptOutcomes)
{
    const std::string painted = "3 2\n&0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";
    const struct {
        const char* name;
        bool named;        // the map has a file (opened), or is a new untitled one
        bool paint;
        std::optional<Reply> prompt;  // none: no question expected
        QStringList files;  // the Save As prompt's answers; "" is Cancel
        bool closes;
        bool changed;      // still marked changed afterwards
        std::string mapFile;
        std::string savedAs;  // the contents of saved.txt, "" when none
        size_t boxes;
    } rows[] = {
        {"unchanged map", true, false, std::nullopt, {}, true, false, kSample, "", 0},
        {"Yes saves into the map's file", true, true, Reply::yes, {}, true, false, painted, "",
         0},
        {"Yes saves an untitled map as", false, true, Reply::yes, {"saved.txt"}, true,
         false, kSample, "2 1\n&0.0\n-1\n-1 -1 -1 -1\n", 0},
        {"Yes, then Cancel in the file prompt", false, true, Reply::yes, {""}, false, true,
         kSample, "", 0},
        {"Yes, and the save fails", false, true, Reply::yes, {"missing/saved.txt"}, false,
         true, kSample, "", 1},
        {"No closes without saving", true, true, Reply::no, {}, true, true, kSample, "", 0},
        {"Cancel stays", true, true, Reply::cancel, {}, false, true, kSample, "", 0},
        {"Escape stays", true, true, Reply::escape, {}, false, true, kSample, "", 0},
        {"the close box stays", true, true, Reply::closeBox, {}, false, true, kSample, "", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        app = std::make_unique<CorvaneApp>();
        dialogs.clear();
        boxes.clear();
        start();
        dir.write("map.txt", kSample);
        std::filesystem::remove(dir.file("saved.txt"));
        if (r.named)
            ASSERT_TRUE(open(path("map.txt")));
        else
            newMap(2, 1);
        dialogs.clear();
        if (r.paint)
            paintOneHex();
        if (r.prompt)
            thenPrompt(*r.prompt);
        fileAnswers.clear();
        for (const QString& file : r.files)
            fileAnswers << (file.isEmpty() ? file : path(file.toStdString()));
        EXPECT_EQ(closeWindow(), r.closes);
        EXPECT_EQ(dialogs.size(), r.prompt ? 1u : 0u);
        EXPECT_TRUE(dialogs.empty() || dialogs.front() == "Corvane");
        EXPECT_TRUE(fileAnswers.isEmpty());
        EXPECT_EQ(doc->IsModified(), r.changed);
        EXPECT_EQ(dir.read("map.txt"), r.mapFile);
        EXPECT_EQ(std::filesystem::exists(dir.file("saved.txt")) ? dir.read("saved.txt") : "",
                  r.savedAs);
        EXPECT_EQ(boxes.size(), r.boxes);
        if (!r.closes) {
            EXPECT_TRUE(doc->GetMapStore().HasMap());
            BYTE cell = 0;
            doc->GetMapStore().GetCell(0, 0, cell);
            EXPECT_EQ(cell, 0x0A);  // the painted hex is still there
        }
    }
}

TEST_F(AppTest, TheQuestionReadsAsDecided)
{
    start();
    newMap(2, 2);
    answers.push_back([this](Dialog& dlg) {
        EXPECT_EQ(dlg.parentWidget(), frame);
        const QStringList texts = labelTexts(dlg);
        EXPECT_TRUE(
            texts.contains("The map has been changed.\nWould you like to save the changes?"));
        QStringList buttons;
        QString defaults;
        for (auto* button : dlg.findChild<QDialogButtonBox*>()->buttons()) {
            buttons << button->text();
            if (static_cast<QPushButton*>(button)->isDefault())
                defaults += button->text();
        }
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"&No", "&Yes", "Cancel"}));
        EXPECT_EQ(defaults, "&Yes");
        // Enter takes the default button.
        dlg.show();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &enter);
        return dlg.GetResult();
    });
    fileAnswers << "";
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Map Size", "Corvane"}));
    EXPECT_TRUE(fileAnswers.isEmpty());  // Yes went on to Save As
}

TEST_F(AppTest, EveryWayOutAsksTheSameQuestion)
{
    enum Way { closing, exiting, quitting, ctrlQ, newMap_, opening, recent };
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"close box", closing},     {"File > Exit", exiting}, {"File > Quit", quitting},
                {"Ctrl+Q", ctrlQ},          {"File > New", newMap_},  {"File > Open", opening},
                {"recent file", recent}};
    const std::string painted = "3 2\n&0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";
    for (const auto& w : ways) {
        for (const Reply reply : {Reply::cancel, Reply::yes}) {
            SCOPED_TRACE(std::string(w.name) + (reply == Reply::yes ? ", Yes" : ", Cancel"));
            app = std::make_unique<CorvaneApp>();
            start();
            dir.write("map.txt", kSample);
            dir.write("other.txt", "1 1\n@3\n");
            ASSERT_TRUE(open(path("other.txt")));
            ASSERT_TRUE(open(path("map.txt")));  // other.txt is recent file 2
            paintOneHex();
            dialogs.clear();
            thenPrompt(reply);
            const bool goesOn = reply == Reply::yes;
            switch (w.way) {
            case closing: EXPECT_EQ(closeWindow(), goesOn); break;
            case exiting: command(ID_APP_EXIT); break;
            case quitting: command(ID_APP_QUIT); break;
            case ctrlQ: press(Qt::Key_Q, Qt::ControlModifier, "\x11"); break;
            case newMap_:
                if (goesOn)
                    thenMapSize(4, 4);
                command(ID_FILE_NEW);
                break;
            case opening:
                fileAnswers = {path("other.txt")};
                command(ID_FILE_OPEN);
                break;
            case recent: openRecent(ID_FILE_MRU_FILE1 + 1); break;
            }
            EXPECT_EQ(dialogs.front(), "Corvane");
            EXPECT_EQ(dir.read("map.txt"), goesOn ? painted : kSample);
            if (!goesOn) {
                EXPECT_EQ(dialogs.size(), 1u);
                EXPECT_EQ(doc->GetTitle(), "map.txt");
                EXPECT_TRUE(doc->IsModified());
                EXPECT_TRUE(frame->isVisible());
            } else if (w.way != newMap_ && w.way != opening && w.way != recent) {
                EXPECT_FALSE(frame->isVisible());
            } else {
                EXPECT_EQ(doc->IsModified(), w.way == newMap_);
                EXPECT_EQ(doc->GetWidth(), w.way == newMap_ ? 4 : 1);
            }
            answers.clear();
        }
    }
}

TEST_F(AppTest, ExitIsClosingAndANewMapCountsAsChanged)
{
    start();
    newMap(10, 10);
    // No file answer is queued here, and the Save As prompt then counts as cancelled.
    thenYes();
    command(ID_APP_EXIT);  // Yes, then Cancel in Save As
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Map Size", "Corvane"}));
}

TEST_F(AppTest, SavingClearsTheChangeSoClosingAsksNothing)
{
    start();
    newMap(2, 1);
    fileAnswers << path("saved.txt");
    command(ID_FILE_SAVE);
    EXPECT_EQ(dir.read("saved.txt"), "2 1\n.0.0\n-1\n-1 -1 -1 -1\n");
    EXPECT_EQ(frame->windowTitle(), "saved.txt[*] - corvane");
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(dialogs, std::vector<std::string>{"Map Size"});
}

TEST_F(AppTest, TheTitleShowsUnsavedChanges)
{
    start();
    EXPECT_EQ(shownTitle(), "Untitled - corvane");
    dir.write("map.txt", kSample);
    ASSERT_TRUE(open(path("map.txt")));
    EXPECT_EQ(frame->windowTitle(), "map.txt[*] - corvane");
    EXPECT_EQ(shownTitle(), "map.txt - corvane");

    // Painting with the keyboard, as the user does: W, then Insert.
    for (const auto& [key, text] : {std::pair{Qt::Key_W, "w"}, std::pair{Qt::Key_Insert, ""}}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(frame->ViewWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(frame->ViewWidget(), &up);
    }
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_EQ(shownTitle(), "map.txt* - corvane");

    command(ID_FILE_SAVE);
    EXPECT_EQ(shownTitle(), "map.txt - corvane");

    paintOneHex();
    EXPECT_EQ(shownTitle(), "map.txt* - corvane");
    thenNo();
    fileAnswers << path("map.txt");
    command(ID_FILE_OPEN);  // loading the file again drops the change
    EXPECT_EQ(shownTitle(), "map.txt - corvane");

    newMap(2, 2);
    EXPECT_EQ(shownTitle(), "Untitled* - corvane");
}

TEST_F(AppTest, CancelInMapSizeKeepsTheMapItsNameAndItsChangedState)
{
    for (const bool paint : {false, true}) {
        SCOPED_TRACE(paint ? "changed map" : "unchanged map");
        app = std::make_unique<CorvaneApp>();
        dialogs.clear();
        start();
        dir.write("map.txt", kSample);
        ASSERT_TRUE(open(path("map.txt")));
        if (paint) {
            paintOneHex();
            thenNo();
        }
        answers.push_back([](Dialog& dlg) {
            dlg.OnCancel();
            return dlg.GetResult();
        });
        command(ID_FILE_NEW);
        EXPECT_EQ(dialogs.back(), "Map Size");
        EXPECT_EQ(doc->GetTitle(), "map.txt");
        EXPECT_EQ(doc->GetPathName(), path("map.txt"));
        EXPECT_EQ(doc->IsModified(), paint);
        EXPECT_EQ(shownTitle(), paint ? "map.txt* - corvane" : "map.txt - corvane");
        EXPECT_EQ(doc->GetWidth(), 3);
        BYTE cell = 0;
        doc->GetMapStore().GetCell(0, 0, cell);
        EXPECT_EQ(cell, paint ? 0x0A : 0x00);
    }
}

// Open and Save As ask for maps, Export Image for a picture, each under its own title.
TEST_F(AppTest, EachCommandsFilePromptAsksForItsKindOfFile)
{
    start();
    fileAnswers << QString() << QString();
    command(ID_FILE_OPEN);
    newMap(3, 2);
    command(ID_FILE_SAVE_AS);
    const QStringList maps = {"Map files (*.map)", "All files (*)"};
    ASSERT_EQ(filePrompts.size(), 2u);
    EXPECT_EQ(filePrompts[0].title, "Open");
    EXPECT_TRUE(filePrompts[0].open);
    EXPECT_EQ(filePrompts[0].filters, maps);
    EXPECT_EQ(filePrompts[1].title, "Save As");
    EXPECT_FALSE(filePrompts[1].open);
    EXPECT_EQ(filePrompts[1].filters, maps);
    EXPECT_EQ(filePrompts[1].defaultSuffix, "map");
}

TEST_F(AppTest, SaveAndSaveAsAreOffWithoutAMap)
{
    start();
    QMenu* file = frame->Menus()[0];
    const auto enabled = [&] {
        QStringList on;
        for (QAction* a : file->actions())
            if (a->data().toUInt() == ID_FILE_SAVE || a->data().toUInt() == ID_FILE_SAVE_AS)
                on << (a->isEnabled() ? "on" : "off");
        for (const MapToolBar::Slot& slot : frame->ToolBar()->Slots())
            if (slot.id == ID_FILE_SAVE)
                on << (slot.action->isEnabled() ? "on" : "off");
        return on.join(" ");
    };
    EXPECT_EQ(enabled(), "off off off");
    // The commands come also by key (Ctrl+S) without a menu: they write nothing.
    fileAnswers << path("empty.txt") << path("empty.txt");
    command(ID_FILE_SAVE);
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(fileAnswers.size(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.txt")));
    EXPECT_FALSE(doc->Save(path("empty.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.txt")));

    newMap(1, 1);
    EXPECT_EQ(enabled(), "on on on");
}

TEST_F(AppTest, NewAndOpenAskFirstWhenTheMapHasChanged)
{
    start();
    dir.write("map.txt", kSample);
    ASSERT_TRUE(open(path("map.txt")));
    paintOneHex();

    thenNo();
    thenMapSize(5, 4);
    command(ID_FILE_NEW);
    EXPECT_EQ(doc->GetWidth(), 5);
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_EQ(dir.read("map.txt"), kSample);

    thenNo();
    fileAnswers << path("map.txt");
    command(ID_FILE_OPEN);
    EXPECT_TRUE(fileAnswers.isEmpty());
    EXPECT_EQ(doc->GetWidth(), 3);
    EXPECT_EQ(frame->windowTitle(), "map.txt[*] - corvane");
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Corvane", "Map Size", "Corvane"}));

    // An unchanged map is replaced without a question.
    dialogs.clear();
    thenMapSize(2, 2);
    command(ID_FILE_NEW);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Map Size"});
}

TEST_F(AppTest, RecentFilesKeepFiveAcrossRunsAndOnlyWhatOpened)
{
    start();
    EXPECT_EQ(recentMenu().filter("Recent File").size(), 1);
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "map" + std::to_string(i) + ".txt";
        dir.write(name, kSample);
        ASSERT_TRUE(open(path(name)));
    }
    dir.write("bad.txt", "0 0\n");
    EXPECT_FALSE(open(path("bad.txt")));
    EXPECT_EQ(doc->GetTitle(), "map6.txt");

    const QStringList expected = {"&1 " + path("map6.txt"), "&2 " + path("map5.txt"),
                                  "&3 " + path("map4.txt"), "&4 " + path("map3.txt"),
                                  "&5 " + path("map2.txt")};
    const QStringList menu = recentMenu();
    EXPECT_EQ(menu.mid(6, 5), expected);
    EXPECT_FALSE(menu.contains("Recent File"));

    RecentFileList later(kRegistryKey, kProfileName, 5);
    later.ReadList();
    EXPECT_EQ(later.Entries().size(), 5);
    EXPECT_EQ(later.Entries().front(), path("map6.txt"));

    openRecent(ID_FILE_MRU_FILE1 + 3);
    EXPECT_EQ(doc->GetTitle(), "map3.txt");
    EXPECT_EQ(recentMenu().mid(6, 1), QStringList{"&1 " + path("map3.txt")});
}

// A name the system allows but UTF-8 text cannot hold: dropped as a file manager gives it, it
// opens, is listed, is listed the same in the next run, and opens from the list again.
TEST_F(AppTest, ANameThatIsNotUtf8OpensFromADropAndFromTheRecentFiles)
{
    const std::string name = "map\xFF.txt";
    dir.write(name, kSample);
    dir.write("other.txt", kSample);
    const QString file = QString::fromStdU16String(FileNameToText(dir.file(name)));
    start();
    QMimeData mime;
    mime.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(dir.file(name))
                                                    .toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &dropped);
    RunUntilIdle();
    waitForJobs();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->GetPathName(), file);
    EXPECT_EQ(view().MaxX(), 2);

    ASSERT_TRUE(open(path("other.txt")));
    RecentFileList later(kRegistryKey, kProfileName, 5);
    later.ReadList();
    EXPECT_EQ(later.Entries(), (QStringList{path("other.txt"), file}));
    openRecent(ID_FILE_MRU_FILE1 + 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->GetPathName(), file);
    EXPECT_EQ(recentMenu().mid(6, 2),
              (QStringList{"&1 " + file, "&2 " + path("other.txt")}));
}

// With the history's limit set low, a rectangle too large for it is asked about before it is
// painted: No paints nothing, Yes paints it, and the history is gone.
TEST_F(AppTest, ARectangleLargerThanTheUndoLimitIsAskedAboutFirst)
{
    QSettings(kRegistryKey, kProfileName).setValue("Undo/JournalCap", 1024);
    start();
    newMap(40, 80);
    command(ID_TOOL_RECTANGLE);
    constexpr MapCell sea = ComposeCell(TERRAIN_WATER, 1);
    doc->Editing().SetBrush(sea);
    std::vector<QString> asked;
    QMessageBox::StandardButton reply = QMessageBox::No;
    answerYesNo(asked, reply);
    const auto drag = [this] {
        press(Qt::Key_Home, Qt::ControlModifier);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        QApplication::sendEvent(frame->ViewWidget(), &down);
        press(Qt::Key_End, Qt::ControlModifier);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Insert, Qt::NoModifier);
        QApplication::sendEvent(frame->ViewWidget(), &up);
        waitForJobs();
    };
    const auto painted = [this] {
        int count = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 40; ++x) {
                BYTE cell = 0;
                doc->GetMapStore().GetCell(x, y, cell);
                count += cell == sea;
            }
        return count;
    };
    drag();
    const QString question =
        "This rectangle cannot be undone: it is larger than the undo history's limit of 1 KiB. "
        "Go on?";
    EXPECT_EQ(asked, std::vector<QString>{question});
    EXPECT_EQ(painted(), 0);

    reply = QMessageBox::Yes;
    drag();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(painted(), 40 * 80);
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(AppTest, StartsWithTheMapNamedOnTheCommandLine)
{
    dir.write("map.txt", kSample);
    start({path("map.txt")});
    EXPECT_EQ(shownTitle(), "map.txt - corvane");
    EXPECT_EQ(view().MaxX(), 2);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(AppTest, AMapThatCannotBeOpenedAtStartLeavesTheEditorWithoutAMap)
{
    const struct {
        const char* name;
        const char* file;  // nullptr: no such file
        std::string box;
    } rows[] = {
        {"too large", "45001 2\n",
         "Error!: The map file \"%1\" could not be opened.\n\n"
         "The dimensions of the map is far too large."},
        {"invalid cell", "2 1\n.0X0\n",
         "Error!: The map file \"%1\" has an invalid terrain character at line 2, cell 2.\n"
         "The map was not loaded."},
        {"missing", nullptr,
         "corvane: The map file \"%1\" could not be opened.\n\nNo such file or directory"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        app = std::make_unique<CorvaneApp>();
        boxes.clear();
        std::filesystem::remove(dir.file("bad.txt"));
        if (r.file)
            dir.write("bad.txt", r.file);
        ASSERT_TRUE(app->InitInstance({path("bad.txt")}));
        SettleJobs(*app->GetDocument());
        frame = app->GetMainWnd();
        doc = app->GetDocument();
        const QString box = QString::fromStdString(r.box).arg(path("bad.txt"));
        EXPECT_EQ(boxes, std::vector<std::string>{box.toStdString()});
        EXPECT_TRUE(frame->isVisible());
        EXPECT_FALSE(doc->GetMapStore().HasMap());
        EXPECT_EQ(shownTitle(), "Untitled - corvane");
        // The editor works on: File > New makes a map.
        newMap(2, 2);
        EXPECT_EQ(doc->GetWidth(), 2);
        answers.clear();
    }
}

TEST_F(AppTest, ARecentFileThatIsGoneLeavesTheList)
{
    start();
    for (const char* name : {"gone.txt", "bad.txt", "map.txt"}) {
        dir.write(name, kSample);
        ASSERT_TRUE(open(path(name)));
    }
    dir.write("bad.txt", "0 0\n");  // still there, but no map: it stays listed
    std::filesystem::remove(dir.file("gone.txt"));
    const auto listed = [] {
        RecentFileList saved(kRegistryKey, kProfileName, 5);
        saved.ReadList();
        return saved.Entries();
    };
    ASSERT_EQ(listed(), (QStringList{path("map.txt"), path("bad.txt"), path("gone.txt")}));

    openRecent(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(listed().size(), 3);

    openRecent(ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(listed(), (QStringList{path("map.txt"), path("bad.txt")}));
    EXPECT_EQ(recentMenu().mid(6),
              (QStringList{"&1 " + path("map.txt"), "&2 " + path("bad.txt"), "E&xit", "&Quit"}));
    EXPECT_EQ(doc->GetTitle(), "map.txt");
}

// The recent files and the window's settings are written on the settings writer's thread: held
// there, the file on disk has none of them after an open and a close, so the UI thread wrote
// nothing; the end of the program waits for them, so they are there once it has ended.
TEST_F(AppTest, SettingsAreWrittenOffTheUiThreadAndLandByTheEnd)
{
    start();
    dir.write("map.txt", kSample);
    const auto stored = [](const char* key) {
        return QSettings(kRegistryKey, kProfileName).value(key);
    };
    HoldSettingsWrites(true);
    // Let go however the test ends: a read of the settings waits for the writes held.
    const auto release = std::shared_ptr<void>(nullptr, [](void*) { HoldSettingsWrites(false); });
    ASSERT_TRUE(open(path("map.txt")));
    command(ID_TOOL_FILL);
    ASSERT_TRUE(closeWindow());
    const bool wroteRecent = stored("Recent File List/File1").isValid();
    const bool wroteTool = stored("Tools/Tool").isValid();
    HoldSettingsWrites(false);
    EXPECT_FALSE(wroteRecent);
    EXPECT_FALSE(wroteTool);

    app.reset();
    EXPECT_EQ(stored("Recent File List/File1").toString(), path("map.txt"));
    EXPECT_EQ(stored("Tools/Tool").toInt(), static_cast<int>(EditTool::fill));
}

// The settings file where earlier editors kept it, and where it is kept now. Named without a
// QSettings of the old file, which would read it and keep what it read for the start's own.
QString OldSettingsFile()
{
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
        .filePath(QString("%1/%2.conf").arg(kOldRegistryKey, kProfileName));
}
QString SettingsFile()
{
    return QSettings(kRegistryKey, kProfileName).fileName();
}

// The overview starts at a quarter of the window's width, and the next start keeps the width
// it was left at.
TEST_F(AppTest, TheOverviewStartsAtAQuarterOfTheWindowAndKeepsItsWidth)
{
    // A wide window from an earlier run that left no docks' state: the dock's own width would
    // be far less than a quarter of it.
    {
        QWidget wide;
        wide.setGeometry(20, 30, 1600, 700);
        QSettings(kRegistryKey, kProfileName).setValue("View/Geometry", wide.saveGeometry());
    }
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    RunUntilIdle();
    QDockWidget* dock = frame->GetOverviewDock();
    ASSERT_TRUE(dock->isVisible());
    ASSERT_GE(frame->width(), 1500);
    EXPECT_NEAR(dock->width(), frame->width() / 4, 8);

    frame->resizeDocks({dock}, {frame->width() / 3}, Qt::Horizontal);
    RunUntilIdle();
    const int left = dock->width();
    ASSERT_GT(left, frame->width() / 4 + 20);
    ASSERT_TRUE(closeWindow());
    app = std::make_unique<CorvaneApp>();
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    RunUntilIdle();
    EXPECT_NEAR(frame->GetOverviewDock()->width(), left, 8);
}

// What an earlier editor left in its settings, at the old place only, is there at the first
// start: every key of it, in the new file, and the old file and its folder are gone.
TEST_F(AppTest, TheFirstStartMovesTheOldSettingsFileOver)
{
    EXPECT_EQ(SettingsFile(),
              QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("corvane/corvane.conf"));
    EXPECT_EQ(OldSettingsFile(), QSettings(kOldRegistryKey, kProfileName).fileName());
    dir.write("map.txt", kSample);
    start();
    ASSERT_TRUE(open(path("map.txt")));
    command(ID_TOOL_FILL);
    const QPoint corner = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    frame->setGeometry(QRect(corner + QPoint(30, 40), QSize(600, 450)));
    const QRect place = frame->geometry();
    ASSERT_TRUE(closeWindow());
    app.reset();
    const QFileInfo oldFile(OldSettingsFile());
    ASSERT_TRUE(QDir().mkpath(oldFile.path()));
    ASSERT_TRUE(QFile::rename(SettingsFile(), oldFile.filePath()));
    {
        QSettings old(kOldRegistryKey, kProfileName);
        old.setValue("Undo/JournalCap", 4096);
        old.setValue("Later/Unknown", "kept");  // a key this editor does not know of
    }
    // The old organization's own file, beside the old folder, is for every program of its name.
    const QString shared = oldFile.path() + ".conf";
    std::ofstream(shared.toStdString()) << "[Shared]\nKey=1\n";
    const auto unshare = std::shared_ptr<void>(nullptr, [&](void*) { QFile::remove(shared); });

    app = std::make_unique<CorvaneApp>();
    start();
    EXPECT_FALSE(QFileInfo::exists(oldFile.filePath()));
    EXPECT_FALSE(QFileInfo::exists(oldFile.path()));
    const QSettings moved(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(moved.value("Recent File List/File1").toString(), path("map.txt"));
    EXPECT_EQ(moved.value("Later/Unknown").toString(), "kept");
    EXPECT_FALSE(moved.contains("Shared/Key"));
    EXPECT_TRUE(QFileInfo::exists(shared));
    EXPECT_EQ(recentMenu().mid(6, 1), QStringList{"&1 " + path("map.txt")});
    EXPECT_EQ(frame->geometry(), place);
    EXPECT_EQ(doc->GetTool(), EditTool::fill);
    EXPECT_TRUE(frame->Action(ID_TOOL_FILL)->isChecked());
    newMap(3, 1);
    EXPECT_EQ(doc->Journal().GetCap(), 4096u);
}

// A settings file at the new place wins: the old one, with other values, is left as it is and
// not read. Nor is an old file that does not parse, or cannot be read, moved: the start goes on
// with the defaults.
TEST_F(AppTest, TheOldSettingsFileIsLeftWhenItCannotBeMoved)
{
    const QFileInfo oldFile(OldSettingsFile());
    const auto writeOld = [&](const std::string& text) {
        ASSERT_TRUE(QDir().mkpath(oldFile.path()));
        std::ofstream(oldFile.filePath().toStdString()) << text;
    };
    const std::string tool = std::to_string(static_cast<int>(EditTool::fill));

    QSettings(kRegistryKey, kProfileName).setValue("Tools/Tool", static_cast<int>(EditTool::line));
    writeOld("[Tools]\nTool=" + tool + "\n[Undo]\nJournalCap=4096\n");
    start();
    EXPECT_EQ(doc->GetTool(), EditTool::line);
    EXPECT_TRUE(oldFile.exists());
    EXPECT_FALSE(QSettings(kRegistryKey, kProfileName).contains("Undo/JournalCap"));

    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"a group that is not closed", [&] { writeOld("[Tools\nTool=" + tool + "\n"); }},
        {"a folder in its place", [&] { ASSERT_TRUE(QDir().mkpath(oldFile.filePath())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        QDir(oldFile.path()).removeRecursively();
        QFile::remove(SettingsFile());
        c.leave();
        app = std::make_unique<CorvaneApp>();
        start();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(doc->GetTool(), EditTool::pencil);
        EXPECT_TRUE(QFileInfo::exists(oldFile.filePath()));
        EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
    }
}

// Leaves in the scratch folder what an editor that ended without closing leaves: the scratch
// of a changed map and its description, with no lock held. Returns the scratch's path.
std::string LeaveChangedMap(const TempDir& scratchDir, const std::string& name,
                            const QString& mapFile, int width, int height, BYTE firstCell)
{
    CorvaneDoc crashed;
    if (mapFile.isEmpty()) {
        EXPECT_TRUE(crashed.GetMapStore().Create(crashed.GetScratchFolder(), width, height));
        std::vector<BYTE> cells(static_cast<std::size_t>(width) * height, 0);
        crashed.GetMapStore().AppendBlock(cells.data(), static_cast<unsigned>(cells.size()));
    } else {
        EXPECT_TRUE(RunJob(crashed, [&] { return crashed.Open(mapFile); }));
    }
    crashed.GetMapStore().SetCell(0, 0, firstCell);
    crashed.GetMapStore().Flush();
    return LeaveBehind(crashed.GetMapStore().GetScratchPath(), scratchDir.file(name + ".scratch"));
}

// A map an earlier version left in the cache folder is offered once, from the state folder it
// moved to; recovered, it lives on there, and the cache folder is gone.
TEST_F(AppTest, AMapLeftInTheEarlierCacheFolderIsOfferedFromTheStateFolder)
{
    dir.write("map.txt", kSample);
    const std::string left = LeaveChangedMap(scratchDir, "map-a", path("map.txt"), 3, 2, 0x0A);
    const std::string cache = dir.file("cache/corvane");
    const std::string state = dir.file("state/corvane");
    std::filesystem::create_directories(cache);
    ::chmod(cache.c_str(), 0700);
    for (const std::string& file : {left, ScratchDescriptionPath(left)})
        std::filesystem::rename(file,
                                cache + "/" + std::filesystem::path(file).filename().string());
    // The run's own folders come back after the test; the fixture names the scratch folder anew.
    struct Restore {
        ~Restore()
        {
            ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        }
        const std::string cache = std::getenv("XDG_CACHE_HOME");
        const std::string state = std::getenv("XDG_STATE_HOME");
    } restore;
    ::unsetenv("CORVANE_SCRATCH_DIR");
    ::setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);

    answers.push_back(RecoverTheFirst);
    start();
    EXPECT_EQ(dialogs, std::vector<std::string>{"Recover Map"});
    ASSERT_EQ(shownTitle(), "map.txt* - corvane");
    EXPECT_EQ(doc->GetMapStore().GetScratchPath(), state + "/map-a.scratch");
    EXPECT_FALSE(std::filesystem::exists(cache));
    // Closed without saving, it is offered again at the next start, from the state folder.
    doc->KeepForRecovery();
    app.reset();
    const std::vector<RecoverableMap> maps = FindRecoverableMaps(ScratchFolder(state));
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].mapPath, dir.file("map.txt"));
}

// Two editors that lost the same file's changes: the first to recover and save has its work on
// disk, and the second does not overwrite it without asking; nor does a recovered map write
// over a file it never saw.
TEST_F(AppTest, SavingARecoveredMapOverTheFileOnDiskAsksAndNoKeepsTheFile)
{
    dir.write("map.txt", kSample);
    const BYTE fire = 0x0A;
    LeaveChangedMap(scratchDir, "a", path("map.txt"), 3, 2, fire);
    answers.push_back(RecoverTheFirst);
    start();
    ASSERT_EQ(shownTitle(), "map.txt* - corvane");
    dir.write("map.txt", "1 1\n~1\n");  // what the other editor saved meanwhile

    std::vector<QString> asked;
    QMessageBox::StandardButton reply = QMessageBox::No;
    answerYesNo(asked, reply);
    const QString question =
        "The file " + path("map.txt") + " changed on disk since it was opened. Overwrite it?";
    EXPECT_FALSE(saveDocument());
    EXPECT_EQ(asked, std::vector<QString>{question});
    EXPECT_EQ(dir.read("map.txt"), "1 1\n~1\n");
    EXPECT_EQ(shownTitle(), "map.txt* - corvane");

    reply = QMessageBox::Yes;
    EXPECT_TRUE(saveDocument());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(dir.read("map.txt"), "3 2\n&0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n");

    // Saved, the file is the editor's own: the next save asks nothing.
    doc->GetMapStore().SetCell(1, 0, fire);
    EXPECT_TRUE(saveDocument());
    EXPECT_EQ(asked.size(), 2u);
}

// Two editors lost changes to one file, and both are recovered. Each knows the file as its lost
// editor opened it; once the other has saved, this one's save asks, and No keeps that work.
TEST_F(AppTest, TheSecondRecoveryOfAFileAsksOnceTheFirstWasSaved)
{
    dir.write("map.txt", kSample);
    const BYTE fire = 0x0A;
    LeaveChangedMap(scratchDir, "a", path("map.txt"), 3, 2, fire);
    LeaveChangedMap(scratchDir, "b", path("map.txt"), 3, 2, fire);
    answers.push_back(RecoverTheFirst);
    answers.push_back(RecoverTheFirst);  // the other is left for later
    start();
    ASSERT_EQ(shownTitle(), "map.txt* - corvane");
    EXPECT_FALSE(doc->ChangedOnDisk(path("map.txt")));

    // The other recovery, saved first with an edit of its own.
    {
        const std::vector<RecoverableMap> maps = FindRecoverableMaps(doc->GetScratchFolder());
        ASSERT_EQ(maps.size(), 1u);
        CorvaneDoc first;
        ASSERT_TRUE(RunJob(first, [&] { return first.Recover(maps[0]); }));
        first.GetMapStore().SetCell(1, 0, fire);
        ASSERT_TRUE(RunJob(first, [&] { return first.Save(path("map.txt")); }));
    }
    const std::string firstSaved = dir.read("map.txt");
    ASSERT_NE(firstSaved, kSample);

    std::vector<QString> asked;
    SetMessageBoxHandler([&](const QString& text, const QString&, QMessageBox::StandardButtons) {
        asked.push_back(text);
        return QMessageBox::No;
    });
    ASSERT_EQ(shownTitle(), "map.txt* - corvane");
    EXPECT_FALSE(saveDocument());
    EXPECT_EQ(asked, std::vector<QString>{"The file " + path("map.txt") +
                                          " changed on disk since it was opened. Overwrite it?"});
    EXPECT_EQ(dir.read("map.txt"), firstSaved);
    EXPECT_EQ(shownTitle(), "map.txt* - corvane");
}

TEST_F(AppTest, ARecoveryWhoseFileIsUnchangedSavesWithoutAQuestion)
{
    dir.write("map.txt", kSample);
    LeaveChangedMap(scratchDir, "a", path("map.txt"), 3, 2, 0x0A);
    SetMessageBoxHandler([](const QString& text, const QString&, QMessageBox::StandardButtons) {
        ADD_FAILURE() << "asked " << text.toStdString();
        return QMessageBox::No;
    });
    answers.push_back(RecoverTheFirst);
    start();
    ASSERT_EQ(shownTitle(), "map.txt* - corvane");
    EXPECT_TRUE(saveDocument());
    EXPECT_EQ(dir.read("map.txt"), "3 2\n&0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n");
    EXPECT_EQ(shownTitle(), "map.txt - corvane");
}

TEST_F(AppTest, StartUpOffersEachLeftBehindMapFirst)
{
    dir.write("map.txt", kSample);
    dir.write("other.txt", kSample);
    const BYTE fire = 0x0A;
    const std::string named = LeaveChangedMap(scratchDir, "a", path("map.txt"), 3, 2, fire);
    const std::string untitled = LeaveChangedMap(scratchDir, "b", QString(), 4, 1, fire);
    const std::string damaged = LeaveChangedMap(scratchDir, "c", QString(), 2, 2, fire);
    std::filesystem::resize_file(damaged, 3);

    std::vector<QString> texts;
    std::vector<bool> offered;  // whether Recover was on offer
    const auto reply = [&](RecoverMapDlg::Answer answer) {
        answers.push_back([&, answer](Dialog& dlg) {
            auto* box = dynamic_cast<RecoverMapDlg*>(&dlg);
            if (!box) {
                ADD_FAILURE() << "expected the recovery box";
                return QDialog::Rejected;
            }
            texts.push_back(box->findChildren<QLabel*>().back()->text());
            offered.push_back(box->RecoverButton() != nullptr);
            QPushButton* button = answer == RecoverMapDlg::recover   ? box->RecoverButton()
                                  : answer == RecoverMapDlg::discard ? box->DiscardButton()
                                                                      : box->LaterButton();
            if (!button)
                return QDialog::Rejected;
            button->click();
            return box->GetResult();
        });
    };
    reply(RecoverMapDlg::recover);
    reply(RecoverMapDlg::later);
    reply(RecoverMapDlg::discard);
    // The file named at start replaces the recovered map only through the usual question.
    thenPrompt(Reply::cancel);
    start({path("other.txt")});

    EXPECT_EQ(dialogs, (std::vector<std::string>{"Recover Map", "Recover Map", "Recover Map",
                                                 "Corvane"}));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].contains("Map: " + path("map.txt") + "\nSize: 3 x 2\nLast changed: "));
    EXPECT_TRUE(texts[1].contains("Map: Untitled\nSize: 4 x 1"));
    EXPECT_TRUE(texts[1].contains("Another map has been recovered already"));
    EXPECT_TRUE(texts[2].contains("It cannot be recovered: "));
    EXPECT_EQ(offered, (std::vector<bool>{true, false, false}));

    // The first is the editor's map, in place, changed and under its name.
    EXPECT_EQ(doc->GetMapStore().GetScratchPath(), named);
    EXPECT_EQ(shownTitle(), "map.txt* - corvane");
    EXPECT_EQ(view().MaxX(), 2);
    BYTE cell = 0;
    doc->GetMapStore().GetCell(0, 0, cell);
    EXPECT_EQ(cell, fire);
    // Later keeps the second for the next start; Discard removed the damaged one.
    EXPECT_TRUE(std::filesystem::exists(untitled));
    EXPECT_FALSE(std::filesystem::exists(damaged));
    EXPECT_FALSE(std::filesystem::exists(ScratchDescriptionPath(damaged)));

    // A clean end removes the editor's own scratch; the one kept for later stays.
    app.reset();
    EXPECT_FALSE(std::filesystem::exists(named));
    EXPECT_TRUE(std::filesystem::exists(untitled));
    answers.clear();
    dialogs.clear();
    reply(RecoverMapDlg::later);
    app = std::make_unique<CorvaneApp>();
    start();
    EXPECT_EQ(dialogs, std::vector<std::string>{"Recover Map"});
    EXPECT_FALSE(doc->GetMapStore().HasMap());
}

TEST_F(AppTest, AScratchFolderOthersCanWriteInIsSaidAtStartAndLeftAlone)
{
    const BYTE fire = 0x0A;
    const std::string left = LeaveChangedMap(scratchDir, "a", QString(), 2, 1, fire);
    ASSERT_EQ(::chmod(scratchDir.path().c_str(), 0777), 0);
    start();
    ::chmod(scratchDir.path().c_str(), 0700);

    EXPECT_EQ(dialogs, std::vector<std::string>{});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("are not offered for recovery"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("chmod go-w " + scratchDir.path()), std::string::npos) << boxes[0];
    EXPECT_FALSE(doc->GetMapStore().HasMap());
    EXPECT_TRUE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(ScratchDescriptionPath(left)));
}

// An editor killed while it wrote a map in place left the target cut short and a copy of its
// old content; the next start writes the copy back, says so, and drops the copy and the record.
TEST_F(AppTest, StartUpPutsBackAMapASaveLeftHalfWritten)
{
    TempDir maps;
    maps.write("map.txt", "half");
    maps.write(".map.txt.Ab3dEf", kSample);
    struct stat st {};
    ASSERT_EQ(::stat(maps.file("map.txt").c_str(), &st), 0);
    std::string record = "corvane saves 1\n";
    for (const std::string& field :
         {std::string("add"), std::string("1"), std::string("c"), maps.file(".map.txt.Ab3dEf"),
          maps.file("map.txt"), std::to_string(st.st_dev), std::to_string(st.st_ino),
          std::string("1000000"), std::string("0"), std::string("2000000"), std::string("0"),
          std::string("ready"), std::string("1")})
        record += field + '\0';
    const std::string recordPath = scratchDir.file("saves-0123456789abcdef.record");
    scratchDir.write("saves-0123456789abcdef.record", record);

    start();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("its old content has been put back"), std::string::npos) << boxes[0];
    EXPECT_EQ(maps.read("map.txt"), kSample);
    EXPECT_FALSE(std::filesystem::exists(maps.file(".map.txt.Ab3dEf")));
    EXPECT_FALSE(std::filesystem::exists(recordPath));
}

// The line is read before a display is needed: each answer comes without one, with its status.
TEST(EditorBinary, TheCommandLineIsAnsweredWithoutADisplay)
{
    const struct {
        QStringList args;
        int status;
        const char* out;          // how standard output starts; "": nothing is printed there
        const char* err;          // what standard error holds
        bool fullOutput = false;  // standard output is /dev/full
    } rows[] = {
        {{"--help"}, 0, "Usage: ", ""},
        {{"-h"}, 0, "Usage: ", ""},
        {{"--help-all"}, 0, "Usage: ", ""},
        {{"--version"}, 0, "corvane 1.", ""},
        {{"-v"}, 0, "corvane 1.", ""},
        {{"--bogus"}, 1, "", "Unknown option 'bogus'"},
        {{"--bogus", "map.txt"}, 1, "", "Unknown option 'bogus'"},
        {{"map.txt", "other.txt"}, 1, "", "\"other.txt\" is one file name too many"},
        {{"--goto", "3x4", "map.txt"}, 1, "", "--goto takes X,Y"},
        // The window system's own options and their values are passed over.
        {{"-platform", "offscreen", "--bogus"}, 1, "", "Unknown option 'bogus'"},
        {{"-style", "fusion", "map.txt", "--version"}, 0, "corvane 1.", ""},
        {{"--help"}, 1, "", "cannot write to standard output: No space left on device", true},
        {{"--version"}, 1, "", "cannot write to standard output", true},
        {{"--help-all"}, 1, "", "cannot write to standard output", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        QProcess editor;
        editor.setProcessEnvironment(env);
        if (r.fullOutput)
            editor.setStandardOutputFile("/dev/full");
        editor.start(CORVANE_EDITOR, r.args);
        ASSERT_TRUE(editor.waitForFinished(10000));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), r.status);
        const QString out = QString::fromLocal8Bit(editor.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
        EXPECT_TRUE(*r.out ? out.startsWith(r.out) : out.isEmpty()) << out.toStdString();
        EXPECT_TRUE(err.contains(r.err)) << err.toStdString();
        if (r.args.front() == "--help-all" && r.status == 0) {
            EXPECT_TRUE(out.contains("--goto")) << out.toStdString();
            EXPECT_TRUE(out.contains("--platform")) << out.toStdString();
        }
    }
}

TEST_F(AppTest, EndingSignalsAndTheSessionsEndLeaveWithoutAQuestion)
{
    const struct {
        int sig;  // 0: the session manager's quit
        bool changed;
        int status;
    } rows[] = {
        {SIGTERM, true, 128 + SIGTERM},
        {SIGHUP, false, 128 + SIGHUP},
        {SIGINT, true, 128 + SIGINT},
        {0, true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sig);
        app = std::make_unique<CorvaneApp>();
        start();
        app->EndOnSignals();
        std::optional<int> status;
        QObject::connect(app.get(), &CorvaneApp::ended, [&status](int s) { status = s; });
        newMap(4, 3);
        if (!r.changed) {
            ASSERT_TRUE(RunJob(*doc, [&] { return doc->Save(path("kept.txt")); }));
        }
        if (r.sig)
            std::raise(r.sig);
        else
            app->EndSession(0);
        EXPECT_TRUE(QTest::qWaitFor([&status] { return status.has_value(); }));
        EXPECT_EQ(status, r.status);
        EXPECT_EQ(app->KeepsWorkForRecovery(), r.changed);
        ScratchDescription about;
        Text problem;
        ASSERT_TRUE(
            about.Read(ScratchDescriptionPath(doc->GetMapStore().GetScratchPath()), problem));
        EXPECT_EQ(about.unsaved, r.changed);
        // The quit's close of the window asks nothing: only the map's size was asked for.
        frame->close();
        RunUntilIdle();
        EXPECT_EQ(dialogs, std::vector<std::string>{"Map Size"});
        EXPECT_TRUE(boxes.empty());
        dialogs.clear();
        // The editor's end: unsaved work stays for the next start, saved work goes.
        const std::string scratch = doc->GetMapStore().GetScratchPath();
        app.reset();
        EXPECT_EQ(std::filesystem::exists(scratch), r.changed);
        EXPECT_EQ(std::filesystem::exists(ScratchDescriptionPath(scratch)), r.changed);
        if (r.changed) {
            EXPECT_EQ(FindRecoverableMaps(ScratchFolder::FromEnvironment()).size(), 1u);
        }
        for (const auto& entry : std::filesystem::directory_iterator(scratchDir.path()))
            std::filesystem::remove(entry.path());
    }
}

// A name on the command line opens by its own bytes, also those that are not UTF-8: once it
// has opened, the file is in the recent files. The name is handed over by a shell, since
// QProcess would pass it as UTF-8 text.
TEST(EditorBinary, ANameThatIsNotUtf8OpensFromTheCommandLine)
{
    TempDir home;
    std::filesystem::create_directories(home.file("maps"));
    home.write("maps/map\xFF.txt", kSample);
    const std::string config = home.file(".config");
    const auto recent = [&config] {
        if (!std::filesystem::exists(config))
            return std::string();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(config)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            if (text.find("File1=") != std::string::npos)
                return text;
        }
        return std::string();
    };

    const struct {
        const char* name;
        const char* line;  // after the editor, as the shell's printf %b reads it
    } rows[] = {
        {"alone", "'map\\0377.txt'"},
        {"after an option and --", "--goto 1,1 -- 'map\\0377.txt'"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove_all(config);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.remove(name);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(home.path()));
        env.insert("CORVANE_SCRATCH_DIR", QString::fromStdString(home.file("scratch")));
        env.insert("EDITOR_LINE", r.line);
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.setWorkingDirectory(QString::fromStdString(home.file("maps")));
        editor.start("/bin/sh", {"-c", "eval \"exec \\\"\\$0\\\" $(printf %b \"$EDITOR_LINE\")\"",
                                 CORVANE_EDITOR});
        ASSERT_TRUE(editor.waitForStarted());
        for (int round = 0; round < 500 && editor.state() == QProcess::Running && recent().empty();
             ++round)
            editor.waitForFinished(20);
        ASSERT_EQ(editor.state(), QProcess::Running) << editor.readAllStandardError().toStdString();
        EXPECT_NE(recent().find("map"), std::string::npos) << "not opened";
        ::kill(static_cast<pid_t>(editor.processId()), SIGTERM);
        ASSERT_TRUE(editor.waitForFinished(30000));
        EXPECT_EQ(editor.exitCode(), 128 + SIGTERM);
    }
}

TEST(EditorBinary, SIGTERMEndsItWith143AndLeavesNoFileBehind)
{
    TempDir home;
    const std::string scratch = home.file("scratch");
    const std::string maps = home.file("maps");
    std::filesystem::create_directories(maps);
    // Large enough that the signal may come while it loads, which is cancelled like any job.
    std::string text = "1500 1000\n";
    const std::string row = [] {
        std::string r;
        for (int x = 0; x < 1500; ++x)
            r += "~2";
        return r + "\n";
    }();
    for (int y = 0; y < 1000; ++y)
        text += row;
    text += "-1\n-1 -1 -1 -1\n";
    home.write("maps/big.map", text);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.remove(name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(home.path()));
    env.insert("CORVANE_SCRATCH_DIR", QString::fromStdString(scratch));
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(QString::fromStdString(maps));
    editor.start(CORVANE_EDITOR, {"big.map"});
    ASSERT_TRUE(editor.waitForStarted());
    // Its scratch shows that the map is being read, with the signals already the editor's.
    const auto hasScratch = [&scratch] {
        return std::filesystem::exists(scratch) && !FolderEntries(scratch).empty();
    };
    for (int round = 0; round < 3000 && editor.state() == QProcess::Running && !hasScratch();
         ++round)
        editor.waitForFinished(20);
    ASSERT_EQ(editor.state(), QProcess::Running) << editor.readAllStandardError().toStdString();
    ASSERT_TRUE(hasScratch());
    ::kill(static_cast<pid_t>(editor.processId()), SIGTERM);
    ASSERT_TRUE(editor.waitForFinished(30000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 128 + SIGTERM);
    // Nothing unsaved: the scratch went as at a clean exit, and nothing was left by the map.
    EXPECT_EQ(FolderEntries(scratch), std::vector<std::string>{});
    EXPECT_EQ(FolderEntries(maps), std::vector<std::string>{"big.map"});
}

TEST_F(AppTest, AboutBox)
{
    start();
    // The version the built editor prints.
    QProcess editor;
    editor.start(CORVANE_EDITOR, {"--version"});
    ASSERT_TRUE(editor.waitForFinished(10000));
    const QString printed = QString::fromLocal8Bit(editor.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(printed.startsWith("corvane ")) << printed.toStdString();
    const QString version = printed.mid(QString("corvane ").size());
    answers.push_back([this, version](Dialog& dlg) {
        EXPECT_EQ(dlg.parentWidget(), frame);
        const QStringList texts = labelTexts(dlg);
        EXPECT_TRUE(texts.contains("corvane Version " + version)) << texts.join('|').toStdString();
        dlg.OnOK();
        return dlg.GetResult();
    });
    command(ID_APP_ABOUT);
    EXPECT_EQ(dialogs, std::vector<std::string>{"About corvane"});
}

}  // namespace

namespace {

TEST_F(AppTest, TheJournalCapIsASetting)
{
    // A cap too small for any step: the map is painted, and there is nothing to undo.
    QSettings(kRegistryKey, kProfileName).setValue("Undo/JournalCap", 1);
    start();
    newMap(3, 1);
    doc->BeginStep("Paint");
    const BYTE fire[3] = {0x0A, 0x0A, 0x0A};
    doc->StepWriter().WriteRun(0, 0, 3, fire);
    doc->EndStep();
    BYTE cell = 0;
    doc->GetMapStore().GetCell(2, 0, cell);
    EXPECT_EQ(cell, 0x0A);
    EXPECT_FALSE(doc->CanUndo());

    // The default holds a step.
    QSettings(kRegistryKey, kProfileName).remove("Undo/JournalCap");
    app = std::make_unique<CorvaneApp>();
    start();
    newMap(3, 1);
    doc->BeginStep("Paint");
    doc->StepWriter().WriteRun(0, 0, 3, fire);
    doc->EndStep();
    EXPECT_TRUE(doc->CanUndo());
    EXPECT_EQ(doc->Journal().GetStepCount(), 1u);
}

}  // namespace
