/*
 * Packs cells into repeats and literals and unpacks them again. AppendCellRuns splits the cells
 * into pieces and writes each head with AppendCount; ReadCellRuns takes the heads back with
 * ReadCount and expands them until the requested number of cells is filled. The readers return the
 * advanced position, so that codings can be read one after another.
 */
#include "model/cell_runs.h"

#include <cstring>

namespace {
// Two equal cells cost two bytes either way; from three on a repeat is shorter.
constexpr std::size_t kShortestRepeat = 3;

void AppendLiteral(const BYTE* cells, std::size_t count, std::vector<BYTE>& out)
{
    // An empty piece would have head 0, which ReadCellRuns rejects.
    if (count == 0)
        return;
    AppendCount(static_cast<std::uint64_t>(count) << 1, out);
    out.insert(out.end(), cells, cells + count);
}
}  // namespace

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

void AppendCellRuns(const BYTE* cells, std::size_t count, std::vector<BYTE>& out)
{
    std::size_t literal = 0;  // where the cells not yet written as a repeat begin
    std::size_t i = 0;
    while (i < count) {
        std::size_t same = i + 1;
        while (same < count && cells[same] == cells[i])
            ++same;
        // A shorter run stays in the pending literal: 5 5 9 9 9 becomes 4 5 5 7 9, a literal of
        // two and then a repeat of three.
        if (same - i >= kShortestRepeat) {
            AppendLiteral(cells + literal, i - literal, out);
            AppendCount((static_cast<std::uint64_t>(same - i) << 1) | 1, out);
            out.push_back(cells[i]);
            literal = same;
        }
        i = same;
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
