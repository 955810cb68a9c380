// SPDX-License-Identifier: MIT
#pragma once
// Where an editing operation writes what it changes: whole runs of one row at a time, so that
// a large operation costs a write a run, not a seek a hex. The plain writer goes straight to
// the store; the undo journal's writer keeps the old values first.

#include <climits>
#include <cstddef>

#include "model/map_store.h"

// The columns left .. right of a row that an operation changed; none while left > right.
struct ChangedColumns {
    int left = INT_MAX;
    int right = -1;
};

class CellRunWriter {
public:
    virtual ~CellRunWriter() = default;
    // Writes `count` cells of row y from column x on; cells outside the map are left out.
    virtual void WriteRun(int x, int y, int count, const BYTE* cells) = 0;
    // Writes the changed runs of rows y .. y + rows - 1 of a map `width` hexes wide: row y + i
    // holds its cells at cells + i * width and changed the columns in changed[i]. The caller
    // knows that the first and the last hex of each run differ from what the map holds (the
    // hexes between may or may not), and gives the cells outside the runs as the map holds
    // them, so that they may be written back as they are. One WriteRun a run unless the writer
    // can do better.
    virtual void WriteChangedRows(int y, int rows, int width, const ChangedColumns* changed,
                                  const BYTE* cells)
    {
        for (int i = 0; i < rows; ++i)
            if (changed[i].left <= changed[i].right)
                WriteRun(changed[i].left, y + i, changed[i].right - changed[i].left + 1,
                         cells + static_cast<std::size_t>(i) * width + changed[i].left);
    }
    // Whether WriteChangedRows would read what the map holds under the runs first (the undo
    // journal keeps it): a caller that has those cells at hand gives them to
    // WriteChangedRowsOver instead and spares the writer its read.
    virtual bool ReadsOldCells() const { return false; }
    // As WriteChangedRows, with the cells the map holds under the rows before the change at
    // oldCells, laid out as the new ones; only those inside the runs are looked at.
    virtual void WriteChangedRowsOver(int y, int rows, int width, const ChangedColumns* changed,
                                      const BYTE* cells, const BYTE* /*oldCells*/)
    {
        WriteChangedRows(y, rows, width, changed, cells);
    }
};

// Runs of rows that follow each other closely go out as one write, the unchanged hexes between
// them with them: a system call costs about as much as copying this many bytes.
inline constexpr std::size_t kJoinGapBytes = 8192;

// Calls stretch(first, next, begin, end) for each run of rows [first, next) of a band whose
// changed columns lie close enough to go out as one write (kJoinGapBytes):
// bytes [begin, end) of the band, counted from the start of its row 0. Rows for which skip(i)
// holds take no part.
template <typename Skip, typename Stretch>
void ForEachJoinedStretch(int rows, int width, const ChangedColumns* changed, Skip skip,
                          Stretch stretch)
{
    const auto at = [width](int row, int x) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    };
    int i = 0;
    while (i < rows) {
        if (skip(i)) {
            ++i;
            continue;
        }
        const std::size_t begin = at(i, changed[i].left);
        std::size_t end = at(i, changed[i].right) + 1;
        int next = i + 1;
        for (; next < rows; ++next) {
            if (skip(next))
                continue;
            if (at(next, changed[next].left) - end > kJoinGapBytes)
                break;
            end = at(next, changed[next].right) + 1;
        }
        stretch(i, next, begin, end);
        i = next;
    }
}

// Writes into the store and nothing else.
class StoreRunWriter : public CellRunWriter {
public:
    explicit StoreRunWriter(MapStore& store) : m_store(store) {}
    void WriteRun(int x, int y, int count, const BYTE* cells) override
    {
        m_store.SetRow(x, y, count, cells);
    }
    // Changed runs need no compare, and rows close together go out as one write.
    void WriteChangedRows(int y, int rows, int width, const ChangedColumns* changed,
                          const BYTE* cells) override
    {
        ForEachJoinedStretch(
            rows, width, changed, [changed](int i) { return changed[i].left > changed[i].right; },
            [&](int first, int, std::size_t begin, std::size_t end) {
                m_store.WriteStretch(changed[first].left, y + first, end - begin, cells + begin);
            });
    }

private:
    MapStore& m_store;
};
