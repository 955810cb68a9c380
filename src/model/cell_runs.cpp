// SPDX-License-Identifier: MIT
#include "model/cell_runs.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>

namespace {
// Two equal cells cost two bytes either way; from three on a repeat is shorter.
constexpr std::size_t kShortestRepeat = 3;
// A run this long is taken to go on to the end of the cells until shown otherwise.
constexpr std::size_t kLongRun = 256;

using Word = std::uint64_t;
constexpr std::size_t kWord = sizeof(Word);
constexpr bool kLittle = std::endian::native == std::endian::little;
static_assert(kLittle || std::endian::native == std::endian::big, "mixed-endian words");

Word Load(const BYTE* p)
{
    Word w;
    std::memcpy(&w, p, kWord);  // any alignment
    return w;
}

// The lowest-addressed and highest-addressed byte of a word that is set in `diff` (nonzero).
std::size_t FirstSetByte(Word diff)
{
    return static_cast<std::size_t>(kLittle ? std::countr_zero(diff) : std::countl_zero(diff)) / 8;
}
std::size_t LastSetByte(Word diff)
{
    return kWord - 1 -
           static_cast<std::size_t>(kLittle ? std::countl_zero(diff) : std::countr_zero(diff)) / 8;
}
}  // namespace

std::size_t SameRunEnd(const BYTE* cells, std::size_t from, std::size_t count)
{
    const BYTE value = cells[from];
    const Word repeated = Word{value} * 0x0101010101010101ULL;
    std::size_t i = from + 1;
    // Four words a turn while no word differs, then one at a time to find the first that does.
    // A run that has gone on for a while is likely to go on to the end, as a uniform row does:
    // the rest is then compared with itself one cell on, in one memcmp, which the C library
    // does with the widest compares the processor has. When that fails, the words go on to
    // find where, at no more than twice the run's compares.
    bool tried = false;
    // Most runs are short: the first word alone tells.
    if (count - i >= kWord) {
        if (const Word d = Load(cells + i) ^ repeated; d != 0)
            return i + FirstSetByte(d);
    }
    while (count - i >= 4 * kWord) {
        const Word d = (Load(cells + i) ^ repeated) | (Load(cells + i + kWord) ^ repeated) |
                       (Load(cells + i + 2 * kWord) ^ repeated) |
                       (Load(cells + i + 3 * kWord) ^ repeated);
        if (d != 0)
            break;
        i += 4 * kWord;
        if (!tried && i - from >= kLongRun) {
            tried = true;
            if (std::memcmp(cells + i - 1, cells + i, count - i) == 0)
                return count;
        }
    }
    while (count - i >= kWord) {
        const Word d = Load(cells + i) ^ repeated;
        if (d != 0)
            return i + FirstSetByte(d);
        i += kWord;
    }
    while (i < count && cells[i] == value)
        ++i;
    return i;
}

std::size_t EqualPrefix(const BYTE* a, const BYTE* b, std::size_t count)
{
    std::size_t i = 0;
    while (count - i >= 4 * kWord) {
        Word d = 0;
        for (std::size_t k = 0; k < 4 * kWord; k += kWord)
            d |= Load(a + i + k) ^ Load(b + i + k);
        if (d != 0)
            break;
        i += 4 * kWord;
    }
    while (count - i >= kWord) {
        const Word d = Load(a + i) ^ Load(b + i);
        if (d != 0)
            return i + FirstSetByte(d);
        i += kWord;
    }
    while (i < count && a[i] == b[i])
        ++i;
    return i;
}

std::size_t EqualSuffix(const BYTE* a, const BYTE* b, std::size_t count)
{
    std::size_t end = count;  // a[end, count) equals b[end, count)
    while (end >= 4 * kWord) {
        Word d = 0;
        for (std::size_t k = kWord; k <= 4 * kWord; k += kWord)
            d |= Load(a + end - k) ^ Load(b + end - k);
        if (d != 0)
            break;
        end -= 4 * kWord;
    }
    while (end >= kWord) {
        const Word d = Load(a + end - kWord) ^ Load(b + end - kWord);
        if (d != 0)
            return count - (end - kWord + LastSetByte(d) + 1);
        end -= kWord;
    }
    while (end > 0 && a[end - 1] == b[end - 1])
        --end;
    return count - end;
}

void AppendCount(std::uint64_t value, std::vector<BYTE>& out)
{
    while (value >= 0x80) {
        // The cast keeps the low eight bits. For example, 300 is written as 0xAC, 0x02.
        out.push_back(static_cast<BYTE>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<BYTE>(value));
}

const BYTE* ReadCount(const BYTE* p, const BYTE* end, std::uint64_t& value)
{
    value = 0;
    // Shifts run from 0 to 63, so at most ten bytes are taken.
    for (int shift = 0; shift < 64; shift += 7) {
        if (p == end)
            return nullptr;
        const BYTE byte = *p++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return p;
    }
    return nullptr;
}

namespace {
// The pieces of a coding gathered in a small array and appended to the vector a few hundred
// bytes at a time: a row of short runs has a piece every few cells, and the vector's checks
// and growth cost more than the piece.
class PieceWriter {
public:
    // `end`: the end of the cells coded, so that a literal may be copied in a fixed size.
    PieceWriter(std::vector<BYTE>& out, const BYTE* end) : m_out(out), m_end(end) {}
    ~PieceWriter() { Flush(); }
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    void Repeat(BYTE cell, std::size_t count)
    {
        Room(kMostCountBytes + 1);
        PutCount((static_cast<std::uint64_t>(count) << 1) | 1);
        m_bytes[m_used++] = cell;
    }
    void Literal(const BYTE* cells, std::size_t count)
    {
        if (count == 0)
            return;
        Room(kMostCountBytes + kShortLiteral);
        PutCount(static_cast<std::uint64_t>(count) << 1);
        if (count <= kShortLiteral && static_cast<std::size_t>(m_end - cells) >= kShortLiteral) {
            // Most literals between short repeats are a cell or two: one fixed-size copy,
            // cheaper than a call, and what lies past them is written over by what follows.
            std::memcpy(m_bytes + m_used, cells, kShortLiteral);
            m_used += count;
        } else if (count <= sizeof m_bytes - m_used) {
            std::memcpy(m_bytes + m_used, cells, count);
            m_used += count;
        } else {
            Flush();
            m_out.insert(m_out.end(), cells, cells + count);
        }
    }
    void Flush()
    {
        m_out.insert(m_out.end(), m_bytes, m_bytes + m_used);
        m_used = 0;
    }

private:
    static constexpr std::size_t kMostCountBytes = 10;  // 64 bits, seven a byte
    static constexpr std::size_t kShortLiteral = 16;
    void Room(std::size_t bytes)
    {
        if (sizeof m_bytes - m_used < bytes)
            Flush();
    }
    void PutCount(std::uint64_t value)
    {
        while (value >= 0x80) {
            m_bytes[m_used++] = static_cast<BYTE>(value | 0x80);
            value >>= 7;
        }
        m_bytes[m_used++] = static_cast<BYTE>(value);
    }

    std::vector<BYTE>& m_out;
    const BYTE* m_end;
    BYTE m_bytes[512];
    std::size_t m_used = 0;
};
}  // namespace

namespace {
// Bit k is set where cells[base + k] equals the cell after it, for the 64 cells from `base` on
// (clear for the last cell and past it).
std::uint64_t EqualNextBits(const BYTE* cells, std::size_t base, std::size_t count)
{
    std::uint64_t bits = 0;
    std::size_t k = 0;
#ifdef __SSE2__
    if (count - base >= 64 + 1) {
        for (; k < 64; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + base + k));
            const __m128i b =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + base + k + 1));
            bits |= static_cast<std::uint64_t>(
                        static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))))
                    << k;
        }
        return bits;
    }
#endif
    for (; k < 64 && base + k + 1 < count; ++k)
        bits |= std::uint64_t{cells[base + k] == cells[base + k + 1]} << k;
    return bits;
}
}  // namespace

void AppendCellRuns(const BYTE* cells, std::size_t count, std::vector<BYTE>& out)
{
    // The cells between two repeats go as they are. The first start of three equal cells after
    // a repeat is where the next repeat begins: a cell before it equal to it would start three
    // equal cells earlier. A row of short runs has a piece every few cells, so the starts and
    // ends are found in bit masks of 64 cells at a time, made once for each 64 cells; a run
    // that goes on past its 64 is followed by SameRunEnd.
    PieceWriter pieces(out, cells + count);
    std::size_t literal = 0;  // where the cells not yet written as a repeat begin
    std::size_t base = 0;     // the 64 cells the masks are of
    std::uint64_t equalNext = 0;
    std::uint64_t starts = 0;  // bit k: cells base + k .. base + k + 2 are equal
    bool made = false;
    std::size_t from = 0;  // where the next start is looked for
    while (from < count && count - from >= kShortestRepeat) {
        if (!made || from >= base + 64) {
            base = from & ~std::size_t{63};
            equalNext = EqualNextBits(cells, base, count);
            const bool carry = count - base >= 64 + 2 && cells[base + 64] == cells[base + 65];
            starts = equalNext & ((equalNext >> 1) | (std::uint64_t{carry} << 63));
            made = true;
        }
        const std::uint64_t ahead = starts & (~std::uint64_t{0} << (from - base));
        if (ahead == 0) {
            from = base + 64;
            continue;
        }
        const std::size_t start = base + static_cast<std::size_t>(std::countr_zero(ahead));
        const std::uint64_t ends = ~equalNext & (~std::uint64_t{0} << (start - base));
        const std::size_t same =
            ends != 0 ? base + static_cast<std::size_t>(std::countr_zero(ends)) + 1
                      : SameRunEnd(cells, start, count);
        pieces.Literal(cells + literal, start - literal);
        pieces.Repeat(cells[start], same - start);
        literal = from = same;
    }
    pieces.Literal(cells + literal, count - literal);
}

const BYTE* ReadCellRuns(const BYTE* p, const BYTE* end, BYTE* cells, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        std::uint64_t head = 0;
        p = ReadCount(p, end, head);
        if (!p)
            return nullptr;
        const std::uint64_t n = head >> 1;
        // A zero length would make no progress, and a longer one would write past the end of
        // cells.
        if (n == 0 || n > count - done)
            return nullptr;
        if (head & 1) {
            if (p == end)
                return nullptr;
            std::memset(cells + done, *p++, static_cast<std::size_t>(n));
        } else {
            if (static_cast<std::uint64_t>(end - p) < n)
                return nullptr;
            std::memcpy(cells + done, p, static_cast<std::size_t>(n));
            p += n;
        }
        done += static_cast<std::size_t>(n);
    }
    return p;
}
