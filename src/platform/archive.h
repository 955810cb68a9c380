// SPDX-License-Identifier: MIT
#pragma once
// Buffered text and byte streams over a File: one direction each, as the map reader and
// writer use them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

class Archive {
public:
    enum Mode { load, store };
    // Large enough that the disk sees few, large requests; a map row is at most 90001 bytes.
    static constexpr std::size_t kDefaultBuffer = 1 << 20;

    // The archive does not own the file; a storing archive must be Flush()ed or Close()d
    // before it is destroyed, so that write errors are not lost in a destructor.
    Archive(File& file, Mode mode, std::size_t bufferSize = kDefaultBuffer);
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    File& GetFile() { return m_file; }

    // Reads one line and removes its end: an LF, or a CR together with the character after it,
    // whatever that is. Returns false when the file had already ended (nothing read). Only the
    // first maxKeep characters are kept; the rest of a longer line is read and dropped.
    bool ReadString(std::string& line, std::size_t maxKeep = 64 * 1024);
    // Reads the rest of the current line and its end, keeping nothing.
    void SkipLine();
    // Reads up to count bytes; returns how many were delivered. The end of the file is no error.
    std::size_t Read(void* buffer, std::size_t count);
    // The next `count` bytes where they lie in the buffer, for a reader that parses in place,
    // or null when the buffer does not hold them in one piece (then Read them). Skip then
    // moves past the bytes used.
    const char* Peek(std::size_t count);
    void Skip(std::size_t count) { m_begin += count; }
    // Loading: where the next byte to be read lies in the file.
    std::uint64_t GetLoadPosition() const { return m_file.GetPosition() - (m_end - m_begin); }
    // Loading: drops what is buffered and goes on reading at `offset` of the file.
    void SeekLoad(std::uint64_t offset);

    void WriteString(std::string_view text);
    void Write(const void* buffer, std::size_t count);
    // Room in the buffer for a writer that formats in place, without a copy: at least
    // min(count, buffer size) bytes (the waiting bytes are written out first when they must
    // be), `room` set to what there is. CommitSpace then takes the bytes filled in.
    char* GetSpace(std::size_t count, std::size_t& room);
    void CommitSpace(std::size_t count) { m_end += count; }
    // Storing: where the next byte goes in the file, the waiting bytes counted.
    std::uint64_t GetPosition() const { return m_file.GetPosition() + m_end; }
    void Flush();
    void Close() { Flush(); }

private:
    bool Fill();  // false at the end of the file

    File& m_file;
    Mode m_mode;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;  // loading: next unread byte
    std::size_t m_end = 0;    // loading: end of the valid bytes; storing: bytes waiting
};
