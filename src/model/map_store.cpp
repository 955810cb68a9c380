#include "model/map_store.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {
constexpr std::size_t kAppendBuffer = 64 * 1024;
}

CMapStore::CMapStore()
{
    m_pending.reserve(kAppendBuffer);
}

CMapStore::~CMapStore()
{
    if (m_file.IsOpen()) {
        try {
            Flush();
        } catch (const CFileException&) {
            // The scratch file is not read after the store is gone.
        }
        m_file.Close();
    }
}

void CMapStore::DropFile()
{
    // Unwritten appends go with the file: they belong to the map being given up.
    m_pending.clear();
    m_file.Close();
    m_nLength = 0;
    m_bDirty = false;
}

bool CMapStore::Open(std::string name, int width, int height)
{
    DropFile();
    CFileException error(CFileException::none, 0, "", "");
    if (!m_file.Open(name, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
                     &error)) {
        m_openError = error;
        std::cout << "Error Opening File: " << static_cast<int>(error.m_cause) << std::endl;
        return false;
    }
    m_openError = CFileException(CFileException::none, 0, "", "");
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void CMapStore::Close()
{
    DropFile();
    m_nWidth = 0;
    m_nHeight = 0;
}

void CMapStore::Reserve()
{
    if (m_file.IsOpen())
        m_file.Reserve(Capacity());
}

std::uint64_t CMapStore::Capacity() const
{
    // W x H compared unsigned, as a 32-bit count.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(m_nWidth) * m_nHeight);
}

bool CMapStore::Contains(int x, int y) const
{
    return m_file.IsOpen() && x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight;
}

void CMapStore::Flush()
{
    if (m_pending.empty())
        return;
    const std::uint64_t offset = m_nLength - m_pending.size();
    // Forget the bytes before writing: after a failed write they are not retried.
    std::vector<BYTE> bytes;
    bytes.swap(m_pending);
    m_pending.reserve(kAppendBuffer);
    try {
        m_file.WriteAt(offset, bytes.data(), bytes.size());
    } catch (...) {
        m_nLength = offset;
        throw;
    }
}

void CMapStore::AppendCell(BYTE terrain, BYTE elevation)
{
    const BYTE cell = ComposeCell(terrain, elevation);
    AppendCells(&cell, 1);
}

void CMapStore::AppendCells(const BYTE* cells, UINT count)
{
    if (!m_file.IsOpen() || m_nLength >= Capacity())
        return;
    std::uint64_t n = std::min<std::uint64_t>(count, Capacity() - m_nLength);
    while (n > 0) {
        if (m_pending.size() == kAppendBuffer)
            Flush();
        const std::size_t part = std::min<std::uint64_t>(n, kAppendBuffer - m_pending.size());
        m_pending.insert(m_pending.end(), cells, cells + part);
        cells += part;
        n -= part;
        m_nLength += part;
    }
}

void CMapStore::AppendBlock(const BYTE* data, UINT count)
{
    if (!m_file.IsOpen() || m_nLength + count > Capacity())
        return;
    AppendCells(data, count);
    m_bDirty = true;
}

bool CMapStore::GetCell(int x, int y, BYTE& cell)
{
    if (!Contains(x, y)) {
        cell = TERRAIN_OUTSIDE;
        return false;
    }
    Flush();
    const std::uint64_t offset = static_cast<std::uint64_t>(m_nWidth) * y + x;
    BYTE byte = 0;
    if (offset < m_nLength)
        m_file.ReadAt(offset, &byte, 1);
    cell = byte;
    return true;
}

BOOL CMapStore::SetCell(int x, int y, const BYTE& cell)
{
    if (!Contains(x, y))
        return FALSE;
    BYTE present = 0;
    GetCell(x, y, present);
    if (present != cell) {
        const std::uint64_t offset = static_cast<std::uint64_t>(m_nWidth) * y + x;
        m_file.WriteAt(offset, &cell, 1);
        m_nLength = std::max(m_nLength, offset + 1);
    }
    m_bDirty = true;
    return TRUE;
}

void CMapStore::GetRow(int x, int y, int count, BYTE* cells)
{
    if (count <= 0)
        return;
    if (!m_file.IsOpen() || y < 0 || y >= m_nHeight || x >= m_nWidth ||
        static_cast<std::int64_t>(x) + count <= 0) {
        std::memset(cells, TERRAIN_OUTSIDE, static_cast<std::size_t>(count));
        return;
    }
    // Columns left and right of the map read as outside.
    const int first = std::max(x, 0);
    const int last = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + count,
                                                             m_nWidth));  // one past
    std::memset(cells, TERRAIN_OUTSIDE, static_cast<std::size_t>(first - x));
    std::memset(cells + (last - x), TERRAIN_OUTSIDE, static_cast<std::size_t>(x + count - last));

    Flush();
    BYTE* inside = cells + (first - x);
    const std::size_t n = static_cast<std::size_t>(last - first);
    const std::uint64_t offset = static_cast<std::uint64_t>(m_nWidth) * y + first;
    std::size_t got = 0;
    if (offset < m_nLength)
        got = m_file.ReadAt(offset, inside, std::min<std::uint64_t>(n, m_nLength - offset));
    std::memset(inside + got, 0, n - got);  // past the end of the file
}
