#pragma once
// The map document: the map store, the map's size, the brush that painting writes and the
// elevation combo's state. It creates new maps through the "Map Size" dialog, reads and
// writes map files, and answers the zoom and elevation combos. The frame, the toolbar, the
// menus and the title follow its signals.
//
// Long work (New's fill, loading, saving, the fill tool, undo and redo) runs on a worker thread
// behind the status-bar progress while the window goes on answering; each such call returns
// once the work has ended, as before. Loading and New build their map aside, so the current
// one stays on view; saving, filling and undo lend the store itself to the worker, and until
// it is given back the UI thread is handed an empty stand-in (the view draws nothing new) and
// the map cannot be changed. CancelWork (Escape, the "Cancel" button) stops the work: a
// cancelled open or New keeps the map as it was, a cancelled save leaves the file untouched
// and the map changed, a cancelled fill or undo is taken back through the journal.

#include <QMutex>
#include <QRect>

#include "doc/doc_frame.h"
#include "framework/document.h"
#include "framework/work_runner.h"
#include "model/cell_run_writer.h"
#include "model/changed_hexes.h"
#include "model/map_recovery.h"
#include "model/map_store.h"
#include "model/paint_mode.h"
#include "model/undo_journal.h"
#include "platform/scratch_folder.h"
#include "view/view_document.h"

class CProgressCtrl;
class CStatusBar;
class CWorkProgress;

class CCorvaneDoc : public CDocument, public IViewDocument {
    Q_OBJECT

public:
    CCorvaneDoc();
    ~CCorvaneDoc() override;

    void SetFrame(IDocFrame* pFrame)
    {
        m_pFrame = pFrame;
        SetFrameWindow(pFrame ? pFrame->GetFrameWidget() : nullptr);
    }

    // The first call (start-up) makes no map; later ones ask for a size and fill a new map.
    // Cancelling the size keeps the current map, its name and its changed state.
    bool OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    // A new or loaded map is built in a fresh scratch and replaces the current one only once
    // it is whole; a failure leaves the current map as it was. A live scratch is refused.
    bool OnOpenDocument(const QString& path) override;
    // A saved map counts as unchanged. A live scratch is refused as a target.
    bool OnSaveDocument(const QString& path) override;
    // Reads the document's own file again, as an open does, its name and recent files as
    // they were; the undo history ends here. False, with the reason shown, when it failed.
    bool ReloadDocument();
    // Makes a map left by an editor that ended without closing the current one, in place:
    // marked changed and named as it was. False, with the reason shown, when it cannot be.
    bool RecoverMap(const CRecoverableMap& map);
    // Puts the changing map's scratch on disk when it is due; for a timer, cheap otherwise.
    void SyncScratch();
    const CScratchFolder& ScratchFolder() const { return m_scratchFolder; }
    // The store's changed flag as last signalled (modifiedChanged): a flip on the UI thread
    // is told at once, one on the worker once the UI thread takes it, so the UI thread never
    // reads the store while the worker has it.
    bool IsModified() const override { return m_bModified; }
    // Only a map can be saved: without one, or while work runs, nothing is written.
    bool CanSave() const override { return !IsBusy() && m_store.HasMap(); }

    // Whether long work runs; busyChanged tells when this flips.
    bool IsBusy() const { return m_runner.IsRunning(); }
    // Asks the running work to stop (see the class comment); nothing when none runs.
    void CancelWork() { m_runner.Cancel(); }

    // The zoom combo's entry nSel (20% to 180%) as the view's font size; the cursor hex stays
    // in view.
    void OnMapZoom(int nSel);
    // The font size of zoom entry nSel.
    static int ZoomPointSize(int nSel) { return (nSel + 1) * 2480 / 100; }
    // The elevation combo's entry nSel, as a command posted after the selection: it becomes
    // the brush's elevation, unless a level command came first, which the combo then follows.
    void OnElevation(int nSel);

    // The brush; a change is signalled as brushChanged.
    void SetBrush(MapCell brush);
    void SetBrushTerrain(int nTerrain);
    // A level command: the brush's elevation, and the elevation combo follows it once the
    // commands posted before this one have run.
    void SetBrushElevation(int nLevel);
    // The elevation combo's entry as the document knows it, and whether a level command is
    // still to reach the combo.
    int GetElevationSel() const { return m_nElevationSel; }
    bool IsElevationChanged() const { return m_bElevationChanged; }

    // -1 until the start-up call of OnNewDocument, then the map's size (0 x 0 without one).
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // Puts a progress bar into a status pane after the pane's text and nGap pixels, to the
    // pane's right edge or nMaxWidth pixels wide (-1: no limit); shows the text at once.
    static bool CreateStatusProgress(CProgressCtrl* pProgress, CStatusBar* pStatusBar,
                                     const char* lpszText, int nPane, int nGap, int nMaxWidth);

    // The map; on the UI thread while the worker has it, an empty stand-in.
    CMapStore& GetMapStore() override;
    // On the UI thread: whether the view keeps its screen as it is: the worker has the store,
    // or the map was just replaced and the old one is being removed.
    bool IsViewHeld() const override { return m_bStoreLent || m_bViewHeld; }
    // Reads the map on the worker behind the status-bar progress, the store lent as for a save:
    // the map cannot change meanwhile and Cancel stops the reading (CWorkCancelled, from the
    // progress, is thrown here). False, with nothing done, while work runs or without a map.
    bool RunReading(const std::function<void(CMapStore& store, CMapProgress& progress)>& read);
    MapCell GetBrush() const override { return m_brush; }

    // The pen's tool, the brush's radius (kept within 0 to kMaxBrushRadius) and the paint
    // mode; each change is signalled as toolChanged.
    EditTool GetTool() const override { return m_tool; }
    int GetBrushRadius() const override { return m_nBrushRadius; }
    PaintMode GetPaintMode() const override { return m_paintMode; }
    void SetTool(EditTool tool);
    void SetBrushRadius(int nRadius);
    void SetPaintMode(PaintMode mode);
    // A picked hex: the brush takes its terrain and elevation, and the combo follows as after
    // a level command.
    void PickBrush(MapCell cell) override;

    // The editing steps. Every tool writes through the one writer, between BeginStep and
    // EndStep, and each step goes into the undo journal beside the scratch. A step the
    // journal refuses (a full disk) is rolled back and thrown as CFileException; the rest of
    // that stroke is dropped. Without a journal (it could not be made) the writes go straight
    // to the map.
    void BeginStep(const char* name) override;
    ICellRunWriter& StepWriter() override { return m_stepWriter; }
    void EndStep() override;
    // A step of at least kWorkerStepHexes runs on the worker behind the progress; a cancelled
    // one is taken back through the journal.
    static constexpr std::uint64_t kWorkerStepHexes = std::uint64_t{1} << 20;
    void RunStep(const char* name, std::uint64_t nHexes,
                 const std::function<void()>& write) override;
    // The fill tool: fills the region around (x, y) with the brush in the paint mode as one
    // step, behind the status-bar progress; true when a hex changed.
    bool FillAt(int x, int y) override;

    // Undo and redo of the last step, behind the status-bar progress. The changed mark
    // follows the save point: back at the state last saved or opened the map is unchanged.
    bool CanUndo() const { return !IsBusy() && m_journal.CanUndo(); }
    bool CanRedo() const { return !IsBusy() && m_journal.CanRedo(); }
    QString UndoName() const
    {
        return IsBusy() ? QString() : QString::fromStdString(m_journal.UndoName());
    }
    QString RedoName() const
    {
        return IsBusy() ? QString() : QString::fromStdString(m_journal.RedoName());
    }
    void OnEditUndo();
    void OnEditRedo();
    // The journal's size before its oldest steps go (default 1 GiB); for the next map.
    void SetJournalCap(std::uint64_t capBytes) { m_nJournalCap = capBytes; }
    const CUndoJournal& Journal() const { return m_journal; }

signals:
    void brushChanged(MapCell brush);
    // The map was replaced, in size or content: New, Open, recovery.
    void mapChanged();
    // Hexes of the map were written (a stroke, a tool, a fill, undo, redo, a step rolled
    // back): the box of columns and rows, in hexes. Close runs come as one box, emitted when
    // the box closes or once the event loop comes round.
    void cellsChanged(const QRect& hexes);
    // The elevation combo is to show entry nSel.
    void elevationSelChanged(int nSel);
    // The tool, the brush's radius or the paint mode changed.
    void toolChanged();
    // What Undo and Redo would do changed.
    void historyChanged();
    // Long work started or ended. Emitted on the UI thread just before the worker starts, so a
    // CancelWork from here stops the work before its first row.
    void busyChanged(bool bBusy);
    // The work's progress moved to `pos` of 0 or the start .. `high`. Emitted on the worker
    // thread: connect with a context object (queued), or blocking to act at a given point.
    void workProgress(int pos, int high);

protected:
    // The writing of a save runs on the worker, with the store lent to it.
    void RunSave(const std::function<void()>& work) override;

private:
    CBigScrollView* View() const;
    CStatusBar* StatusBar() const;
    // Shows a new size on the view and has it repainted.
    void ShowMapSize(int nWidth, int nHeight);
    // The map built in `fresh` replaces the current one, whose scratch goes with it.
    void TakeMap(CMapStore& fresh);
    // Whether `path` is a live scratch; if so says so, naming the file.
    bool RefuseScratch(const QString& path, const char* what) const;
    void ReportScratchFailure(const CMapStore& store, const char* what);
    // The combo is to follow the brush's elevation once the commands already posted have run.
    void ElevationChanged();
    void ComboFollowsBrush();
    // A fresh, empty history for the map the store has now.
    void StartHistory();
    // Writes one run of the open step (see BeginStep).
    void WriteStepRun(int x, int y, int count, const BYTE* cells);
    // Undo or redo, when the journal can, behind the progress.
    void Replay(bool (CUndoJournal::*can)() const,
                bool (CUndoJournal::*replay)(CMapProgress*, const CUndoJournal::CancelCheck&));
    // After a step was taken back or done again, or refused: the whole view is redrawn. From
    // the worker thread the redraw is posted to the UI thread.
    void MapContentChanged();
    // Every run written into the map, on the thread that writes it; and the queued emission
    // of what was gathered.
    void NoteWrite(int x, int y, int count);
    void EmitChangedHexes();
    // Runs `work` on the worker behind the status-bar progress and returns when it has ended,
    // throwing what it threw (CWorkCancelled when it was cancelled). bLendStore: the work
    // uses m_store and the journal, which the UI thread leaves alone meanwhile.
    void RunWork(const std::function<void(CWorkProgress& progress)>& work, bool bLendStore);
    // A step's writing on the worker, the store lent: `write` returns whether it was
    // cancelled; the step is then taken back, or else ended there, its records put on disk
    // off the UI thread.
    void RunStepWork(const std::function<bool(CWorkProgress& progress)>& write);
    // Whether the worker has the store and the caller is not the worker.
    bool IsStoreAway() const { return m_bStoreLent && !m_runner.OnWorkerThread(); }
    // Debug builds: the UI thread does not touch the store while the worker has it.
    void AssertStoreIsOurs() const;

    // The step writer the view is given: every run goes through WriteStepRun.
    class CStepWriter : public ICellRunWriter {
    public:
        explicit CStepWriter(CCorvaneDoc& doc) : m_doc(doc) {}
        void WriteRun(int x, int y, int count, const BYTE* cells) override
        {
            m_doc.WriteStepRun(x, y, count, cells);
        }

    private:
        CCorvaneDoc& m_doc;
    };

    CMapStore m_store;
    QMutex m_changedLock;  // the map may be written on another thread than the GUI's
    CChangedHexes m_changed;
    CMapStore m_standIn;  // what the UI thread sees while the worker has m_store
    CWorkRunner m_runner;
    CWorkProgress* m_pWorkProgress = nullptr;  // the running work's
    bool m_bStoreLent = false;
    bool m_bViewHeld = false;  // while TakeMap removes the map given up
    bool m_bModified = false;  // the changed state last signalled
    std::string m_savingPath;  // the file being saved, as the store's description names it
    CUndoJournal m_journal{m_store};
    CStepWriter m_stepWriter{*this};
    std::uint64_t m_nJournalCap = CUndoJournal::kDefaultCap;
    bool m_bStepRefused = false;
    // A step on the worker (RunStep): its progress and the hexes written so far.
    CProgressScope* m_pStepScope = nullptr;
    std::uint64_t m_nStepHexes = 0;
    std::uint64_t m_nStepDone = 0;
    MapCell m_brush = 0;
    EditTool m_tool = EditTool::pencil;
    int m_nBrushRadius = 0;
    PaintMode m_paintMode = PaintMode::terrainAndElevation;
    bool m_bElevationChanged = false;
    int m_nElevationSel = 0;
    int m_nWidth = -1;
    int m_nHeight = 0;
    IDocFrame* m_pFrame = nullptr;
    CScratchFolder m_scratchFolder = CScratchFolder::FromEnvironment();
};
