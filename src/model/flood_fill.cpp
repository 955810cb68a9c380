// SPDX-License-Identifier: MIT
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

#include "base/text_mark.h"
#include "model/selection.h"

namespace {

// The bits set in a word. Built for any x86-64, std::popcount is a call into the compiler's
// library, which in a maze costs more than the rest of a run's filling; this is a dozen
// instructions inline.
[[gnu::always_inline]] inline unsigned CountBits(std::uint64_t v)
{
#ifdef __POPCNT__
    return static_cast<unsigned>(std::popcount(v));
#else
    v -= (v >> 1) & 0x5555555555555555ull;
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((v * 0x0101010101010101ull) >> 56);
#endif
}

// How many spans the fill takes between two looks at the cancel check and the progress.
constexpr unsigned kSpansPerCheck = 64;

// The rows read from the store in one go: a fill that meets a row meets the rows next to it.
constexpr std::size_t kBandBytes = std::size_t{1} << 20;

// A row of the region as bits, a bit a hex, set while the hex is in the region: hex x is bit
// x % 64 of word x / 64. The fill searches these, not the cells: 64 hexes a word, and an
// eighth of the memory to wander through in a maze. Bits past the row's last hex are clear,
// and so is a whole word before the row and one after it, so that the search for the end of
// a run needs no bounds: it stops at the edge of the map as it does at any hex out of the
// region.
namespace bits {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

inline std::size_t Words(int width)
{
    return (static_cast<std::size_t>(width) + 63) / 64;
}

// The first column from `from` on whose bit is clear; at most the row's width.
[[gnu::always_inline]] inline int FirstClear(const std::uint64_t* row, int from)
{
    int w = from >> 6;
    std::uint64_t word = ~row[w] & (kAll << (from & 63));
    while (word == 0)
        word = ~row[++w];
    return (w << 6) + std::countr_zero(word);
}

// The last column up to `from` (which may be -1) whose bit is clear; at least -1.
[[gnu::always_inline]] inline int LastClear(const std::uint64_t* row, int from)
{
    int w = from >> 6;  // -1 for column -1: the word before the row
    std::uint64_t word = ~row[w] & (kAll >> (63 - (from & 63)));
    while (word == 0)
        word = ~row[--w];
    return (w << 6) + 63 - std::countl_zero(word);
}

// The first column of from .. to (from <= to) whose bit is set (to + 1: none).
[[gnu::always_inline]] inline int FirstSet(const std::uint64_t* row, int from, int to)
{
    int w = from >> 6;
    std::uint64_t word = row[w] & (kAll << (from & 63));
    while (word == 0) {
        if (++w > to >> 6)
            return to + 1;
        word = row[w];
    }
    return std::min((w << 6) + std::countr_zero(word), to + 1);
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
class Region {
public:
    Region(MapCell start, MapCell brush, PaintMode mode)
    {
        for (int bit = 0; bit < 8; ++bit) {
            const auto b = static_cast<MapCell>(1 << bit);
            if (!SameRegion(0, b, mode))
                m_mask |= b;
            if (ApplyBrush(0, b, mode) & b)
                m_brushMask |= b;
        }
        m_key = start & m_mask;
        m_brush = brush & m_brushMask;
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
    // made: those in the region by their cells whose bits are clear now. With kKeepOld, the
    // cells as they were go to `old` (at the same places) in the same pass, at least those of
    // columns left .. right.
    template <bool kKeepOld>
    void PaintFilled(BYTE* cells, const std::uint64_t* row, int width, int left, int right,
                     BYTE* old) const
    {
        // Copies: a store through a cell pointer could otherwise be taken to change them.
        const BYTE keep = static_cast<BYTE>(~m_brushMask);
        const BYTE brush = m_brush;
        for (int w = left >> 6; w <= right >> 6; ++w) {
            const int x = w << 6;
            const int count = std::min(64, width - x);
            int i = 0;
#ifdef __SSE2__
            // Sixteen cells a step without a branch: the cells in the region, less those whose
            // bits are still set, take the brush.
            const __m128i mask = _mm_set1_epi8(static_cast<char>(m_mask));
            const __m128i key = _mm_set1_epi8(static_cast<char>(m_key));
            const __m128i brushMask = _mm_set1_epi8(static_cast<char>(m_brushMask));
            const __m128i brushes = _mm_set1_epi8(static_cast<char>(m_brush));
            const __m128i bitOfByte = _mm_set1_epi64x(0x8040201008040201ll);
            for (; i + 16 <= count; i += 16) {
                BYTE* at = cells + x + i;
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                if constexpr (kKeepOld)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(old + x + i), v);
                const std::uint64_t still16 = (row[w] >> i) & 0xFFFF;
                const __m128i spread = _mm_set_epi64x(
                    static_cast<long long>((still16 >> 8) * 0x0101010101010101ull),
                    static_cast<long long>((still16 & 0xFF) * 0x0101010101010101ull));
                const __m128i still = _mm_cmpeq_epi8(_mm_and_si128(spread, bitOfByte), bitOfByte);
                const __m128i filled =
                    _mm_andnot_si128(still, _mm_cmpeq_epi8(_mm_and_si128(v, mask), key));
                const __m128i laid = _mm_and_si128(filled, brushMask);
                const __m128i painted =
                    _mm_or_si128(_mm_andnot_si128(laid, v), _mm_and_si128(filled, brushes));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at), painted);
            }
#endif
            if (i == count)
                continue;
            if constexpr (kKeepOld)
                std::memcpy(old + x + i, cells + x + i, static_cast<std::size_t>(count - i));
            std::uint64_t filled = (Word(cells + x + i, count - i) & ~(row[w] >> i));
            for (; filled != 0; filled &= filled - 1) {
                BYTE& cell = cells[x + i + std::countr_zero(filled)];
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
        const __m128i mask = _mm_set1_epi8(static_cast<char>(m_mask));
        const __m128i key = _mm_set1_epi8(static_cast<char>(m_key));
        for (; i + 16 <= count; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
            const __m128i in = _mm_cmpeq_epi8(_mm_and_si128(v, mask), key);
            word |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(in)))
                    << i;
        }
#endif
        for (; i < count; ++i)
            word |= std::uint64_t{(cells[i] & m_mask) == m_key} << i;
        return word;
    }

    BYTE m_mask = 0;
    BYTE m_key = 0;
    BYTE m_brushMask = 0;
    BYTE m_brush = 0;
};

// Memory for the row cache's cells straight from the system: pages come as bands first touch
// them, so a small fill holds little, and large pages are asked for, since whole bands are
// read, painted and written at a time.
class CacheMemory {
public:
    explicit CacheMemory(std::size_t bytes) : m_bytes(std::max<std::size_t>(bytes, 1))
    {
        void* p =
            ::mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(p, m_bytes, MADV_HUGEPAGE);  // a hint: without it, plain pages
        m_data = static_cast<BYTE*>(p);
    }
    ~CacheMemory() { ::munmap(m_data, m_bytes); }
    CacheMemory(const CacheMemory&) = delete;
    CacheMemory& operator=(const CacheMemory&) = delete;

    BYTE* Data() const { return m_data; }

private:
    std::size_t m_bytes;
    BYTE* m_data = nullptr;
};

// Whole rows of the map in bands of rows read in one go. Row y lies in the slot its number
// picks (y modulo the slot count, a power of two), its band in the band slot of its band's
// number (the bands are the slots' aligned groups), so that a band is one stretch of memory
// as it is of the file. At least four band slots, so that a row and the rows above and below
// it are held at once. Each row keeps its region's bits (see bits above), made as it is read,
// and the columns changed in it; a band goes to the writer, its rows together, when another
// band takes its place, or at the end.
class RowCache {
public:
    RowCache(MapStore& store, CellRunWriter& writer, const Region& region, std::size_t bytes,
             const Selection* within)
        : m_within(within != nullptr && !within->IsEmpty() ? within : nullptr),
          m_store(store),
          m_writer(writer),
          m_region(region),
          m_stride(bits::Words(store.Width()) + 1),
          m_width(store.Width()),
          m_height(store.Height()),
          m_bandShift(BandShiftFor(store, bytes)),
          m_bands(BandsFor(store, bytes, m_bandShift)),
          m_slotMask((m_bands << m_bandShift) - 1),
          m_held(m_bands, -1),
          m_changed(m_bands << m_bandShift),
          m_memory(m_changed.size() * static_cast<std::size_t>(m_width)),
          m_bits(m_changed.size() * m_stride + 1),
          m_outside(m_stride + 1)
    {
    }

    // Row y held, its band read from the store the first time. What Bits gives stays valid
    // until another band takes the place, so never while the rows next to it are fetched.
    [[gnu::always_inline]] void Fetch(int y)
    {
        const int band = y >> m_bandShift;
        const std::size_t slot = static_cast<std::size_t>(band) & (m_bands - 1);
        if (m_held[slot] != band)
            Load(band, slot);
    }
    // The bits of row y and of the rows above and below it (Outside() off the map), held together:
    // fetching one of them never lets another go. Most often all three lie in one band.
    [[gnu::always_inline]] void FetchThree(int y, std::uint64_t*& row, const std::uint64_t*& up,
                                           const std::uint64_t*& down)
    {
        Fetch(y);
        row = Bits(y);
        const int inBand = y & ((1 << m_bandShift) - 1);
        if (y == 0) {
            up = Outside();
        } else if (inBand != 0) {
            up = row - m_stride;
        } else {
            Fetch(y - 1);
            up = Bits(y - 1);
        }
        if (y + 1 >= m_height) {
            down = Outside();
        } else if (inBand != (1 << m_bandShift) - 1) {
            down = row + m_stride;
        } else {
            Fetch(y + 1);
            down = Bits(y + 1);
        }
    }

    // Bits for a row off the map: none of it in the region.
    const std::uint64_t* Outside() const { return m_outside.data() + 1; }

    // The region's bits of a row held.
    std::uint64_t* Bits(int y) { return BandBits(0) + SlotOf(y) * m_stride; }

    // The columns filled in row y, which is held: their bits cleared, their cells painted when
    // the band is written.
    ChangedColumns& ChangedOf(int y) { return m_changed[SlotOf(y)]; }

    void WriteAll()
    {
        for (std::size_t slot = 0; slot < m_bands; ++slot)
            Write(slot);
    }

    // The rectangle around every hex changed in the rows written so far (empty: none).
    Rect GetWritten() const
    {
        return m_top > m_bottom ? Rect() : Rect(m_left, m_top, m_right + 1, m_bottom + 1);
    }

private:
    // Bands of 2^shift rows of about kBandBytes, four of them within `bytes` if the rows are
    // not too wide for that, and none taller than the map needs.
    static int BandShiftFor(const MapStore& store, std::size_t bytes)
    {
        const std::size_t width = static_cast<std::size_t>(store.Width());
        const std::size_t rows = std::min(kBandBytes, bytes / 4) / width;
        int shift = 0;
        while ((std::size_t{2} << shift) <= rows && (1 << shift) < store.Height())
            ++shift;
        return shift;
    }
    static std::size_t BandsFor(const MapStore& store, std::size_t bytes, int shift)
    {
        const std::size_t fit = bytes / static_cast<std::size_t>(store.Width());
        std::size_t bands = 4;
        while ((bands * 2 << shift) <= fit &&
               (bands << shift) < static_cast<std::size_t>(store.Height()))
            bands *= 2;
        return bands;
    }

    std::size_t SlotOf(int y) const { return static_cast<std::size_t>(y) & m_slotMask; }

    [[gnu::noinline]] void Load(int band, std::size_t slot)
    {
        Write(slot);
        const int first = band << m_bandShift;
        const int rows = std::min(1 << m_bandShift, m_height - first);
        BYTE* cells = BandCells(slot);
        m_store.GetRows(first, rows, cells);
        std::uint64_t* row = BandBits(slot);
        for (int i = 0; i < rows; ++i, cells += m_width, row += m_stride) {
            m_region.Classify(cells, m_width, row);
            if (m_within)
                KeepWithin(first + i, row);
        }
        m_held[slot] = band;
    }

    // Hexes outside the selection are no part of the region: the fill neither paints them
    // nor spreads through them. Their cells may still take the brush in the band's copy when
    // they lie between filled hexes of a row; the caller's writer keeps them off the map.
    void KeepWithin(int y, std::uint64_t* row)
    {
        m_within->RowRuns(y, m_runs);
        int x = 0;
        for (const SelectionRun& run : m_runs) {
            if (run.x0 > x)
                bits::Clear(row, x, run.x0 - 1);
            x = run.x1;
        }
        if (x < m_width)
            bits::Clear(row, x, m_width - 1);
    }

    std::uint64_t* BandBits(std::size_t bandSlot)
    {
        return m_bits.data() + 1 + (bandSlot << m_bandShift) * m_stride;
    }

    BYTE* BandCells(std::size_t bandSlot) const
    {
        return m_memory.Data() + (bandSlot << m_bandShift) * static_cast<std::size_t>(m_width);
    }

    void Write(std::size_t slot)
    {
        const int band = m_held[slot];
        if (band < 0)
            return;
        // Given up first: after a writer that throws, the band is read again if needed.
        m_held[slot] = -1;
        const int first = band << m_bandShift;
        const int rows = std::min(1 << m_bandShift, m_height - first);
        ChangedColumns* changed = m_changed.data() + (slot << m_bandShift);
        BYTE* cells = BandCells(slot);
        const std::uint64_t* row = BandBits(slot);
        // A writer that keeps what it writes over (the undo journal) gets the band's cells as
        // read, copied as they are painted, and needs no read of its own.
        BYTE* old = nullptr;
        if (m_writer.ReadsOldCells()) {
            m_old.resize(static_cast<std::size_t>(m_width) << m_bandShift);
            old = m_old.data();
        }
        bool any = false;
        for (int i = 0; i < rows; ++i, cells += m_width, row += m_stride) {
            if (changed[i].left <= changed[i].right) {
                const std::size_t at = static_cast<std::size_t>(i) * m_width;
                if (old)
                    m_region.PaintFilled<true>(cells, row, m_width, changed[i].left,
                                               changed[i].right, old + at);
                else
                    m_region.PaintFilled<false>(cells, row, m_width, changed[i].left,
                                                changed[i].right, nullptr);
                any = true;
                m_left = std::min(m_left, changed[i].left);
                m_right = std::max(m_right, changed[i].right);
                m_top = std::min(m_top, first + i);
                m_bottom = std::max(m_bottom, first + i);
            }
        }
        try {
            if (any && old)
                m_writer.WriteChangedRowsOver(first, rows, m_width, changed, BandCells(slot),
                                              old);
            else if (any)
                m_writer.WriteChangedRows(first, rows, m_width, changed, BandCells(slot));
        } catch (...) {
            std::fill(changed, changed + rows, ChangedColumns{});
            throw;
        }
        std::fill(changed, changed + rows, ChangedColumns{});
    }

    const Selection* m_within;  // null: the whole map
    std::vector<SelectionRun> m_runs;
    MapStore& m_store;
    CellRunWriter& m_writer;
    const Region& m_region;
    std::size_t m_stride;  // a row's words of bits and a clear word before the next slot's
    int m_width;
    int m_height;
    int m_bandShift;
    std::size_t m_bands;  // band slots, a power of two
    std::size_t m_slotMask;
    std::vector<int> m_held;  // the band in each band slot; -1 none
    std::vector<ChangedColumns> m_changed;
    CacheMemory m_memory;
    std::vector<std::uint64_t> m_bits;
    std::vector<std::uint64_t> m_outside;  // all clear
    std::vector<BYTE> m_old;               // a band's cells before painting, for the writer
    int m_left = INT_MAX;                 // around the rows written
    int m_top = INT_MAX;
    int m_right = INT_MIN;
    int m_bottom = INT_MIN;
};

class FloodFiller {
public:
    FloodFiller(MapStore& store, CellRunWriter& writer, MapCell startCell, MapCell brush,
                 PaintMode mode, const FillOptions& options)
        : m_width(store.Width()),
          m_height(store.Height()),
          m_region(startCell, brush, mode),
          m_rows(store, writer, m_region, options.rowCacheBytes, options.within),
          m_stack(options.spillFolder, options.stackMemorySpans),
          m_options(options)
    {
    }

    FillResult Run(Point start)
    {
        const std::int64_t hexes = static_cast<std::int64_t>(m_width) * m_height;
        const char* text = m_options.progressText
                               ? m_options.progressText
                               : CORVANE_TRANSLATE_NOOP("Progress", "Filling...");
        ProgressScope bar(m_options.progress, text, 0,
                           static_cast<int>(std::min<std::int64_t>(hexes, INT_MAX)));
        m_bar = &bar;
        const std::uint64_t startBit = std::uint64_t{1} << (start.x & 63);
        m_stack.Push({start.y, start.x >> 6, start.x >> 6, 0, startBit, startBit});
        HexSpan span;
        while (m_stack.Pop(span)) {
            // A maze's spans are a hex or two each: asking about each would cost more than
            // the work it stops.
            if (m_spans++ % kSpansPerCheck == 0 && Stopped())
                break;
            Step(span);
        }
        bar.SetPos(static_cast<int>(std::min<std::uint64_t>(m_result.changedCount, INT_MAX)));
        m_rows.WriteAll();
        m_result.spilledSpans = m_stack.GetPeakSpilled();
        if (m_result.changedCount > 0)
            m_result.changed = m_rows.GetWritten();
        return m_result;
    }

private:
    // The hexes next to a row's hexes in the row above and in the row below: an odd column's
    // hex also touches the hexes beside it in the row above, an even column's those in the
    // row below. Bit i of a word is column 64w + i, so odd columns are the odd bits.
    static constexpr std::uint64_t kOddColumns = 0xAAAAAAAAAAAAAAAAull;
    static constexpr std::uint64_t kEvenColumns = ~kOddColumns;

    // Fills the runs of the region in the span's row that hold a hex of the span, each
    // stretched as far as the region goes, and pushes the hexes next to them in the rows above
    // and below. A run within one word of the row's bits is found, cleared and looked around
    // with a few operations on that word and no branch on what the bits hold: in a maze nearly
    // every run is a hex or two. A run that goes on into the word beside is taken whole, a word
    // at a time, which is what a fill of open country meets.
    //
    // What the step changes is kept in locals and stored once at its end: a store through a
    // row's bits could otherwise be taken to change the members.
    void Step(const HexSpan& span)
    {
        const int y = span.y;
        std::uint64_t* row;
        const std::uint64_t* up;
        const std::uint64_t* down;
        m_rows.FetchThree(y, row, up, down);
        ChangedColumns& changed = m_rows.ChangedOf(y);
        m_left = changed.left;
        m_right = changed.right;
        m_filled = 0;
        for (int w = span.left; w <= span.right; ++w) {
            const std::uint64_t r = row[w];
            const std::uint64_t seeds = r & (w == span.left ? span.first : bits::kAll) &
                                        (w == span.right ? span.last : bits::kAll);
            if (seeds == 0)
                continue;
            const std::uint64_t runs = RunsOf(seeds, r);
            if ((((runs & (row[w - 1] >> 63)) | ((runs >> 63) & row[w + 1])) & 1) != 0) {
                // A run goes on into the word before or after: taken whole, then whatever is
                // left of this word as below.
                int last = w << 6;
                if ((runs & (row[w - 1] >> 63) & 1) != 0)
                    last = FillLongRun(y, row, up, down, w << 6);
                if (((runs >> 63) & row[w + 1] & 1) != 0 && (row[w] >> 63) != 0)
                    last = FillLongRun(y, row, up, down, (w << 6) + 63);
                const std::uint64_t rest = runs & row[w];
                if (rest != 0)
                    FillWord(y, row, up, down, w, rest);
                // The long run's last word may still hold hexes of the span: looked at next.
                w = std::max(w, (last >> 6) - 1);
                continue;
            }
            FillWord(y, row, up, down, w, runs);
        }
        changed.left = m_left;
        changed.right = m_right;
        m_result.changedCount += m_filled;
    }

    // The runs of `region` that hold a bit of `seeds` (which lies within it), a word's worth
    // at once: doubling shifts carry the seeds up and then down through the region's bits.
    [[gnu::always_inline]] static std::uint64_t RunsOf(std::uint64_t seeds,
                                                       std::uint64_t region)
    {
        std::uint64_t g = seeds;
        std::uint64_t p = region;
        g |= p & (g << 1);
        p &= p << 1;
        g |= p & (g << 2);
        p &= p << 2;
        g |= p & (g << 4);
        p &= p << 4;
        g |= p & (g << 8);
        p &= p << 8;
        g |= p & (g << 16);
        p &= p << 16;
        g |= p & (g << 32);
        p = region;
        g |= p & (g >> 1);
        p &= p >> 1;
        g |= p & (g >> 2);
        p &= p >> 2;
        g |= p & (g >> 4);
        p &= p >> 4;
        g |= p & (g >> 8);
        p &= p >> 8;
        g |= p & (g >> 16);
        p &= p >> 16;
        g |= p & (g >> 32);
        return g;
    }

    // Fills `runs`, runs of the region lying within word w of row y, and pushes their
    // neighbours: the hexes beside bit 63 of an odd column in the row above are in the next
    // word, those beside bit 0 of an even column in the row below in the word before.
    [[gnu::always_inline]] void FillWord(int y, std::uint64_t* row, const std::uint64_t* up,
                                         const std::uint64_t* down, int w, std::uint64_t runs)
    {
        row[w] &= ~runs;
        m_filled += CountBits(runs);
        m_left = std::min(m_left, (w << 6) + std::countr_zero(runs));
        m_right = std::max(m_right, (w << 6) + 63 - std::countl_zero(runs));

        const std::uint64_t above = runs | ((runs & kOddColumns) << 1) | ((runs & kOddColumns) >> 1);
        const int upCarry = static_cast<int>(runs >> 63);
        const std::uint64_t aboveLast = upCarry ? 1 : above;
        m_stack.PushIf({y - 1, w, w + upCarry, 0, above, aboveLast},
                       ((above & up[w]) | (aboveLast & up[w + upCarry])) != 0);

        const std::uint64_t below =
            runs | ((runs & kEvenColumns) << 1) | ((runs & kEvenColumns) >> 1);
        const int downCarry = static_cast<int>(runs & 1);
        const std::uint64_t belowFirst = downCarry ? std::uint64_t{1} << 63 : below;
        m_stack.PushIf({y + 1, w - downCarry, w, 0, belowFirst, below},
                       ((belowFirst & down[w - downCarry]) | (below & down[w])) != 0);
    }

    // Fills the whole run of row y through column x, which is in the region, and pushes the
    // hexes next to it; returns its last column.
    [[gnu::noinline]] int FillLongRun(int y, std::uint64_t* row, const std::uint64_t* up,
                                      const std::uint64_t* down, int x)
    {
        const int first = bits::LastClear(row, x - 1) + 1;
        const int last = bits::FirstClear(row, x + 1) - 1;
        bits::Clear(row, first, last);
        m_filled += static_cast<unsigned>(last - first + 1);
        m_left = std::min(m_left, first);
        m_right = std::max(m_right, last);
        // Above, an odd end column's hex reaches one further; below, an even one's.
        PushColumns(y - 1, up, first - (first & 1), last + (last & 1));
        PushColumns(y + 1, down, first - 1 + (first & 1), last + 1 - (last & 1));
        return last;
    }

    // Pushes columns left .. right of row y (its bits `region`), cut to the map and to start at
    // the first of them in the region; none when none is. The row a long run was found from
    // is filled beside it: pushed, it would be read again when its band is long gone.
    void PushColumns(int y, const std::uint64_t* region, int left, int right)
    {
        left = std::max(left, 0);
        right = std::min(right, m_width - 1);
        if (left > right)
            return;
        left = bits::FirstSet(region, left, right);  // none in a row off the map
        if (left > right)
            return;
        m_stack.Push({y, left >> 6, right >> 6, 0, bits::kAll << (left & 63),
                      bits::kAll >> (63 - (right & 63))});
    }

    // Asks about cancelling and shows the progress.
    [[gnu::noinline]] bool Stopped()
    {
        if (m_options.isCancelled && m_options.isCancelled()) {
            m_result.cancelled = true;
            return true;
        }
        m_bar->SetPos(static_cast<int>(std::min<std::uint64_t>(m_result.changedCount, INT_MAX)));
        return false;
    }

    int m_width;
    int m_height;
    Region m_region;
    RowCache m_rows;
    SpanStack m_stack;
    const FillOptions& m_options;
    FillResult m_result;
    ProgressScope* m_bar = nullptr;
    unsigned m_spans = 0;  // taken so far
    // The step's changes to its row (see Step): the columns changed and the hexes filled.
    // Not 64-bit types, so that stores of the row bits cannot touch them.
    int m_left = 0;
    int m_right = 0;
    unsigned m_filled = 0;
};

}  // namespace

FillResult FloodFill(MapStore& store, CellRunWriter& writer, Point start, MapCell brush,
                      PaintMode mode, const FillOptions& options)
{
    if (!store.HasMap() || !store.Contains(start.x, start.y))
        return {};
    BYTE startCell = 0;
    store.GetCell(start.x, start.y, startCell);
    // A brush that leaves the hexes in the region would meet its own work again and again.
    if (SameRegion(ApplyBrush(startCell, brush, mode), startCell, mode))
        return {};
    FloodFiller filler(store, writer, startCell, brush, mode, options);
    return filler.Run(start);
}
