#include "doc/corvane_doc.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <algorithm>
#include <filesystem>

#include "doc/map_size_dlg.h"
#include "doc/status_progress.h"
#include "support/doc_harness.h"
#include "framework/message_box.h"
#include "support/gui_fixture.h"
#include "view/qt/view_font.h"

namespace {

const std::string kSample = "3 2\n.0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DocTest : public GuiTest {
protected:
    // Answers the "Map Size" dialog with the texts typed into its edits, then OK.
    void typeSize(const QString& width, const QString& height)
    {
        answerDialog = [=, this](CDialog& dlg) {
            auto& size = static_cast<CMapSizeDlg&>(dlg);
            shownWidth = size.m_pWidthEdit->text();
            shownHeight = size.m_pHeightEdit->text();
            return AnswerMapSize(dlg, width, height);
        };
    }
    void newMap(int width, int height)
    {
        typeSize(QString::number(width), QString::number(height));
        ASSERT_TRUE(doc.OnNewDocument());
    }
    std::string scratch()
    {
        doc.GetMapStore().Flush();
        return ReadFile(doc.GetMapStore().GetScratchPath());
    }
    // The names in the scratch folder.
    std::vector<std::string> scratchFiles() const { return Entries(scratchDir.path()); }
    CBigScrollView& view() { return frame.m_pView->view(); }

    CCorvaneDoc doc;
    DocHarness frame{doc};
    QString shownWidth, shownHeight;
};

TEST_F(DocTest, StartUpMakesNoMapAndAsksNothing)
{
    ASSERT_EQ(doc.GetWidth(), -1);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(doc.GetWidth(), 0);
    EXPECT_EQ(doc.GetHeight(), 0);
    EXPECT_FALSE(doc.GetMapStore().HasMap());
    EXPECT_EQ(view().MaxX(), -1);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
}

TEST_F(DocTest, NewMapIsFilledBehindAProgressBar)
{
    doc.OnNewDocument();
    doc.SetBrush(0x35);
    newMap(100, 50);
    EXPECT_EQ(shownWidth, "50");
    EXPECT_EQ(shownHeight, "50");
    EXPECT_EQ(doc.GetWidth(), 100);
    EXPECT_EQ(doc.GetHeight(), 50);
    EXPECT_EQ(scratch(), std::string(5000, '\0'));
    EXPECT_TRUE(doc.IsModified());  // a new map counts as changed
    EXPECT_EQ(doc.GetBrush(), 0);
    EXPECT_TRUE(doc.IsElevationChanged());
    EXPECT_EQ(view().MaxX(), 99);
    EXPECT_EQ(view().MaxY(), 49);
    // The bar is gone; its text stays until the view next writes the panes.
    EXPECT_EQ(frame.m_pStatus->GetPaneText(3), "Creating Map...");
    EXPECT_TRUE(frame.m_pStatus->findChildren<QProgressBar*>().isEmpty());
}

TEST_F(DocTest, CancelKeepsThePreviousMap)
{
    doc.OnNewDocument();
    newMap(3, 2);
    const BYTE water = 0x24;
    doc.GetMapStore().SetCell(1, 1, water);
    answerDialog = [](CDialog& dlg) {
        dlg.OnCancel();
        return dlg.GetResult();
    };
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetWidth(), 3);
    EXPECT_EQ(scratch(), std::string("\0\0\0\0\x24\0", 6));
    EXPECT_EQ(view().MaxX(), 2);

    // A map with a name keeps it, and its changed state, whether changed or not.
    for (const bool paint : {false, true}) {
        SCOPED_TRACE(paint ? "changed" : "unchanged");
        dir.write("map.txt", kSample);
        ASSERT_TRUE(doc.OnOpenDocument(path("map.txt")));
        doc.SetPathName(path("map.txt"), false);
        if (paint)
            doc.GetMapStore().SetCell(1, 1, water);
        QSignalSpy flips(&doc, &CCorvaneDoc::modifiedChanged);
        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(doc.GetTitle(), "map.txt");
        EXPECT_EQ(doc.GetPathName(), path("map.txt"));
        EXPECT_EQ(doc.IsModified(), paint);
        EXPECT_EQ(flips.count(), 0);
        EXPECT_EQ(scratch(), paint ? std::string("\x00\x24\xA3\x31\x24\x0C", 6)
                                   : std::string("\x00\x24\xA3\x31\x18\x0C", 6));
    }
}

TEST_F(DocTest, OpenAndSaveGiveTheFileBytesAndSavingClearsTheChange)
{
    dir.write("map.txt", kSample);
    ASSERT_TRUE(doc.OnOpenDocument(path("map.txt")));
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x18\x0C", 6));
    EXPECT_EQ(doc.GetWidth(), 3);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view().MaxX(), 2);
    EXPECT_EQ(frame.m_pStatus->GetPaneText(3), "Loading Map...");

    const BYTE fire = 0x0A;
    doc.GetMapStore().SetCell(0, 1, fire);
    ASSERT_TRUE(doc.OnSaveDocument(path("saved.txt")));
    EXPECT_EQ(dir.read("saved.txt"), "3 2\n.0~2^A\n&0+1-0\n-1\n-1 -1 -1 -1\n");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(frame.m_pStatus->GetPaneText(3), "Saving Map...");

    doc.GetMapStore().SetCell(0, 0, fire);
    EXPECT_FALSE(doc.OnSaveDocument(path("missing/saved.txt")));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(boxes.size(), 1u);
    const std::string saved = "corvane: The map could not be saved to \"" +
                              dir.file("missing/saved.txt") +
                              "\"; the file on disk was not changed.\n\n";
    EXPECT_EQ(boxes[0].rfind(saved, 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("No such file or directory"), std::string::npos);
}

TEST_F(DocTest, FailedLoads)
{
    const struct {
        const char* name;
        std::string file;
        bool opened;
        bool keepsEarlierMap;  // otherwise: no map, untitled
        std::string box;
    } rows[] = {
        {"zero size", "0 5\n", false, true,
         "Error!: The map file \"%1\" could not be opened.\n\n"
         "The dimensions of the map is either too small or this is not a valid map file."},
        {"too large", "45001 10\n", false, true,
         "Error!: The map file \"%1\" could not be opened.\n\n"
         "The dimensions of the map is far too large."},
        {"empty file", "", false, true,
         "Error!: The map file \"%1\" could not be opened.\n\n"
         "The dimensions of the map is either too small or this is not a valid map file."},
        {"invalid cell", "3 2\n.0~2^A\n'3X1-0\n", false, true,
         "Error!: The map file \"%1\" has an invalid terrain character at line 3, cell 2.\n"
         "The map was not loaded."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        dir.write("good.txt", kSample);
        ASSERT_TRUE(doc.OnOpenDocument(path("good.txt")));
        doc.SetPathName(path("good.txt"), false);
        dir.write("bad.txt", r.file);
        EXPECT_EQ(doc.OnOpenDocument(path("bad.txt")), r.opened);
        EXPECT_EQ(boxes, std::vector<std::string>{
                             QString::fromStdString(r.box).arg(path("bad.txt")).toStdString()});
        if (r.keepsEarlierMap) {
            EXPECT_EQ(doc.GetTitle(), "good.txt");
            EXPECT_EQ(doc.GetWidth(), 3);
            EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x18\x0C", 6));
            EXPECT_EQ(view().MaxX(), 2);
        } else {
            EXPECT_EQ(doc.GetTitle(), "Untitled");
            EXPECT_TRUE(doc.GetPathName().isEmpty());
            EXPECT_EQ(doc.GetWidth(), 0);
            EXPECT_FALSE(doc.GetMapStore().HasMap());
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(view().MaxX(), -1);
        }
    }
}

TEST_F(DocTest, EarlyEndLoadsAndWarnsWhere)
{
    dir.write("short.txt", "3 2\n.0~2^A\n'3");
    EXPECT_TRUE(doc.OnOpenDocument(path("short.txt")));
    EXPECT_EQ(boxes, std::vector<std::string>{"corvane: The map file \"" + dir.file("short.txt") +
                                              "\" ends early, at line 3, cell 2.\n"
                                              "Each missing hex repeats the last hex read."});
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x31\x31", 6));

    boxes.clear();
    EXPECT_FALSE(doc.OnOpenDocument(path("nowhere.txt")));
    EXPECT_EQ(boxes, std::vector<std::string>{"corvane: The map file \"" +
                                              dir.file("nowhere.txt") +
                                              "\" could not be opened.\n\n"
                                              "No such file or directory"});
}

TEST_F(DocTest, ErrorPositionsAreTheFilesLinesAndCellsCountedFromOne)
{
    const struct {
        const char* file;
        const char* place;
    } rows[] = {
        {"2 2\nX0.0\n.0.0\n", "has an invalid terrain character at line 2, cell 1"},
        {"2 2\n.0.0\n.0X0\n", "has an invalid terrain character at line 3, cell 2"},
        {"2 3\r\n.0.0\r\n.0.0\r\nX0.0\r\n", "has an invalid terrain character at line 4, cell 1"},
        {"2 2\n", "ends early, at line 2, cell 1"},
        {"2 2\n.0.0\n.0", "ends early, at line 3, cell 2"},
        {"3 1\n.0.0", "ends early, at line 2, cell 3"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        boxes.clear();
        dir.write("map.txt", r.file);
        doc.OnOpenDocument(path("map.txt"));
        ASSERT_EQ(boxes.size(), 1u);
        const std::string named = "The map file \"" + dir.file("map.txt") + "\" " + r.place + ".\n";
        EXPECT_NE(boxes[0].find(": " + named), std::string::npos) << boxes[0];
    }
}

TEST_F(DocTest, NoBoxShowsUnderTheWaitCursor)
{
    const struct {
        const char* name;
        const char* file;  // nullptr: no such file
        bool save;         // saving the loaded sample into a folder that does not exist
    } rows[] = {
        {"missing file", nullptr, false}, {"bad header", "0 0\n", false},
        {"invalid cell", "1 1\nX0\n", false}, {"early end", "2 1\n.0", false},
        {"failed save", kSample.c_str(), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        std::filesystem::remove(dir.file("map.txt"));
        if (r.file)
            dir.write("map.txt", r.file);
        doc.OnOpenDocument(path("map.txt"));
        if (r.save) {
            EXPECT_FALSE(doc.OnSaveDocument(path("missing/map.txt")));
        }
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxesUnderWaitCursor, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // and it is gone once the work ends
    }
}

TEST_F(DocTest, TheChangedStateIsToldEachTimeItFlips)
{
    std::vector<bool> flips;
    QObject::connect(&doc, &CCorvaneDoc::modifiedChanged,
                     [&flips](bool bModified) { flips.push_back(bModified); });
    doc.OnNewDocument();
    newMap(2, 2);  // a new map counts as changed
    EXPECT_EQ(flips, std::vector<bool>{true});
    ASSERT_TRUE(doc.OnSaveDocument(path("map.txt")));
    EXPECT_EQ(flips, (std::vector<bool>{true, false}));
    const BYTE water = 0x04;
    doc.GetMapStore().SetCell(0, 0, water);
    doc.GetMapStore().SetCell(1, 0, water);  // already changed: nothing more to tell
    EXPECT_EQ(flips, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnOpenDocument(path("map.txt")));  // the file as saved
    EXPECT_EQ(flips, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocTest, MapsAreBuiltAsideAndOnlyAWholeOneReplacesTheCurrentMap)
{
    dir.write("good.txt", kSample);
    ASSERT_TRUE(doc.OnOpenDocument(path("good.txt")));
    doc.SetPathName(path("good.txt"), false);
    const BYTE fire = 0x0A;
    doc.GetMapStore().SetCell(0, 0, fire);
    const std::string before = scratch();
    const std::string scratchPath = doc.GetMapStore().GetScratchPath();
    ASSERT_EQ(scratchPath.rfind(scratchDir.path() + "/", 0), 0u);

    // Each failure leaves the map, its name and its changed state, and no second scratch.
    dir.write("bad-cell.txt", "3 2\n.0~2^A\n'3X1-0\n");
    dir.write("bad-header.txt", "0 5\n");
    for (const char* name : {"bad-cell.txt", "bad-header.txt", "nowhere.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(doc.OnOpenDocument(path(name)));
        EXPECT_EQ(doc.GetMapStore().GetScratchPath(), scratchPath);
        EXPECT_EQ(scratch(), before);
        EXPECT_EQ(doc.GetTitle(), "good.txt");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(view().MaxX(), 2);
        EXPECT_EQ(scratchFiles().size(), 2u);  // the scratch and its description
    }

    // A map that loads replaces it, and the old scratch is gone.
    dir.write("other.txt", "1 1\n~3\n");
    ASSERT_TRUE(doc.OnOpenDocument(path("other.txt")));
    EXPECT_NE(doc.GetMapStore().GetScratchPath(), scratchPath);
    EXPECT_FALSE(std::filesystem::exists(scratchPath));
    EXPECT_EQ(scratch(), "\x34");
    EXPECT_EQ(scratchFiles(), std::vector<std::string>{
                                  std::filesystem::path(doc.GetMapStore().GetScratchPath())
                                      .filename()});
    // Nothing of the editor's is left in the folder it was started from.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"bad-cell.txt", "bad-header.txt",
                                                            "good.txt", "other.txt"}));
}

TEST_F(DocTest, AScratchFolderThatCannotBeUsedIsShownAndKeepsTheMap)
{
    dir.write("map.txt", kSample);
    ASSERT_TRUE(doc.OnOpenDocument(path("map.txt")));
    // The folder named is a plain file: no scratch can be made in it.
    dir.write("not-a-folder", "");
    setenv("CORVANE_SCRATCH_DIR", dir.file("not-a-folder").c_str(), 1);
    CCorvaneDoc other;
    setenv("CORVANE_SCRATCH_DIR", scratchDir.path().c_str(), 1);
    other.OnNewDocument();  // start-up: no map yet, so the next New asks for a size
    // The same map, in a document with the broken folder.
    other.GetMapStore().Swap(doc.GetMapStore());

    EXPECT_FALSE(other.OnOpenDocument(path("map.txt")));
    typeSize("4", "4");
    EXPECT_TRUE(other.OnNewDocument());
    ASSERT_EQ(boxes.size(), 2u);
    const std::string where = "Error!: No scratch file could be made in \"" +
                              dir.file("not-a-folder") + "\", so the map was not ";
    EXPECT_EQ(boxes[0].rfind(where + "loaded.", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1].rfind(where + "created.", 0), 0u) << boxes[1];
    EXPECT_TRUE(other.GetMapStore().HasMap());
    EXPECT_EQ(other.GetMapStore().m_nWidth, 3);
    doc.GetMapStore().Swap(other.GetMapStore());
}

TEST_F(DocTest, ALiveScratchIsNeitherOpenedNorSavedOver)
{
    dir.write("map.txt", kSample);
    ASSERT_TRUE(doc.OnOpenDocument(path("map.txt")));
    const QString scratchPath = QString::fromStdString(doc.GetMapStore().GetScratchPath());
    const std::string before = scratch();
    std::filesystem::create_symlink(doc.GetMapStore().GetScratchPath(), dir.file("link"));

    for (const QString& target : {scratchPath, path("link")}) {
        SCOPED_TRACE(target.toStdString());
        boxes.clear();
        EXPECT_FALSE(doc.OnOpenDocument(target));
        EXPECT_FALSE(doc.OnSaveDocument(target));
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(boxes[0].find("is the scratch file of a running editor; it cannot be opened"),
                  std::string::npos) << boxes[0];
        EXPECT_NE(boxes[1].find("it cannot be saved over"), std::string::npos) << boxes[1];
        EXPECT_EQ(scratch(), before);
        EXPECT_EQ(doc.GetMapStore().GetScratchPath(), scratchPath.toStdString());
    }
}

TEST_F(DocTest, ALeftBehindMapIsRecoveredInPlaceUnderItsName)
{
    // An editor that ended without closing leaves its scratch and description, unlocked.
    dir.write("map.txt", kSample);
    std::string left;
    {
        CCorvaneDoc crashed;
        ASSERT_TRUE(crashed.OnOpenDocument(path("map.txt")));
        const BYTE fire = 0x0A;
        crashed.GetMapStore().SetCell(2, 1, fire);
        crashed.GetMapStore().Flush();
        left = LeaveBehind(crashed.GetMapStore().GetScratchPath(), scratchDir.file("left.scratch"));
    }
    const std::vector<CRecoverableMap> maps = FindRecoverableMaps(doc.ScratchFolder());
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].mapPath, dir.file("map.txt"));

    ASSERT_TRUE(doc.RecoverMap(maps[0]));
    EXPECT_EQ(doc.GetMapStore().GetScratchPath(), left);  // no copy
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x18\x0A", 6));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path("map.txt"));
    EXPECT_EQ(doc.GetWidth(), 3);
    EXPECT_EQ(view().MaxX(), 2);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(dir.read("map.txt"), "3 2\n.0~2^A\n'3+1&0\n-1\n-1 -1 -1 -1\n");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocTest, ZoomComboGivesTheFontSize)
{
    const int sizes[] = {24, 49, 74, 99, 124, 148, 173, 198, 223};
    for (int sel = 0; sel < 9; ++sel) {
        doc.OnMapZoom(sel);
        const auto* font = dynamic_cast<const CViewFont*>(view().Font());
        ASSERT_NE(font, nullptr);
        // The font is made for the screen's device pixels.
        EXPECT_NEAR(font->qfont().pointSizeF() * 10 / frame.m_pView->devicePixelRatioF(),
                    sizes[sel], 1e-9) << sel;
    }
}

TEST_F(DocTest, ElevationComboAndBrushKeepInStep)
{
    // The combo as the main window wires it: its choice posted to the document, and the
    // document's selection shown.
    QComboBox elevation;
    for (int level = 0; level <= 9; ++level)
        elevation.addItem(QString::number(level));
    QObject::connect(&elevation, &QComboBox::activated, &doc, &CCorvaneDoc::OnElevation,
                     Qt::QueuedConnection);
    QObject::connect(&doc, &CCorvaneDoc::elevationSelChanged, &elevation,
                     &QComboBox::setCurrentIndex);
    const auto select = [&](int index) {
        elevation.setCurrentIndex(index);
        emit elevation.activated(index);
    };

    // The user picks 2: it reaches the brush once the posted choice is carried out.
    doc.SetBrush(0x04);
    select(2);
    EXPECT_EQ(doc.GetBrush(), 0x04);
    QApplication::processEvents();
    EXPECT_EQ(doc.GetBrush(), 0x24);

    // "Level 5" from the menu: the combo follows once the posted commands have run, and the
    // brush keeps 5.
    doc.SetBrushElevation(5);
    EXPECT_EQ(doc.GetBrush(), 0x54);
    EXPECT_TRUE(doc.IsElevationChanged());
    QApplication::processEvents();
    EXPECT_EQ(elevation.currentIndex(), 5);
    EXPECT_FALSE(doc.IsElevationChanged());
    QApplication::processEvents();
    EXPECT_EQ(doc.GetBrush(), 0x54);

    // A level command before the combo's own command overrides the user's choice.
    select(1);
    doc.SetBrushElevation(7);
    QApplication::processEvents();
    EXPECT_EQ(elevation.currentIndex(), 7);
    EXPECT_EQ(doc.GetElevationSel(), 7);
    EXPECT_EQ(doc.GetBrush(), 0x74);
}

TEST_F(DocTest, WhatOthersWatchIsSignalled)
{
    QSignalSpy brushes(&doc, &CCorvaneDoc::brushChanged);
    QSignalSpy maps(&doc, &CCorvaneDoc::mapChanged);
    QSignalSpy titles(&doc, &CCorvaneDoc::titleChanged);
    const auto brushesSeen = [&brushes] {
        std::vector<int> seen;
        for (const QList<QVariant>& args : brushes)
            seen.push_back(args.at(0).toInt());
        brushes.clear();
        return seen;
    };

    doc.OnNewDocument();
    EXPECT_EQ(maps.count(), 0);  // start-up makes no map
    EXPECT_FALSE(doc.CanSave());

    const struct {
        const char* name;
        std::function<void()> action;
        std::vector<int> brushes;
    } rows[] = {
        {"terrain", [this] { doc.SetBrushTerrain(4); }, {0x04}},
        {"level", [this] { doc.SetBrushElevation(3); }, {0x34}},
        {"the same terrain again", [this] { doc.SetBrushTerrain(4); }, {}},
        {"a whole brush", [this] { doc.SetBrush(0x7A); }, {0x7A}},
        {"the combo's choice", [this] { doc.OnElevation(2); }, {0x2A}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QApplication::processEvents();  // any level command has reached the combo
        r.action();
        EXPECT_EQ(brushesSeen(), r.brushes);
    }

    // New, Open and recovery replace the map: signalled once each, after the map is in place.
    bool hadMapWhenTold = false;
    QObject::connect(&doc, &CCorvaneDoc::mapChanged,
                     [&] { hadMapWhenTold = doc.GetMapStore().HasMap() && doc.CanSave(); });
    newMap(2, 2);
    EXPECT_EQ(maps.count(), 1);
    EXPECT_TRUE(hadMapWhenTold);
    EXPECT_EQ(brushesSeen(), std::vector<int>{0});  // a new map starts with a clear brush
    dir.write("map.txt", kSample);
    ASSERT_TRUE(doc.OnOpenDocument(path("map.txt")));
    EXPECT_EQ(maps.count(), 2);
    dir.write("bad.txt", "0 0\n");
    EXPECT_FALSE(doc.OnOpenDocument(path("bad.txt")));
    EXPECT_EQ(maps.count(), 2);  // a failed load replaces nothing
    titles.clear();
    doc.SetPathName(path("map.txt"));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.front().at(0).toString(), "map.txt");
}

TEST_F(DocTest, StatusProgressGeometry)
{
    QRect pane;
    frame.m_pStatus->GetItemRect(3, &pane);
    ASSERT_EQ(pane.width(), 200);
    const QFontMetrics metrics(frame.m_pStatus->font());
    const int text = metrics.horizontalAdvance("Creating Map...");
    const struct {
        const char* text;
        int maxWidth;
        int left, width;
    } rows[] = {
        {"Creating Map...", -1, pane.left() + text + 10, 200 - text - 10},
        {nullptr, -1, pane.left(), 200},
        {"Creating Map...", 50, pane.left() + text + 10, 50},
        {"Creating Map...", 1000, pane.left() + text + 10, 200 - text - 10},
    };
    for (const auto& r : rows) {
        CProgressCtrl bar;
        EXPECT_TRUE(CCorvaneDoc::CreateStatusProgress(&bar, frame.m_pStatus, r.text, 3, 10,
                                                       r.maxWidth));
        ASSERT_TRUE(bar.IsWindow());
        EXPECT_EQ(bar.GetBar()->geometry(), QRect(r.left, pane.top(), r.width, pane.height()));
        EXPECT_TRUE(bar.GetBar()->isVisible());
        EXPECT_EQ(frame.m_pStatus->GetPaneText(3), r.text ? r.text : "");
    }
    EXPECT_TRUE(frame.m_pStatus->findChildren<QProgressBar*>().isEmpty());
}

TEST_F(DocTest, ProgressReachesTheBarOnlyWhenItWouldChange)
{
    CStatusProgress progress(frame.m_pStatus);
    progress.Begin("Loading Map...", 0, 2'025'000'000);
    QProgressBar* bar = progress.Control().GetBar();
    int changes = 0;
    QObject::connect(bar, &QProgressBar::valueChanged, [&changes] { ++changes; });
    progress.SetRun(0, 2'025'000'000);  // every position of the largest map
    EXPECT_EQ(bar->value(), 2'025'000'000);
    EXPECT_LE(changes, bar->width() + 1);
    EXPECT_GE(changes, bar->width() / 2);
    progress.End();
    EXPECT_FALSE(progress.Control().IsWindow());
}

}  // namespace
