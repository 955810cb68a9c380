// SPDX-License-Identifier: MIT
#include "doc/map_statistics.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

#include "doc/corvane_doc.h"
#include "doc/shown_text.h"
#include "platform/file.h"

namespace {

// A batch goes over when it has this many rows or is this old: few hand-overs, yet the
// totals grow visibly on a slow disk.
constexpr std::size_t kBatchRows = 256;
constexpr int kBatchMs = 40;

using RowCounts = MapStatistics::RowCounts;

// The selected cells of a row, `cells` holding its columns from runs[0].x0 on.
void CountRuns(const BYTE* cells, const std::vector<SelectionRun>& runs, RowCounts& counts)
{
    // Four tables taken in turn: a stretch of one terrain would otherwise wait on the same
    // counter at every hex.
    std::array<std::array<std::uint32_t, 256>, 4> bytes{};
    const int x0 = runs.front().x0;
    for (const SelectionRun& run : runs) {
        const BYTE* cell = cells + (run.x0 - x0);
        const BYTE* end = cells + (run.x1 - x0);
        for (; end - cell >= 4; cell += 4) {
            ++bytes[0][cell[0]];
            ++bytes[1][cell[1]];
            ++bytes[2][cell[2]];
            ++bytes[3][cell[3]];
        }
        for (; cell < end; ++cell)
            ++bytes[0][*cell];
    }
    counts = {};
    for (std::size_t b = 0; b < 256; ++b) {
        const std::uint32_t n = bytes[0][b] + bytes[1][b] + bytes[2][b] + bytes[3][b];
        counts.n[b & 0x0F] += n;
        counts.n[16 + (b >> 4)] += n;
    }
}

// The columns a row's runs span.
int SpanOf(const std::vector<SelectionRun>& runs)
{
    return runs.empty() ? 0 : runs.back().x1 - runs.front().x0;
}

}  // namespace

MapStatistics::MapStatistics(CorvaneDoc& doc, QObject* parent) : QObject(parent), m_doc(doc)
{
    // A new map comes with its empty selection, told just after: one count for both.
    connect(&m_doc, &CorvaneDoc::selectionChanged, this, &MapStatistics::Restart);
    connect(&m_doc, &CorvaneDoc::cellsChanged, this, [this](const QRect& hexes) {
        CellsChanged(Rect(hexes.left(), hexes.top(), hexes.left() + hexes.width(),
                          hexes.top() + hexes.height()));
    });
    // Rows changed while a job had the store are counted at its end.
    connect(&m_doc, &CorvaneDoc::contentChanged, this, &MapStatistics::JobEnded);
    connect(&m_doc, &CorvaneDoc::busyChanged, this, [this](bool busy) {
        if (!busy)
            JobEnded();
    });
}

MapStatistics::~MapStatistics()
{
    StopReading();
}

void MapStatistics::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Restart();
}

bool MapStatistics::IsCounting() const
{
    return m_thread != nullptr || !m_dirtyRows.empty() || m_restartPending;
}

void MapStatistics::StopReading()
{
    if (m_thread == nullptr)
        return;
    m_stop->store(true);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void MapStatistics::Restart()
{
    StopReading();
    ++m_serial;  // batches of an earlier count still on their way are dropped
    m_error.clear();
    m_totals = {};
    m_rowsCounted = m_rowsToCount = 0;
    m_dirtyRows.clear();
    m_rows.clear();
    m_dirty.clear();
    m_reading.clear();
    m_restartPending = m_active && m_doc.IsViewHeld();
    if (!m_active || m_restartPending) {
        // Hidden, the counts go with their memory.
        m_rows.shrink_to_fit();
        m_dirty.shrink_to_fit();
        m_dirtyRows.shrink_to_fit();
        m_reading.shrink_to_fit();
        m_selection = {};
        m_hexes = 0;
        emit changed();
        return;
    }
    MapStore& store = m_doc.GetMapStore();
    m_width = store.HasMap() ? store.Width() : 0;
    m_height = store.HasMap() ? store.Height() : 0;
    m_path = store.GetFilePath();
    const Selection& selection = m_doc.GetSelection();
    m_countsSelection = !selection.IsEmpty() && selection.MapWidth() == m_width &&
                        selection.MapHeight() == m_height;
    m_selection = m_countsSelection ? selection : Selection::All(m_width, m_height);
    m_hexes = m_selection.Count();
    const auto height = static_cast<std::size_t>(m_height);
    m_rows.assign(height, {});
    m_dirty.assign(height, 0);
    m_reading.assign(height, 0);
    if (m_hexes > 0) {
        const Rect bounds = m_selection.Bounds();
        std::vector<int> rows;
        rows.reserve(static_cast<std::size_t>(bounds.Height()));
        for (int y = bounds.top; y < bounds.bottom; ++y)
            rows.push_back(y);
        m_rowsToCount = bounds.Height();
        StartReading(std::move(rows), true);
    }
    emit changed();
}

void MapStatistics::StartReading(std::vector<int> rows, bool whole)
{
    ++m_serial;
    for (int y : rows)
        m_reading[static_cast<std::size_t>(y)] = 1;
    m_wholeCount = whole;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_thread = QThread::create([this, serial = m_serial, path = m_path, width = m_width,
                                 selection = m_selection, rows = std::move(rows), stop = m_stop] {
        File file;
        FileException openError(FileException::none, 0, "", "");
        if (!file.Open(path, File::modeRead, &openError)) {
            const QString reason = ShownText(openError.GetText());
            QMetaObject::invokeMethod(
                this, [this, serial, reason] { ReadingEnded(serial, reason); },
                Qt::QueuedConnection);
            return;
        }
        std::vector<int> batchRows;
        std::vector<RowCounts> batch;
        QElapsedTimer age;
        age.start();
        const auto handOver = [&] {
            if (!batch.empty())
                QMetaObject::invokeMethod(
                    this, [this, serial, batchRows, batch] { RowsArrived(serial, batchRows, batch); },
                    Qt::QueuedConnection);
            batchRows.clear();
            batch.clear();
            age.restart();
        };
        std::vector<SelectionRun> runs;
        std::vector<BYTE> cells;
        QString reason;
        try {
            for (int y : rows) {
                if (stop->load())
                    return;
                RowCounts counts;
                selection.RowRuns(y, runs);
                if (!runs.empty()) {
                    const auto span = static_cast<std::size_t>(SpanOf(runs));
                    cells.resize(span);
                    const std::size_t got = file.ReadAt(
                        std::uint64_t(y) * std::uint64_t(width) + std::uint64_t(runs.front().x0),
                        cells.data(), span);
                    // A load that stopped early: the hexes past the file's end read as clear,
                    // as the store reads them.
                    std::fill(cells.begin() + static_cast<std::ptrdiff_t>(got), cells.end(), 0);
                    CountRuns(cells.data(), runs, counts);
                }
                batchRows.push_back(y);
                batch.push_back(counts);
                if (batch.size() >= kBatchRows || age.elapsed() >= kBatchMs)
                    handOver();
            }
        } catch (const FileException& e) {
            reason = ShownText(e.GetText());
        }
        handOver();
        QMetaObject::invokeMethod(
            this, [this, serial, reason] { ReadingEnded(serial, reason); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void MapStatistics::RowsArrived(unsigned serial, const std::vector<int>& rows,
                                const std::vector<RowCounts>& counts)
{
    if (serial != m_serial)
        return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SetRow(rows[i], counts[i]);
        // A change noted meanwhile keeps the row to be read again once this read ends.
        m_reading[static_cast<std::size_t>(rows[i])] = 0;
    }
    if (m_wholeCount)
        m_rowsCounted += static_cast<int>(rows.size());
    emit changed();
}

void MapStatistics::ReadingEnded(unsigned serial, const QString& error)
{
    if (serial != m_serial)
        return;
    StopReading();  // the thread has finished: this only joins it
    std::fill(m_reading.begin(), m_reading.end(), 0);
    if (!error.isEmpty())
        m_error = error;
    m_wholeCount = false;
    m_rowsCounted = m_rowsToCount = 0;
    CountChanges();
    emit changed();
}

void MapStatistics::SetRow(int y, const RowCounts& counts)
{
    RowCounts& row = m_rows[static_cast<std::size_t>(y)];
    for (std::size_t i = 0; i < 16; ++i) {
        const long long terrain = static_cast<long long>(counts.n[i]) - row.n[i];
        m_totals.terrain[i] += terrain;
        m_totals.total += terrain;
        m_totals.elevation[i] +=
            static_cast<long long>(counts.n[16 + i]) - row.n[16 + i];
    }
    row = counts;
}

void MapStatistics::CellsChanged(const Rect& hexes)
{
    if (!m_active || m_rows.empty() || m_hexes == 0)
        return;
    const Rect bounds = m_selection.Bounds();
    const int top = std::max(hexes.top, bounds.top);
    const int bottom = std::min(hexes.bottom, bounds.bottom);
    if (top >= bottom || hexes.right <= bounds.left || hexes.left >= bounds.right)
        return;
    for (int y = top; y < bottom; ++y) {
        std::uint8_t& dirty = m_dirty[static_cast<std::size_t>(y)];
        if (dirty == 0) {
            dirty = 1;
            m_dirtyRows.push_back(y);
        }
    }
    CountChanges();
}

void MapStatistics::CountChanges()
{
    if (!m_active || m_dirtyRows.empty() || m_doc.IsViewHeld())
        return;
    // Rows whose read is on its way wait for it to end; the rest are counted now.
    std::vector<int> rows;
    std::vector<int> waiting;
    for (int y : m_dirtyRows)
        (m_reading[static_cast<std::size_t>(y)] != 0 ? waiting : rows).push_back(y);
    if (rows.empty())
        return;
    const std::int64_t bytes = std::int64_t(rows.size()) * m_selection.Bounds().Width();
    if (bytes > kInlineReadBytes && m_thread != nullptr)
        return;  // the read under way ends by coming back here
    for (int y : rows)
        m_dirty[static_cast<std::size_t>(y)] = 0;
    m_dirtyRows = std::move(waiting);
    if (bytes > kInlineReadBytes) {
        std::sort(rows.begin(), rows.end());  // the file read in order
        StartReading(std::move(rows), false);
        emit changed();
        return;
    }
    MapStore& store = m_doc.GetMapStore();
    try {
        for (int y : rows) {
            RowCounts counts;
            m_selection.RowRuns(y, m_runs);
            if (!m_runs.empty()) {
                m_cells.resize(static_cast<std::size_t>(SpanOf(m_runs)));
                store.GetRow(m_runs.front().x0, y, SpanOf(m_runs), m_cells.data());
                CountRuns(m_cells.data(), m_runs, counts);
            }
            SetRow(y, counts);
        }
    } catch (const FileException& e) {
        // The map's own writes meet the same disk and report its trouble; the rows wait for
        // the next change or count.
        m_error = ShownText(e.GetText());
    }
    emit changed();
}

void MapStatistics::JobEnded()
{
    if (m_restartPending && !m_doc.IsViewHeld())
        Restart();
    else
        CountChanges();
}
