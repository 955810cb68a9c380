#pragma once
// The stack of row spans a flood fill has still to look at. A region shaped like a maze can
// leave millions of them waiting, more than the fill may hold in memory: past a set number the
// older half goes to a spill file in the folder the caller gives (beside the scratch), and comes
// back when the ones above it are done. The file is made on the first spill and removed with
// the stack.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

// Columns left .. right of row y, found beside the run parentLeft .. parentRight of row y - dy
// (dy 1 or -1), which was filled whole: the fill need not look again at the hexes of that row
// beside the run.
struct CHexSpan {
    std::int32_t y = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t dy = 0;
    std::int32_t parentLeft = 0;
    std::int32_t parentRight = -1;
    constexpr bool operator==(const CHexSpan&) const = default;
};

// 12 MiB of spans in memory at most, unless the caller says otherwise.
inline constexpr std::size_t kSpanStackMemorySpans = (std::size_t{12} << 20) / sizeof(CHexSpan);

class CSpanStack {
public:
    // Keeps at most `memorySpans` spans (at least 2) in memory; the spill file, if one is
    // needed, goes into `spillFolder`, which must exist.
    explicit CSpanStack(std::string spillFolder,
                        std::size_t memorySpans = kSpanStackMemorySpans);
    // Removes the spill file.
    ~CSpanStack();
    CSpanStack(const CSpanStack&) = delete;
    CSpanStack& operator=(const CSpanStack&) = delete;

    // Both throw CFileException when the spill file cannot be made, written or read. Inline
    // while the file is not involved: a fill pushes and pops a span for every run it fills.
    void Push(const CHexSpan& span)
    {
        if (m_spans.size() >= m_nMemorySpans)
            Spill();
        m_spans.push_back(span);
    }
    // The span pushed last of those still there; false when there is none.
    bool Pop(CHexSpan& span)
    {
        if (m_spans.empty() && !Refill())
            return false;
        span = m_spans.back();
        m_spans.pop_back();
        return true;
    }

    bool IsEmpty() const { return m_spans.empty() && m_nSpilled == 0; }
    std::uint64_t GetSize() const { return m_spans.size() + m_nSpilled; }
    // The spill file's path while there is one (empty before the first spill).
    const std::string& GetSpillPath() const { return m_file.GetFilePath(); }
    // The most spans ever held in the file at once: whether, and how far, it spilled.
    std::uint64_t GetPeakSpilled() const { return m_nPeakSpilled; }

private:
    void OpenSpillFile();
    // Moves the older half of the spans in memory to the file.
    void Spill();
    // Brings spans back from the file into an empty memory; false when the file has none.
    bool Refill();

    std::string m_folder;
    std::size_t m_nMemorySpans;
    std::vector<CHexSpan> m_spans;  // the top of the stack, oldest first
    CFile m_file;
    std::uint64_t m_nSpilled = 0;  // spans in the file, oldest first, below m_spans
    std::uint64_t m_nPeakSpilled = 0;
};
