// Long work on the worker thread: each operation cancelled at several points leaves exactly the
// state before it, an operation left alone brings its progress to the end, and the UI thread
// gets a stand-in while the worker has the store, which the view leaves undrawn.

#include <QBackingStore>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <memory>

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
    std::vector<std::pair<std::string, std::string>> scratchFolder;
    std::vector<std::pair<std::string, std::string>> mapFolder;

    bool operator==(const DocState&) const = default;
};

// Where a test stops the work.
enum class CancelPoint { none, beforeFirstRow, midway };

class LongWorkTest : public GuiTest {
protected:
    LongWorkTest()
    {
        answerDialog = [this](CDialog& dlg) {
            return AnswerMapSize(dlg, QString::number(nextWidth), QString::number(nextHeight));
        };
        dir.write("other.txt", ClearMapFile(kWidth, kHeight * 2));
    }

    // A changed map with a history: a sea filled over a new map, saved as map.txt, then land
    // filled over it, so that the last step is large.
    void makeMapWithHistory(int height = kHeight)
    {
        doc.OnNewDocument();
        nextWidth = kWidth;
        nextHeight = height;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetBrush(kSea);
        ASSERT_TRUE(doc.FillAt(0, 0));
        ASSERT_TRUE(doc.OnSaveDocument(path("map.txt")));
        doc.SetPathName(path("map.txt"), false);
        doc.SetBrush(kLand);
        ASSERT_TRUE(doc.FillAt(5, 5));
        ASSERT_TRUE(doc.IsModified());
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
        s.scratchFolder = FolderBytes(scratchDir.path());
        s.mapFolder = FolderBytes(dir.path());
        return s;
    }

    // Cancels the next work at `point`: before its first row from busyChanged, which comes
    // before the worker starts; midway from its progress, through a blocking connection that
    // holds the worker until the cancel is asked.
    void cancelAt(CancelPoint point)
    {
        cancelled = false;
        if (point == CancelPoint::beforeFirstRow) {
            connections.push_back(QObject::connect(&doc, &CCorvaneDoc::busyChanged, &doc,
                                                   [this](bool busy) {
                                                       if (busy && !cancelled) {
                                                           cancelled = true;
                                                           doc.CancelWork();
                                                       }
                                                   }));
        } else if (point == CancelPoint::midway) {
            connections.push_back(QObject::connect(
                &doc, &CCorvaneDoc::workProgress, &doc,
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

    CCorvaneDoc doc;
    DocHarness frame{doc};
    int nextWidth = kWidth;
    int nextHeight = kHeight;
    bool cancelled = false;
    std::vector<QMetaObject::Connection> connections;
};

// What the window shows of the map view: the part of its backing store, which every widget
// paints into and the screen is given from, under the view's map area.
QImage Screen(CMapViewWidget& widget)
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
    std::function<void()> run;
    int height = kHeight;  // of the map it works on
};

TEST_F(LongWorkTest, CancelledWorkLeavesExactlyThePreviousState)
{
    const Operation operations[] = {
        {"new", [this] {
             nextWidth = 400;
             nextHeight = 350;
             EXPECT_TRUE(doc.OnNewDocument());  // cancelling, as the size dialog's Cancel
         }},
        {"open", [this] {
             EXPECT_FALSE(doc.OnOpenDocument(path("other.txt")));
         }},
        {"save over the file", [this] {
             EXPECT_FALSE(doc.OnSaveDocument(path("map.txt")));
         }, kTallHeight},
        {"save as a new file", [this] {
             EXPECT_FALSE(doc.OnSaveDocument(path("new.txt")));
         }, kTallHeight},
        {"fill", [this] {
             doc.SetBrush(kSea);
             EXPECT_FALSE(doc.FillAt(0, 0));
         }},
        {"undo", [this] { doc.OnEditUndo(); }},
    };
    for (const CancelPoint point : {CancelPoint::beforeFirstRow, CancelPoint::midway}) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.name) +
                         (point == CancelPoint::midway ? ", midway" : ", before the first row"));
            makeMapWithHistory(op.height);
            const MapCell brush = doc.GetBrush();
            const DocState before = state();
            cancelAt(point);
            op.run();
            stopCancelling();
            EXPECT_TRUE(cancelled);
            EXPECT_FALSE(doc.IsBusy());
            doc.SetBrush(brush);
            EXPECT_TRUE(state() == before);
            EXPECT_TRUE(boxes.empty()) << boxes.front();  // a cancel is not an error
            EXPECT_TRUE(frame.m_pStatus->findChildren<QProgressBar*>().isEmpty());
            EXPECT_FALSE(frame.m_pStatus->CancelButton()->isVisible());
            boxes.clear();
        }
    }
}

TEST_F(LongWorkTest, WorkLeftAloneDoesItsPartAndItsProgressReachesTheEnd)
{
    const Operation operations[] = {
        {"new", [this] {
             nextWidth = 400;
             nextHeight = 350;
             EXPECT_TRUE(doc.OnNewDocument());
             EXPECT_EQ(doc.GetWidth(), 400);
         }},
        {"open", [this] {
             EXPECT_TRUE(doc.OnOpenDocument(path("other.txt")));
             EXPECT_EQ(doc.GetHeight(), kHeight * 2);
         }},
        {"save", [this] {
             EXPECT_TRUE(doc.OnSaveDocument(path("map.txt")));
             EXPECT_FALSE(doc.IsModified());
         }},
        {"fill", [this] {
             doc.SetBrush(kSea);
             EXPECT_TRUE(doc.FillAt(0, 0));
             EXPECT_EQ(doc.UndoName(), "Fill");
         }},
        {"undo", [this] {
             doc.OnEditUndo();
             EXPECT_FALSE(doc.IsModified());  // back at the save point
         }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        makeMapWithHistory();
        const DocState before = state();
        std::vector<int> seen;
        int high = -1;
        const auto c = QObject::connect(&doc, &CCorvaneDoc::workProgress, &doc,
                                        [&](int pos, int h) {
                                            seen.push_back(pos);
                                            high = h;
                                        });
        op.run();
        QObject::disconnect(c);
        EXPECT_FALSE(state() == before);
        ASSERT_FALSE(seen.empty());
        // The loader counts hexes from 0, the others count to the end.
        EXPECT_GE(seen.back(), high - 1);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        // Few enough for the queue whatever the map's size.
        EXPECT_LE(seen.size(), std::size_t{CWorkProgress::kSteps + 2});
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(LongWorkTest, TheUIThreadSeesAStandInWhileTheWorkerHasTheStore)
{
    makeMapWithHistory();
    struct Seen {
        bool busy = false;
        bool hasMap = false;
        bool modified = false;
        bool canSave = true;
        bool canUndo = true;
        bool cancelShown = false;
        bool barShown = false;
    };
    const auto watch = [this](Seen& seen) {
        return QObject::connect(
            &doc, &CCorvaneDoc::workProgress, &doc,
            [this, &seen](int pos, int high) {
                if (pos < high / 2 || seen.busy)
                    return;
                seen.busy = doc.IsBusy();
                seen.hasMap = doc.GetMapStore().HasMap();
                seen.modified = doc.IsModified();
                seen.canSave = doc.CanSave();
                seen.canUndo = doc.CanUndo();
                seen.cancelShown = frame.m_pStatus->CancelButton()->isVisible();
                seen.barShown = !frame.m_pStatus->findChildren<QProgressBar*>().isEmpty();
            },
            Qt::BlockingQueuedConnection);
    };
    // A save has the store: the UI thread is given an empty one.
    Seen saving;
    auto c = watch(saving);
    ASSERT_TRUE(doc.OnSaveDocument(path("map.txt")));
    QObject::disconnect(c);
    EXPECT_TRUE(saving.busy);
    EXPECT_FALSE(saving.hasMap);
    EXPECT_TRUE(saving.modified);  // the state last told, not read from the store
    EXPECT_FALSE(saving.canSave);
    EXPECT_FALSE(saving.canUndo);
    EXPECT_TRUE(saving.cancelShown);
    EXPECT_TRUE(saving.barShown);
    EXPECT_TRUE(doc.GetMapStore().HasMap());

    // A load builds its map aside: the current one stays on view meanwhile.
    Seen loading;
    c = watch(loading);
    ASSERT_TRUE(doc.OnOpenDocument(path("other.txt")));
    QObject::disconnect(c);
    EXPECT_TRUE(loading.busy);
    EXPECT_TRUE(loading.hasMap);
    EXPECT_FALSE(loading.canSave);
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
        doc.OnNewDocument();
        nextWidth = kBigWidth;
        nextHeight = kBigHeight;
        ASSERT_TRUE(doc.OnNewDocument());
        const DocState before = state();
        bool sawWork = false;
        const auto c = QObject::connect(&doc, &CCorvaneDoc::busyChanged, &doc,
                                        [&sawWork](bool busy) { sawWork = sawWork || busy; });
        cancelAt(point);
        doc.RunStep("Rectangle", std::uint64_t{kBigWidth} * kBigHeight, paintAll);
        stopCancelling();
        QObject::disconnect(c);
        EXPECT_TRUE(sawWork);
        if (point == CancelPoint::none) {
            EXPECT_EQ(doc.UndoName(), "Rectangle");
            EXPECT_EQ(state().cells, std::string(kBigWidth * kBigHeight, char(kSea)));
        } else {
            EXPECT_TRUE(cancelled);
            EXPECT_TRUE(state() == before);
        }
    }
}

TEST_F(LongWorkTest, TheViewPaintingWhileWorkRunsLeavesTheProgressTextAlone)
{
    makeMapWithHistory();
    QString shown;
    const auto c = QObject::connect(
        &doc, &CCorvaneDoc::workProgress, &doc,
        [this, &shown](int pos, int high) {
            if (shown.isEmpty() && pos >= high / 2) {
                frame.SetPaneText(3, "Map Size: 300 x 300");  // as the view's paint does
                shown = frame.m_pStatus->GetPaneText(3);
            }
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(doc.OnSaveDocument(path("map.txt")));
    QObject::disconnect(c);
    EXPECT_EQ(shown, "Saving Map...");
    frame.SetPaneText(3, "Map Size: 300 x 300");
    EXPECT_EQ(frame.m_pStatus->GetPaneText(3), "Map Size: 300 x 300");
}

TEST_F(LongWorkTest, TheCancelButtonStopsTheWork)
{
    makeMapWithHistory(kTallHeight);
    const DocState before = state();
    bool clicked = false;
    const auto c = QObject::connect(
        &doc, &CCorvaneDoc::workProgress, &doc,
        [&](int pos, int high) {
            if (!clicked && pos >= high / 2 && pos < high) {
                clicked = true;
                frame.m_pStatus->CancelButton()->click();
            }
        },
        Qt::BlockingQueuedConnection);
    EXPECT_FALSE(doc.OnSaveDocument(path("map.txt")));
    QObject::disconnect(c);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(state() == before);
}

TEST_F(LongWorkTest, TheViewKeepsItsScreenWhileTheWorkerHasTheMapAndDrawsWhatWaitedAfter)
{
    // A save has the store and the UI thread its empty stand-in; a load builds aside, so the
    // view draws the current map meanwhile.
    struct Case {
        const char* name;
        bool bLoad;
        bool bResize;  // a larger window: the new pixels may stay black until the work ends
    };
    const Case cases[] = {
        {"a full repaint during a save", false, false},
        {"a resize during a save", false, true},
        {"a full repaint during a load", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeMapWithHistory(kTallHeight);
        frame.resize(700, 480);
        CMapViewWidget& widget = *frame.m_pView;
        CBigScrollView& view = widget.view();
        view.InvalidateRect();
        RunUntilIdle();
        const QImage imageBefore = widget.backingImage().copy();
        const QImage screenBefore = Screen(widget);
        const QString terrainBefore = frame.m_pStatus->GetPaneText(2);
        ASSERT_FALSE(terrainBefore.isEmpty());

        bool held = false;
        QImage imageDuring;
        QImage screenDuring;
        QString terrainDuring;
        const auto watch = QObject::connect(
            &doc, &CCorvaneDoc::workProgress, &doc,
            [&](int pos, int high) {
                if (held || pos < high / 2 || pos >= high)
                    return;
                held = true;
                if (c.bResize) {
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
                terrainDuring = frame.m_pStatus->GetPaneText(2);
            },
            Qt::BlockingQueuedConnection);
        if (c.bLoad)
            ASSERT_TRUE(doc.OnOpenDocument(path("map.txt")));
        else
            ASSERT_TRUE(doc.OnSaveDocument(path("map.txt")));
        QObject::disconnect(watch);
        ASSERT_TRUE(held);
        EXPECT_EQ(terrainDuring, terrainBefore);
        if (c.bResize) {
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
        if (!c.bLoad) {
            EXPECT_EQ(frame.m_pStatus->GetPaneText(2), terrainBefore);
        }
    }
}

TEST_F(LongWorkTest, AnOpenKeepsTheScreenWhileTheOldMapGoes)
{
    makeMapWithHistory();
    CMapViewWidget& widget = *frame.m_pView;
    RunUntilIdle();
    const QImage before = widget.backingImage().copy();
    // The second work of an open removes the map given up, with the new one, of another size
    // and other hexes, already in the store.
    int works = 0;
    QImage during;
    const auto c = QObject::connect(&doc, &CCorvaneDoc::busyChanged, &doc, [&](bool busy) {
        if (busy && ++works == 2) {
            widget.view().InvalidateRect();
            widget.mapArea()->repaint();
            during = widget.backingImage().copy();
        }
    });
    ASSERT_TRUE(doc.OnOpenDocument(path("other.txt")));
    QObject::disconnect(c);
    ASSERT_EQ(works, 2);
    EXPECT_EQ(during, before);
    RunUntilIdle();
    EXPECT_NE(widget.backingImage(), before);
    EXPECT_EQ(widget.view().MaxY() + 1, kHeight * 2);
}

}  // namespace
