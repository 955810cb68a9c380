#include "model/flood_fill.h"

#include <sys/mman.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace {

// How many spans the fill takes between two looks at the cancel check and the progress.
constexpr unsigned kSpansPerCheck = 64;

// The rows read from the store in one go: a fill that meets a row meets the rows next to it.
constexpr std::size_t kBandBytes = std::size_t{1} << 20;

// A row of the region as bits, a bit a hex, set while the hex is in the region: hex x is bit
// x % 64 of word x / 64. The fill searches these, not the cells: 64 hexes a word, and an
// eighth of the memory to wander through in a maze. Bits past the row's last hex are clear.
namespace bits {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

inline std::size_t Words(int width) { return (static_cast<std::size_t>(width) + 63) / 64; }

// The first column of from .. to (from <= to) whose bit is `set` (to + 1: none).
template <bool set>
[[gnu::always_inline]] inline int First(const std::uint64_t* row, int from, int to)
{
    int w = from >> 6;
    std::uint64_t word = (set ? row[w] : ~row[w]) & (kAll << (from & 63));
    while (word == 0) {
        if (++w > to >> 6)
            return to + 1;
        word = set ? row[w] : ~row[w];
    }
    return std::min((w << 6) + std::countr_zero(word), to + 1);
}

// The last column of to .. from (to <= from), going left from `from`, whose bit is `set`
// (to - 1: none).
template <bool set>
[[gnu::always_inline]] inline int Last(const std::uint64_t* row, int from, int to)
{
    int w = from >> 6;
    std::uint64_t word = (set ? row[w] : ~row[w]) & (kAll >> (63 - (from & 63)));
    while (word == 0) {
        if (--w < to >> 6)
            return to - 1;
        word = set ? row[w] : ~row[w];
    }
    return std::max((w << 6) + 63 - std::countl_zero(word), to - 1);
}

// Clears the bits of columns first .. last.
inline void Clear(std::uint64_t* row, int first, int last)
{
    const int a = first >> 6;
    const int b = last >> 6;
    const std::uint64_t head = kAll << (first & 63);
    const std::uint64_t tail = kAll >> (63 - (last & 63));
    if (a == b) {
        row[a] &= ~(head & tail);
        return;
    }
    row[a] &= ~head;
    std::fill(row + a + 1, row + b, std::uint64_t{0});
    row[b] &= ~tail;
}

}  // namespace bits

// Which hexes are in the region and what the brush makes of them, as masks of the cell's bits:
// in the region when its bits under the region mask are the start hex's, painted by taking the
// brush's bits under the brush mask. The masks are read off SameRegion and ApplyBrush, which
// compare and lay whole nibbles.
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
    }

    // The region's bits of `width` cells.
    void Classify(const BYTE* cells, int width, std::uint64_t* row) const
    {
        const int whole = width / 64;
        for (int w = 0; w < whole; ++w)
            row[w] = Word(cells + 64 * w, 64);
        if (width % 64 != 0)
            row[whole] = Word(cells + 64 * whole, width % 64);
    }

    // Lays the brush on the hexes of columns left .. right filled since the row's bits were
    // made: those in the region by their cells whose bits are clear now.
    void PaintFilled(BYTE* cells, const std::uint64_t* row, int width, int left, int right) const
    {
        // Copies: a store through a cell pointer could otherwise be taken to change them.
        const BYTE keep = static_cast<BYTE>(~m_nBrushMask);
        const BYTE brush = m_nBrush;
        for (int w = left >> 6; w <= right >> 6; ++w) {
            const int x = w << 6;
            const int count = std::min(64, width - x);
            std::uint64_t filled = Word(cells + x, count) & ~row[w];
            if (filled == bits::kAll) {
                for (int i = 0; i < 64; ++i)
                    cells[x + i] = static_cast<BYTE>((cells[x + i] & keep) | brush);
                continue;
            }
            for (; filled != 0; filled &= filled - 1) {
                BYTE& cell = cells[x + std::countr_zero(filled)];
                cell = static_cast<BYTE>((cell & keep) | brush);
            }
        }
    }

private:
    // The bits of up to 64 cells.
    std::uint64_t Word(const BYTE* cells, int count) const
    {
        std::uint64_t word = 0;
        int i = 0;
#ifdef __SSE2__
        // Sixteen cells a step: compared in one instruction, their bits gathered in another.
        const __m128i mask = _mm_set1_epi8(static_cast<char>(m_nMask));
        const __m128i key = _mm_set1_epi8(static_cast<char>(m_nKey));
        for (; i + 16 <= count; i += 16) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
            const __m128i in = _mm_cmpeq_epi8(_mm_and_si128(v, mask), key);
            word |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(in)))
                    << i;
        }
#endif
        for (; i < count; ++i)
            word |= std::uint64_t{(cells[i] & m_nMask) == m_nKey} << i;
        return word;
    }

    BYTE m_nMask = 0;
    BYTE m_nKey = 0;
    BYTE m_nBrushMask = 0;
    BYTE m_nBrush = 0;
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

// Whole rows of the map in bands of rows read in one go. Row y lies in the slot its number
// picks (y modulo the slot count, a power of two), its band in the band slot of its band's
// number (the bands are the slots' aligned groups), so that a band is one stretch of memory
// as it is of the file. At least four band slots, so that a row and the rows above and below
// it are held at once. Each row keeps its region's bits (see bits above), made as it is read,
// and the columns changed in it; a band goes to the writer, its rows together, when another
// band takes its place, or at the end.
class CRowCache {
public:
    CRowCache(CMapStore& store, ICellRunWriter& writer, const CRegion& region,
              std::size_t bytes)
        : m_store(store),
          m_writer(writer),
          m_region(region),
          m_nWords(bits::Words(store.m_nWidth)),
          m_nWidth(store.m_nWidth),
          m_nHeight(store.m_nHeight),
          m_nBandShift(BandShiftFor(store, bytes)),
          m_nBands(BandsFor(store, bytes, m_nBandShift)),
          m_nSlotMask((m_nBands << m_nBandShift) - 1),
          m_held(m_nBands, -1),
          m_changed(m_nBands << m_nBandShift),
          m_memory(m_changed.size() * static_cast<std::size_t>(m_nWidth)),
          m_bits(m_changed.size() * m_nWords)
    {
    }

    // Row y held, its band read from the store the first time. What Bits gives stays valid
    // until another band takes the place, so never while the rows next to it are fetched.
    [[gnu::always_inline]] void Fetch(int y)
    {
        const int band = y >> m_nBandShift;
        const std::size_t slot = static_cast<std::size_t>(band) & (m_nBands - 1);
        if (m_held[slot] != band)
            Load(band, slot);
    }
    // The region's bits of a row held.
    std::uint64_t* Bits(int y) { return m_bits.data() + SlotOf(y) * m_nWords; }

    // Columns left .. right of row y, which is held, have been filled: their bits cleared, their
    // cells painted when the band is written.
    void Changed(int y, int left, int right)
    {
        CChangedColumns& row = m_changed[SlotOf(y)];
        row.left = std::min(row.left, left);
        row.right = std::max(row.right, right);
    }

    void WriteAll()
    {
        for (std::size_t slot = 0; slot < m_nBands; ++slot)
            Write(slot);
    }

    // The rectangle around every hex changed in the rows written so far (empty: none).
    CRect GetWritten() const
    {
        return m_nTop > m_nBottom ? CRect() : CRect(m_nLeft, m_nTop, m_nRight + 1, m_nBottom + 1);
    }

private:
    // Bands of 2^shift rows of about kBandBytes, four of them within `bytes` if the rows are
    // not too wide for that, and none taller than the map needs.
    static int BandShiftFor(const CMapStore& store, std::size_t bytes)
    {
        const std::size_t width = static_cast<std::size_t>(store.m_nWidth);
        const std::size_t rows = std::min(kBandBytes, bytes / 4) / width;
        int shift = 0;
        while ((std::size_t{2} << shift) <= rows && (1 << shift) < store.m_nHeight)
            ++shift;
        return shift;
    }
    static std::size_t BandsFor(const CMapStore& store, std::size_t bytes, int shift)
    {
        const std::size_t fit = bytes / static_cast<std::size_t>(store.m_nWidth);
        std::size_t bands = 4;
        while ((bands * 2 << shift) <= fit &&
               (bands << shift) < static_cast<std::size_t>(store.m_nHeight))
            bands *= 2;
        return bands;
    }

    std::size_t SlotOf(int y) const { return static_cast<std::size_t>(y) & m_nSlotMask; }

    [[gnu::noinline]] void Load(int band, std::size_t slot)
    {
        Write(slot);
        const int first = band << m_nBandShift;
        const int rows = std::min(1 << m_nBandShift, m_nHeight - first);
        BYTE* cells = BandCells(slot);
        m_store.GetRows(first, rows, cells);
        std::uint64_t* row = m_bits.data() + (slot << m_nBandShift) * m_nWords;
        for (int i = 0; i < rows; ++i, cells += m_nWidth, row += m_nWords)
            m_region.Classify(cells, m_nWidth, row);
        m_held[slot] = band;
    }

    BYTE* BandCells(std::size_t bandSlot) const
    {
        return m_memory.Data() +
               (bandSlot << m_nBandShift) * static_cast<std::size_t>(m_nWidth);
    }

    void Write(std::size_t slot)
    {
        const int band = m_held[slot];
        if (band < 0)
            return;
        // Given up first: after a writer that throws, the band is read again if needed.
        m_held[slot] = -1;
        const int first = band << m_nBandShift;
        const int rows = std::min(1 << m_nBandShift, m_nHeight - first);
        CChangedColumns* changed = m_changed.data() + (slot << m_nBandShift);
        BYTE* cells = BandCells(slot);
        const std::uint64_t* row = m_bits.data() + (slot << m_nBandShift) * m_nWords;
        bool any = false;
        for (int i = 0; i < rows; ++i, cells += m_nWidth, row += m_nWords) {
            if (changed[i].left <= changed[i].right) {
                m_region.PaintFilled(cells, row, m_nWidth, changed[i].left, changed[i].right);
                any = true;
                m_nLeft = std::min(m_nLeft, changed[i].left);
                m_nRight = std::max(m_nRight, changed[i].right);
                m_nTop = std::min(m_nTop, first + i);
                m_nBottom = std::max(m_nBottom, first + i);
            }
        }
        try {
            if (any)
                m_writer.WriteChangedRows(first, rows, m_nWidth, changed, BandCells(slot));
        } catch (...) {
            std::fill(changed, changed + rows, CChangedColumns{});
            throw;
        }
        std::fill(changed, changed + rows, CChangedColumns{});
    }

    CMapStore& m_store;
    ICellRunWriter& m_writer;
    const CRegion& m_region;
    std::size_t m_nWords;  // a row's words of bits
    int m_nWidth;
    int m_nHeight;
    int m_nBandShift;
    std::size_t m_nBands;  // band slots, a power of two
    std::size_t m_nSlotMask;
    std::vector<int> m_held;  // the band in each band slot; -1 none
    std::vector<CChangedColumns> m_changed;
    CCacheMemory m_memory;
    std::vector<std::uint64_t> m_bits;
    int m_nLeft = INT_MAX;  // around the rows written
    int m_nTop = INT_MAX;
    int m_nRight = INT_MIN;
    int m_nBottom = INT_MIN;
};

class CFloodFiller {
public:
    CFloodFiller(CMapStore& store, ICellRunWriter& writer, MapCell startCell, MapCell brush,
                 PaintMode mode, const CFillOptions& options)
        : m_nWidth(store.m_nWidth),
          m_nHeight(store.m_nHeight),
          m_region(startCell, brush, mode),
          m_rows(store, writer, m_region, options.rowCacheBytes),
          m_stack(options.spillFolder, options.stackMemorySpans),
          m_options(options)
    {
    }

    CFillResult Run(CPoint start)
    {
        const std::int64_t hexes = static_cast<std::int64_t>(m_nWidth) * m_nHeight;
        CProgressScope bar(m_options.progress, "Filling...", 0,
                           static_cast<int>(std::min<std::int64_t>(hexes, INT_MAX)));
        CHexSpan span{start.y, start.x, start.x, 0, 0, -1};
        bool bHeld = true;  // a span in hand, not on the stack
        for (unsigned spans = 0; bHeld || m_stack.Pop(span); ++spans) {
            // A maze's spans are a hex or two each: asking about each would cost more than
            // the work it stops.
            if (spans % kSpansPerCheck == 0) {
                if (m_options.isCancelled && m_options.isCancelled()) {
                    m_result.bCancelled = true;
                    break;
                }
                bar.SetPos(static_cast<int>(std::min<std::uint64_t>(m_result.nChanged, INT_MAX)));
            }
            bHeld = Scan(span);
        }
        bar.SetPos(static_cast<int>(std::min<std::uint64_t>(m_result.nChanged, INT_MAX)));
        m_rows.WriteAll();
        m_result.nSpilledSpans = m_stack.GetPeakSpilled();
        if (m_result.nChanged > 0)
            m_result.changed = m_rows.GetWritten();
        return m_result;
    }

private:
    // Fills every run of the region in the row that meets the span, each stretched as far
    // as the region goes, and pushes the hexes next to each run in the rows above and below:
    // an odd column's hex also touches the hexes beside it in the row above, an even column's
    // those in the row below. In the row the span was found from, the hexes beside the run
    // it was found beside are left out: that run was filled, and the hexes at its ends were
    // out of the region, so none of them can be in it now. The span going on away from that
    // row (from the last run that has one) is not pushed but handed back in `span`, to be
    // taken next: a corridor is followed without the stack. Returns whether it was.
    bool Scan(CHexSpan& span)
    {
        m_rows.Fetch(span.y);
        std::uint64_t* row = m_rows.Bits(span.y);
        m_bOn = false;
        int x = bits::First<true>(row, span.left, span.right);
        while (x <= span.right) {
            const int first = x == 0 ? 0 : bits::Last<false>(row, x - 1, 0) + 1;
            const int last =
                x == m_nWidth - 1 ? x : bits::First<false>(row, x + 1, m_nWidth - 1) - 1;
            Paint(span.y, row, first, last);
            const int oddFirst = first & 1;
            const int oddLast = last & 1;
            const int upLeft = first - oddFirst;
            const int upRight = last + oddLast;
            const int downLeft = first - (1 - oddFirst);
            const int downRight = last + (1 - oddLast);
            if (span.dy > 0) {
                PushBack(span, upLeft, upRight, first, last);
                GoOn(span.y + 1, downLeft, downRight, 1, first, last);
            } else if (span.dy < 0) {
                PushBack(span, downLeft, downRight, first, last);
                GoOn(span.y - 1, upLeft, upRight, -1, first, last);
            } else {
                PushNext(span.y - 1, upLeft, upRight, -1, first, last);
                GoOn(span.y + 1, downLeft, downRight, 1, first, last);
            }
            // last + 1 is out of it
            x = last + 2 > span.right ? span.right + 1
                                      : bits::First<true>(row, last + 2, span.right);
        }
        if (!m_bOn)
            return false;
        // Field by field: a copy of the whole, just written, would be read back wider than
        // it was written, which the processor cannot forward from its stores.
        span.y = m_on.y;
        span.left = m_on.left;
        span.right = m_on.right;
        span.dy = m_on.dy;
        span.parentLeft = m_on.parentLeft;
        span.parentRight = m_on.parentRight;
        return true;
    }

    // As PushNext, but the span is kept aside to be taken next; one kept before goes to the
    // stack.
    [[gnu::always_inline]] void GoOn(int y, int left, int right, int dy, int first, int last)
    {
        if (!Trim(y, left, right))
            return;
        if (m_bOn)
            m_stack.Push(m_on);
        m_on.y = y;
        m_on.left = left;
        m_on.right = right;
        m_on.dy = dy;
        m_on.parentLeft = first;
        m_on.parentRight = last;
        m_bOn = true;
    }

    void Paint(int y, std::uint64_t* row, int first, int last)
    {
        bits::Clear(row, first, last);
        m_rows.Changed(y, first, last);
        m_result.nChanged += static_cast<std::uint64_t>(last - first + 1);
    }

    // Columns left .. right of the row the span came from, beside the run first .. last,
    // less the hexes beside the run the span came from.
    [[gnu::always_inline]] void PushBack(const CHexSpan& span, int left, int right, int first,
                                         int last)
    {
        const int y = span.y - span.dy;
        const int skipLeft = span.parentLeft - 1;
        const int skipRight = span.parentRight + 1;
        if (left < skipLeft)
            PushNext(y, left, std::min(right, skipLeft - 1), -span.dy, first, last);
        if (right > skipRight)
            PushNext(y, std::max(left, skipRight + 1), right, -span.dy, first, last);
    }

    // Pushes columns left .. right of row y, found beside the run first .. last of row y - dy,
    // trimmed to the region's hexes there now, or nothing when it has none: hexes only ever
    // leave the region, so a span empty now stays empty. Always inlined, and given its span's
    // fields one by one, so that the span is built where the stack keeps it, never in a copy
    // read back at once (a load the processor cannot take from the stores just made).
    [[gnu::always_inline]] void PushNext(int y, int left, int right, int dy, int first,
                                         int last)
    {
        if (Trim(y, left, right))
            m_stack.Push({y, left, right, dy, first, last});
    }

    // Columns left .. right of row y cut to the map and then to the first and the last of
    // the region's hexes in them; false when none is left.
    [[gnu::always_inline]] bool Trim(int y, int& left, int& right)
    {
        if (y < 0 || y >= m_nHeight)
            return false;
        left = std::max(left, 0);
        right = std::min(right, m_nWidth - 1);
        if (left > right)
            return false;
        m_rows.Fetch(y);
        const std::uint64_t* row = m_rows.Bits(y);
        left = bits::First<true>(row, left, right);
        if (left > right)
            return false;
        right = bits::Last<true>(row, right, left);
        return true;
    }

    int m_nWidth;
    int m_nHeight;
    CRegion m_region;
    CRowCache m_rows;
    CSpanStack m_stack;
    const CFillOptions& m_options;
    CFillResult m_result;
    CHexSpan m_on;  // the span to take next, while m_bOn
    bool m_bOn = false;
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
