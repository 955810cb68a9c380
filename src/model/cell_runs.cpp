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

void AppendLiteral(const BYTE* cells, std::size_t count, std::vector<BYTE>& out)
{
    if (count == 0)
        return;
    AppendCount(static_cast<std::uint64_t>(count) << 1, out);
    out.insert(out.end(), cells, cells + count);
}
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

// The bytes of a word that are zero, as the high bit of each, exactly: no borrow from one
// byte reaches the next.
Word ZeroBytes(Word v)
{
    constexpr Word kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}
}  // namespace

std::size_t RepeatStart(const BYTE* cells, std::size_t from, std::size_t count)
{
    if (count - from < kShortestRepeat)
        return count;
    const std::size_t last = count - kShortestRepeat;  // the last index a repeat may start at
    std::size_t i = from;
#ifdef __SSE2__
    // Sixteen starts a step, thirty-two while none is found: a cell equal to the next two.
    const auto same3 = [cells](std::size_t at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at + 2));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, b), _mm_cmpeq_epi8(b, c))));
    };
    while (count - i >= 32 + 2) {
        const unsigned low = same3(i);
        const unsigned high = same3(i + 16);
        if ((low | high) != 0)
            return i + static_cast<std::size_t>(
                           std::countr_zero(low | (static_cast<std::uint32_t>(high) << 16)));
        i += 32;
    }
    while (count - i >= 16 + 2) {
        if (const unsigned m = same3(i); m != 0)
            return i + static_cast<std::size_t>(std::countr_zero(m));
        i += 16;
    }
#endif
    // Eight starts a word: byte k of a ^ b | b ^ c is zero where cells k, k + 1 and k + 2 agree.
    while (count - i >= kWord + 2) {
        const Word a = Load(cells + i);
        const Word b = Load(cells + i + 1);
        const Word c = Load(cells + i + 2);
        if (const Word zero = ZeroBytes((a ^ b) | (b ^ c)); zero != 0)
            return i + FirstSetByte(zero);
        i += kWord;
    }
    for (; i <= last; ++i)
        if (cells[i] == cells[i + 1] && cells[i + 1] == cells[i + 2])
            return i;
    return count;
}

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
        out.push_back(static_cast<BYTE>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<BYTE>(value));
}

const BYTE* ReadCount(const BYTE* p, const BYTE* end, std::uint64_t& value)
{
    value = 0;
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

void AppendCellRuns(const BYTE* cells, std::size_t count, std::vector<BYTE>& out)
{
    // The cells between two repeats go as they are. The first start of three equal cells after
    // a repeat is where the next repeat begins: a cell before it equal to it would start three
    // equal cells earlier.
    std::size_t literal = 0;  // where the cells not yet written as a repeat begin
    while (literal < count) {
        const std::size_t start = RepeatStart(cells, literal, count);
        if (start == count)
            break;
        const std::size_t same = SameRunEnd(cells, start, count);
        AppendLiteral(cells + literal, start - literal, out);
        AppendCount((static_cast<std::uint64_t>(same - start) << 1) | 1, out);
        out.push_back(cells[start]);
        literal = same;
    }
    AppendLiteral(cells + literal, count - literal, out);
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
