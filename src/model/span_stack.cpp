#include "model/span_stack.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <cstdint>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<CHexSpan> && sizeof(CHexSpan) == 32,
              "spans go to the spill file byte for byte");

CSpanStack::CSpanStack(std::string spillFolder, std::size_t memorySpans)
    : m_folder(std::move(spillFolder)),
      m_nMemorySpans(std::clamp<std::size_t>(memorySpans, 2, UINT32_MAX / 2)),
      m_spans(static_cast<CHexSpan*>(std::malloc(m_nMemorySpans * sizeof(CHexSpan)))),
      m_pSpans(m_spans.get())
{
    if (!m_pSpans)
        throw std::bad_alloc();
}

CSpanStack::~CSpanStack() = default;

void CSpanStack::OpenSpillFile()
{
    // Never the current folder by default: the editor writes nothing where it was started.
    if (m_folder.empty())
        throw CFileException(CFileException::badPath, 0, "",
                             CText(CORVANE_TEXT("File", "no folder for the fill's spill file")));
    const int fd = OpenAnonymousFile(m_folder, "fill-");
    if (fd < 0)
        throw CFileException::FromErrno(errno, m_folder + " (the fill's spill file)");
    m_file.Attach(fd, m_folder + " (the fill's spill file)");
}

void CSpanStack::Spill()
{
    // The older half goes below what the file holds; the newer half, the next to be popped,
    // stays.
    if (!m_file.IsOpen())
        OpenSpillFile();
    const std::size_t half = m_nSize / 2;
    m_file.WriteAt(m_nSpilled * sizeof(CHexSpan), m_pSpans, half * sizeof(CHexSpan));
    m_nSpilled += half;
    m_nPeakSpilled = std::max(m_nPeakSpilled, m_nSpilled);
    std::copy(m_pSpans + half, m_pSpans + m_nSize, m_pSpans);
    m_nSize -= static_cast<std::uint32_t>(half);
}

bool CSpanStack::Refill()
{
    if (m_nSpilled == 0)
        return false;
    // Half a memory's worth back from the top of the file, so that a push right after does
    // not spill it again at once.
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_nSpilled, m_nMemorySpans / 2));
    const std::uint64_t from = (m_nSpilled - count) * sizeof(CHexSpan);
    const std::size_t bytes = count * sizeof(CHexSpan);
    if (m_file.ReadAt(from, m_pSpans, bytes) != bytes) {
        throw CFileException(CFileException::hardIO, 0, m_file.GetFilePath(),
                             CText(CORVANE_TEXT("File",
                                                "the spill file is shorter than what "
                                                "was written to it")));
    }
    m_nSpilled -= count;
    m_nSize = static_cast<std::uint32_t>(count);
    return true;
}
