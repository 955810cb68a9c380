// SPDX-License-Identifier: MIT
#include "model/map_store.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include "model/scratch_description.h"

namespace {
constexpr std::size_t kAppendBuffer = 64 * 1024;
const FileException kNoError(FileException::none, 0, "", "");
}

MapStore::MapStore()
{
    m_pending.reserve(kAppendBuffer);
}

MapStore::~MapStore()
{
    if (m_file.IsOpen()) {
        try {
            Flush();
        } catch (const FileException&) {
            // The scratch file is not read after the store is gone.
        }
        m_file.Close();
    }
    // Kept for the next start when asked, as a crash would leave it.
    if (!m_scratchPath.empty() && !m_keepOnClose)
        RemoveScratch(m_scratchPath);
}

void MapStore::DropFile()
{
    // Unwritten appends go with the file: they belong to the map being given up.
    m_pending.clear();
    // Unlinked at once, so that its disk space is given back; unless it is kept for the next
    // start, as a crash would leave it. The description goes first, so no crash can leave an
    // offer of what follows. Then emptied, here: a reader that still has it open (the
    // overview) would otherwise hold its blocks, and giving back two gigabytes takes most of a
    // second on whichever thread closes the last descriptor, there the UI thread.
    if (!m_scratchPath.empty() && !m_keepOnClose) {
        RemoveScratch(m_scratchPath);
        if (m_file.IsOpen()) {
            try {
                m_file.SetLength(0);
            } catch (const FileException&) {
                // The space comes back with the last descriptor instead.
            }
        }
    }
    m_file.Close();
    m_keepOnClose = false;
    m_scratchPath.clear();
    m_mapPath.clear();
    m_mapFile.reset();
    m_length = 0;
    m_dirty = false;
    m_unsynced = false;
    m_nextSync = {};
}

bool MapStore::Open(std::string name, int width, int height)
{
    DropFile();
    FileException error(FileException::none, 0, "", "");
    if (!m_file.Open(name, File::modeCreate | File::modeReadWrite | File::shareExclusive,
                     &error)) {
        m_openError = error;
        std::cout << "Error Opening File: " << static_cast<int>(error.GetCause()) << std::endl;
        return false;
    }
    m_openError = kNoError;
    m_width = width;
    m_height = height;
    return true;
}

bool MapStore::Create(const ScratchFolder& folder, int width, int height)
{
    DropFile();
    FileException error = kNoError;
    if (!folder.CreateScratch(m_file, &error)) {
        m_openError = error;
        return false;
    }
    m_openError = kNoError;
    m_scratchPath = m_file.GetFilePath();
    m_width = width;
    m_height = height;
    return true;
}

bool MapStore::Adopt(const std::string& scratchPath, int width, int height,
                      const std::string& mapPath)
{
    DropFile();
    FileException error = kNoError;
    if (!OpenExistingScratch(scratchPath, m_file, &error)) {
        m_openError = error;
        return false;
    }
    m_openError = kNoError;
    m_scratchPath = scratchPath;
    m_mapPath = mapPath;
    m_width = width;
    m_height = height;
    m_length = m_file.GetLength();
    // Its description already tells of these unsaved changes.
    m_dirty = true;
    return true;
}

void MapStore::Swap(MapStore& other)
{
    // The flags' listeners stay with their stores; only the states change places.
    const bool dirty = m_dirty;
    m_dirty = static_cast<bool>(other.m_dirty);
    other.m_dirty = dirty;
    std::swap(m_height, other.m_height);
    std::swap(m_width, other.m_width);
    m_file.Swap(other.m_file);
    std::swap(m_length, other.m_length);
    m_pending.swap(other.m_pending);
    std::swap(m_openError, other.m_openError);
    m_scratchPath.swap(other.m_scratchPath);
    m_mapPath.swap(other.m_mapPath);
    std::swap(m_mapFile, other.m_mapFile);
    std::swap(m_unsynced, other.m_unsynced);
    std::swap(m_nextSync, other.m_nextSync);
}

void MapStore::NoteChange()
{
    m_unsynced = true;
    if (m_dirty)
        return;
    m_dirty = true;
    // Once per change after an open or a save, not per hex, and before the change reaches the
    // scratch: a crash in between must not leave changed cells that no description tells of.
    // A failure is tried again by SyncIfDue, since painting must not stop for recovery's sake.
    Describe(std::chrono::system_clock::now());
}

ScratchDescription MapStore::DescriptionAt(std::chrono::system_clock::time_point when) const
{
    ScratchDescription about;
    about.width = m_width;
    about.height = m_height;
    about.mapPath = m_mapPath;
    about.mapFile = m_mapFile;
    about.changed = std::chrono::system_clock::to_time_t(when);
    about.unsaved = m_dirty;
    return about;
}

void MapStore::Describe(std::chrono::system_clock::time_point when)
{
    if (m_scratchPath.empty())
        return;
    const ScratchDescription about = DescriptionAt(when);
    const std::lock_guard<std::mutex> hold(m_gate->lock);
    // The newest: a sync's description still on its way is older and will be left out.
    m_gate->written = ++m_gate->issued;
    try {
        about.Write(ScratchDescriptionPath(m_scratchPath));
    } catch (const FileException&) {
        // Recovery is a safety net: its failure must not fail the work it protects.
    }
}

void ScratchSync::Run()
{
    if (m_onSync)
        m_onSync();
    m_file->SyncData();
    const std::lock_guard<std::mutex> hold(m_gate->lock);
    if (m_order <= m_gate->written)
        return;  // the store has described itself anew meanwhile
    m_gate->written = m_order;
    try {
        m_about.Write(m_aboutPath);
    } catch (const FileException&) {
        // As for Describe: recovery's failure must not fail the work it protects.
    }
}

void MapStore::MarkSaved(const std::string& path, const std::optional<FileIdentity>& file)
{
    m_mapPath = path;
    m_mapFile = file;
    m_dirty = false;
    m_unsynced = false;
    // A description that cannot be cleared only means a needless offer after a crash.
    Describe(std::chrono::system_clock::now());
}

bool MapStore::SyncIfDue(std::chrono::system_clock::time_point now)
{
    std::optional<ScratchSync> sync = StartSyncIfDue(now);
    if (!sync)
        return false;
    try {
        sync->Run();
    } catch (const FileException&) {
        // A sync that failed is due again.
        m_unsynced = true;
        m_nextSync = {};
        throw;
    }
    return true;
}

std::optional<ScratchSync> MapStore::StartSyncIfDue(std::chrono::system_clock::time_point now)
{
    if (!m_unsynced || m_scratchPath.empty() || now < m_nextSync)
        return std::nullopt;
    Flush();
    const int fd = ::dup(m_file.Handle());
    if (fd < 0)
        throw FileException::FromErrno(errno, m_scratchPath);
    ScratchSync sync;
    sync.m_file = std::make_shared<File>();
    sync.m_file->Attach(fd, m_scratchPath);
    sync.m_aboutPath = ScratchDescriptionPath(m_scratchPath);
    // The time of the last change, to within one interval.
    sync.m_about = DescriptionAt(now);
    sync.m_gate = m_gate;
    sync.m_onSync = m_onSync;
    {
        const std::lock_guard<std::mutex> hold(m_gate->lock);
        sync.m_order = ++m_gate->issued;
    }
    m_unsynced = false;
    m_nextSync = now + kScratchSyncInterval;
    return sync;
}

void MapStore::SyncNow()
{
    m_nextSync = {};
    SyncIfDue(std::chrono::system_clock::now());
}

void MapStore::Close()
{
    DropFile();
    m_width = 0;
    m_height = 0;
}

void MapStore::Reserve()
{
    if (m_file.IsOpen())
        m_file.Reserve(Capacity());
}

std::uint64_t MapStore::Capacity() const
{
    // W x H compared unsigned, as a 32-bit count.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(m_width) * m_height);
}

bool MapStore::Contains(int x, int y) const
{
    return m_file.IsOpen() && x >= 0 && x < m_width && y >= 0 && y < m_height;
}

void MapStore::Flush()
{
    if (m_pending.empty())
        return;
    const std::uint64_t offset = m_length - m_pending.size();
    // Forget the bytes before writing: after a failed write they are not retried.
    std::vector<BYTE> bytes;
    bytes.swap(m_pending);
    m_pending.reserve(kAppendBuffer);
    try {
        m_file.WriteAt(offset, bytes.data(), bytes.size());
    } catch (...) {
        m_length = offset;
        throw;
    }
}

void MapStore::AppendCell(BYTE terrain, BYTE elevation)
{
    const BYTE cell = ComposeCell(terrain, elevation);
    AppendCells(&cell, 1);
}

void MapStore::AppendCells(const BYTE* cells, unsigned count)
{
    if (!m_file.IsOpen() || m_length >= Capacity())
        return;
    std::uint64_t n = std::min<std::uint64_t>(count, Capacity() - m_length);
    while (n > 0) {
        if (m_pending.size() == kAppendBuffer)
            Flush();
        const std::size_t part = std::min<std::uint64_t>(n, kAppendBuffer - m_pending.size());
        m_pending.insert(m_pending.end(), cells, cells + part);
        cells += part;
        n -= part;
        m_length += part;
    }
}

void MapStore::PlaceCells(std::uint64_t offset, const BYTE* cells, std::size_t count) const
{
    m_file.PutAt(offset, cells, count);
}

void MapStore::SetAppended(std::uint64_t length)
{
    Flush();
    m_length = std::min(length, Capacity());
}

void MapStore::AppendBlock(const BYTE* data, unsigned count)
{
    if (!m_file.IsOpen() || m_length + count > Capacity())
        return;
    NoteChange();
    AppendCells(data, count);
}

bool MapStore::GetCell(int x, int y, BYTE& cell)
{
    if (!Contains(x, y)) {
        cell = TERRAIN_OUTSIDE;
        return false;
    }
    ReadInside(static_cast<std::uint64_t>(m_width) * y + x, &cell, 1);
    return true;
}

bool MapStore::SetCell(int x, int y, const BYTE& cell)
{
    if (!Contains(x, y))
        return false;
    BYTE present = 0;
    GetCell(x, y, present);
    if (present == cell)
        return true;
    WriteInside(static_cast<std::uint64_t>(m_width) * y + x, &cell, 1);
    return true;
}

void MapStore::GetRow(int x, int y, int count, BYTE* cells)
{
    if (count <= 0)
        return;
    if (!m_file.IsOpen() || y < 0 || y >= m_height || x >= m_width ||
        static_cast<std::int64_t>(x) + count <= 0) {
        std::memset(cells, TERRAIN_OUTSIDE, static_cast<std::size_t>(count));
        return;
    }
    // Columns left and right of the map read as outside.
    const int first = std::max(x, 0);
    const int last = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + count,
                                                             m_width));  // one past
    std::memset(cells, TERRAIN_OUTSIDE, static_cast<std::size_t>(first - x));
    std::memset(cells + (last - x), TERRAIN_OUTSIDE, static_cast<std::size_t>(x + count - last));

    ReadInside(static_cast<std::uint64_t>(m_width) * y + first, cells + (first - x),
               static_cast<std::size_t>(last - first));
}

void MapStore::GetRows(int y, int rows, BYTE* cells)
{
    if (rows <= 0 || m_width <= 0)
        return;
    const std::size_t width = static_cast<std::size_t>(m_width);
    // Rows above and below the map read as outside.
    const int first = std::clamp(y, 0, m_height);
    const int last = static_cast<int>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(y) + rows, first, m_height));
    if (!m_file.IsOpen() || first >= last) {
        std::memset(cells, TERRAIN_OUTSIDE, static_cast<std::size_t>(rows) * width);
        return;
    }
    std::memset(cells, TERRAIN_OUTSIDE, static_cast<std::size_t>(first - y) * width);
    std::memset(cells + static_cast<std::size_t>(last - y) * width, TERRAIN_OUTSIDE,
                static_cast<std::size_t>(y + rows - last) * width);

    ReadInside(static_cast<std::uint64_t>(first) * width,
               cells + static_cast<std::size_t>(first - y) * width,
               static_cast<std::size_t>(last - first) * width);
}

void MapStore::GetStretch(int x, int y, std::size_t count, BYTE* cells)
{
    if (!Contains(x, y)) {
        std::memset(cells, TERRAIN_OUTSIDE, count);
        return;
    }
    const std::uint64_t offset = static_cast<std::uint64_t>(m_width) * y + x;
    const std::uint64_t end = static_cast<std::uint64_t>(m_width) * m_height;
    const std::size_t inside =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, end - offset));
    std::memset(cells + inside, TERRAIN_OUTSIDE, count - inside);
    ReadInside(offset, cells, inside);
}

void MapStore::SetRow(int x, int y, int count, const BYTE* cells)
{
    WriteRowPart(x, y, count, cells, true);
}

void MapStore::WriteRow(int x, int y, int count, const BYTE* cells)
{
    WriteRowPart(x, y, count, cells, false);
}

void MapStore::WriteRowPart(int x, int y, int count, const BYTE* cells, bool compare)
{
    if (!m_file.IsOpen() || y < 0 || y >= m_height || count <= 0)
        return;
    const int first = std::max(x, 0);
    const int last = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(x) + count, m_width));  // one past
    if (first >= last)
        return;
    const BYTE* inside = cells + (first - x);
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (compare) {
        // Only a real change marks the map: compare with what the row holds first.
        m_present.resize(n);
        GetRow(first, y, static_cast<int>(n), m_present.data());
        if (std::memcmp(m_present.data(), inside, n) == 0)
            return;
    }
    WriteInside(static_cast<std::uint64_t>(m_width) * y + first, inside, n);
}

void MapStore::WriteStretch(int x, int y, std::size_t count, const BYTE* cells)
{
    if (!Contains(x, y) || count == 0)
        return;
    const std::uint64_t offset = static_cast<std::uint64_t>(m_width) * y + x;
    const std::uint64_t end = static_cast<std::uint64_t>(m_width) * m_height;
    WriteInside(offset, cells,
                static_cast<std::size_t>(std::min<std::uint64_t>(count, end - offset)));
}

void MapStore::ReadInside(std::uint64_t offset, BYTE* cells, std::size_t count)
{
    Flush();
    std::size_t got = 0;
    if (offset < m_length)
        got = m_file.ReadAt(offset, cells, std::min<std::uint64_t>(count, m_length - offset));
    std::memset(cells + got, 0, count - got);  // past the end of the file
}

void MapStore::WriteInside(std::uint64_t offset, const BYTE* cells, std::size_t count)
{
    Flush();  // appended bytes before the run must reach the file first
    NoteChange();
    m_file.WriteAt(offset, cells, count);
    m_length = std::max(m_length, offset + count);
    if (!m_onWrite)
        return;
    // A stretch may run on over several rows: the listener hears of it a row at a time.
    const std::uint64_t width = static_cast<std::uint64_t>(m_width);
    while (count > 0) {
        const int x = static_cast<int>(offset % width);
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, width - x));
        m_onWrite(x, static_cast<int>(offset / width), static_cast<int>(n));
        offset += n;
        count -= n;
    }
}
