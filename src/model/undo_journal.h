// SPDX-License-Identifier: MIT
#pragma once
// The undo history of one map, kept in a journal file beside its scratch, never in memory.
//
// A step (a stroke, a line, a rectangle, a fill) is begun with its name and ended; while it is
// open the journal is the step's CellRunWriter. For each run written it first reads the
// cells the run replaces and appends a record to the journal: the row, the columns and the old
// and the new cells, both run-length coded (see cell_runs.h), so that a whole row of a uniform
// sea costs a few bytes. Only then does it write the run into the store. Undo writes a step's
// old cells back, its records last first, so that a hex written twice within a step gets the
// value it had before the step; redo writes the new cells again, first first. Either costs a
// read and a write a run, about what the step cost.
//
// The journal is a ring of at most the cap's bytes: when a step would pass the cap, the oldest
// steps are dropped (they can no longer be undone) and their room is written over. A single
// step larger than the cap goes on unrecorded: the map is painted and the history is left
// empty. A journal write that fails (a full disk) rolls back what the step had written and is
// thrown: the map is as before the step, and the history before it stays.
//
// Lifetime: Open creates the file exclusively (mode 0600) and unlinks it at once, so that it
// lives exactly as long as the open descriptor: a clean exit, a crash or a kill leave nothing
// behind, and a journal found at the path (one left by an older editor) is discarded. The
// document opens the journal whenever the store gets a map (New, Open, a recovered map: each
// starts an empty history) and closes it with the store. Every change to the map must go
// through the journal's steps; a change made around it leaves the history not matching the map.
//
// The save point: the journal knows the position of the state last saved or opened. Undo, Redo
// and CancelStep set the store's changed mark to follow it (unchanged exactly at the save
// point); after a save the document calls MarkSavePoint.
//
// Memory: a 256 KiB write buffer, a 1 MiB read window, two rows' cells, the old cells of the
// rows a caller hands over at once (a fill's band, about 1 MiB) and a small entry a step for at
// most kDefaultMaxSteps steps (a few MiB); never a W x H bitmap or a step's cells.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "model/cell_run_writer.h"
#include "model/map_progress.h"
#include "model/map_store.h"
#include "platform/file.h"

// The journal beside a scratch: "<scratch>.journal".
std::string UndoJournalPath(const std::string& scratchPath);

class UndoJournal : public CellRunWriter {
public:
    static constexpr std::uint64_t kDefaultCap = std::uint64_t(1) << 30;  // 1 GiB
    // At about 50 bytes of memory a step, a few MiB at most.
    static constexpr std::size_t kDefaultMaxSteps = 65536;

    // Asked between two runs of a long undo or redo; true stops it.
    using CancelCheck = std::function<bool()>;

    explicit UndoJournal(MapStore& store);
    ~UndoJournal() override;
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;

    // Starts an empty history for the store's present map in a fresh journal at `path` (any
    // file already there is removed first), with at most `capBytes` of journal and `maxSteps`
    // steps. The state now is the save point, unless the store counts the map as changed (a
    // recovered map), which then has none until it is saved. Throws FileException naming the
    // journal; the journal is closed then.
    void Open(const std::string& path, std::uint64_t capBytes = kDefaultCap,
              std::size_t maxSteps = kDefaultMaxSteps);
    // Gives the file up and empties the history.
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }

    // Opens a step. Steps that were undone can be redone until it ends having changed a hex;
    // then they are dropped. Throws std::logic_error when a step is open or the journal is
    // closed.
    void BeginStep(std::string name);
    // Within an open step: records the cells the run replaces, then writes it into the store;
    // cells outside the map are left out and a run that changes nothing is not recorded. A
    // failure (of the journal or the store) rolls the step back, closes it and is thrown as
    // FileException. Throws std::logic_error when no step is open.
    void WriteRun(int x, int y, int count, const BYTE* cells) override;
    // As WriteRun for each changed run (see CellRunWriter), but the runs of rows that follow
    // each other closely are read and written as one stretch, as StoreRunWriter writes them:
    // a read and a write a band of rows, not a row. Each run is still its own record.
    void WriteChangedRows(int y, int rows, int width, const ChangedColumns* changed,
                          const BYTE* cells) override;
    // While the step is recorded, the old cells given are recorded as they are, unread: a fill
    // hands over what it read for its band.
    bool ReadsOldCells() const override { return m_stepOpen && !m_unrecorded; }
    void WriteChangedRowsOver(int y, int rows, int width, const ChangedColumns* changed,
                              const BYTE* cells, const BYTE* oldCells) override;
    // Closes the step; one that changed nothing leaves no step behind. The step's records are
    // on disk when it returns: a failure rolls the step back and is thrown as FileException.
    void EndStep();
    // Restores every hex the open step changed and closes it without a trace (a fill cancelled
    // by the user, a tool that failed). Not cancellable; reports progress for a large step.
    // Returns false when the step had grown past the cap and went unrecorded: its hexes stay
    // painted. Without an open step it does nothing and returns true.
    bool CancelStep(MapProgress* progress = nullptr);
    bool IsStepOpen() const { return m_stepOpen; }
    // Whether the open step has grown past the cap: the history is gone and the step goes on
    // unrecorded, to be told once it ends.
    bool IsStepUnrecorded() const { return m_stepOpen && m_unrecorded; }
    std::uint64_t GetCap() const { return m_cap; }
    // The fewest journal bytes a step of `hexes` hexes takes when it changes them all, in runs
    // of at most `width`: a record a run, each as short as a uniform run codes. A step whose
    // least is past the cap cannot be undone whatever the cells are.
    static std::uint64_t LeastStepBytes(std::uint64_t hexes, int width);

    bool CanUndo() const { return !m_stepOpen && m_current > 0; }
    bool CanRedo() const { return !m_stepOpen && m_current < m_steps.size(); }
    // The step Undo or Redo would take back or do again ("Paint", "Fill"), empty when none.
    std::string UndoName() const;
    std::string RedoName() const;
    // Takes back the last step done, or does the last one undone again, run by run with the
    // progress ("Undo Fill", 0 .. 1000). `cancelled` is asked before each run: when it says so
    // the runs already done are taken back, the map is as it was before the call and false is
    // returned. False too when there is nothing to undo or redo. A failure is thrown as
    // FileException after the same restoring; when even that fails, the history is emptied.
    bool Undo(MapProgress* progress = nullptr, const CancelCheck& cancelled = {});
    bool Redo(MapProgress* progress = nullptr, const CancelCheck& cancelled = {});

    // The map as it is now is the one saved: call after a successful save.
    void MarkSavePoint();
    // Whether the map is the state last saved or opened, as far as the history can tell.
    bool IsAtSavePoint() const;

    // The journal bytes the history holds (the open step's included).
    std::uint64_t GetHistoryBytes() const { return m_end - m_begin; }
    // The steps that can be undone and redone together.
    std::size_t GetStepCount() const { return m_steps.size(); }
    // The journal file's length on disk; never more than the cap.
    std::uint64_t GetFileLength() const;

private:
    struct Step {
        std::uint64_t begin;  // the journal positions of its records, [begin, end)
        std::uint64_t end;
        std::string name;
    };
    enum class Direction { backward, forward };

    void ResetHistory();
    // The number of the map's state: it grows with each step done, falls with each undone.
    std::int64_t Position() const { return m_firstSerial + static_cast<std::int64_t>(m_current); }
    void DropOldestStep();
    void DropRedoFuture();
    // Appends one record to the buffer, making room under the cap; false when the open step
    // alone would pass the cap, which then goes on unrecorded.
    bool AppendRecord(int x, int y, int count, const BYTE* oldCells, const BYTE* newCells);
    void GoUnrecorded();
    // WriteChangedRows and WriteChangedRowsOver: the old cells read when `oldCells` is null.
    void WriteBand(int y, int rows, int width, const ChangedColumns* changed, const BYTE* cells,
                   const BYTE* oldCells);
    // Records the changed part of a run whose old cells are given, the `changed` cells from
    // `head` on (none once the step is unrecorded); false when no cell changes.
    bool RecordRun(int x, int y, std::size_t count, const BYTE* oldCells, const BYTE* newCells,
                   std::size_t& head, std::size_t& changed);
    void FlushBuffer();
    void TruncateFile();
    void WriteRing(std::uint64_t pos, const BYTE* data, std::size_t count);
    void ReadJournal(std::uint64_t pos, BYTE* data, std::size_t count);
    // Writes the old (backward) or new (forward) cells of the records in [from, to) into the
    // store, until `cancelled` says stop; m_reached follows the position reached.
    void ApplyRecords(std::uint64_t from, std::uint64_t to, Direction direction,
                      const CancelCheck& cancelled, ProgressScope* scope);
    // Writes one record's old or new cells into the store.
    void ApplyRecord(const BYTE* p, const BYTE* end, bool oldCells);
    // The journal bytes [first, last) through m_window, which a miss fills with [loadFirst,
    // loadLast), a range around them.
    const BYTE* Window(std::uint64_t first, std::uint64_t last, std::uint64_t loadFirst,
                       std::uint64_t loadLast);
    [[noreturn]] void Damaged() const;
    // Undoes the open step's records and closes it; a failure empties the history.
    void RollBackOpenStep(MapProgress* progress);
    // Undo and Redo: one step's records, restored when cancelled or failed.
    bool Replay(const Step& step, Direction direction, MapProgress* progress,
                const CancelCheck& cancelled);
    void FollowSavePoint();

    MapStore& m_store;
    File m_file;
    std::uint64_t m_cap = kDefaultCap;
    std::size_t m_maxSteps = kDefaultMaxSteps;
    std::uint64_t m_fileLength = 0;  // how far the ring has been written

    // Journal positions grow without end; a position lives at its remainder by the cap.
    std::uint64_t m_begin = 0;  // the oldest record kept
    std::uint64_t m_end = 0;    // past the newest record
    std::deque<Step> m_steps;
    std::size_t m_current = 0;       // steps done; the rest were undone
    std::int64_t m_firstSerial = 0;  // the number of the state before m_steps.front()
    std::int64_t m_savePoint = 0;    // the state's number, or -1 when it cannot be reached

    bool m_stepOpen = false;
    bool m_unrecorded = false;  // the open step passed the cap
    std::string m_openName;
    std::uint64_t m_openBegin = 0;

    std::vector<BYTE> m_buffer;  // records not yet written, from m_bufferStart on
    std::uint64_t m_bufferStart = 0;
    std::vector<BYTE> m_window;  // journal bytes read for a replay, from m_windowStart on
    std::uint64_t m_windowStart = 0;
    std::uint64_t m_reached = 0;
    std::vector<BYTE> m_old;  // a row's cells, read or decoded
    std::vector<BYTE> m_stretch;  // the old cells under a stretch of rows (WriteChangedRows)
    std::vector<BYTE> m_new;
};

// One step as a scope: begun on construction; left without End (an exception, a tool given
// up), it is rolled back.
class JournalStep {
public:
    JournalStep(UndoJournal& journal, std::string name) : m_journal(journal)
    {
        journal.BeginStep(std::move(name));
    }
    ~JournalStep();
    JournalStep(const JournalStep&) = delete;
    JournalStep& operator=(const JournalStep&) = delete;

    CellRunWriter& GetWriter() { return m_journal; }
    void End()
    {
        m_ended = true;
        m_journal.EndStep();
    }

private:
    UndoJournal& m_journal;
    bool m_ended = false;
};
