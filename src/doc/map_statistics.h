// SPDX-License-Identifier: MIT
#pragma once
// The hexes of the selection (or of the whole map without one) counted by terrain and by
// elevation, following the document. The counts are kept for each row (32 counts of 4 bytes:
// a 45000-row map costs under 6 MB), so a change recounts only the rows it touched, within
// the selection, and moves the totals by the difference.
//
// A whole count (a new map or selection, or the counter made active) runs on a thread of its
// own, which reads the rows through its own descriptor and hands their counts over in
// batches; a new map or selection stops it. Changed rows are counted again on the UI thread
// from the store when they are few, else by a pass on the reading thread. The UI thread reads
// the store only when no job has it: rows changed during a job wait for its end. A row changed
// while a read of it is on its way is read again once that read ends, so the newest read of a
// row is the one that counts.

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/selection.h"
#include "model/terrain.h"

class CorvaneDoc;
class QThread;

class MapStatistics : public QObject {
    Q_OBJECT

public:
    explicit MapStatistics(CorvaneDoc& doc, QObject* parent = nullptr);
    ~MapStatistics() override;

    // Inactive (a hidden dock), it does no work and forgets its counts; made active again, it
    // counts the map afresh.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }

    // What is counted: the selection (true) or the whole map.
    bool CountsSelection() const { return m_countsSelection; }
    // The hexes counted, known before the count ends: the selection's or the map's size.
    std::uint64_t Hexes() const { return m_hexes; }
    // The counts so far; final once IsCounting is false.
    const CellTally& Totals() const { return m_totals; }
    // A count or a recount of changed rows is on its way, or changed rows wait for a job's end.
    bool IsCounting() const;
    // Of a whole count under way: the rows counted and the rows to count.
    int RowsCounted() const { return m_rowsCounted; }
    int RowsToCount() const { return m_rowsToCount; }
    // Why the map could not be read (empty: it could).
    const QString& ErrorText() const { return m_error; }

    // The hexes of the box (right and bottom outside it) changed: their rows are counted again.
    void CellsChanged(const Rect& hexes);
    // The most bytes the UI thread reads from the store for one recount of changed rows; more
    // goes to the reading thread.
    static constexpr std::int64_t kInlineReadBytes = std::int64_t{4} << 20;

    // Counts of one row: terrain codes 0..15, then elevations 0..15.
    struct RowCounts {
        std::array<std::uint32_t, 32> n{};
    };

signals:
    // The totals, the state or the error changed.
    void changed();

private:
    // A fresh count of the map and selection the document has now.
    void Restart();
    void StopReading();
    // Starts the reading thread on the rows, in order.
    void StartReading(std::vector<int> rows, bool whole);
    void RowsArrived(unsigned serial, const std::vector<int>& rows,
                     const std::vector<RowCounts>& counts);
    void ReadingEnded(unsigned serial, const QString& error);
    // Counts the changed rows no read is on its way for: here when they are few and no job has
    // the store, else on the reading thread once it is free.
    void CountChanges();
    // Puts a row's new counts in place of its old ones, and into the totals.
    void SetRow(int y, const RowCounts& counts);
    // A job ended: the rows it changed are counted; a new map or selection it left is taken.
    void JobEnded();

    CorvaneDoc& m_doc;
    bool m_active = false;
    bool m_restartPending = false;  // a new map or selection came while a job had the store
    bool m_countsSelection = false;
    std::uint64_t m_hexes = 0;
    Selection m_selection;  // what is counted: the document's, or the whole map
    std::string m_path;
    int m_width = 0;
    int m_height = 0;
    CellTally m_totals;
    std::vector<RowCounts> m_rows;
    // For each row: changed since it was last counted; a read of it is on its way.
    std::vector<std::uint8_t> m_dirty;
    std::vector<std::uint8_t> m_reading;
    std::vector<int> m_dirtyRows;  // those with m_dirty set, in the order they changed
    QString m_error;

    QThread* m_thread = nullptr;
    bool m_wholeCount = false;  // the thread's read is a whole count
    std::shared_ptr<std::atomic<bool>> m_stop;
    unsigned m_serial = 0;
    int m_rowsCounted = 0;
    int m_rowsToCount = 0;
    std::vector<BYTE> m_cells;  // the UI thread's row buffer
    std::vector<SelectionRun> m_runs;
};
