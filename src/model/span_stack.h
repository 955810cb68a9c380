// SPDX-License-Identifier: MIT
#pragma once
// The stack of row spans a flood fill has still to look at. A region shaped like a maze can
// leave millions of them waiting, more than the fill may hold in memory: past a set number the
// older half goes to a spill file in the folder the caller gives (beside the scratch), and comes
// back when the ones above it are done. The file is made on the first spill without a name
// (or unlinked at once), so that it goes with the stack and even a crash leaves nothing.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

// Hexes of row y to fill from, as the 64-hex words of the row's bits (word w holds columns
// 64w .. 64w + 63): those of `first` in word left, those of `last` in word right and every hex
// of the words between; those of first & last when left == right. Each is next to a hex
// filled, so that whatever of them is still in the region when the span comes off the stack
// belongs to the region being filled.
struct HexSpan {
    std::int32_t y = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t unused = 0;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    constexpr bool operator==(const HexSpan&) const = default;
};

// 12 MiB of spans in memory at most, unless the caller says otherwise.
inline constexpr std::size_t kSpanStackMemorySpans = (std::size_t{12} << 20) / sizeof(HexSpan);

class SpanStack {
public:
    // Keeps at most `memorySpans` spans (at least 2) in memory; the spill file, if one is
    // needed, goes into `spillFolder`, which must exist.
    explicit SpanStack(std::string spillFolder,
                        std::size_t memorySpans = kSpanStackMemorySpans);
    ~SpanStack();
    SpanStack(const SpanStack&) = delete;
    SpanStack& operator=(const SpanStack&) = delete;

    // Both throw FileException when the spill file cannot be made, written or read. Inline
    // while the file is not involved: a fill pushes and pops a span for every run it fills.
    void Push(const HexSpan& span) { PushIf(span, true); }
    // Pushes the span only if `keep`, without a branch on it: in a maze whether a run has
    // neighbours to go on to is a toss of a coin.
    void PushIf(const HexSpan& span, bool keep)
    {
        if (m_size >= m_memorySpans)
            Spill();
        m_array[m_size] = span;
        m_size += keep;
    }
    // The span pushed last of those still there; false when there is none.
    bool Pop(HexSpan& span)
    {
        if (m_size == 0 && !Refill())
            return false;
        span = m_array[--m_size];
        return true;
    }

    bool IsEmpty() const { return m_size == 0 && m_spilled == 0; }
    std::uint64_t GetSize() const { return m_size + m_spilled; }
    // Whether the spill file has been made.
    bool HasSpillFile() const { return m_file.IsOpen(); }
    // The most spans ever held in the file at once: whether, and how far, it spilled.
    std::uint64_t GetPeakSpilled() const { return m_peakSpilled; }

private:
    void OpenSpillFile();
    // Moves the older half of the spans in memory to the file.
    void Spill();
    // Brings spans back from the file into an empty memory; false when the file has none.
    bool Refill();

    std::string m_folder;
    std::size_t m_memorySpans;
    // The top of the stack, oldest first, room for the memory's worth taken at once: a push
    // writes its span before it knows whether it keeps it. Its pages come as it grows.
    struct Free {
        void operator()(HexSpan* p) const { std::free(p); }
    };
    std::unique_ptr<HexSpan, Free> m_spans;
    HexSpan* m_array = nullptr;
    std::uint32_t m_size = 0;  // not a 64-bit type: stores of the row bits cannot touch it
    File m_file;
    std::uint64_t m_spilled = 0;  // spans in the file, oldest first, below m_spans
    std::uint64_t m_peakSpilled = 0;
};
