// SPDX-License-Identifier: MIT
#include "model/selection.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <type_traits>

#include "base/text_mark.h"
#include "model/flood_fill.h"
#include "platform/file.h"

static_assert(std::is_trivially_copyable_v<SelectionRun> && sizeof(SelectionRun) == 8,
              "runs go to the spill file byte for byte");

// The runs of an irregular selection: appended in row order while it is built, read only after.
// Runs go to the buffer; when it is full, the whole buffer goes to the end of the spill file.
class SelectionRuns {
public:
    SelectionRuns(int height, const SelectionStorage& storage)
        : m_folder(storage.spillFolder),
          m_memoryRuns(std::max<std::size_t>(storage.memoryRuns, 1)),
          m_rowStart(static_cast<std::size_t>(height) + 1, 0)
    {
    }

    void Append(int y, SelectionRun run)
    {
        if (m_buffer.size() >= m_memoryRuns)
            Spill();
        m_buffer.push_back(run);
        m_rowStart[static_cast<std::size_t>(y) + 1] = m_spilled + m_buffer.size();
    }

    // Every row's end known: rows without runs start where the row before ends.
    void Finish()
    {
        for (std::size_t i = 1; i < m_rowStart.size(); ++i)
            m_rowStart[i] = std::max(m_rowStart[i], m_rowStart[i - 1]);
    }

    bool IsSpilled() const { return m_file.IsOpen(); }

    void Row(int y, std::vector<SelectionRun>& runs) const
    {
        const std::uint64_t first = m_rowStart[static_cast<std::size_t>(y)];
        const std::uint64_t end = m_rowStart[static_cast<std::size_t>(y) + 1];
        runs.resize(static_cast<std::size_t>(end - first));
        if (runs.empty())
            return;
        std::uint64_t at = first;
        SelectionRun* out = runs.data();
        if (at < m_spilled) {
            const std::size_t count = static_cast<std::size_t>(std::min(end, m_spilled) - at);
            const std::size_t bytes = count * sizeof(SelectionRun);
            if (m_file.ReadAt(at * sizeof(SelectionRun), out, bytes) != bytes)
                throw FileException(FileException::hardIO, 0, m_file.GetFilePath(),
                                    Text(CORVANE_TEXT("File",
                                                      "the spill file is shorter than what "
                                                      "was written to it")));
            at += count;
            out += count;
        }
        if (at < end)
            std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(at - m_spilled),
                      m_buffer.begin() + static_cast<std::ptrdiff_t>(end - m_spilled), out);
    }

private:
    void Spill()
    {
        if (!m_file.IsOpen()) {
            // Never the current folder by default: the editor writes nothing where it was started.
            if (m_folder.empty())
                throw FileException(
                    FileException::badPath, 0, "",
                    Text(CORVANE_TEXT("File", "no folder for the selection's spill file")));
            const int fd = OpenAnonymousFile(m_folder, "selection-");
            if (fd < 0)
                throw FileException::FromErrno(errno, m_folder + " (the selection's spill file)");
            m_file.Attach(fd, m_folder + " (the selection's spill file)");
        }
        m_file.WriteAt(m_spilled * sizeof(SelectionRun), m_buffer.data(),
                       m_buffer.size() * sizeof(SelectionRun));
        m_spilled += m_buffer.size();
        m_buffer.clear();
    }

    std::string m_folder;
    std::size_t m_memoryRuns;
    // Row y's runs are runs m_rowStart[y] .. m_rowStart[y + 1] - 1, counted over file and buffer.
    std::vector<std::uint64_t> m_rowStart;
    mutable File m_file;          // reads leave the runs as they are
    std::uint64_t m_spilled = 0;  // runs in the file, before those of the buffer
    std::vector<SelectionRun> m_buffer;
};

// ---- building

SelectionBuilder::SelectionBuilder(int width, int height, const SelectionStorage& storage)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_runs(std::make_unique<SelectionRuns>(m_height, storage))
{
}

SelectionBuilder::~SelectionBuilder() = default;

void SelectionBuilder::Add(int y, int x0, int x1)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    if (y < 0 || y >= m_height || x0 >= x1)
        return;
    if (y != m_row) {
        CloseRow();
        m_row = y;
    }
    if (m_hasPending && x0 <= m_pending.x1) {
        m_pending.x1 = std::max(m_pending.x1, x1);
        return;
    }
    CloseRow();
    m_row = y;
    m_pending = {x0, x1};
    m_hasPending = true;
}

// Puts the pending run out.
void SelectionBuilder::CloseRow()
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    const int y = m_row;
    m_runs->Append(y, m_pending);
    m_count += static_cast<std::uint64_t>(m_pending.x1 - m_pending.x0);
    m_bounds.left = std::min(m_bounds.left, m_pending.x0);
    m_bounds.right = std::max(m_bounds.right, m_pending.x1);
    m_bounds.top = std::min(m_bounds.top, y);
    m_bounds.bottom = std::max(m_bounds.bottom, y + 1);
    if (y != m_lastRow) {
        if (m_lastRow >= 0 && (y != m_lastRow + 1 || !(m_pending == m_firstRun)))
            m_rectangular = false;
        if (m_lastRow < 0)
            m_firstRun = m_pending;
        m_lastRow = y;
        m_rowRuns = 1;
    } else if (++m_rowRuns > 1) {
        m_rectangular = false;
    }
}

Selection SelectionBuilder::Finish()
{
    CloseRow();
    Selection s;
    s.m_width = m_width;
    s.m_height = m_height;
    s.m_count = m_count;
    if (m_count == 0)
        return s;
    s.m_bounds = m_bounds;
    if (!m_rectangular) {
        m_runs->Finish();
        s.m_runs = std::move(m_runs);
    }
    return s;
}

// ---- reading

bool Selection::IsSpilled() const
{
    return m_runs && m_runs->IsSpilled();
}

Selection Selection::None(int width, int height)
{
    Selection s;
    s.m_width = std::max(width, 0);
    s.m_height = std::max(height, 0);
    return s;
}

Selection Selection::All(int width, int height)
{
    return Rectangle(width, height, {0, 0}, {width - 1, height - 1});
}

Selection Selection::Rectangle(int width, int height, Point a, Point b)
{
    Selection s = None(width, height);
    const Rect r =
        Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1)
            .Intersect(Rect(0, 0, s.m_width, s.m_height));
    if (r.IsRectEmpty())
        return s;
    s.m_bounds = r;
    s.m_count = static_cast<std::uint64_t>(r.Width()) * static_cast<std::uint64_t>(r.Height());
    return s;
}

void Selection::RowRuns(int y, std::vector<SelectionRun>& runs) const
{
    runs.clear();
    if (m_count == 0 || y < m_bounds.top || y >= m_bounds.bottom)
        return;
    if (!m_runs) {
        runs.push_back({m_bounds.left, m_bounds.right});
        return;
    }
    m_runs->Row(y, runs);
}

bool Selection::Contains(int x, int y) const
{
    if (!PtInRect(m_bounds, {x, y}))
        return false;
    if (!m_runs)
        return true;
    std::vector<SelectionRun> runs;
    m_runs->Row(y, runs);
    const auto after = std::upper_bound(runs.begin(), runs.end(), x,
                                        [](int v, const SelectionRun& r) { return v < r.x0; });
    return after != runs.begin() && x < std::prev(after)->x1;
}

void Selection::ForEachRow(
    const std::function<void(int y, const SelectionRun* runs, std::size_t count)>& visit) const
{
    std::vector<SelectionRun> runs;
    for (int y = m_bounds.top; y < m_bounds.bottom; ++y) {
        RowRuns(y, runs);
        if (!runs.empty())
            visit(y, runs.data(), runs.size());
    }
}

// ---- operations

namespace {

// a | b or a & ~b of two rows' runs, each sorted and disjoint, into the builder.
void UniteRow(int y, const std::vector<SelectionRun>& a, const std::vector<SelectionRun>& b,
              SelectionBuilder& out)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        // The builder joins what overlaps or touches: given in order of x0, that is a union.
        if (j == b.size() || (i < a.size() && a[i].x0 <= b[j].x0)) {
            out.Add(y, a[i].x0, a[i].x1);
            ++i;
        } else {
            out.Add(y, b[j].x0, b[j].x1);
            ++j;
        }
    }
}

void SubtractRow(int y, const std::vector<SelectionRun>& a, const std::vector<SelectionRun>& b,
                 SelectionBuilder& out)
{
    std::size_t j = 0;
    for (const SelectionRun& run : a) {
        int from = run.x0;
        while (j < b.size() && b[j].x1 <= from)
            ++j;
        for (std::size_t k = j; k < b.size() && b[k].x0 < run.x1; ++k) {
            if (b[k].x0 > from)
                out.Add(y, from, b[k].x0);
            from = std::max(from, b[k].x1);
        }
        if (from < run.x1)
            out.Add(y, from, run.x1);
    }
}

}  // namespace

Selection Selection::Merge(const Selection& a, const Selection& b, Combine how, int width,
                           int height, const SelectionStorage& storage)
{
    SelectionBuilder out(width, height, storage);
    Rect rows = a.m_bounds;
    if (how == Combine::unite && !b.IsEmpty()) {
        rows = a.IsEmpty() ? b.m_bounds
                           : Rect(0, std::min(a.m_bounds.top, b.m_bounds.top), 1,
                                  std::max(a.m_bounds.bottom, b.m_bounds.bottom));
    }
    rows.top = std::max(rows.top, 0);
    rows.bottom = std::min(rows.bottom, height);
    std::vector<SelectionRun> ra;
    std::vector<SelectionRun> rb;
    for (int y = rows.top; y < rows.bottom; ++y) {
        a.RowRuns(y, ra);
        b.RowRuns(y, rb);
        if (how == Combine::unite)
            UniteRow(y, ra, rb, out);
        else
            SubtractRow(y, ra, rb, out);
    }
    return out.Finish();
}

Selection Selection::Inverted(const SelectionStorage& storage) const
{
    return Merge(All(m_width, m_height), *this, Combine::subtract, m_width, m_height, storage);
}

Selection Selection::WithRectangle(Point a, Point b, const SelectionStorage& storage) const
{
    return United(Rectangle(m_width, m_height, a, b), storage);
}

Selection Selection::WithoutRectangle(Point a, Point b, const SelectionStorage& storage) const
{
    return Subtracted(Rectangle(m_width, m_height, a, b), storage);
}

Selection Selection::United(const Selection& other, const SelectionStorage& storage) const
{
    // A rectangle added to nothing stays a rectangle without a pass over its rows.
    if (IsEmpty() && !other.m_runs)
        return other.ClippedTo(m_width, m_height, storage);
    return Merge(*this, other, Combine::unite, m_width, m_height, storage);
}

Selection Selection::Subtracted(const Selection& other, const SelectionStorage& storage) const
{
    return Merge(*this, other, Combine::subtract, m_width, m_height, storage);
}

Selection Selection::ClippedTo(int width, int height, const SelectionStorage& storage) const
{
    if (!m_runs) {
        if (IsEmpty())
            return None(width, height);
        return Rectangle(width, height, {m_bounds.left, m_bounds.top},
                         {m_bounds.right - 1, m_bounds.bottom - 1});
    }
    return Merge(*this, None(width, height), Combine::unite, width, height, storage);
}

// ---- select same

namespace {

// The cell's bits that decide whether two hexes are alike in the mode, read off SameRegion.
BYTE RegionMask(PaintMode mode)
{
    BYTE mask = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (!SameRegion(0, static_cast<MapCell>(1 << bit), mode))
            mask = static_cast<BYTE>(mask | (1 << bit));
    return mask;
}

constexpr std::size_t kBandBytes = std::size_t{1} << 20;

int BandRows(int width)
{
    return static_cast<int>(std::max<std::size_t>(1, kBandBytes / static_cast<std::size_t>(width)));
}

bool Stopped(const SelectSameOptions& options)
{
    return options.isCancelled && options.isCancelled();
}

// Calls run(x0, x1) for each run of columns left .. right - 1 whose hexes are `in`.
template <typename In, typename Run>
void ForEachRunWhere(int left, int right, In in, Run run)
{
    int x = left;
    while (x < right) {
        while (x < right && !in(x))
            ++x;
        const int from = x;
        while (x < right && in(x))
            ++x;
        if (from < x)
            run(from, x);
    }
}

// The runs of columns left .. right - 1 of row y whose hexes are `in`, into the builder.
template <typename In>
void AddRunsWhere(SelectionBuilder& out, int y, int left, int right, In in)
{
    ForEachRunWhere(left, right, in, [&out, y](int x0, int x1) { out.Add(y, x0, x1); });
}

// The first column from x on (at most end) whose cell is alike ((cell & mask) == key) or not,
// as `alike` says it should not be; eight cells a step through a long run of water or land.
int SkipAlike(const BYTE* cells, int x, int end, BYTE mask, BYTE key, bool alike)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t masks = mask * kOnes;
    const std::uint64_t keys = key * kOnes;
    for (; x + 8 <= end; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, cells + x, sizeof word);
        const std::uint64_t differ = (word & masks) ^ keys;  // a zero byte where alike
        const bool anyAlike = ((differ - kOnes) & ~differ & (kOnes << 7)) != 0;
        if (alike ? differ != 0 : anyAlike)
            break;
    }
    while (x < end && ((cells[x] & mask) == key) == alike)
        ++x;
    return x;
}

// The start hex's cell; false when the start is off the map.
bool StartCell(MapStore& store, Point start, BYTE& cell)
{
    return store.HasMap() && store.Contains(start.x, start.y) &&
           store.GetCell(start.x, start.y, cell);
}

}  // namespace

SelectSameResult SelectSameEverywhere(MapStore& store, Point start, PaintMode mode,
                                      const SelectSameOptions& options)
{
    SelectSameResult result{Selection::None(store.Width(), store.Height())};
    BYTE startCell = 0;
    if (!StartCell(store, start, startCell))
        return result;
    const BYTE mask = RegionMask(mode);
    const BYTE key = static_cast<BYTE>(startCell & mask);
    const int width = store.Width();
    const int height = store.Height();
    const int band = BandRows(width);
    ProgressScope bar(options.progress, CORVANE_TRANSLATE_NOOP("Progress", "Selecting..."), 0,
                      height);
    std::vector<BYTE> cells(static_cast<std::size_t>(band) * static_cast<std::size_t>(width));
    SelectionBuilder out(width, height, options.storage);
    try {
        for (int top = 0; top < height; top += band) {
            const int rows = std::min(band, height - top);
            store.GetRows(top, rows, cells.data());
            const BYTE* cell = cells.data();
            for (int y = top; y < top + rows; ++y, cell += width) {
                // A row of a wide map is a good while of work: asked about before each.
                if (Stopped(options)) {
                    result.cancelled = true;
                    return result;
                }
                bar.SetPos(y);
                for (int x = 0; x < width;) {
                    const int from = SkipAlike(cell, x, width, mask, key, false);
                    x = SkipAlike(cell, from, width, mask, key, true);
                    if (from < x)
                        out.Add(y, from, x);
                }
            }
        }
        bar.SetPos(height);
    } catch (const WorkCancelled&) {
        result.cancelled = true;
        return result;
    }
    result.selection = out.Finish();
    return result;
}

namespace {

// What a fill paints, kept and not written: the hexes whose cells it changed. The store is
// left as it is, which holds while the fill never reads a band back after letting it go (it
// would find the hexes it painted unpainted); a band given twice shows that it may have, and
// the caller walks a copy instead. So does a region of more runs than the collector keeps.
class RegionCollector : public CellRunWriter {
public:
    struct GaveUp {};

    explicit RegionCollector(std::size_t mostRuns) : m_mostRuns(mostRuns) {}

    // Never called: the fill gives the old cells to a writer that reads them.
    void WriteRun(int, int, int, const BYTE*) override { throw GaveUp{}; }
    bool ReadsOldCells() const override { return true; }
    void WriteChangedRowsOver(int y, int rows, int width, const ChangedColumns* changed,
                              const BYTE* cells, const BYTE* old) override
    {
        if (!m_bands.insert(y).second)
            throw GaveUp{};
        for (int i = 0; i < rows; ++i) {
            if (changed[i].left > changed[i].right)
                continue;
            const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
            const BYTE* now = cells + at;
            const BYTE* was = old + at;
            ForEachRunWhere(
                changed[i].left, changed[i].right + 1,
                [now, was](int x) { return now[x] != was[x]; },
                [this, row = y + i](int x0, int x1) {
                    runs.push_back({row, x0, x1});
                });
            if (runs.size() > m_mostRuns)
                throw GaveUp{};
        }
    }

    struct Run {
        int y;
        int x0;
        int x1;
    };
    std::vector<Run> runs;

private:
    std::size_t m_mostRuns;
    std::set<int> m_bands;  // the first rows of the bands given
};

}  // namespace

SelectSameResult SelectSame(MapStore& store, Point start, PaintMode mode,
                            const SelectSameOptions& options)
{
    SelectSameResult result{Selection::None(store.Width(), store.Height())};
    BYTE startCell = 0;
    if (!StartCell(store, start, startCell))
        return result;
    const int width = store.Width();
    const int height = store.Height();
    // Flipping a bit of each nibble leaves no hex in the region in any mode.
    const MapCell brush = static_cast<MapCell>(startCell ^ 0x11);
    const char* text = CORVANE_TRANSLATE_NOOP("Progress", "Selecting...");
    FillOptions fill;
    fill.spillFolder = options.storage.spillFolder;
    fill.progress = options.progress;
    fill.progressText = text;
    fill.isCancelled = options.isCancelled;
    fill.rowCacheBytes = options.fillRowCacheBytes;

    // Most regions the fill walks within its cache: then it needs no copy of the map.
    try {
        RegionCollector collector(options.walkRuns);
        const FillResult filled = FloodFill(store, collector, start, brush, mode, fill);
        if (filled.cancelled) {
            result.cancelled = true;
            return result;
        }
        std::sort(collector.runs.begin(), collector.runs.end(),
                  [](const RegionCollector::Run& a, const RegionCollector::Run& b) {
                      return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
                  });
        SelectionBuilder out(width, height, options.storage);
        for (const RegionCollector::Run& run : collector.runs)
            out.Add(run.y, run.x0, run.x1);
        result.selection = out.Finish();
        return result;
    } catch (const RegionCollector::GaveUp&) {
    } catch (const WorkCancelled&) {
        result.cancelled = true;
        return result;
    }

    // The fill walks the region by painting it, and reads back what it painted when its cache
    // lets a band go: so it paints a copy, and the region is where the copy differs.
    if (options.storage.spillFolder.empty())
        throw FileException(FileException::badPath, 0, "",
                            Text(CORVANE_TEXT("File", "no folder for the selection's spill file")));
    static std::atomic<unsigned> copies{0};
    const std::string copyPath = options.storage.spillFolder + "/select-same-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(++copies) +
                                 ".tmp";
    MapStore copy;
    if (!copy.Open(copyPath, width, height))
        throw copy.GetOpenError();
    // Without a name from the start: the copy goes with the store, even on a crash.
    ::unlink(copyPath.c_str());
    const int band = BandRows(width);
    std::vector<BYTE> cells(static_cast<std::size_t>(band) * static_cast<std::size_t>(width));
    std::vector<BYTE> painted(cells.size());
    try {
        {
            ProgressScope bar(options.progress, text, 0, height);
            for (int top = 0; top < height; top += band) {
                if (Stopped(options)) {
                    result.cancelled = true;
                    return result;
                }
                bar.SetPos(top);
                const int rows = std::min(band, height - top);
                store.GetRows(top, rows, cells.data());
                copy.AppendBlock(cells.data(),
                                 static_cast<unsigned>(static_cast<std::size_t>(rows) * width));
            }
            copy.Flush();
        }

        StoreRunWriter writer(copy);
        const FillResult filled = FloodFill(copy, writer, start, brush, mode, fill);
        if (filled.cancelled) {
            result.cancelled = true;
            return result;
        }
        copy.Flush();

        SelectionBuilder out(width, height, options.storage);
        const Rect changed = filled.changed;
        for (int top = changed.top; top < changed.bottom; top += band) {
            if (Stopped(options)) {
                result.cancelled = true;
                return result;
            }
            const int rows = std::min(band, changed.bottom - top);
            store.GetRows(top, rows, cells.data());
            copy.GetRows(top, rows, painted.data());
            for (int i = 0; i < rows; ++i) {
                const BYTE* was = cells.data() + static_cast<std::size_t>(i) * width;
                const BYTE* now = painted.data() + static_cast<std::size_t>(i) * width;
                AddRunsWhere(out, top + i, changed.left, changed.right,
                             [was, now](int x) { return was[x] != now[x]; });
            }
        }
        result.selection = out.Finish();
    } catch (const WorkCancelled&) {
        result.cancelled = true;
        result.selection = Selection::None(width, height);
    }
    return result;
}
