#pragma once
// Buffered text and byte streams over a CFile: one direction each, as the map reader and
// writer use them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

class CArchive {
public:
    enum Mode { load, store };

    // The archive does not own the file; a storing archive must be Flush()ed or Close()d
    // before it is destroyed, so that write errors are not lost in a destructor.
    CArchive(CFile& file, Mode mode, std::size_t bufferSize = 64 * 1024);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile& GetFile() { return m_file; }

    // Reads one line and removes its end: an LF, or a CR together with the character after it,
    // whatever that is. Returns false when the file had already ended (nothing read). Only the
    // first maxKeep characters are kept; the rest of a longer line is read and dropped.
    bool ReadString(std::string& line, std::size_t maxKeep = 64 * 1024);
    // Reads the rest of the current line and its end, keeping nothing.
    void SkipLine();
    // Reads up to count bytes; returns how many were delivered. The end of the file is no error.
    std::size_t Read(void* buffer, std::size_t count);

    void WriteString(std::string_view text);
    void Write(const void* buffer, std::size_t count);
    void Flush();
    void Close() { Flush(); }

private:
    bool Fill();  // false at the end of the file

    CFile& m_file;
    Mode m_mode;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;  // loading: next unread byte
    std::size_t m_end = 0;    // loading: end of the valid bytes; storing: bytes waiting
};
