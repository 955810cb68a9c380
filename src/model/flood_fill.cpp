#include "model/flood_fill.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

// Whole rows of the map, each in the slot its row number picks (y modulo the slot count). At
// least three slots, so that a row and the rows above and below it are held at once. A row
// keeps the range of columns changed in it and goes to the writer as one run when its slot is
// taken by another row, or at the end.
class CRowCache {
public:
    CRowCache(CMapStore& store, ICellRunWriter& writer, std::size_t bytes)
        : m_store(store), m_writer(writer), m_nWidth(store.m_nWidth)
    {
        const std::size_t rows = std::max<std::size_t>(3, bytes / static_cast<std::size_t>(m_nWidth));
        m_slots.resize(std::min<std::size_t>(rows, static_cast<std::size_t>(store.m_nHeight)));
    }

    // Row y's cells, read from the store the first time; valid until another row takes the
    // slot, so never while the rows next to it are fetched.
    BYTE* Row(int y)
    {
        CSlot& slot = m_slots[static_cast<std::size_t>(y) % m_slots.size()];
        if (slot.y != y) {
            Write(slot);
            // Allocated on first use: a small fill on a wide map holds a few rows only.
            slot.cells.resize(static_cast<std::size_t>(m_nWidth));
            slot.y = -1;
            m_store.GetRow(0, y, m_nWidth, slot.cells.data());
            slot.y = y;
        }
        return slot.cells.data();
    }

    // Row y, already fetched, changed in columns left .. right.
    void Changed(int y, int left, int right)
    {
        CSlot& slot = m_slots[static_cast<std::size_t>(y) % m_slots.size()];
        slot.left = std::min(slot.left, left);
        slot.right = std::max(slot.right, right);
    }

    void WriteAll()
    {
        for (CSlot& slot : m_slots)
            Write(slot);
    }

private:
    struct CSlot {
        int y = -1;
        int left = INT_MAX;  // the changed columns; none while left > right
        int right = -1;
        std::vector<BYTE> cells;
    };

    void Write(CSlot& slot)
    {
        if (slot.left > slot.right)
            return;
        const int left = slot.left;
        const int right = slot.right;
        // Cleared first: a writer that throws does not get the same run again at the end.
        slot.left = INT_MAX;
        slot.right = -1;
        m_writer.WriteRun(left, slot.y, right - left + 1, slot.cells.data() + left);
    }

    CMapStore& m_store;
    ICellRunWriter& m_writer;
    int m_nWidth;
    std::vector<CSlot> m_slots;
};

class CFloodFiller {
public:
    CFloodFiller(CMapStore& store, ICellRunWriter& writer, MapCell startCell, MapCell brush,
                 PaintMode mode, const CFillOptions& options)
        : m_nWidth(store.m_nWidth),
          m_nHeight(store.m_nHeight),
          m_rows(store, writer, options.rowCacheBytes),
          m_stack(options.spillFolder, options.stackMemorySpans),
          m_options(options)
    {
        // Two lookups a hex instead of the mode's switch: this loop sees every hex of the fill
        // three times.
        for (int cell = 0; cell < 256; ++cell) {
            const auto c = static_cast<MapCell>(cell);
            m_inRegion[c] = SameRegion(c, startCell, mode);
            m_painted[c] = ApplyBrush(c, brush, mode);
        }
    }

    CFillResult Run(CPoint start)
    {
        const std::int64_t hexes = static_cast<std::int64_t>(m_nWidth) * m_nHeight;
        CProgressScope bar(m_options.progress, "Filling...", 0,
                           static_cast<int>(std::min<std::int64_t>(hexes, INT_MAX)));
        m_stack.Push({start.y, start.x, start.x});
        CHexSpan span;
        while (m_stack.Pop(span)) {
            if (m_options.isCancelled && m_options.isCancelled()) {
                m_result.bCancelled = true;
                break;
            }
            Scan(span);
            bar.SetPos(static_cast<int>(std::min<std::uint64_t>(m_result.nChanged, INT_MAX)));
        }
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
        BYTE* row = m_rows.Row(span.y);
        int x = span.left;
        while (x <= span.right) {
            if (!m_inRegion[row[x]]) {
                ++x;
                continue;
            }
            int first = x;
            while (first > 0 && m_inRegion[row[first - 1]])
                --first;
            int last = x;
            while (last + 1 < m_nWidth && m_inRegion[row[last + 1]])
                ++last;
            Paint(row, span.y, first, last);
            const int oddFirst = first & 1;
            const int oddLast = last & 1;
            PushNext(span.y - 1, first - oddFirst, last + oddLast);
            PushNext(span.y + 1, first - (1 - oddFirst), last + (1 - oddLast));
            x = last + 2;  // last + 1 is out of the region
        }
    }

    void Paint(BYTE* row, int y, int first, int last)
    {
        for (int x = first; x <= last; ++x)
            row[x] = m_painted[row[x]];
        m_rows.Changed(y, first, last);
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
        const BYTE* row = m_rows.Row(y);
        while (left <= right && !m_inRegion[row[left]])
            ++left;
        while (right >= left && !m_inRegion[row[right]])
            --right;
        if (left <= right)
            m_stack.Push({y, left, right});
    }

    int m_nWidth;
    int m_nHeight;
    CRowCache m_rows;
    CSpanStack m_stack;
    const CFillOptions& m_options;
    std::array<bool, 256> m_inRegion{};
    std::array<MapCell, 256> m_painted{};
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
