// SPDX-License-Identifier: MIT
#include "doc/corvane_doc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "ui/status_bar.h"
#include "model/scratch_description.h"
#include "platform/file_name.h"
#include "support/doc_harness.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

namespace {

// Three hexes by two, each a terrain character and an elevation digit. In the scratch a hex is one
// byte, elevation in the high half and terrain in the low: ~2 is 0x24 and ^A is 0xA3, so the map
// reads 00 24 A3, then 31 18 0C, row by row. The closing lines are those a save writes too.
const std::string kSample = "3 2\n.0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";

class DocTest : public GuiTest {
protected:
    DocTest()
    {
        // What the status bar showed of a job's progress as it moved and once it finished.
        StatusBar* bar = frame.m_status;
        QObject::connect(&doc, &CorvaneDoc::progressBegun, &doc, [this] { seen = {}; });
        QObject::connect(&doc, &CorvaneDoc::progressMoved, &doc, [this, bar] {
            const bool shown = bar->ProgressBar()->isVisible() && bar->ProgressText()->isVisible();
            seen.texts.insert(shown ? bar->ProgressText()->text() : "(hidden)");
            seen.values.push_back(bar->ProgressBar()->value());
        });
        QObject::connect(&doc, &CorvaneDoc::jobFinished, &doc, [this, bar] {
            seen.shownAtEnd = bar->ProgressBar()->isVisible() || bar->ProgressText()->isVisible();
        });
    }
    // The last job showed `text` beside a bar that filled in order and was gone when the job
    // finished.
    void expectProgress(const QString& text) const
    {
        EXPECT_EQ(seen.texts, std::set<QString>{text});
        EXPECT_FALSE(seen.values.empty());
        EXPECT_TRUE(std::is_sorted(seen.values.begin(), seen.values.end()));
        EXPECT_FALSE(seen.shownAtEnd);
    }
    // The result of the job `started` says began; of `d`, the fixture's document unless told.
    static JobResult finish(bool started, CorvaneDoc& d)
    {
        EXPECT_TRUE(started) << "no job started";
        return FinishJob(d);
    }
    JobResult finish(bool started) { return finish(started, doc); }
    void newMap(int width, int height)
    {
        ASSERT_TRUE(RunJob(doc, [&] { return doc.NewMap(width, height); }));
    }
    void open(const std::string& name)
    {
        ASSERT_TRUE(RunJob(doc, [&] { return doc.Open(path(name)); }));
    }
    std::string scratch()
    {
        doc.GetMapStore().Flush();
        return ReadFile(doc.GetMapStore().GetScratchPath());
    }
    // The names in the scratch folder.
    std::vector<std::string> scratchFiles() const { return FolderEntries(scratchDir.path()); }
    BigScrollView& view() { return frame.m_view->view(); }

    CorvaneDoc doc;
    DocHarness frame{doc};
    struct {
        std::set<QString> texts;
        std::vector<int> values;
        bool shownAtEnd = true;
    } seen;
};

TEST_F(DocTest, ANewDocumentHasNoMapAndRefusesTheJobsThatNeedOne)
{
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(doc.GetWidth(), 0);
    EXPECT_EQ(doc.GetHeight(), 0);
    EXPECT_FALSE(doc.GetMapStore().HasMap());
    EXPECT_EQ(view().MaxX(), -1);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanSave());

    QSignalSpy busy(&doc, &CorvaneDoc::busyChanged);
    const struct {
        const char* name;
        std::function<bool()> start;
    } refused[] = {
        {"save", [this] { return doc.Save(path("map.txt")); }},
        {"read", [this] { return doc.Read([](MapStore&, MapProgress&) {}); }},
        {"reload without a file", [this] { return doc.Reload(); }},
        {"fill", [this] { return doc.FillAt(0, 0); }},
        {"undo", [this] { return doc.Undo(); }},
        {"redo", [this] { return doc.Redo(); }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.start());
        EXPECT_FALSE(doc.IsBusy());
    }
    EXPECT_EQ(busy.count(), 0);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{});
}

TEST_F(DocTest, NewMapIsFilledBehindAProgressBar)
{
    doc.Editing().SetBrush(0x35);
    newMap(100, 50);
    EXPECT_EQ(doc.GetWidth(), 100);
    EXPECT_EQ(doc.GetHeight(), 50);
    EXPECT_EQ(scratch(), std::string(5000, '\0'));
    EXPECT_TRUE(doc.IsModified());  // a new map counts as changed
    EXPECT_EQ(doc.GetBrush(), 0);
    EXPECT_TRUE(doc.Editing().IsElevationChanged());
    EXPECT_EQ(view().MaxX(), 99);
    EXPECT_EQ(view().MaxY(), 49);
    expectProgress("Creating Map...");
    EXPECT_EQ(seen.values.back(), 5000);

    // In place of a named map the new one is untitled.
    dir.write("map.txt", kSample);
    open("map.txt");
    newMap(2, 2);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.GetPathName().isEmpty());
}

TEST_F(DocTest, OpenAndSaveGiveTheFileBytesAndSavingClearsTheChange)
{
    dir.write("map.txt", kSample);
    open("map.txt");
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x18\x0C", 6));
    EXPECT_EQ(doc.GetWidth(), 3);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view().MaxX(), 2);
    expectProgress("Loading Map...");
    EXPECT_EQ(doc.GetTitle(), "map.txt");
    EXPECT_EQ(doc.GetPathName(), path("map.txt"));

    const BYTE fire = 0x0A;
    doc.GetMapStore().SetCell(0, 1, fire);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("saved.txt")); }));
    EXPECT_EQ(dir.read("saved.txt"), "3 2\n.0~2^A\n&0+1-0\n-1\n-1 -1 -1 -1\n");
    EXPECT_FALSE(doc.IsModified());
    expectProgress("Saving Map...");
    // The document goes by the file it was saved to.
    EXPECT_EQ(doc.GetTitle(), "saved.txt");
    EXPECT_EQ(doc.GetPathName(), path("saved.txt"));

    doc.GetMapStore().SetCell(0, 0, fire);
    const JobResult failed = finish(doc.Save(path("missing/saved.txt")));
    EXPECT_EQ(failed.status, JobResult::Status::failed);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "saved.txt");
    const QString saved = "The map could not be saved to \"" + path("missing/saved.txt") +
                          "\"; the file on disk was not changed.\n\n";
    EXPECT_TRUE(failed.message.startsWith(saved)) << failed.message.toStdString();
    EXPECT_TRUE(failed.message.contains("No such file or directory"));
    EXPECT_TRUE(failed.caption.isEmpty());
}

// A FIFO cannot be renamed over: the map goes through it, and it stays a FIFO.
TEST_F(DocTest, SavingToAFifoWritesTheMapThroughIt)
{
    dir.write("map.txt", kSample);
    open("map.txt");
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("copy.txt")); }));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = ReadFile(dir.file("fifo")); });
    const bool saved = RunJob(doc, [this] { return doc.Save(path("fifo")); });
    // A save that never opened the FIFO must not leave the reader waiting for a writer.
    if (!saved) {
        int fd;
        while ((fd = ::open(dir.file("fifo").c_str(), O_WRONLY | O_NONBLOCK)) < 0)
            std::this_thread::yield();
        ::close(fd);
    }
    reader.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(piped, dir.read("copy.txt"));
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(DocTest, FailedLoads)
{
    const struct {
        const char* name;
        std::string file;
        bool opened;
        bool keepsEarlierMap;  // otherwise: no map, untitled
        const char* caption;
        std::string message;
    } rows[] = {
        {"zero size", "0 5\n", false, true, "Error!",
         "The map file \"%1\" could not be opened.\n\n"
         "The dimensions of the map is either too small or this is not a valid map file."},
        {"too large", "45001 10\n", false, true, "Error!",
         "The map file \"%1\" could not be opened.\n\n"
         "The dimensions of the map is far too large."},
        {"empty file", "", false, true, "Error!",
         "The map file \"%1\" could not be opened.\n\n"
         "The dimensions of the map is either too small or this is not a valid map file."},
        {"invalid cell", "3 2\n.0~2^A\n'3X1-0\n", false, true, "Error!",
         "The map file \"%1\" has an invalid terrain character at line 3, cell 2.\n"
         "The map was not loaded."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        dir.write("good.txt", kSample);
        open("good.txt");
        dir.write("bad.txt", r.file);
        const JobResult result = finish(doc.Open(path("bad.txt")));
        EXPECT_EQ(result.Succeeded(), r.opened);
        EXPECT_EQ(result.message, QString::fromStdString(r.message).arg(path("bad.txt")));
        EXPECT_EQ(result.caption, r.caption);
        EXPECT_FALSE(seen.shownAtEnd);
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
    const JobResult warned = finish(doc.Open(path("short.txt")));
    EXPECT_TRUE(warned.Succeeded());
    EXPECT_EQ(warned.message, "The map file \"" + path("short.txt") +
                                  "\" ends early, at line 3, cell 2.\n"
                                  "Each missing hex repeats the last hex read.");
    EXPECT_TRUE(warned.caption.isEmpty());
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x31\x31", 6));

    const JobResult missing = finish(doc.Open(path("nowhere.txt")));
    EXPECT_EQ(missing.status, JobResult::Status::failed);
    EXPECT_EQ(missing.message, "The map file \"" + path("nowhere.txt") +
                                   "\" could not be opened.\n\n"
                                   "No such file or directory");
    EXPECT_TRUE(missing.caption.isEmpty());
}

TEST_F(DocTest, RowCutAfterATerrainCharacterLoadsAndWarnsOfItsLine)
{
    dir.write("cut.txt", "3 3\n.0.0.0\n.0.0^\n.0.0~\n");
    const JobResult warned = finish(doc.Open(path("cut.txt")));
    EXPECT_TRUE(warned.Succeeded());
    EXPECT_EQ(warned.message, "The map file \"" + path("cut.txt") +
                                  "\" has a row cut short after a terrain character at line 3"
                                  " (2 such rows).\nThat hex reads with elevation 0.");
    EXPECT_EQ(scratch(), std::string("\0\0\0\0\0\x03\0\0\x04", 9));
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
        dir.write("map.txt", r.file);
        const JobResult result = finish(doc.Open(path("map.txt")));
        const QString named = "The map file \"" + path("map.txt") + "\" " + r.place + ".\n";
        EXPECT_TRUE(result.message.startsWith(named)) << result.message.toStdString();
    }
}

TEST_F(DocTest, FailuresAreToldInTheResultWithNoBoxAndNoWaitCursor)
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
    // Where the main window shows the result's message, no wait cursor is up.
    bool cursorAtTheEnd = false;
    QObject::connect(&doc, &CorvaneDoc::jobFinished, &doc, [&cursorAtTheEnd] {
        cursorAtTheEnd = cursorAtTheEnd || QApplication::overrideCursor() != nullptr;
    });
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove(dir.file("map.txt"));
        if (r.file)
            dir.write("map.txt", r.file);
        JobResult result = finish(doc.Open(path("map.txt")));
        if (r.save) {
            ASSERT_TRUE(result.Succeeded());
            result = finish(doc.Save(path("missing/map.txt")));
            EXPECT_EQ(result.status, JobResult::Status::failed);
        }
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_FALSE(cursorAtTheEnd);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // nor once the work has ended
    }
}

TEST_F(DocTest, TheChangedStateIsToldEachTimeItFlips)
{
    std::vector<bool> flips;
    QObject::connect(&doc, &CorvaneDoc::modifiedChanged,
                     [&flips](bool modified) { flips.push_back(modified); });
    newMap(2, 2);  // a new map counts as changed
    EXPECT_EQ(flips, std::vector<bool>{true});
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("map.txt")); }));
    EXPECT_EQ(flips, (std::vector<bool>{true, false}));
    const BYTE water = 0x04;
    doc.GetMapStore().SetCell(0, 0, water);
    doc.GetMapStore().SetCell(1, 0, water);  // already changed: nothing more to tell
    EXPECT_EQ(flips, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(doc.IsModified());
    open("map.txt");  // the file as saved
    EXPECT_EQ(flips, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocTest, ADueSyncWaitsForTheDiskOffTheWindowsThread)
{
    dir.write("map.txt", kSample);
    open("map.txt");
    MapStore& store = doc.GetMapStore();
    // Changed already, as after an undo past the save: the change itself describes nothing,
    // so only the sync can.
    store.SetDirty(true);
    std::mutex lock;
    std::vector<std::thread::id> syncers;
    store.SetSyncListener([&] {
        const std::lock_guard<std::mutex> hold(lock);
        syncers.push_back(std::this_thread::get_id());
    });
    const BYTE water = 0x04;
    store.SetCell(2, 1, water);
    const std::string about = ScratchDescriptionPath(store.GetScratchPath());
    ASSERT_FALSE(std::filesystem::exists(about));

    doc.SyncScratch();
    doc.WaitForSync();
    {
        const std::lock_guard<std::mutex> hold(lock);
        ASSERT_EQ(syncers.size(), 1u);
        EXPECT_NE(syncers[0], std::this_thread::get_id());
    }
    ScratchDescription told;
    Text problem;
    ASSERT_TRUE(told.Read(about, problem)) << problem.English();
    EXPECT_TRUE(told.unsaved);
    EXPECT_EQ(told.width, 3);
    EXPECT_EQ(told.mapPath, dir.file("map.txt"));
    EXPECT_EQ(static_cast<BYTE>(ReadFile(store.GetScratchPath()).at(5)), water);
}

TEST_F(DocTest, ABlankNewMapNeedsNoSync)
{
    newMap(3, 2);
    EXPECT_FALSE(doc.GetMapStore().IsUnsynced());
    // Its description is there before the first change.
    const std::string scratch = doc.GetMapStore().GetScratchPath();
    EXPECT_TRUE(std::filesystem::exists(ScratchDescriptionPath(scratch)));
    const BYTE water = 0x04;
    doc.GetMapStore().SetCell(0, 0, water);
    EXPECT_TRUE(doc.GetMapStore().IsUnsynced());
}

TEST_F(DocTest, MapsAreBuiltAsideAndOnlyAWholeOneReplacesTheCurrentMap)
{
    dir.write("good.txt", kSample);
    open("good.txt");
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
        EXPECT_EQ(finish(doc.Open(path(name))).status, JobResult::Status::failed);
        EXPECT_EQ(doc.GetMapStore().GetScratchPath(), scratchPath);
        EXPECT_EQ(scratch(), before);
        EXPECT_EQ(doc.GetTitle(), "good.txt");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(view().MaxX(), 2);
        EXPECT_EQ(scratchFiles().size(), 2u);  // the scratch and its description
    }

    // A map that loads replaces it, and the old scratch is gone.
    dir.write("other.txt", "1 1\n~3\n");
    open("other.txt");
    EXPECT_NE(doc.GetMapStore().GetScratchPath(), scratchPath);
    EXPECT_FALSE(std::filesystem::exists(scratchPath));
    EXPECT_EQ(scratch(), "\x34");
    EXPECT_EQ(scratchFiles(), std::vector<std::string>{
                                  std::filesystem::path(doc.GetMapStore().GetScratchPath())
                                      .filename()});
    // Nothing of the editor's is left in the folder it was started from.
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"bad-cell.txt", "bad-header.txt",
                                                            "good.txt", "other.txt"}));
}

TEST_F(DocTest, AScratchFolderThatCannotBeUsedIsShownAndKeepsTheMap)
{
    dir.write("map.txt", kSample);
    open("map.txt");
    // The folder named is a plain file: no scratch can be made in it.
    dir.write("not-a-folder", "");
    setenv("CORVANE_SCRATCH_DIR", dir.file("not-a-folder").c_str(), 1);
    CorvaneDoc other;
    setenv("CORVANE_SCRATCH_DIR", scratchDir.path().c_str(), 1);
    // The same map, in a document with the broken folder.
    other.GetMapStore().Swap(doc.GetMapStore());

    const JobResult loaded = finish(other.Open(path("map.txt")), other);
    const JobResult created = finish(other.NewMap(4, 4), other);
    const QString where = "No scratch file could be made in \"" +
                          QString::fromStdString(dir.file("not-a-folder")) +
                          "\", so the map was not ";
    for (const auto& [result, what] :
         {std::pair{loaded, "loaded."}, std::pair{created, "created."}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(result.status, JobResult::Status::failed);
        EXPECT_TRUE(result.message.startsWith(where + what)) << result.message.toStdString();
        EXPECT_EQ(result.caption, "Error!");
    }
    EXPECT_TRUE(other.GetMapStore().HasMap());
    EXPECT_EQ(other.GetMapStore().Width(), 3);
    doc.GetMapStore().Swap(other.GetMapStore());
}

TEST_F(DocTest, ALiveScratchIsNeitherOpenedNorSavedOver)
{
    dir.write("map.txt", kSample);
    open("map.txt");
    const QString scratchPath = QString::fromStdString(doc.GetMapStore().GetScratchPath());
    const std::string before = scratch();
    std::filesystem::create_symlink(doc.GetMapStore().GetScratchPath(), dir.file("link"));

    for (const QString& target : {scratchPath, path("link")}) {
        SCOPED_TRACE(target.toStdString());
        const JobResult opened = finish(doc.Open(target));
        const JobResult saved = finish(doc.Save(target));
        EXPECT_EQ(opened.status, JobResult::Status::failed);
        EXPECT_EQ(saved.status, JobResult::Status::failed);
        EXPECT_TRUE(
            opened.message.contains("is the scratch file of a running editor; it cannot be opened"))
            << opened.message.toStdString();
        EXPECT_TRUE(saved.message.contains("it cannot be saved over"))
            << saved.message.toStdString();
        EXPECT_EQ(scratch(), before);
        EXPECT_EQ(doc.GetMapStore().GetScratchPath(), scratchPath.toStdString());
        EXPECT_EQ(doc.GetTitle(), "map.txt");
    }
}

TEST_F(DocTest, ALeftBehindMapIsRecoveredInPlaceUnderItsName)
{
    // An editor that ended without closing leaves its scratch and description, unlocked.
    dir.write("map.txt", kSample);
    std::string left;
    {
        CorvaneDoc crashed;
        ASSERT_TRUE(RunJob(crashed, [&] { return crashed.Open(path("map.txt")); }));
        const BYTE fire = 0x0A;
        crashed.GetMapStore().SetCell(2, 1, fire);
        crashed.GetMapStore().Flush();
        left = LeaveBehind(crashed.GetMapStore().GetScratchPath(), scratchDir.file("left.scratch"));
    }
    const std::vector<RecoverableMap> maps = FindRecoverableMaps(doc.GetScratchFolder());
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].mapPath, dir.file("map.txt"));

    QSignalSpy recent(&doc, &CorvaneDoc::addToRecentFileList);
    ASSERT_TRUE(RunJob(doc, [&] { return doc.Recover(maps[0]); }));
    EXPECT_EQ(doc.GetMapStore().GetScratchPath(), left);  // no copy
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x18\x0A", 6));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path("map.txt"));
    EXPECT_EQ(doc.GetTitle(), "map.txt");
    EXPECT_EQ(recent.count(), 0);  // it was not opened from the file
    EXPECT_EQ(doc.GetWidth(), 3);
    EXPECT_EQ(view().MaxX(), 2);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(doc.GetPathName()); }));
    EXPECT_EQ(dir.read("map.txt"), "3 2\n.0~2^A\n'3+1&0\n-1\n-1 -1 -1 -1\n");
    EXPECT_FALSE(doc.IsModified());
}

// The system allows any bytes in a name; what opens must save and recover under that name.
TEST_F(DocTest, ANameThatIsNotUtf8OpensSavesAndRecoversUnderItsOwnBytes)
{
    const std::string name = "map\xFF.txt";
    const QString file = QString::fromStdU16String(FileNameToText(dir.file(name)));
    dir.write(name, kSample);
    std::string left;
    {
        CorvaneDoc crashed;
        const JobResult opened = finish(crashed.Open(file), crashed);
        ASSERT_TRUE(opened.Succeeded()) << opened.message.toStdString();
        EXPECT_EQ(crashed.GetPathName(), file);
        const BYTE fire = 0x0A;
        crashed.GetMapStore().SetCell(2, 1, fire);
        crashed.GetMapStore().Flush();
        left = LeaveBehind(crashed.GetMapStore().GetScratchPath(), scratchDir.file("left.scratch"));
    }
    const std::vector<RecoverableMap> maps = FindRecoverableMaps(doc.GetScratchFolder());
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].mapPath, dir.file(name));
    ASSERT_TRUE(RunJob(doc, [&] { return doc.Recover(maps[0]); }));
    EXPECT_EQ(doc.GetPathName(), file);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(doc.GetPathName()); }));
    EXPECT_EQ(dir.read(name), "3 2\n.0~2^A\n'3+1&0\n-1\n-1 -1 -1 -1\n");

    const QString other = QString::fromStdU16String(FileNameToText(dir.file("\xFE\xFF.txt")));
    ASSERT_TRUE(RunJob(doc, [&] { return doc.Save(other); }));
    EXPECT_EQ(dir.read("\xFE\xFF.txt"), dir.read(name));
    EXPECT_EQ(doc.GetPathName(), other);
}

// Whether a save would overwrite a change made outside: the document knows its file as it
// opened or saved it, and only that file counts.
TEST_F(DocTest, ChangedOnDiskIsTheOwnFileNoLongerAsOpenedOrSaved)
{
    const auto rewrite = [this](const std::string& bytes, bool rename) {
        if (!rename)
            return dir.write("map.txt", bytes);
        dir.write("new.txt", bytes);
        std::filesystem::rename(dir.file("new.txt"), dir.file("map.txt"));
    };
    const struct {
        const char* name;
        std::function<void()> outside;  // what happens to the file after it is opened
        bool changed;
    } rows[] = {
        {"untouched", [] {}, false},
        {"rewritten in place, another size", [&] { rewrite("1 1\n.0\n", false); }, true},
        {"the same bytes renamed over it", [&] { rewrite(kSample, true); }, true},
        {"removed", [&] { std::filesystem::remove(dir.file("map.txt")); }, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        dir.write("map.txt", kSample);
        open("map.txt");
        r.outside();
        EXPECT_EQ(doc.ChangedOnDisk(path("map.txt")), r.changed);
        EXPECT_FALSE(doc.ChangedOnDisk(path("other.txt")));
        // A save of its own is no change.
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("map.txt")); }));
        EXPECT_FALSE(doc.ChangedOnDisk(path("map.txt")));
    }
    // Saved as another file, the old one is no longer the document's.
    dir.write("map.txt", kSample);
    open("map.txt");
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("saved.txt")); }));
    rewrite("1 1\n.0\n", false);
    EXPECT_FALSE(doc.ChangedOnDisk(path("map.txt")));

    // A recovered map knows the file as its lost editor had it when the description says so;
    // from a description that does not, whatever is there counts as changed.
    const struct {
        const char* name;
        bool told;                    // the description names the file as opened
        std::function<void()> after;  // what happened to the file after the crash
        bool changed;
    } recoveries[] = {
        {"unchanged", true, [] {}, false},
        {"saved over by another recovery", true,
         [&] {
             const std::vector<RecoverableMap> other = FindRecoverableMaps(doc.GetScratchFolder());
             ASSERT_EQ(other.size(), 2u);
             CorvaneDoc first;
             ASSERT_TRUE(RunJob(first, [&] { return first.Recover(other[0]); }));
             first.GetMapStore().SetCell(1, 0, 0x0A);
             ASSERT_TRUE(RunJob(first, [&] { return first.Save(path("map.txt")); }));
         },
         true},
        {"an older description", false, [] {}, true},
    };
    for (const auto& r : recoveries) {
        SCOPED_TRACE(r.name);
        dir.write("map.txt", kSample);
        for (const std::string left : {"a", "b"}) {
            CorvaneDoc crashed;
            ASSERT_TRUE(RunJob(crashed, [&] { return crashed.Open(path("map.txt")); }));
            crashed.GetMapStore().SetCell(0, 0, 0x0A);
            crashed.GetMapStore().Flush();
            const std::string scratch =
                LeaveBehind(crashed.GetMapStore().GetScratchPath(),
                            scratchDir.file(left + std::to_string(&r - recoveries) + ".scratch"));
            ScratchDescription about;
            Text problem;
            ASSERT_TRUE(about.Read(ScratchDescriptionPath(scratch), problem)) << problem.English();
            EXPECT_TRUE(about.mapFile.has_value());
            if (!r.told) {
                about.mapFile.reset();
                about.Write(ScratchDescriptionPath(scratch));
            }
        }
        r.after();
        const std::vector<RecoverableMap> maps = FindRecoverableMaps(doc.GetScratchFolder());
        ASSERT_FALSE(maps.empty());
        ASSERT_TRUE(RunJob(doc, [&] { return doc.Recover(maps.back()); }));
        EXPECT_EQ(doc.ChangedOnDisk(path("map.txt")), r.changed);
        // Out of the way of the next row: saved, the file is the document's own again.
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("map.txt")); }));
        EXPECT_FALSE(doc.ChangedOnDisk(path("map.txt")));
        for (const RecoverableMap& map : FindRecoverableMaps(doc.GetScratchFolder()))
            DiscardRecoverableMap(map);
    }
    std::filesystem::remove(dir.file("map.txt"));
    EXPECT_FALSE(doc.ChangedOnDisk(path("map.txt")));
}

// What the description tells a recovery of the file stays the file as opened, also after the
// history came back to the save point and left it again.
TEST_F(DocTest, TheDescriptionKnowsTheFileAsOpenedThroughTheHistory)
{
    const auto paint = [this] {
        doc.BeginStep("Paint");
        const BYTE fire = 0x0A;
        doc.StepWriter().WriteRun(0, 0, 1, &fire);
        doc.EndStep();
    };
    const struct {
        const char* name;
        bool undoFirst;
    } rows[] = {{"the first change", false}, {"a change after an undo to the save point", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        dir.write("map.txt", kSample);
        open("map.txt");
        struct stat st {};
        ASSERT_EQ(::stat(dir.file("map.txt").c_str(), &st), 0);
        if (r.undoFirst) {
            paint();
            ASSERT_TRUE(RunJob(doc, [this] { return doc.Undo(); }));
            ASSERT_FALSE(doc.IsModified());
        }
        paint();
        ScratchDescription about;
        Text problem;
        ASSERT_TRUE(about.Read(ScratchDescriptionPath(doc.GetMapStore().GetScratchPath()), problem))
            << problem.English();
        ASSERT_TRUE(about.mapFile.has_value());
        EXPECT_EQ(about.mapFile->inode, static_cast<std::uint64_t>(st.st_ino));
        EXPECT_EQ(about.mapFile->size, static_cast<std::int64_t>(st.st_size));
        EXPECT_EQ(about.mapFile->modifiedNsec, static_cast<std::int64_t>(st.st_mtim.tv_nsec));
    }
}

TEST_F(DocTest, ElevationComboAndBrushKeepInStep)
{
    // The combo as the main window wires it: its choice posted to the editing state, and the
    // state's selection shown.
    EditingState& editing = doc.Editing();
    QComboBox elevation;
    for (int level = 0; level <= 9; ++level)
        elevation.addItem(QString::number(level));
    QObject::connect(&elevation, &QComboBox::activated, &editing,
                     &EditingState::OnElevationChosen, Qt::QueuedConnection);
    QObject::connect(&editing, &EditingState::elevationSelChanged, &elevation,
                     &QComboBox::setCurrentIndex);
    const auto select = [&](int index) {
        elevation.setCurrentIndex(index);
        emit elevation.activated(index);
    };

    // The user picks 2: it reaches the brush once the posted choice is carried out.
    editing.SetBrush(0x04);
    select(2);
    EXPECT_EQ(doc.GetBrush(), 0x04);
    QApplication::processEvents();
    EXPECT_EQ(doc.GetBrush(), 0x24);

    // "Level 5" from the menu: the combo follows once the posted commands have run, and the
    // brush keeps 5.
    editing.SetBrushElevation(5);
    EXPECT_EQ(doc.GetBrush(), 0x54);
    EXPECT_TRUE(editing.IsElevationChanged());
    QApplication::processEvents();
    EXPECT_EQ(elevation.currentIndex(), 5);
    EXPECT_FALSE(editing.IsElevationChanged());
    QApplication::processEvents();
    EXPECT_EQ(doc.GetBrush(), 0x54);

    // A level command before the combo's own command overrides the user's choice.
    select(1);
    editing.SetBrushElevation(7);
    QApplication::processEvents();
    EXPECT_EQ(elevation.currentIndex(), 7);
    EXPECT_EQ(editing.ElevationSel(), 7);
    EXPECT_EQ(doc.GetBrush(), 0x74);
}

TEST_F(DocTest, WhatOthersWatchIsSignalled)
{
    QSignalSpy brushes(&doc.Editing(), &EditingState::brushChanged);
    QSignalSpy maps(&doc, &CorvaneDoc::mapChanged);
    QSignalSpy titles(&doc, &CorvaneDoc::titleChanged);
    QSignalSpy recent(&doc, &CorvaneDoc::addToRecentFileList);
    const auto brushesSeen = [&brushes] {
        std::vector<int> seen;
        for (const QList<QVariant>& args : brushes)
            seen.push_back(args.at(0).toInt());
        brushes.clear();
        return seen;
    };
    const auto titlesSeen = [&titles] {
        std::vector<QString> seen;
        for (const QList<QVariant>& args : titles)
            seen.push_back(args.at(0).toString());
        titles.clear();
        return seen;
    };

    EXPECT_FALSE(doc.CanSave());

    const struct {
        const char* name;
        std::function<void()> action;
        std::vector<int> brushes;
    } rows[] = {
        {"terrain", [this] { doc.Editing().SetBrushTerrain(4); }, {0x04}},
        {"level", [this] { doc.Editing().SetBrushElevation(3); }, {0x34}},
        {"the same terrain again", [this] { doc.Editing().SetBrushTerrain(4); }, {}},
        {"a whole brush", [this] { doc.Editing().SetBrush(0x7A); }, {0x7A}},
        {"the combo's choice", [this] { doc.Editing().OnElevationChosen(2); }, {0x2A}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QApplication::processEvents();  // any level command has reached the combo
        r.action();
        EXPECT_EQ(brushesSeen(), r.brushes);
    }

    // New, Open and recovery replace the map: signalled once each, after the map is in place.
    bool hadMapWhenTold = false;
    QObject::connect(&doc, &CorvaneDoc::mapChanged,
                     [&] { hadMapWhenTold = doc.GetMapStore().HasMap() && doc.CanSave(); });
    newMap(2, 2);
    EXPECT_EQ(maps.count(), 1);
    EXPECT_TRUE(hadMapWhenTold);
    EXPECT_EQ(brushesSeen(), std::vector<int>{0});  // a new map starts with a clear brush
    EXPECT_EQ(titlesSeen(), std::vector<QString>{"Untitled"});
    dir.write("map.txt", kSample);
    open("map.txt");
    EXPECT_EQ(maps.count(), 2);
    EXPECT_EQ(titlesSeen(), std::vector<QString>{"map.txt"});
    ASSERT_EQ(recent.count(), 1);
    EXPECT_EQ(recent.takeFirst().at(0).toString(), path("map.txt"));
    dir.write("bad.txt", "0 0\n");
    EXPECT_EQ(finish(doc.Open(path("bad.txt"))).status, JobResult::Status::failed);
    EXPECT_EQ(maps.count(), 2);  // a failed load replaces nothing
    EXPECT_EQ(titlesSeen(), std::vector<QString>{});
    EXPECT_EQ(recent.count(), 0);
    // A reload keeps the name and the recent files as they were.
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Reload(); }));
    EXPECT_EQ(maps.count(), 3);
    EXPECT_EQ(doc.GetTitle(), "map.txt");
    EXPECT_EQ(recent.count(), 0);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("copy.txt")); }));
    EXPECT_EQ(maps.count(), 3);
    EXPECT_EQ(titlesSeen(), std::vector<QString>{"copy.txt"});
    ASSERT_EQ(recent.count(), 1);
    EXPECT_EQ(recent.takeFirst().at(0).toString(), path("copy.txt"));
}

TEST_F(DocTest, TheStatusBarsProgressFollowsItsRangeAndStartsAfreshEachTime)
{
    StatusBar* bar = frame.m_status;
    QProgressBar* progress = bar->ProgressBar();
    EXPECT_FALSE(progress->isVisible());
    bar->BeginProgress("Loading Map...", 0, 2'025'000'000);  // the largest map's hexes
    EXPECT_TRUE(progress->isVisible());
    const struct {
        int pos;
        int value;
    } moves[] = {{1'000'000'000, 1'000'000'000},
                 {2'025'000'000, 2'025'000'000},
                 {2'100'000'000, 2'025'000'000},
                 {-5, 0}};
    for (const auto& m : moves) {
        bar->SetProgressPos(m.pos);
        EXPECT_EQ(progress->value(), m.value) << m.pos;
    }
    bar->SetProgressPos(700);
    bar->EndProgress();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(bar->ProgressText()->isVisible());
    // A second run begins empty, with its own text and range.
    bar->BeginProgress("Saving Map...", 10, 20);
    EXPECT_EQ(bar->ProgressText()->text(), "Saving Map...");
    EXPECT_EQ(progress->value(), 10);
    EXPECT_EQ(progress->maximum(), 20);
    bar->EndProgress();
}

}  // namespace

namespace {

// Points the open file at `path` (removed from its folder while open, or not) to /dev/full:
// its later writes fail for want of room.
void FillUpTheDiskUnder(const std::string& path)
{
    const std::string wanted =
        (std::filesystem::canonical(std::filesystem::path(path).parent_path()) /
         std::filesystem::path(path).filename())
            .string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target != wanted && target != wanted + " (deleted)")
            continue;
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        ASSERT_GE(::dup2(full, std::stoi(entry.path().filename().string())), 0);
        ::close(full);
        return;
    }
    FAIL() << "no open file " << path;
}

// A stroke on the UI thread whose journal cannot be written: the step is taken back and the
// user told through troubleReported, later; nothing is thrown into the event that painted.
TEST_F(DocTest, AStrokeTheJournalRefusesIsTakenBackAndSaidNotThrown)
{
    newMap(40, 30);
    const std::string before = scratch();
    FillUpTheDiskUnder(UndoJournalPath(doc.GetMapStore().GetScratchPath()));
    QSignalSpy trouble(&doc, &CorvaneDoc::troubleReported);
    EXPECT_NO_THROW({
        doc.BeginStep("Paint");
        for (int y = 0; y < 30; ++y) {
            const std::vector<BYTE> cells(40, ComposeCell(TERRAIN_WATER, y % 16));
            doc.StepWriter().WriteRun(0, y, 40, cells.data());
        }
        doc.EndStep();
    });
    EXPECT_EQ(trouble.count(), 0);  // not from inside the stroke
    QApplication::processEvents();
    ASSERT_EQ(trouble.count(), 1);
    EXPECT_TRUE(trouble.front().front().toString().startsWith(
        "The map's scratch file could not be used."));
    EXPECT_EQ(scratch(), before);
    EXPECT_FALSE(doc.CanUndo());
}

}  // namespace

namespace {

// A step that is a job and outgrows the journal goes on, and its result says the history went;
// one whose journal cannot be written is taken back, and its result says so and why.
// A job's box of changed hexes is gathered for a while before it goes out; whatever is still
// gathered when the job ends reaches those who follow the map (the overview) before the end.
TEST_F(DocTest, AJobsChangedHexesAreAllToldBeforeItsEnd)
{
    newMap(40, 80);
    QRect told;
    QRect toldAtEnd;
    QObject::connect(&doc, &CorvaneDoc::cellsChanged, &doc,
                     [&told](const QRect& hexes) { told |= hexes; });
    QObject::connect(&doc, &CorvaneDoc::jobFinished, &doc, [&] { toldAtEnd = told; });
    doc.RunStep("Rectangle", CorvaneDoc::kWorkerStepHexes, [this] {
        const std::vector<BYTE> cells(40, ComposeCell(TERRAIN_WATER, 1));
        for (int y = 0; y < 80; ++y) {
            doc.StepWriter().WriteRun(0, y, 40, cells.data());
            // The window's thread has taken up the first row's news before the rest is
            // written, so that the box is being gathered as the job ends.
            if (y == 0)
                QMetaObject::invokeMethod(&doc, [] {}, Qt::BlockingQueuedConnection);
        }
    });
    ASSERT_TRUE(finish(doc.IsBusy()).Succeeded());
    EXPECT_EQ(toldAtEnd, QRect(0, 0, 40, 80));
}

TEST_F(DocTest, AStepJobPastTheCapOrRefusedByTheJournalSaysWhatBecameOfIt)
{
    const auto paint = [this](bool fill) {
        if (fill)
            return doc.FillAt(0, 0);
        doc.RunStep("Rectangle", CorvaneDoc::kWorkerStepHexes, [this] {
            for (int y = 0; y < 30; ++y) {
                std::vector<BYTE> cells(40);
                for (int x = 0; x < 40; ++x)
                    cells[x] = ComposeCell(x % 13, y % 16);
                doc.StepWriter().WriteRun(0, y, 40, cells.data());
            }
        });
        return doc.IsBusy();
    };
    // A rectangle that large is asked about first (see below): the answer is Yes.
    QObject::connect(&doc, &CorvaneDoc::stepNeedsConsent, &doc,
                     [](const QString&, const std::function<void()>& go) { go(); });
    for (const bool fill : {true, false}) {
        const QString step = fill ? "fill" : "rectangle";
        SCOPED_TRACE(step.toStdString());

        doc.SetJournalCap(1024);
        newMap(40, 80);
        doc.Editing().SetBrush(ComposeCell(TERRAIN_WATER, 1));
        const JobResult passed = finish(paint(fill));
        EXPECT_TRUE(passed.Succeeded());
        EXPECT_EQ(passed.message, "The " + step +
                                      " cannot be undone: it grew larger than the undo history's "
                                      "limit of 1 KiB, so the history was cleared and the " +
                                      step + " went on.");
        EXPECT_NE(scratch(), std::string(3200, '\0'));
        EXPECT_FALSE(doc.CanUndo());

        doc.SetJournalCap(UndoJournal::kDefaultCap);
        newMap(40, 80);
        doc.Editing().SetBrush(ComposeCell(TERRAIN_WATER, 1));
        FillUpTheDiskUnder(UndoJournalPath(doc.GetMapStore().GetScratchPath()));
        const JobResult refused = finish(paint(fill));
        EXPECT_EQ(refused.status, JobResult::Status::failed);
        EXPECT_TRUE(refused.message.startsWith("The " + step +
                                               " was taken back: the map is as it was before "
                                               "it.\n\n"))
            << refused.message.toStdString();
        EXPECT_TRUE(refused.message.contains("No space left on device"))
            << refused.message.toStdString();
        EXPECT_EQ(scratch(), std::string(3200, '\0'));
        EXPECT_FALSE(doc.CanUndo());
    }
}

}  // namespace

namespace {

// A line or rectangle that cannot fit the undo history whatever it paints over is asked about
// first; one that may fit goes ahead. Nothing is written until the answer.
TEST_F(DocTest, AStepCertainToOutgrowTheJournalWaitsForConsent)
{
    doc.SetJournalCap(1024);
    newMap(40, 80);
    const std::string blank = scratch();
    QSignalSpy asked(&doc, &CorvaneDoc::stepNeedsConsent);
    const auto rectangle = [this](int rows) {
        doc.RunStep("Rectangle", 40 * static_cast<std::uint64_t>(rows), [this, rows] {
            const std::vector<BYTE> cells(40, ComposeCell(TERRAIN_WATER, 1));
            for (int y = 0; y < rows; ++y)
                doc.StepWriter().WriteRun(0, y, 40, cells.data());
        });
    };
    // 80 rows of at least 15 journal bytes each pass 1 KiB; 10 rows may fit.
    rectangle(10);
    EXPECT_EQ(asked.count(), 0);
    EXPECT_TRUE(doc.CanUndo());

    rectangle(80);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.front().front().toString(),
              "This rectangle cannot be undone: it is larger than the undo history's limit of "
              "1 KiB. Go on?");
    EXPECT_EQ(scratch().substr(400), blank.substr(400));  // not yet written
    EXPECT_TRUE(doc.CanUndo());
    const auto go = asked.front().back().value<std::function<void()>>();
    go();
    EXPECT_EQ(scratch(), std::string(3200, static_cast<char>(ComposeCell(TERRAIN_WATER, 1))));
    EXPECT_FALSE(doc.CanUndo());
}

}  // namespace

namespace {

// A stroke on the UI thread that outgrows the journal is painted whole, and the user is told
// once it has ended that it cannot be undone.
TEST_F(DocTest, AStrokePastTheCapIsPaintedAndSaidOnceItEnds)
{
    doc.SetJournalCap(512);
    newMap(40, 30);
    QSignalSpy told(&doc, &CorvaneDoc::troubleReported);
    doc.BeginStep("Paint");
    for (int y = 0; y < 30; ++y) {
        std::vector<BYTE> cells(40);
        for (int x = 0; x < 40; ++x)
            cells[x] = ComposeCell(x % 13 + 1 > 12 ? 1 : x % 13 + 1, y % 16);
        doc.StepWriter().WriteRun(0, y, 40, cells.data());
    }
    doc.EndStep();
    EXPECT_EQ(told.count(), 0);
    QApplication::processEvents();
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.front().front().toString(),
              "The stroke cannot be undone: it grew larger than the undo history's limit of "
              "512 bytes, so the history was cleared and the stroke went on.");
    EXPECT_FALSE(doc.CanUndo());
    BYTE cell = 0;
    doc.GetMapStore().GetCell(39, 29, cell);
    EXPECT_EQ(cell, ComposeCell(1, 13));
}

}  // namespace
