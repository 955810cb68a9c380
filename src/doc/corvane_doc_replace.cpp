// SPDX-License-Identifier: MIT
// Edit > Replace and its Find: both walk the map, or the selection, band by band of whole rows,
// so that a map of any size costs a few megabytes and goes at close to the disk's speed.
#include <atomic>

#include <algorithm>
#include <array>
#include <cstring>

#include "base/text_mark.h"
#include "doc/corvane_doc.h"
#include "doc/doc_words.h"
#include "doc/shown_text.h"
#include "doc/work_progress.h"

namespace {

// The cells of a band: a few MiB, at least one row.
constexpr std::size_t kBandBytes = std::size_t{1024} << 10;

// A band of whole rows as the map holds them, and the runs of each row the work looks at:
// row i's are runs[rowStart[i]] .. runs[rowStart[i + 1]].
struct Band {
    int first = 0;
    int rows = 0;
    std::vector<BYTE> cells;
    std::vector<SelectionRun> runs;
    std::vector<std::size_t> rowStart;
};

// Calls work(band) for each band of the rows `within` holds, top to bottom, each band read
// whole from the store, behind `progress` with `text`. Between bands a raised `cancel` ends the
// walk with WorkCancelled. Throws FileException.
template <typename Work>
void WalkBands(MapStore& store, const Selection& within, WorkProgress& workProgress,
               const char* text, const std::atomic<bool>& cancel, Work work)
{
    ProgressScope progress(&workProgress, text, 0, WorkProgress::kSteps);
    const int width = within.MapWidth();
    const Rect bounds = within.Bounds();
    const int bandRows =
        static_cast<int>(std::max<std::size_t>(1, kBandBytes / static_cast<std::size_t>(width)));
    Band band;
    band.cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(bandRows));
    const auto flush = [&] {
        if (band.rows == 0)
            return;
        if (cancel.load(std::memory_order_relaxed))
            throw WorkCancelled{};
        store.GetRows(band.first, band.rows, band.cells.data());
        work(band);
        const auto done = static_cast<std::uint64_t>(band.first + band.rows - bounds.top);
        progress.SetPos(static_cast<int>(done * WorkProgress::kSteps /
                                         static_cast<std::uint64_t>(bounds.Height())));
        band.rows = 0;
        band.runs.clear();
        band.rowStart.clear();
    };
    within.ForEachRow([&](int y, const SelectionRun* runs, std::size_t count) {
        if (band.rows > 0 && y >= band.first + bandRows)
            flush();
        if (band.rows == 0) {
            band.first = y;
            band.rowStart.push_back(0);
        }
        // Rows of the band without runs have none.
        while (band.first + band.rows < y) {
            band.rowStart.push_back(band.runs.size());
            ++band.rows;
        }
        band.runs.insert(band.runs.end(), runs, runs + count);
        band.rowStart.push_back(band.runs.size());
        ++band.rows;
    });
    flush();
}

// How many of the cells [left, right) of `a` and `b` differ, and the first and the last that
// do. Counted in blocks short enough for byte-wide sums, which the compiler does many at a time.
std::uint64_t Differences(const BYTE* a, const BYTE* b, int left, int right, int& first,
                          int& last)
{
    std::uint64_t count = 0;
    constexpr int kBlock = 240;
    for (int start = left; start < right; start += kBlock) {
        const int end = std::min(right, start + kBlock);
        unsigned char block = 0;
        for (int x = start; x < end; ++x)
            block = static_cast<unsigned char>(block + (a[x] != b[x]));
        count += block;
    }
    if (count == 0)
        return 0;
    constexpr int kStride = 64;
    first = left;
    while (first + kStride <= right && std::memcmp(a + first, b + first, kStride) == 0)
        first += kStride;
    while (a[first] == b[first])
        ++first;
    last = right;
    while (last - kStride >= first && std::memcmp(a + last - kStride, b + last - kStride, kStride) == 0)
        last -= kStride;
    --last;
    while (a[last] == b[last])
        --last;
    return count;
}

}  // namespace

bool CorvaneDoc::CanWorkOn(bool inSelection) const
{
    return !IsBusy() && m_store.HasMap() && (!inSelection || !m_selection.IsEmpty());
}

bool CorvaneDoc::ReplaceCells(const CellReplace& rule, bool inSelection, Continuation then)
{
    if (!CanWorkOn(inSelection) || !EndStrokeForJob())
        return false;
    const Selection within = inSelection ? m_selection : Selection::All(m_width, m_height);
    auto changedHexes = std::make_shared<std::uint64_t>(0);
    BeginStep(CORVANE_TRANSLATE_NOOP("Tool", "Replace"));
    return StartStepJob(
        Job::replace, tr("replace"),
        [this, rule, within, changedHexes](WorkProgress& progress) {
            const int width = m_width;
            std::vector<BYTE> next;
            std::vector<ChangedColumns> changed;
            try {
                WalkBands(
                    m_store, within, progress, QT_TRANSLATE_NOOP("Progress", "Replacing..."),
                    m_runner.CancelFlag(), [&](const Band& band) {
                        // The new band holds the old cells outside the runs too: the writer
                        // may write them back with the changed ones.
                        next.resize(band.cells.size());
                        changed.assign(static_cast<std::size_t>(band.rows), ChangedColumns{});
                        bool any = false;
                        for (int i = 0; i < band.rows; ++i) {
                            const SelectionRun* runs = band.runs.data() + band.rowStart[i];
                            const std::size_t count = band.rowStart[i + 1] - band.rowStart[i];
                            const std::size_t at = static_cast<std::size_t>(i) * width;
                            const BYTE* old = band.cells.data() + at;
                            BYTE* row = next.data() + at;
                            int x = 0;
                            for (std::size_t r = 0; r < count; ++r) {
                                std::memcpy(row + x, old + x, static_cast<std::size_t>(runs[r].x0 - x));
                                x = runs[r].x1;
                                rule.ApplyTo(old + runs[r].x0, row + runs[r].x0, x - runs[r].x0);
                            }
                            std::memcpy(row + x, old + x, static_cast<std::size_t>(width - x));
                            if (count == 0)
                                continue;
                            // The changed columns run from the first hex that differs to the
                            // last, as the writer wants them.
                            int from = 0;
                            int last = 0;
                            const std::uint64_t differ =
                                Differences(band.cells.data() + at, row, runs[0].x0,
                                            runs[count - 1].x1, from, last);
                            if (differ == 0)
                                continue;
                            *changedHexes += differ;
                            changed[static_cast<std::size_t>(i)] = {from, last};
                            any = true;
                        }
                        if (any)
                            m_stepWriter.WriteChangedRowsOver(band.first, band.rows, width,
                                                              changed.data(), next.data(),
                                                              band.cells.data());
                    });
            } catch (const WorkCancelled&) {
                return true;
            }
            return false;
        },
        std::move(then), changedHexes);
}

bool CorvaneDoc::FindCells(const CellMatch& match, bool inSelection, Continuation then)
{
    if (!CanWorkOn(inSelection))
        return false;
    const Selection within = inSelection ? m_selection : Selection::All(m_width, m_height);
    auto found = std::make_shared<Selection>();
    const SelectionStorage storage = GetSelectionStorage();
    return StartJob(
        Job::find,
        [this, match, within, found, storage](WorkProgress& progress) {
            std::array<bool, 256> finds{};
            for (int b = 0; b < 256; ++b)
                finds[static_cast<std::size_t>(b)] = match.Matches(static_cast<MapCell>(b));
            SelectionBuilder builder(m_width, m_height, storage);
            const int width = m_width;
            WalkBands(
                m_store, within, progress, QT_TRANSLATE_NOOP("Progress", "Finding..."),
                m_runner.CancelFlag(), [&](const Band& band) {
                    for (int i = 0; i < band.rows; ++i) {
                        const BYTE* row = band.cells.data() + static_cast<std::size_t>(i) * width;
                        for (std::size_t r = band.rowStart[i]; r < band.rowStart[i + 1]; ++r) {
                            const SelectionRun run = band.runs[r];
                            int x = run.x0;
                            while (x < run.x1) {
                                while (x < run.x1 && !finds[row[x]])
                                    ++x;
                                const int start = x;
                                while (x < run.x1 && finds[row[x]])
                                    ++x;
                                if (x > start)
                                    builder.Add(band.first + i, start, x);
                            }
                        }
                    }
                });
            *found = builder.Finish();
        },
        true,
        [this, found](std::exception_ptr error) {
            if (!error) {
                JobResult result;
                result.hexes = found->Count();
                // Found on this map: nothing can have replaced it while the job had the store.
                SetSelection(std::move(*found));
                return result;
            }
            return ResultOf(error, [](const FileException& e) {
                return tr("The hexes could not be found: the map's scratch could not be read or "
                          "the selection's could not be written.\n\n%1")
                    .arg(ShownText(e.GetText()));
            });
        },
        std::move(then));
}
