// SPDX-License-Identifier: MIT
#pragma once
// The map document: the map store, its file's name, the undo journal and the jobs that change
// or read the map. Windows follow it through its signals; it never calls a window and shows
// no message: what a job has to say travels in its result (jobFinished), and the shell says
// it. The brush, tool, radius and paint mode are the editing state's (Editing()).
//
// Long work (New, loading, saving, recovery, the fill tool, large lines and rectangles, undo
// and redo, reading the map for a picture) is a job on a worker thread: each call starts it and
// returns at once; jobFinished and the call's continuation follow on the UI thread once it has
// ended. While a job runs the job owns the store: the UI thread is handed an empty stand-in
// (IsViewHeld: the view keeps its screen) and no second job starts. CancelWork (Escape, the
// "Cancel" button) stops it, and a cancelled job leaves everything as it was: the map, its
// name, its changed mark, its history, the file on disk and the scratch folder.

#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "doc/editing_state.h"
#include "doc/job_runner.h"
#include "model/cell_run_writer.h"
#include "model/cell_block.h"
#include "model/cell_block_turn.h"
#include "model/changed_hexes.h"
#include "model/map_recovery.h"
#include "model/map_store.h"
#include "model/selection.h"
#include "model/terrain.h"
#include "model/undo_journal.h"
#include "platform/scratch_folder.h"
#include "view/view_document.h"

class WorkProgress;

class CorvaneDoc : public QObject, public ViewDocument {
    Q_OBJECT

public:
    // Runs on the UI thread after a job has ended and jobFinished was emitted.
    using Continuation = std::function<void(const JobResult& result)>;
    // The kinds of job, for those who follow jobFinished.
    enum class Job {
        newMap, open, save, reload, recover, fill, step, undo, redo, read, copy, exportRegion,
        replace, find, select
    };

    CorvaneDoc();
    ~CorvaneDoc() override;

    // The jobs. Each returns false, with nothing started, while a job runs (and a save or a read
    // without a map, a reload without a file); otherwise jobFinished(result) follows, then
    // `then`.
    //
    // A new map of W x H clear hexes (each 1 to kMaxMapSide), untitled. A new or loaded map is built in a fresh scratch
    // and replaces the current one only once it is whole.
    bool NewMap(int width, int height, Continuation then = {});
    // Reads the map file; on success the document is named after it and it joins the recent
    // files. A live scratch is refused.
    bool Open(const QString& path, Continuation then = {});
    // Writes the map to `path` without ever leaving a half-written file; on success the map
    // counts as unchanged and the document is named after the file. A live scratch is refused.
    bool Save(const QString& path, Continuation then = {});
    // Reads the document's own file again, as an open does, its name and recent files as they
    // were; the history ends here.
    bool Reload(Continuation then = {});
    // Makes a map left by an editor that ended without closing the current one: marked changed
    // and named as it was, its file known as that editor last had it (see ChangedOnDisk).
    bool Recover(const RecoverableMap& map, Continuation then = {});
    // Undo and redo of the last step. The changed mark follows the save point: back at the
    // state last saved or opened the map is unchanged.
    bool Undo();
    bool Redo();
    // Reads the map on the worker with the job's progress, the store the job's: the map cannot
    // change meanwhile, and Cancel stops the reading (WorkCancelled, from the progress). What
    // `read` throws is the job's failure: its what() is the message.
    bool Read(const std::function<void(MapStore& store, MapProgress& progress)>& read,
              Continuation then = {});

    bool IsBusy() const { return m_runner.IsRunning(); }
    // Asks the running job to stop; nothing when none runs.
    void CancelWork() { m_runner.Cancel(); }

    // Whether saving to `path` would overwrite a change made outside: it is the document's own
    // file and what is on disk there is no longer what was opened or last saved (its device,
    // inode, size or modification time differ). A recovered map knows the file as its lost
    // editor opened or last saved it, when the scratch's description says; without that, any
    // file there counts as changed. False when nothing is there.
    bool ChangedOnDisk(const QString& path) const;
    // The file's name and the title, "Untitled" without one.
    const QString& GetPathName() const { return m_pathName; }
    const QString& GetTitle() const { return m_title; }
    // The changed mark as last signalled (modifiedChanged): a flip on the worker is told once
    // the UI thread takes it, so that the UI thread never reads the store while a job has it.
    bool IsModified() const { return m_modified; }
    // Whether there is a map to save, export or go about in, and no job to wait for.
    bool CanSave() const { return !IsBusy() && m_store.HasMap(); }
    // The map's size (0 x 0 without one).
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The undo history's names; greyed while a job runs.
    bool CanUndo() const { return !IsBusy() && m_journal.CanUndo(); }
    bool CanRedo() const { return !IsBusy() && m_journal.CanRedo(); }
    QString UndoName() const;
    QString RedoName() const;
    // The journal's size before its oldest steps go (default 1 GiB); for the next map.
    void SetJournalCap(std::uint64_t capBytes) { m_journalCap = capBytes; }
    const UndoJournal& Journal() const { return m_journal; }

    // Starts putting the changing map's scratch on disk when it is due, and returns at once:
    // the syncer thread waits for the disk and then writes the description. For a timer, cheap
    // otherwise; nothing while a job runs or the last sync is still on its way.
    void SyncScratch();
    // For an end that leaves the unsaved work to the next start: the scratch goes on disk now,
    // and its description too when it is behind. Nothing while a job runs.
    void SyncScratchNow();
    // Waits for the sync SyncScratch started, if it is still on its way.
    void WaitForSync();
    // The map's scratch and description outlive the document, for the next start to offer.
    void KeepForRecovery() { m_store.KeepForRecovery(); }
    const ScratchFolder& GetScratchFolder() const { return m_scratchFolder; }

    // The selection: what the tools paint inside, what is copied, counted and replaced. A new
    // map (New, Open, reload, recovery) starts with nothing selected. Setting one of another
    // map's size is refused (false). Changes are told through selectionChanged.
    const Selection& GetSelection() const override { return m_selection; }
    bool SetSelection(Selection selection);
    // Where a selection's runs spill: the scratch folder.
    SelectionStorage GetSelectionStorage() const { return {m_scratchFolder.Path()}; }

    // Blocks of hexes: the clipboard, moves and turns (corvane_doc_block.cpp).
    //
    // The floating block set down (ViewDocument): a step as RunStep makes one, so a large
    // block is a job. A move's lifted hexes become the brush, whole, before the block goes
    // over them in the paint mode.
    bool PlaceBlock(const CellBlock& block, Point at, const Selection* lifted,
                    bool keepOriginal) override;
    // Whether the selection's box is small enough to be a block (its text within
    // kMaxBlockTextBytes): what copying and turning it need.
    bool SelectionFitsBlock() const;
    // The selected hexes as a block, to `then` with the result: at once on the UI thread for a
    // small selection, else a job ("Copying...", Cancel). False, with nothing done, without a
    // selection that fits or while a job runs.
    using BlockReady =
        std::function<void(const JobResult& result, std::shared_ptr<const CellBlock> block)>;
    bool CopySelection(BlockReady then);
    // The selection turned where it lies, as one step named after the command ("Flip
    // Horizontal"); the selection follows the hexes. False when none fits or a job runs.
    bool TurnSelection(BlockTurn turn);
    // A new untitled map of the block's size holding it, built as New builds one (holes clear
    // at elevation 0).
    bool NewMapFromBlock(std::shared_ptr<const CellBlock> block, Continuation then = {});
    // Writes the selection's box as a map file of its own through the safe save (hexes outside
    // the selection clear at elevation 0), a job with progress and Cancel.
    bool ExportRegion(const QString& path, Continuation then = {});

    // Selecting (corvane_doc_select.cpp); each does nothing while a job runs or without a map.
    // Add and subtract meet the selection there is. A failure of the spill file leaves it as
    // it was and is told through troubleReported.
    void SelectRectangle(Point a, Point b, SelectHow how) override;
    void SelectAll();
    void SelectNone() override;
    void InvertSelection();
    // The connected region of hexes like (x, y) in the paint mode, and every like hex of the
    // map: jobs ("Selecting..."); a cancelled one keeps the selection there was.
    bool SelectSameAt(int x, int y, SelectHow how) override;
    bool SelectSameEverywhereAt(int x, int y, SelectHow how);
    // One step over the selection's rows, a job when large (RunStep); its hexes take the cell
    // in the paint mode. Fill with Shift, Clear, and whatever empties a selection.
    bool FillSelection(const char* stepName, MapCell cell, PaintMode mode) override;

    EditingState& Editing() { return m_editing; }
    const EditingState& Editing() const { return m_editing; }

    // What the view reads and writes (ViewDocument).
    MapStore& GetMapStore() override;
    bool IsViewHeld() const override { return m_storeLent; }
    MapCell GetBrush() const override { return m_editing.Brush(); }
    EditTool GetTool() const override { return m_editing.Tool(); }
    int GetBrushRadius() const override { return m_editing.BrushRadius(); }
    PaintMode GetPaintMode() const override { return m_editing.Mode(); }
    void PickBrush(MapCell cell) override { m_editing.PickBrush(cell); }
    // The editing steps. Every tool writes through the one writer, between BeginStep and
    // EndStep, and each step goes into the undo journal beside the scratch. A step the journal
    // refuses (a full disk) is rolled back and thrown as FileException; the rest of that
    // stroke is dropped. Without a journal (it could not be made) the writes go straight to
    // the map.
    void BeginStep(const char* name) override;
    // Cut to the selection, when there is one.
    CellRunWriter& StepWriter() override { return m_clipWriter; }
    void EndStep() override;
    // A step of at least kWorkerStepHexes is a job, with progress; a cancelled one is taken
    // back through the journal.
    static constexpr std::uint64_t kWorkerStepHexes = std::uint64_t{1} << 20;
    void RunStep(const char* name, std::uint64_t hexes,
                 const std::function<void()>& write) override;
    // The fill tool: fills the region around (x, y) with the brush in the paint mode as one
    // step, a job; false when none started.
    bool FillAt(int x, int y) override;
    // Edit > Replace: the hexes `rule` finds in the selection (inSelection) or the whole map take
    // its change, one step "Replace", a job read and written band by band; the result's
    // `hexes` says how many changed. False when none started: a job runs, there is no map, or
    // nothing is selected for inSelection.
    bool ReplaceCells(const CellReplace& rule, bool inSelection, Continuation then = {});
    // Replace's Find: the hexes `match` finds in the selection or the whole map become the
    // selection, a job; the result's `hexes` says how many. A cancel or a failure keeps the
    // selection as it was. False when none started, as for ReplaceCells.
    bool FindCells(const CellMatch& match, bool inSelection, Continuation then = {});
    // The scratch failed under the UI thread's reading or writing (a stroke, a paint): said
    // through troubleReported once the event loop comes round.
    void ReportTrouble(const Text& what) override;

signals:
    void titleChanged(const QString& title);
    void modifiedChanged(bool modified);
    // A file was opened or saved under `path`: the recent-file list takes it.
    void addToRecentFileList(const QString& path);
    // The map was replaced, in size or content: New, Open, reload, recovery.
    void mapChanged();
    // Hexes changed in ways no cellsChanged told in full (a step taken back or done again, a
    // step refused, the end of a job that had the store): the whole map is to be drawn again.
    void contentChanged();
    // Hexes of the map were written (a stroke, a tool, a fill, undo, redo, a step rolled
    // back): the box of columns and rows, in hexes. Close runs come as one box, emitted when
    // the box closes or once the event loop comes round; while a job writes, 50 ms after its
    // first hex, and what is left when the job ends just before jobFinished.
    void cellsChanged(const QRect& hexes);
    // What Undo and Redo would do changed.
    void historyChanged();
    // The selection was set (SetSelection, or a new map's empty one).
    void selectionChanged();
    // A job is about to start and take the store: a stroke still open is to end now.
    void jobStarting();
    // A job started or ended. Emitted on the UI thread just before the worker starts, so a
    // CancelWork from here stops the work before its first row.
    void busyChanged(bool busy);
    // The job's progress, on the UI thread: a bar with the text from low to high, its moves,
    // its end.
    void progressBegun(const QString& text, int low, int high);
    void progressMoved(int pos, int high);
    void progressEnded();
    // The job's progress moved to `pos` of 0 or the start .. `high`. Emitted on the worker
    // thread: connect with a context object (queued), or blocking to act at a given point.
    void workProgress(int pos, int high);
    // A line or rectangle too large for the undo history is to be asked about: `go` does it
    // (nothing when the map has been replaced meanwhile or a job runs); not calling it drops
    // the step.
    void stepNeedsConsent(const QString& question, const std::function<void()>& go);
    // The scratch failed outside a job (see ReportTrouble): the words for the user.
    void troubleReported(const QString& message);
    // A job ended; busyChanged(false) came just before.
    void jobFinished(CorvaneDoc::Job job, const JobResult& result);

private:
    // Starts `work` as a job with the job's progress. lendStore: the work uses m_store and the
    // journal, which the UI thread leaves alone until it ends. On the UI thread afterwards,
    // `finish` turns what the work threw (null when nothing) into the result, then jobFinished
    // is emitted and `then` runs.
    using Finish = std::function<JobResult(std::exception_ptr error)>;
    bool StartJob(Job job, std::function<void(WorkProgress& progress)> work, bool lendStore,
                  Finish finish, Continuation then);
    // Before a job takes the store: the stroke still open ends (jobStarting). False when a job
    // runs, or ending the stroke started one.
    bool EndStrokeForJob();
    // A job that builds a map aside in `fresh` and then takes it in place of the current one.
    bool StartMapJob(Job job, std::function<void(MapStore& fresh, WorkProgress&)> build,
                     std::function<JobResult()> adopted, Continuation then);
    // RunStep once the step may go ahead.
    void RunStepNow(const char* name, std::uint64_t hexes, const std::function<void()>& write);
    // Open and Reload.
    bool Load(const QString& path, bool reload, Continuation then);
    // On the worker: the map built in `fresh` replaces the current one, whose scratch goes
    // with it; the history ends.
    void TakeMap(MapStore& fresh);
    // Whether `path` is a live scratch; the failure to say so, naming the file.
    std::optional<JobResult> RefuseScratch(const QString& path, const QString& what) const;
    JobResult ScratchFailure(const MapStore& store, const QString& what) const;
    void SetPathName(const QString& path, bool addToRecent = true);
    void SetTitle(const QString& title);
    // A fresh, empty history for the map the store has now; a message when it failed.
    QString StartHistory();
    // Writes one run of the open step (see BeginStep); WriteStepRows the changed runs of rows
    // that follow each other (CellRunWriter::WriteChangedRows) alike.
    void WriteStepRun(int x, int y, int count, const BYTE* cells);
    void WriteStepRows(int y, int rows, int width, const ChangedColumns* changed,
                       const BYTE* cells, const BYTE* oldCells);
    // What both do: `write` goes to the journal's step, or `plain` to the map without one; a
    // failure drops the rest of the step.
    void WriteStep(std::uint64_t hexes, const std::function<void(CellRunWriter& writer)>& write);
    // Undo or redo, when the journal can, as a job.
    bool Replay(Job job, bool (UndoJournal::*can)() const,
                bool (UndoJournal::*replay)(MapProgress*, const UndoJournal::CancelCheck&));
    // A step's writing as a job: `write` returns whether it was cancelled; the step is then
    // taken back, or else ended there, its records put on disk off the UI thread.
    // `step` names it in what the result says ("fill", "rectangle"). A job that counts what it
    // changed puts the count in `hexes`, which its result then carries.
    bool StartStepJob(Job job, QString step, std::function<bool(WorkProgress& progress)> write,
                      Continuation then = {},
                      std::shared_ptr<const std::uint64_t> hexes = nullptr);
    // Whether ReplaceCells and FindCells may start over the selection or the whole map.
    bool CanWorkOn(bool inSelection) const;
    // After a step was taken back or refused: the whole map is drawn again. From the worker
    // the signal is posted to the UI thread.
    void NoteContentChanged();
    // Every run written into the map, on the thread that writes it; and the queued emission
    // of what was gathered.
    void NoteWrite(int x, int y, int count);
    void EmitChangedHexes();
    void TakeChangedHexes();
    // How long a job's box of changed hexes is gathered before it goes out.
    static constexpr int kHeldChangesMs = 50;
    // Whether the job has the store and the caller is not its worker.
    bool IsStoreAway() const { return m_storeLent && !m_runner.OnWorkerThread(); }
    // Debug builds: the UI thread does not touch the store while a job has it.
    void AssertStoreIsOurs() const;

    // The step writer the view is given: every run goes through WriteStepRun.
    class StepWriterForDoc : public CellRunWriter {
    public:
        explicit StepWriterForDoc(CorvaneDoc& doc) : m_doc(doc) {}
        void WriteRun(int x, int y, int count, const BYTE* cells) override
        {
            m_doc.WriteStepRun(x, y, count, cells);
        }
        // A fill's band goes on whole: the journal reads and writes it in stretches.
        void WriteChangedRows(int y, int rows, int width, const ChangedColumns* changed,
                              const BYTE* cells) override
        {
            m_doc.WriteStepRows(y, rows, width, changed, cells, nullptr);
        }
        bool ReadsOldCells() const override { return m_doc.m_journal.ReadsOldCells(); }
        void WriteChangedRowsOver(int y, int rows, int width, const ChangedColumns* changed,
                                  const BYTE* cells, const BYTE* oldCells) override
        {
            m_doc.WriteStepRows(y, rows, width, changed, cells, oldCells);
        }

    private:
        CorvaneDoc& m_doc;
    };

    // What the tools write goes through this on its way to the step writer: cut to the
    // selection's runs (corvane_doc_select.cpp). Work of the document's own that writes
    // outside the selection uses m_stepWriter.
    class SelectionClipWriter : public CellRunWriter {
    public:
        explicit SelectionClipWriter(CorvaneDoc& doc) : m_doc(doc) {}
        void WriteRun(int x, int y, int count, const BYTE* cells) override;
        void WriteChangedRows(int y, int rows, int width, const ChangedColumns* changed,
                              const BYTE* cells) override;
        bool ReadsOldCells() const override;
        void WriteChangedRowsOver(int y, int rows, int width, const ChangedColumns* changed,
                                  const BYTE* cells, const BYTE* oldCells) override;

    private:
        CorvaneDoc& m_doc;
        std::vector<SelectionRun> m_runs;
    };
    // A selection job: `make` (SelectSame or SelectSameEverywhere) finds the hexes like the
    // start's in the paint mode on the worker, and they meet the selection there is.
    using SelectWork = SelectSameResult (*)(MapStore& store, Point start, PaintMode mode,
                                            const SelectSameOptions& options);
    bool StartSelectJob(SelectWork make, Point start, SelectHow how);
    // The selection there is combined with `made` as `how` says.
    Selection Combined(const Selection& old, Selection made, SelectHow how) const;
    // Sets what `make` returns; a failure of the spill file keeps the one there is.
    void ChangeSelection(const std::function<Selection()>& make);

    EditingState m_editing;
    Selection m_selection;
    MapStore m_store;
    QMutex m_changedLock;  // the map may be written on another thread than the GUI's
    bool m_changedHeld = false;  // a job's box waits for TakeChangedHexes (UI thread only)
    ChangedHexes m_changed;
    MapStore m_standIn;  // what the UI thread sees while a job has m_store
    JobRunner m_runner;
    // The sync SyncScratch started on the syncer thread (invalid: none). Only the UI thread
    // touches it; a job waits for a copy of it before it starts its work.
    std::shared_future<void> m_sync;
    std::unique_ptr<WorkProgress> m_progress;  // the running job's
    bool m_storeLent = false;
    bool m_modified = false;  // the changed state last signalled
    UndoJournal m_journal{m_store};
    StepWriterForDoc m_stepWriter{*this};
    SelectionClipWriter m_clipWriter{*this};
    std::uint64_t m_journalCap = UndoJournal::kDefaultCap;
    bool m_stepRefused = false;
    QString m_stepName;  // the open step's, for what is said of it
    std::atomic<bool> m_troublePending{false};  // a troubleReported on its way
    // A step that is a job (RunStep): its progress and the hexes written so far.
    ProgressScope* m_stepScope = nullptr;
    std::uint64_t m_stepHexes = 0;
    std::uint64_t m_stepDone = 0;
    int m_width = 0;
    int m_height = 0;
    std::uint64_t m_mapSerial = 0;  // counts the maps taken in (TakeMap)
    // A file's identity as ChangedOnDisk compares it; the store keeps the document's own.
    static std::optional<FileIdentity> IdentityOf(const std::string& path);
    QString m_pathName;
    QString m_title;
    ScratchFolder m_scratchFolder = ScratchFolder::FromEnvironment();
};
