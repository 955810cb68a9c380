#pragma once
// The map itself: W x H cells in a scratch file on disk, one byte per hex, row by row. Nothing
// of the map is held in memory beyond a fixed append buffer.

#include <cstdint>
#include <string>
#include <vector>

#include "model/change_flag.h"
#include "model/terrain.h"
#include "platform/file.h"

class CMapStore {
public:
    CMapStore();
    virtual ~CMapStore();
    CMapStore(const CMapStore&) = delete;
    CMapStore& operator=(const CMapStore&) = delete;

    // Creates or truncates the scratch file for a new W x H map. On failure the store has no
    // map, keeps its earlier W and H, prints "Error Opening File: <cause>" on standard output,
    // returns false and keeps the reason in GetOpenError().
    bool Open(std::string name, int width, int height);
    // Gives up the map: no file, 0 x 0, unchanged. The scratch file stays on disk.
    void Close();
    // Reserves the map's W x H bytes on disk before it is filled, so that a full disk shows at
    // once; throws CFileException.
    void Reserve();

    // Appends while the file is shorter than W x H; the elevation keeps its low four bits.
    void AppendCell(BYTE terrain, BYTE elevation);
    // Appends the whole block if it fits within W x H, else nothing.
    void AppendBlock(const BYTE* data, UINT count);
    // Appends finished cells as AppendCell would, one after the other, in one call.
    void AppendCells(const BYTE* cells, UINT count);

    // Outside the map (or without one): cell 15 and false. Inside the map but past the end of
    // the file (a load that stopped early): cell 0.
    bool GetCell(int x, int y, BYTE& cell);
    BOOL SetCell(int x, int y, const BYTE& cell);
    // Reads `count` cells of row y from column x on, by the same rules as GetCell, in one go.
    void GetRow(int x, int y, int count, BYTE* cells);

    bool HasMap() const { return m_file.IsOpen(); }
    // Whether (x, y) is a hex of the open map.
    bool Contains(int x, int y) const;
    std::uint64_t GetLength() const { return m_nLength; }
    const CFileException& GetOpenError() const { return m_openError; }
    // Writes out appended bytes still in the buffer; throws CFileException.
    void Flush();

    CChangeFlag m_bDirty;
    int m_nHeight = 0;
    int m_nWidth = 0;
    CFile m_file;

private:
    std::uint64_t Capacity() const;
    void DropFile();

    std::uint64_t m_nLength = 0;  // the file's length, bytes still in m_pending included
    std::vector<BYTE> m_pending;
    CFileException m_openError{CFileException::none, 0, "", ""};
};
