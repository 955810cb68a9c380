// SPDX-License-Identifier: MIT
// Long work as jobs on the worker thread: each job cancelled at several points leaves exactly
// the state before it, a job left alone brings its progress to the end, one job runs at a time
// and its continuation follows its end, and the UI thread gets a stand-in while the job has the
// store, which the view leaves undrawn.

#include <QBackingStore>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "doc/corvane_doc.h"
#include "doc/work_progress.h"
#include "support/doc_harness.h"
#include "support/gui_fixture.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 300;
// Tall enough that a save reports a position between its first and its last: the bar follows
// the disk in chunks of megabytes.
constexpr int kTallHeight = 15000;
const MapCell kSea = ComposeCell(2, 1);
const MapCell kLand = ComposeCell(3, 0);

// Every file of a folder with its bytes.
std::vector<std::pair<std::string, std::string>> FolderBytes(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.emplace_back(entry.path().filename().string(), ReadFile(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

// A map file of W x H clear hexes.
std::string ClearMapFile(int width, int height)
{
    std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            text += ".0";
        text += "\n";
    }
    return text;
}

// Everything a cancelled operation must leave as it found it.
struct DocState {
    int width = 0;
    int height = 0;
    std::string cells;
    bool modified = false;
    QString title;
    QString pathName;
    bool canUndo = false;
    QString undoName;
    bool canRedo = false;
    QString redoName;
    std::vector<std::pair<std::string, std::string>> scratchFolder;
    std::vector<std::pair<std::string, std::string>> mapFolder;

    bool operator==(const DocState&) const = default;
};

// What a failure shows of a state: the bytes by their size and a sum of them.
void PrintTo(const DocState& s, std::ostream* os)
{
    const auto bytes = [](const std::string& b) {
        std::uint64_t sum = 0;
        for (const unsigned char c : b)
            sum = sum * 31 + c;
        return std::to_string(b.size()) + " bytes #" + std::to_string(sum % 100000);
    };
    *os << s.width << " x " << s.height << ", cells " << bytes(s.cells)
        << (s.modified ? ", changed" : "") << ", \"" << s.title.toStdString() << "\" at \""
        << s.pathName.toStdString() << "\", undo " << s.canUndo << " \""
        << s.undoName.toStdString() << "\", redo " << s.canRedo << " \""
        << s.redoName.toStdString() << "\"";
    for (const auto* folder : {&s.scratchFolder, &s.mapFolder})
        for (const auto& [name, content] : *folder)
            *os << "\n  " << name << ": " << bytes(content);
}

// Where a test stops the work.
enum class CancelPoint { none, beforeFirstRow, midway };

class LongWorkTest : public GuiTest {
protected:
    LongWorkTest() { dir.write("other.txt", ClearMapFile(kWidth, kHeight * 2)); }

    // A changed map with a history: a sea filled over a new map, saved as map.txt, then land
    // filled over it, so that the last step is large.
    void makeMapWithHistory(int height = kHeight)
    {
        ASSERT_TRUE(RunJob(doc, [&] { return doc.NewMap(kWidth, height); }));
        ASSERT_TRUE(fill(kSea));
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("map.txt")); }));
        ASSERT_TRUE(fill(kLand));
        ASSERT_TRUE(doc.IsModified());
    }
    // A second fill of the whole map, undone: a step to redo, the map still changed.
    void addStepToRedo()
    {
        ASSERT_TRUE(fill(kSea));
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Undo(); }));
        ASSERT_TRUE(doc.CanRedo());
        ASSERT_TRUE(doc.IsModified());
    }
    // Fills from the top left corner with `brush`, and waits for the fill: whether it was done.
    bool fill(MapCell brush)
    {
        doc.Editing().SetBrush(brush);
        return RunJob(doc, [this] { return doc.FillAt(0, 0); });
    }

    DocState state()
    {
        DocState s;
        s.width = doc.GetWidth();
        s.height = doc.GetHeight();
        doc.GetMapStore().Flush();
        s.cells = ReadFile(doc.GetMapStore().GetScratchPath());
        s.modified = doc.IsModified();
        s.title = doc.GetTitle();
        s.pathName = doc.GetPathName();
        s.canUndo = doc.CanUndo();
        s.undoName = doc.UndoName();
        s.canRedo = doc.CanRedo();
        s.redoName = doc.RedoName();
        s.scratchFolder = FolderBytes(scratchDir.path());
        s.mapFolder = FolderBytes(dir.path());
        return s;
    }

    // Cancels the next job at `point`: before its first row from busyChanged, which comes
    // before the worker starts; midway from its progress, through a blocking connection that
    // holds the worker until the cancel is asked.
    void cancelAt(CancelPoint point)
    {
        cancelled = false;
        if (point == CancelPoint::beforeFirstRow) {
            connections.push_back(QObject::connect(&doc, &CorvaneDoc::busyChanged, &doc,
                                                   [this](bool busy) {
                                                       if (busy && !cancelled) {
                                                           cancelled = true;
                                                           doc.CancelWork();
                                                       }
                                                   }));
        } else if (point == CancelPoint::midway) {
            connections.push_back(QObject::connect(
                &doc, &CorvaneDoc::workProgress, &doc,
                [this](int pos, int high) {
                    if (!cancelled && pos >= high / 2 && pos < high) {
                        cancelled = true;
                        doc.CancelWork();
                    }
                },
                Qt::BlockingQueuedConnection));
        }
    }
    void stopCancelling()
    {
        for (const auto& c : connections)
            QObject::disconnect(c);
        connections.clear();
    }

    CorvaneDoc doc;
    DocHarness frame{doc};
    bool cancelled = false;
    std::vector<QMetaObject::Connection> connections;
};

// What the window shows of the map view: the part of its backing store, which every widget
// paints into and the screen is given from, under the view's map area.
QImage Screen(MapViewWidget& widget)
{
    QWidget* window = widget.window();
    const auto* store = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
    if (!store)
        return QImage();
    const qreal ratio = store->devicePixelRatio();
    const QRect area(widget.mapArea()->mapTo(window, QPoint(0, 0)), widget.mapArea()->size());
    return store->copy(QRect(qRound(area.x() * ratio), qRound(area.y() * ratio),
                             qRound(area.width() * ratio), qRound(area.height() * ratio)));
}

struct Operation {
    const char* name;
    // Starts the job: whether it started.
    std::function<bool()> start;
    int height = kHeight;  // of the map it works on
    // Whether the history has a step to redo when the job starts (addStepToRedo).
    bool stepToRedo = false;
};

TEST_F(LongWorkTest, CancelledWorkLeavesExactlyThePreviousState)
{
    const Operation operations[] = {
        {"new", [this] { return doc.NewMap(400, 350); }},
        {"open", [this] { return doc.Open(path("other.txt")); }},
        {"save over the file", [this] { return doc.Save(path("map.txt")); }, kTallHeight},
        {"save as a new file", [this] { return doc.Save(path("new.txt")); }, kTallHeight},
        {"fill", [this] {
             doc.Editing().SetBrush(kSea);
             return doc.FillAt(0, 0);
         }},
        // The step undone stays to be redone: a cancelled fill changed nothing.
        {"fill with a step to redo", [this] {
             doc.Editing().SetBrush(kSea);
             return doc.FillAt(0, 0);
         }, kHeight, true},
        {"undo", [this] { return doc.Undo(); }},
        {"redo", [this] { return doc.Redo(); }, kHeight, true},
        // Tall enough for bands of rows written before the cancel, which the journal takes back.
        {"replace", [this] {
             return doc.ReplaceCells(
                 CellReplace({CellTerrain(kLand), 0, 15}, {TERRAIN_WATER, CellChange::shift, 2}),
                 false);
         }, kTallHeight},
    };
    for (const CancelPoint point : {CancelPoint::beforeFirstRow, CancelPoint::midway}) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.name) +
                         (point == CancelPoint::midway ? ", midway" : ", before the first row"));
            makeMapWithHistory(op.height);
            if (op.stepToRedo)
                addStepToRedo();
            const MapCell brush = doc.GetBrush();
            const DocState before = state();
            cancelAt(point);
            ASSERT_TRUE(op.start());
            const JobResult result = FinishJob(doc);
            stopCancelling();
            EXPECT_TRUE(cancelled);
            EXPECT_FALSE(doc.IsBusy());
            EXPECT_EQ(result.status, JobResult::Status::cancelled);
            EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
            doc.Editing().SetBrush(brush);
            EXPECT_EQ(state(), before);
            EXPECT_FALSE(frame.m_status->ProgressBar()->isVisible());
            EXPECT_FALSE(frame.m_status->CancelButton()->isVisible());
        }
    }
}

TEST_F(LongWorkTest, WorkLeftAloneDoesItsPartAndItsProgressReachesTheEnd)
{
    const struct {
        Operation op;
        std::function<void()> check;  // what the job did
    } rows[] = {
        {{"new", [this] { return doc.NewMap(400, 350); }},
         [this] { EXPECT_EQ(doc.GetWidth(), 400); }},
        {{"open", [this] { return doc.Open(path("other.txt")); }},
         [this] { EXPECT_EQ(doc.GetHeight(), kHeight * 2); }},
        {{"save", [this] { return doc.Save(path("map.txt")); }},
         [this] { EXPECT_FALSE(doc.IsModified()); }},
        {{"fill", [this] {
              doc.Editing().SetBrush(kSea);
              return doc.FillAt(0, 0);
          }},
         [this] {
             EXPECT_EQ(doc.UndoName(), "Fill");
             EXPECT_FALSE(doc.CanRedo());
         }},
        {{"undo", [this] { return doc.Undo(); }},
         [this] { EXPECT_FALSE(doc.IsModified()); }},  // back at the save point
        {{"redo", [this] { return doc.Redo(); }, kHeight, true},
         [this] {
             EXPECT_TRUE(doc.IsModified());
             EXPECT_FALSE(doc.CanRedo());
         }},
        {{"replace", [this] {
              return doc.ReplaceCells(CellReplace({}, {TERRAIN_WATER, CellChange::keep, 0}),
                                      false);
          }, kTallHeight},
         [this] { EXPECT_EQ(doc.UndoName(), "Replace"); }},
    };
    for (const auto& [op, check] : rows) {
        SCOPED_TRACE(op.name);
        makeMapWithHistory(op.height);
        if (op.stepToRedo)
            addStepToRedo();
        const DocState before = state();
        std::vector<int> seen;
        int high = -1;
        const auto c = QObject::connect(&doc, &CorvaneDoc::workProgress, &doc,
                                        [&](int pos, int h) {
                                            seen.push_back(pos);
                                            high = h;
                                        });
        ASSERT_TRUE(op.start());
        const JobResult result = FinishJob(doc);
        QObject::disconnect(c);
        EXPECT_TRUE(result.Succeeded());
        EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
        check();
        EXPECT_FALSE(state() == before);
        ASSERT_FALSE(seen.empty());
        // The loader counts hexes from 0, the others count to the end.
        EXPECT_GE(seen.back(), high - 1);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        // Few enough for the queue whatever the map's size.
        EXPECT_LE(seen.size(), std::size_t{WorkProgress::kSteps + 2});
    }
}

TEST_F(LongWorkTest, NoSecondJobStartsWhileOneRuns)
{
    makeMapWithHistory();
    addStepToRedo();
    const auto read = [](MapStore& store, MapProgress& progress) {
        ProgressScope scope(&progress, "Reading...", 0, store.Height());
        for (int y = 0; y < store.Height(); ++y)
            scope.SetPos(y + 1);
    };
    const struct {
        const char* name;
        std::function<bool()> start;
    } seconds[] = {
        {"new", [this] { return doc.NewMap(2, 2); }},
        {"open", [this] { return doc.Open(path("other.txt")); }},
        {"save", [this] { return doc.Save(path("copy.txt")); }},
        {"reload", [this] { return doc.Reload(); }},
        {"recover", [this] { return doc.Recover(RecoverableMap{}); }},
        {"fill", [this] { return doc.FillAt(0, 0); }},  // the sea over the land
        {"undo", [this] { return doc.Undo(); }},
        {"redo", [this] { return doc.Redo(); }},
        {"read", [this, read] { return doc.Read(read); }},
        {"replace", [this] { return doc.ReplaceCells(CellReplace({}, {}), false); }},
        {"find", [this] { return doc.FindCells({}, false); }},
        {"a large step", [this] {
             bool wrote = false;
             doc.RunStep("Rectangle", CorvaneDoc::kWorkerStepHexes, [&wrote] { wrote = true; });
             return wrote;
         }},
    };
    const DocState before = state();
    std::vector<std::string> started;
    const auto c = QObject::connect(
        &doc, &CorvaneDoc::workProgress, &doc,
        [&](int pos, int high) {
            if (pos < high / 2 || !started.empty())
                return;
            started.push_back("looked");
            for (const auto& second : seconds)
                if (second.start())
                    started.push_back(second.name);
        },
        Qt::BlockingQueuedConnection);
    QSignalSpy starting(&doc, &CorvaneDoc::jobStarting);
    QSignalSpy busy(&doc, &CorvaneDoc::busyChanged);
    QSignalSpy finished(&doc, &CorvaneDoc::jobFinished);
    int continued = 0;
    ASSERT_TRUE(doc.Read(read, [&continued](const JobResult&) { ++continued; }));
    const JobResult result = FinishJob(doc);
    QObject::disconnect(c);
    EXPECT_EQ(started, std::vector<std::string>{"looked"});
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(starting.count(), 1);
    ASSERT_EQ(busy.count(), 2);
    EXPECT_EQ(busy.at(0).at(0).toBool(), true);
    EXPECT_EQ(busy.at(1).at(0).toBool(), false);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<CorvaneDoc::Job>(), CorvaneDoc::Job::read);
    RunUntilIdle();
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(state(), before);
}

TEST_F(LongWorkTest, AJobsContinuationFollowsJobFinishedWithTheSameResult)
{
    dir.write("short.txt", "2 2\n.0");
    const struct {
        const char* name;
        std::function<bool(CorvaneDoc::Continuation then)> start;
        CorvaneDoc::Job job;
        JobResult::Status status;
        const char* says;     // in the result's message; empty: nothing to say
        bool cancel = false;  // before the first row
    } rows[] = {
        // In this order: the save and the read need the map the rows before left.
        {"a new map", [this](auto then) { return doc.NewMap(3, 2, then); },
         CorvaneDoc::Job::newMap, JobResult::Status::succeeded, ""},
        {"an open that warns", [this](auto then) { return doc.Open(path("short.txt"), then); },
         CorvaneDoc::Job::open, JobResult::Status::succeeded, "ends early"},
        {"an open that fails", [this](auto then) { return doc.Open(path("nowhere.txt"), then); },
         CorvaneDoc::Job::open, JobResult::Status::failed, "could not be opened"},
        {"a cancelled save", [this](auto then) { return doc.Save(path("map.txt"), then); },
         CorvaneDoc::Job::save, JobResult::Status::cancelled, "", true},
        {"a read that throws", [this](auto then) {
             return doc.Read([](MapStore&, MapProgress&) { throw std::runtime_error("no room"); },
                             then);
         }, CorvaneDoc::Job::read, JobResult::Status::failed, "no room"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> order;
        std::optional<CorvaneDoc::Job> job;
        JobResult told;
        JobResult continued;
        bool busyInContinuation = true;
        const auto idle = QObject::connect(&doc, &CorvaneDoc::busyChanged, &doc, [&](bool busy) {
            if (!busy)
                order.push_back("idle");
        });
        const auto finished = QObject::connect(
            &doc, &CorvaneDoc::jobFinished, &doc,
            [&](CorvaneDoc::Job j, const JobResult& result) {
                order.push_back("finished");
                job = j;
                told = result;
            });
        cancelAt(r.cancel ? CancelPoint::beforeFirstRow : CancelPoint::none);
        ASSERT_TRUE(r.start([&](const JobResult& result) {
            order.push_back("continued");
            continued = result;
            busyInContinuation = doc.IsBusy();
        }));
        FinishJob(doc);
        stopCancelling();
        QObject::disconnect(idle);
        QObject::disconnect(finished);
        EXPECT_EQ(order, (std::vector<std::string>{"idle", "finished", "continued"}));
        EXPECT_EQ(job, r.job);
        EXPECT_EQ(told.status, r.status);
        EXPECT_EQ(told.message.isEmpty(), *r.says == '\0') << told.message.toStdString();
        EXPECT_TRUE(told.message.contains(r.says)) << told.message.toStdString();
        EXPECT_EQ(continued.status, told.status);
        EXPECT_EQ(continued.message, told.message);
        EXPECT_EQ(continued.caption, told.caption);
        // Free to start the next job: a save before a close goes on from here.
        EXPECT_FALSE(busyInContinuation);
    }
}

TEST_F(LongWorkTest, TheUIThreadSeesAStandInWhileTheWorkerHasTheStore)
{
    makeMapWithHistory();
    struct Seen {
        bool busy = false;
        bool hasMap = true;
        bool viewHeld = false;
        bool modified = false;
        bool canSave = true;
        bool canUndo = true;
        bool cancelShown = false;
        bool barShown = false;
    };
    const auto watch = [this](Seen& seen) {
        return QObject::connect(
            &doc, &CorvaneDoc::workProgress, &doc,
            [this, &seen](int pos, int high) {
                if (pos < high / 2 || seen.busy)
                    return;
                seen.busy = doc.IsBusy();
                seen.hasMap = doc.GetMapStore().HasMap();
                seen.viewHeld = doc.IsViewHeld();
                seen.modified = doc.IsModified();
                seen.canSave = doc.CanSave();
                seen.canUndo = doc.CanUndo();
                seen.cancelShown = frame.m_status->CancelButton()->isVisible();
                seen.barShown = frame.m_status->ProgressBar()->isVisible();
            },
            Qt::BlockingQueuedConnection);
    };
    // A save has the store: the UI thread is given an empty one, and the view keeps its screen.
    Seen saving;
    auto c = watch(saving);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("map.txt")); }));
    QObject::disconnect(c);
    EXPECT_TRUE(saving.busy);
    EXPECT_FALSE(saving.hasMap);
    EXPECT_TRUE(saving.viewHeld);
    EXPECT_TRUE(saving.modified);  // the state last told, not read from the store
    EXPECT_FALSE(saving.canSave);
    EXPECT_FALSE(saving.canUndo);
    EXPECT_TRUE(saving.cancelShown);
    EXPECT_TRUE(saving.barShown);
    EXPECT_TRUE(doc.GetMapStore().HasMap());

    // A load builds its map aside; the job has the store until the new map has replaced the
    // current one, which stays on the screen meanwhile.
    Seen loading;
    c = watch(loading);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Open(path("other.txt")); }));
    QObject::disconnect(c);
    EXPECT_TRUE(loading.busy);
    EXPECT_FALSE(loading.hasMap);
    EXPECT_TRUE(loading.viewHeld);
    EXPECT_FALSE(loading.canSave);
    EXPECT_TRUE(doc.GetMapStore().HasMap());
}

TEST_F(LongWorkTest, ALargeLineOrRectangleRunsBehindTheProgressAndCancelsThroughTheJournal)
{
    // Just over the size that goes to the worker; each row one run, as the view writes them.
    constexpr int kBigWidth = 1100;
    constexpr int kBigHeight = 1000;
    const auto paintAll = [this] {
        std::vector<BYTE> row(kBigWidth, kSea);
        for (int y = 0; y < kBigHeight; ++y)
            doc.StepWriter().WriteRun(0, y, kBigWidth, row.data());
    };
    for (const CancelPoint point :
         {CancelPoint::beforeFirstRow, CancelPoint::midway, CancelPoint::none}) {
        SCOPED_TRACE(static_cast<int>(point));
        ASSERT_TRUE(RunJob(doc, [&] { return doc.NewMap(kBigWidth, kBigHeight); }));
        // A fill taken back: the step stays to be redone unless the rectangle is drawn.
        ASSERT_TRUE(fill(kLand));
        ASSERT_TRUE(RunJob(doc, [this] { return doc.Undo(); }));
        const DocState before = state();
        ASSERT_EQ(before.redoName, "Fill");
        bool sawWork = false;
        const auto c = QObject::connect(&doc, &CorvaneDoc::busyChanged, &doc,
                                        [&sawWork](bool busy) { sawWork = sawWork || busy; });
        cancelAt(point);
        doc.RunStep("Rectangle", std::uint64_t{kBigWidth} * kBigHeight, paintAll);
        const JobResult result = FinishJob(doc);
        stopCancelling();
        QObject::disconnect(c);
        EXPECT_TRUE(sawWork);
        if (point == CancelPoint::none) {
            EXPECT_TRUE(result.Succeeded());
            EXPECT_EQ(doc.UndoName(), "Rectangle");
            EXPECT_FALSE(doc.CanRedo());
            EXPECT_EQ(state().cells, std::string(kBigWidth * kBigHeight, char(kSea)));
        } else {
            EXPECT_EQ(result.status, JobResult::Status::cancelled);
            EXPECT_TRUE(cancelled);
            EXPECT_EQ(state(), before);
        }
    }
}

TEST_F(LongWorkTest, TheViewPaintingWhileWorkRunsLeavesTheProgressTextAlone)
{
    makeMapWithHistory();
    QString shown, pane;
    const auto c = QObject::connect(
        &doc, &CorvaneDoc::workProgress, &doc,
        [this, &shown, &pane](int pos, int high) {
            if (shown.isEmpty() && pos >= high / 2) {
                frame.SetPaneText(3, "Map Size: 300 x 300");  // as the view's paint does
                shown = frame.m_status->ProgressText()->text();
                pane = frame.m_status->GetPaneText(3);
            }
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("map.txt")); }));
    QObject::disconnect(c);
    EXPECT_EQ(shown, "Saving Map...");
    EXPECT_EQ(pane, "Map Size: 300 x 300");
}

TEST_F(LongWorkTest, TheCancelButtonStopsTheWork)
{
    makeMapWithHistory(kTallHeight);
    const DocState before = state();
    bool clicked = false;
    const auto c = QObject::connect(
        &doc, &CorvaneDoc::workProgress, &doc,
        [&](int pos, int high) {
            if (!clicked && pos >= high / 2 && pos < high) {
                clicked = true;
                frame.m_status->CancelButton()->click();
            }
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(doc.Save(path("map.txt")));
    EXPECT_EQ(FinishJob(doc).status, JobResult::Status::cancelled);
    QObject::disconnect(c);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(state(), before);
}

TEST_F(LongWorkTest, TheViewKeepsItsScreenWhileTheWorkerHasTheMapAndDrawsWhatWaitedAfter)
{
    // A job has the store and the UI thread its empty stand-in: a save writes the map, a load
    // builds another aside.
    struct Case {
        const char* name;
        bool load;
        bool resize;  // a larger window: the new pixels may stay black until the work ends
    };
    const Case cases[] = {
        {"a full repaint during a save", false, false},
        {"a resize during a save", false, true},
        {"a full repaint during a load", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeMapWithHistory(kTallHeight);
        frame.resize(frame.m_size);
        MapViewWidget& widget = *frame.m_view;
        BigScrollView& view = widget.view();
        view.InvalidateRect();
        RunUntilIdle();
        const QImage imageBefore = widget.backingImage().copy();
        const QImage screenBefore = Screen(widget);
        const QString terrainBefore = frame.m_status->GetPaneText(2);
        ASSERT_FALSE(terrainBefore.isEmpty());

        bool held = false;
        QImage imageDuring;
        QImage screenDuring;
        QString terrainDuring;
        const auto watch = QObject::connect(
            &doc, &CorvaneDoc::workProgress, &doc,
            [&](int pos, int high) {
                if (held || pos < high / 2 || pos >= high)
                    return;
                held = true;
                if (c.resize) {
                    // Through a small size, as a window being mapped again may go.
                    for (const QSize size : {QSize(300, 200), QSize(820, 560)}) {
                        frame.resize(size);
                        frame.layout()->activate();
                    }
                }
                view.InvalidateRect();
                view.UpdateCursor();  // draws outside a paint and fills the panes
                widget.mapArea()->repaint();
                imageDuring = widget.backingImage().copy();
                screenDuring = Screen(widget);
                terrainDuring = frame.m_status->GetPaneText(2);
            },
            Qt::BlockingQueuedConnection);
        if (c.load)
            ASSERT_TRUE(RunJob(doc, [this] { return doc.Open(path("map.txt")); }));
        else
            ASSERT_TRUE(RunJob(doc, [this] { return doc.Save(path("map.txt")); }));
        QObject::disconnect(watch);
        ASSERT_TRUE(held);
        EXPECT_EQ(terrainDuring, terrainBefore);
        if (c.resize) {
            ASSERT_GT(imageDuring.width(), imageBefore.width());
            EXPECT_EQ(imageDuring.copy(imageBefore.rect()), imageBefore);
        } else {
            EXPECT_EQ(imageDuring, imageBefore);
            EXPECT_EQ(screenDuring, screenBefore);
        }

        // Once the map is back everything that waited is drawn: a full repaint changes
        // nothing that reaches the screen.
        RunUntilIdle();
        EXPECT_TRUE(widget.MarkedRegion().isEmpty());
        const QImage shown = Screen(widget);
        const QImage image = widget.backingImage().copy();
        view.InvalidateRect();
        RunUntilIdle();
        EXPECT_EQ(widget.backingImage(), image);
        EXPECT_EQ(Screen(widget), shown);
        if (!c.load) {
            EXPECT_EQ(frame.m_status->GetPaneText(2), terrainBefore);
        }
    }
}

TEST_F(LongWorkTest, AnOpenKeepsTheScreenUntilTheNewMapIsInPlace)
{
    makeMapWithHistory();
    MapViewWidget& widget = *frame.m_view;
    RunUntilIdle();
    const QImage before = widget.backingImage().copy();
    // The load's last position comes just before the new map, of another size and other hexes,
    // takes the store's place and the old one is removed, all in the job.
    bool held = false;
    QImage during;
    const auto c = QObject::connect(
        &doc, &CorvaneDoc::workProgress, &doc,
        [&](int pos, int high) {
            if (held || pos < high - 1)
                return;
            held = true;
            widget.view().InvalidateRect();
            widget.mapArea()->repaint();
            during = widget.backingImage().copy();
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(RunJob(doc, [this] { return doc.Open(path("other.txt")); }));
    QObject::disconnect(c);
    ASSERT_TRUE(held);
    EXPECT_EQ(during, before);
    RunUntilIdle();
    EXPECT_NE(widget.backingImage(), before);
    EXPECT_EQ(widget.view().MaxY() + 1, kHeight * 2);
}

}  // namespace
