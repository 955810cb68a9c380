// SPDX-License-Identifier: MIT
#include "model/span_stack.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <cstdint>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<HexSpan> && sizeof(HexSpan) == 32,
              "spans go to the spill file byte for byte");

SpanStack::SpanStack(std::string spillFolder, std::size_t memorySpans)
    : m_folder(std::move(spillFolder)),
      m_memorySpans(std::clamp<std::size_t>(memorySpans, 2, UINT32_MAX / 2)),
      m_spans(static_cast<HexSpan*>(std::malloc(m_memorySpans * sizeof(HexSpan)))),
      m_array(m_spans.get())
{
    if (!m_array)
        throw std::bad_alloc();
}

SpanStack::~SpanStack() = default;

void SpanStack::OpenSpillFile()
{
    // Never the current folder by default: the editor writes nothing where it was started.
    if (m_folder.empty())
        throw FileException(FileException::badPath, 0, "",
                             Text(CORVANE_TEXT("File", "no folder for the fill's spill file")));
    const int fd = OpenAnonymousFile(m_folder, "fill-");
    if (fd < 0)
        throw FileException::FromErrno(errno, m_folder + " (the fill's spill file)");
    m_file.Attach(fd, m_folder + " (the fill's spill file)");
}

void SpanStack::Spill()
{
    // The older half goes below what the file holds; the newer half, the next to be popped,
    // stays.
    if (!m_file.IsOpen())
        OpenSpillFile();
    const std::size_t half = m_size / 2;
    m_file.WriteAt(m_spilled * sizeof(HexSpan), m_array, half * sizeof(HexSpan));
    m_spilled += half;
    m_peakSpilled = std::max(m_peakSpilled, m_spilled);
    std::copy(m_array + half, m_array + m_size, m_array);
    m_size -= static_cast<std::uint32_t>(half);
}

bool SpanStack::Refill()
{
    if (m_spilled == 0)
        return false;
    // Half a memory's worth back from the top of the file, so that a push right after does
    // not spill it again at once.
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_spilled, m_memorySpans / 2));
    const std::uint64_t from = (m_spilled - count) * sizeof(HexSpan);
    const std::size_t bytes = count * sizeof(HexSpan);
    if (m_file.ReadAt(from, m_array, bytes) != bytes) {
        throw FileException(FileException::hardIO, 0, m_file.GetFilePath(),
                             Text(CORVANE_TEXT("File",
                                                "the spill file is shorter than what "
                                                "was written to it")));
    }
    m_spilled -= count;
    m_size = static_cast<std::uint32_t>(count);
    return true;
}
