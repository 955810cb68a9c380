#include "model/flood_fill.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace {

// How many spans the fill takes between two looks at the cancel check and the progress.
constexpr unsigned kSpansPerCheck = 64;

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// Which hexes are in the region and what the brush makes of them, as masks of the cell's bits:
// in the region when its bits under the region mask are the start hex's, painted by taking the
// brush's bits under the brush mask. The masks are read off SameRegion and ApplyBrush, which
// compare and lay whole nibbles. With them a row is searched eight hexes at a time.
class CRegion {
public:
    CRegion(MapCell start, MapCell brush, PaintMode mode)
    {
        for (int bit = 0; bit < 8; ++bit) {
            const auto b = static_cast<MapCell>(1 << bit);
            if (!SameRegion(0, b, mode))
                m_nMask |= b;
            if (ApplyBrush(0, b, mode) & b)
                m_nBrushMask |= b;
        }
        m_nKey = start & m_nMask;
        m_nBrush = brush & m_nBrushMask;
        m_nMasks = m_nMask * kOnes;
        m_nKeys = m_nKey * kOnes;
    }

    bool In(BYTE cell) const { return (cell & m_nMask) == m_nKey; }
    BYTE Painted(BYTE cell) const
    {
        return static_cast<BYTE>((cell & ~m_nBrushMask) | m_nBrush);
    }

    // The first column of from .. to whose hex is out of the region (to + 1: none).
    int FirstOut(const BYTE* row, int from, int to) const
    {
        while (from + 8 <= to + 1 && Misses(row + from) == 0)
            from += 8;
        while (from <= to && In(row[from]))
            ++from;
        return from;
    }
    // The last column of to .. from, going left from `from`, out of the region (to - 1: none).
    int LastOut(const BYTE* row, int from, int to) const
    {
        while (from - 7 >= to && Misses(row + from - 7) == 0)
            from -= 8;
        while (from >= to && In(row[from]))
            --from;
        return from;
    }
    // The first column of from .. to whose hex is in the region (to + 1: none).
    int FirstIn(const BYTE* row, int from, int to) const
    {
        while (from + 8 <= to + 1 && !HasZeroByte(Misses(row + from)))
            from += 8;
        while (from <= to && !In(row[from]))
            ++from;
        return from;
    }
    // The last column of to .. from, going left from `from`, in the region (to - 1: none).
    int LastIn(const BYTE* row, int from, int to) const
    {
        while (from - 7 >= to && !HasZeroByte(Misses(row + from - 7)))
            from -= 8;
        while (from >= to && !In(row[from]))
            --from;
        return from;
    }

    void Paint(BYTE* row, int first, int last) const
    {
        for (int x = first; x <= last; ++x)
            row[x] = Painted(row[x]);
    }

private:
    // Eight hexes at once: a byte of the result is zero where that hex is in the region.
    std::uint64_t Misses(const BYTE* cells) const
    {
        std::uint64_t word;
        std::memcpy(&word, cells, sizeof word);
        return (word ^ m_nKeys) & m_nMasks;
    }
    static bool HasZeroByte(std::uint64_t word) { return ((word - kOnes) & ~word & kHighs) != 0; }

    BYTE m_nMask = 0;
    BYTE m_nKey = 0;
    BYTE m_nBrushMask = 0;
    BYTE m_nBrush = 0;
    std::uint64_t m_nMasks = 0;
    std::uint64_t m_nKeys = 0;
};

// Memory for the row cache straight from the system: pages come as rows first touch them, so
// a small fill holds little, and large pages are asked for, because a fill that winds down a
// maze touches a new row, a page apart from the last, at every step.
class CCacheMemory {
public:
    explicit CCacheMemory(std::size_t bytes) : m_nBytes(std::max<std::size_t>(bytes, 1))
    {
        void* p =
            ::mmap(nullptr, m_nBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(p, m_nBytes, MADV_HUGEPAGE);  // a hint: without it, plain pages
        m_pData = static_cast<BYTE*>(p);
    }
    ~CCacheMemory() { ::munmap(m_pData, m_nBytes); }
    CCacheMemory(const CCacheMemory&) = delete;
    CCacheMemory& operator=(const CCacheMemory&) = delete;

    BYTE* Data() const { return m_pData; }

private:
    std::size_t m_nBytes;
    BYTE* m_pData = nullptr;
};

// Whole rows of the map, each in the slot its row number picks (y modulo the slot count, a
// power of two). At least four slots, so that a row and the rows above and below it are held
// at once. A row keeps the range of columns changed in it and goes to the writer as one run
// when its slot is taken by another row, or at the end.
class CRowCache {
public:
    struct CRow {
        int y = -1;
        int left = INT_MAX;  // the changed columns; none while left > right
        int right = -1;
        BYTE* cells = nullptr;
    };

    CRowCache(CMapStore& store, ICellRunWriter& writer, std::size_t bytes)
        : m_store(store),
          m_writer(writer),
          m_nWidth(store.m_nWidth),
          m_slots(SlotsFor(store, bytes)),
          m_memory(m_slots.size() * static_cast<std::size_t>(m_nWidth))
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            m_slots[i].cells = m_memory.Data() + i * static_cast<std::size_t>(m_nWidth);
    }

    // Row y, read from the store the first time; valid until another row takes the slot, so
    // never while the rows next to it are fetched.
    CRow& Row(int y)
    {
        CRow& row = m_slots[static_cast<std::size_t>(y) & (m_slots.size() - 1)];
        if (row.y != y) {
            Write(row);
            row.y = -1;
            m_store.GetRow(0, y, m_nWidth, row.cells);
            row.y = y;
        }
        return row;
    }

    static void Changed(CRow& row, int left, int right)
    {
        row.left = std::min(row.left, left);
        row.right = std::max(row.right, right);
    }

    void WriteAll()
    {
        for (CRow& row : m_slots)
            Write(row);
    }

private:
    static std::vector<CRow> SlotsFor(const CMapStore& store, std::size_t bytes)
    {
        const std::size_t fit = bytes / static_cast<std::size_t>(store.m_nWidth);
        std::size_t slots = 4;
        while (slots * 2 <= fit && slots < static_cast<std::size_t>(store.m_nHeight))
            slots *= 2;
        return std::vector<CRow>(slots);
    }

    void Write(CRow& row)
    {
        if (row.left > row.right)
            return;
        const int left = row.left;
        const int right = row.right;
        // Cleared first: a writer that throws does not get the same run again at the end.
        row.left = INT_MAX;
        row.right = -1;
        m_writer.WriteRun(left, row.y, right - left + 1, row.cells + left);
    }

    CMapStore& m_store;
    ICellRunWriter& m_writer;
    int m_nWidth;
    std::vector<CRow> m_slots;
    CCacheMemory m_memory;
};

class CFloodFiller {
public:
    CFloodFiller(CMapStore& store, ICellRunWriter& writer, MapCell startCell, MapCell brush,
                 PaintMode mode, const CFillOptions& options)
        : m_nWidth(store.m_nWidth),
          m_nHeight(store.m_nHeight),
          m_rows(store, writer, options.rowCacheBytes),
          m_stack(options.spillFolder, options.stackMemorySpans),
          m_options(options),
          m_region(startCell, brush, mode)
    {
    }

    CFillResult Run(CPoint start)
    {
        const std::int64_t hexes = static_cast<std::int64_t>(m_nWidth) * m_nHeight;
        CProgressScope bar(m_options.progress, "Filling...", 0,
                           static_cast<int>(std::min<std::int64_t>(hexes, INT_MAX)));
        m_stack.Push({start.y, start.x, start.x});
        CHexSpan span;
        for (unsigned spans = 0; m_stack.Pop(span); ++spans) {
            // A maze's spans are a hex or two each: asking about each would cost more than
            // the work it stops.
            if (spans % kSpansPerCheck == 0) {
                if (m_options.isCancelled && m_options.isCancelled()) {
                    m_result.bCancelled = true;
                    break;
                }
                bar.SetPos(static_cast<int>(std::min<std::uint64_t>(m_result.nChanged, INT_MAX)));
            }
            Scan(span);
        }
        bar.SetPos(static_cast<int>(std::min<std::uint64_t>(m_result.nChanged, INT_MAX)));
        m_rows.WriteAll();
        m_result.nSpilledSpans = m_stack.GetPeakSpilled();
        if (m_result.nChanged > 0)
            m_result.changed = CRect(m_left, m_top, m_right + 1, m_bottom + 1);
        return m_result;
    }

private:
    // Fills every run of the region in the row that meets the span, each stretched as far
    // as the region goes, and pushes the hexes next to each run in the rows above and below.
    void Scan(const CHexSpan& span)
    {
        CRowCache::CRow& cached = m_rows.Row(span.y);
        BYTE* row = cached.cells;
        int x = m_region.FirstIn(row, span.left, span.right);
        while (x <= span.right) {
            const int first = m_region.LastOut(row, x, 0) + 1;
            const int last = m_region.FirstOut(row, x, m_nWidth - 1) - 1;
            Paint(cached, first, last);
            const int oddFirst = first & 1;
            const int oddLast = last & 1;
            PushNext(span.y - 1, first - oddFirst, last + oddLast);
            PushNext(span.y + 1, first - (1 - oddFirst), last + (1 - oddLast));
            x = m_region.FirstIn(row, last + 2, span.right);  // last + 1 is out of it
        }
    }

    void Paint(CRowCache::CRow& row, int first, int last)
    {
        const int y = row.y;
        m_region.Paint(row.cells, first, last);
        CRowCache::Changed(row, first, last);
        m_result.nChanged += static_cast<std::uint64_t>(last - first + 1);
        m_left = std::min(m_left, first);
        m_right = std::max(m_right, last);
        m_top = std::min(m_top, y);
        m_bottom = std::max(m_bottom, y);
    }

    // Pushes columns left .. right of row y, the hexes there that touch a run just filled in
    // the row beside it, trimmed to the region's hexes in it now, or nothing when it has none:
    // hexes only ever leave the region, so a span empty now stays empty. The caller widens the
    // run by the layout's rule: an odd column's hex also touches the hexes beside it in the row
    // above, an even column's those in the row below.
    void PushNext(int y, int left, int right)
    {
        if (y < 0 || y >= m_nHeight)
            return;
        left = std::max(left, 0);
        right = std::min(right, m_nWidth - 1);
        const BYTE* row = m_rows.Row(y).cells;
        left = m_region.FirstIn(row, left, right);
        if (left > right)
            return;
        right = m_region.LastIn(row, right, left);
        if (left <= right)
            m_stack.Push({y, left, right});
    }

    int m_nWidth;
    int m_nHeight;
    CRowCache m_rows;
    CSpanStack m_stack;
    const CFillOptions& m_options;
    CRegion m_region;
    CFillResult m_result;
    int m_left = INT_MAX;
    int m_top = INT_MAX;
    int m_right = INT_MIN;
    int m_bottom = INT_MIN;
};

}  // namespace

CFillResult FloodFill(CMapStore& store, ICellRunWriter& writer, CPoint start, MapCell brush,
                      PaintMode mode, const CFillOptions& options)
{
    if (!store.HasMap() || !store.Contains(start.x, start.y))
        return {};
    BYTE startCell = 0;
    store.GetCell(start.x, start.y, startCell);
    // A brush that leaves the hexes in the region would meet its own work again and again.
    if (SameRegion(ApplyBrush(startCell, brush, mode), startCell, mode))
        return {};
    CFloodFiller filler(store, writer, startCell, brush, mode, options);
    return filler.Run(start);
}
