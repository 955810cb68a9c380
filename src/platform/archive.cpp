// SPDX-License-Identifier: MIT
#include "platform/archive.h"

#include <algorithm>
#include <cstring>

// Puts one buffer between a caller and a File, so that many small reads or writes reach the file
// as few large ones. Loading consumes the bytes between m_begin and m_end and refills once the two
// meet; storing gathers bytes below m_end until Flush hands them on. Both directions share the
// buffer and m_end, so one object must keep to one direction. A requested size of 0 becomes 1,
// because an empty buffer could never be filled and would look like the end of the file.
Archive::Archive(File& file, Mode mode, std::size_t bufferSize)
    : m_file(file), m_mode(mode), m_buffer(bufferSize ? bufferSize : 1)
{
}

bool Archive::Fill()
{
    if (m_begin < m_end)
        return true;
    m_begin = 0;
    m_end = m_file.Read(m_buffer.data(), m_buffer.size());
    return m_end > 0;
}

bool Archive::ReadString(std::string& line, std::size_t maxKeep)
{
    line.clear();
    if (!Fill())
        return false;
    // A line may span several buffers: each pass keeps what maxKeep still allows and consumes the
    // rest, so an overlong line still ends at its real end.
    for (;;) {
        const char* start = m_buffer.data() + m_begin;
        const std::size_t avail = m_end - m_begin;
        std::size_t i = 0;
        while (i < avail && start[i] != '\n' && start[i] != '\r')
            ++i;
        if (line.size() < maxKeep)
            line.append(start, std::min(i, maxKeep - line.size()));
        m_begin += i;
        if (i < avail) {
            const char ending = start[i];
            ++m_begin;
            if (ending == '\r' && Fill())
                ++m_begin;  // a CR takes the character after it along
            return true;
        }
        if (!Fill())
            return true;  // last line without an end
    }
}

void Archive::SkipLine()
{
    std::string ignored;
    ReadString(ignored, 0);
}

std::size_t Archive::Read(void* buffer, std::size_t count)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        if (m_begin == m_end) {
            // Large requests go straight to the file instead of through the buffer.
            if (count - done >= m_buffer.size()) {
                // One call is enough, since File::Read comes back short only at the end of the
                // file.
                const std::size_t n = m_file.Read(out + done, count - done);
                done += n;
                break;
            }
            if (!Fill())
                break;
        }
        const std::size_t n = std::min(count - done, m_end - m_begin);
        std::memcpy(out + done, m_buffer.data() + m_begin, n);
        m_begin += n;
        done += n;
    }
    return done;
}

void Archive::SeekLoad(std::uint64_t offset)
{
    // Emptying the buffer makes the next read refill from the new position.
    m_begin = m_end = 0;
    m_file.Seek(static_cast<std::int64_t>(offset), File::begin);
}

const char* Archive::Peek(std::size_t count)
{
    if (m_begin == m_end && !Fill())
        return nullptr;
    // A count above the buffer size can never fit, so nothing is moved for it and the unread bytes
    // stay for Read.
    if (m_end - m_begin < count && count <= m_buffer.size()) {
        // The rest moves to the front so that the next bytes can join it.
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
        m_end += m_file.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    }
    return m_end - m_begin >= count ? m_buffer.data() + m_begin : nullptr;
}

void Archive::WriteString(std::string_view text)
{
    Write(text.data(), text.size());
}

void Archive::Write(const void* buffer, std::size_t count)
{
    const auto* in = static_cast<const char*>(buffer);
    if (m_end + count > m_buffer.size()) {
        Flush();
        // The flush above keeps the order: waiting bytes reach the file before this block, which
        // bypasses the buffer.
        if (count >= m_buffer.size()) {
            m_file.Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_end, in, count);
    m_end += count;
}

char* Archive::GetSpace(std::size_t count, std::size_t& room)
{
    if (m_buffer.size() - m_end < std::min(count, m_buffer.size()))
        Flush();
    room = m_buffer.size() - m_end;
    return m_buffer.data() + m_end;
}

void Archive::Flush()
{
    if (m_mode != store || m_end == 0)
        return;
    const std::size_t n = m_end;
    // Emptied before the write, so that a write that throws is not repeated by a later Flush.
    m_end = 0;
    m_file.Write(m_buffer.data(), n);
}
