// SPDX-License-Identifier: MIT
#pragma once
// The map itself: W x H cells in a scratch file on disk, one byte per hex, row by row. Nothing
// of the map is held in memory beyond a fixed append buffer.
//
// A store either works on a scratch of its own in a ScratchFolder (Create, Adopt), which it
// describes for crash recovery and removes when it gives the map up, or on a file named by the
// caller (Open), which it neither describes nor removes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/change_flag.h"
#include "model/scratch_description.h"
#include "model/terrain.h"
#include "platform/file.h"
#include "platform/scratch_folder.h"

// How often SyncIfDue puts a changing map on disk at most.
inline constexpr std::chrono::seconds kScratchSyncInterval{5};

// Orders the writes of one store's description between the threads that make them: a write
// older than the last one made is left out.
struct DescriptionGate {
    std::mutex lock;
    std::uint64_t issued = 0;   // under `lock`
    std::uint64_t written = 0;  // under `lock`
};

// A due sync taken from its store (MapStore::StartSyncIfDue): Run waits for the scratch to
// reach the disk, then writes the description that says when, on whatever thread calls it. It
// works on a descriptor of its own and a copy of the description, so the store may go on
// being written meanwhile; the caller keeps the store from being closed or swapped until Run
// has ended, or a removed scratch would get its description back.
class ScratchSync {
public:
    ScratchSync() = default;
    ScratchSync(ScratchSync&&) = default;
    ScratchSync& operator=(ScratchSync&&) = default;
    // Throws FileException.
    void Run();

private:
    friend class MapStore;
    std::shared_ptr<File> m_file;  // a duplicate of the scratch's descriptor
    std::string m_aboutPath;
    ScratchDescription m_about;
    std::uint64_t m_order = 0;
    std::shared_ptr<DescriptionGate> m_gate;
    std::function<void()> m_onSync;
};

class MapStore {
public:
    MapStore();
    // Removes a scratch of its own: the clean end of the map.
    virtual ~MapStore();
    MapStore(const MapStore&) = delete;
    MapStore& operator=(const MapStore&) = delete;

    // Creates or truncates the named file for a new W x H map. On failure the store has no
    // map, keeps its earlier W and H, prints "Error Opening File: <cause>" on standard output,
    // returns false and keeps the reason in GetOpenError().
    bool Open(std::string name, int width, int height);
    // Makes a fresh scratch of its own in the folder (see ScratchFolder::CreateScratch) for a
    // new W x H map, empty until filled. On failure as Open, without the diagnostic line.
    bool Create(const ScratchFolder& folder, int width, int height);
    // Takes over a scratch left by an editor that ended without closing: locks it and works on
    // it in place, no copy, for a W x H map last saved as `mapPath` (empty: never saved). The
    // map counts as changed. On failure as Create.
    bool Adopt(const std::string& scratchPath, int width, int height, const std::string& mapPath);
    // Exchanges everything with the other store: a map built in a fresh store replaces this
    // one, and the other's Close then removes the old scratch.
    void Swap(MapStore& other);
    // Gives up the map: no file, 0 x 0, unchanged. A scratch of its own is removed with its
    // description; a named file stays on disk.
    void Close();
    // Reserves the map's W x H bytes on disk before it is filled, so that a full disk shows at
    // once; throws FileException.
    void Reserve();

    // Appends while the file is shorter than W x H; the elevation keeps its low four bits.
    void AppendCell(BYTE terrain, BYTE elevation);
    // Appends the whole block if it fits within W x H, else nothing. The map counts as changed.
    void AppendBlock(const BYTE* data, unsigned count);
    // Appends finished cells as AppendCell would, one after the other, in one call.
    void AppendCells(const BYTE* cells, unsigned count);
    // For a loader that fills the map from several threads: writes `count` cells at cell
    // `offset` (inside the map, past what is appended) as appending would, and may be called
    // from several threads at once while nothing else uses the store. Throws FileException.
    void PlaceCells(std::uint64_t offset, const BYTE* cells, std::size_t count) const;
    // The cells placed before `length` count as appended (nothing waits in the append buffer):
    // appending goes on from there.
    void SetAppended(std::uint64_t length);

    // Outside the map (or without one): cell 15 and false. Inside the map but past the end of
    // the file (a load that stopped early): cell 0.
    bool GetCell(int x, int y, BYTE& cell);
    // Whether (x, y) is inside the map. A hex given the value it holds is not written and changes
    // nothing.
    bool SetCell(int x, int y, const BYTE& cell);
    // Reads `count` cells of row y from column x on, by the same rules as GetCell, in one go.
    void GetRow(int x, int y, int count, BYTE* cells);
    // Reads rows y .. y + rows - 1 whole, W cells a row one after the other, by the same rules,
    // in one go.
    void GetRows(int y, int rows, BYTE* cells);
    // Reads what WriteStretch would write over: `count` cells from column x of row y on, as they
    // lie in the file, in one go; the part past the map's last hex reads as outside. Needs
    // (x, y) on the map.
    void GetStretch(int x, int y, std::size_t count, BYTE* cells);
    // Writes `count` cells of row y from column x on in one go; the part outside the map is
    // left out. The map counts as changed only when a cell really changes. Throws
    // FileException.
    void SetRow(int x, int y, int count, const BYTE* cells);
    // As SetRow, for a caller that has compared already and knows the run changes the map: it
    // writes without reading the row first.
    void WriteRow(int x, int y, int count, const BYTE* cells);
    // As WriteRow for `count` cells from column x of row y on that run on past the row's end
    // into the rows below it, as they lie in the file: one write for runs of several rows.
    // The part past the map's last hex is left out.
    void WriteStretch(int x, int y, std::size_t count, const BYTE* cells);

    bool HasMap() const { return m_file.IsOpen(); }
    // The map's size in hexes; 0 x 0 without a map.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Whether (x, y) is a hex of the open map.
    bool Contains(int x, int y) const;
    std::uint64_t GetLength() const { return m_length; }
    // What the file on disk holds, without the appended bytes still in the buffer.
    std::uint64_t GetLengthOnDisk() const { return m_file.GetLength(); }
    const FileException& GetOpenError() const { return m_openError; }
    // Writes out appended bytes still in the buffer; throws FileException.
    void Flush();

    // The file the map is in, scratch or named (empty without a map): a reader on another
    // thread may open it read-only beside the store.
    const std::string& GetFilePath() const { return m_file.GetFilePath(); }
    // Called after each run of cells written into the map (SetCell, SetRow, WriteRow, a row at a
    // time for WriteStretch), on the writing thread, for a picture of the map to follow. Stays
    // with this store on Swap.
    void SetWriteListener(std::function<void(int x, int y, int count)> onWrite)
    {
        m_onWrite = std::move(onWrite);
    }

    // The scratch of its own (empty for a named file or no map).
    const std::string& GetScratchPath() const { return m_scratchPath; }
    // The map file the description names (empty: none). Set it once a map is loaded.
    void SetMapPath(const std::string& path) { m_mapPath = path; }
    const std::string& GetMapPath() const { return m_mapPath; }
    // The map file as it was opened or last saved (none: not known), for the description to
    // tell a recovery. Set it with the path.
    void SetMapFile(const std::optional<FileIdentity>& file) { m_mapFile = file; }
    const std::optional<FileIdentity>& GetMapFile() const { return m_mapFile; }
    // After a save as `path`, which is now `file`: the map is unchanged and its description
    // says so.
    void MarkSaved(const std::string& path, const std::optional<FileIdentity>& file = {});
    // Puts the scratch and its description on disk when the map changed since the last sync
    // and kScratchSyncInterval has passed since then; cheap otherwise, so a timer may call it
    // often. Returns whether it synced; throws FileException.
    bool SyncIfDue(std::chrono::system_clock::time_point now);
    // The first half of SyncIfDue, which does not wait for the disk: when a sync is due, writes
    // out the appended bytes and hands back the rest for another thread to Run; the store
    // counts as synced from here. Throws FileException.
    std::optional<ScratchSync> StartSyncIfDue(std::chrono::system_clock::time_point now);
    // Whether the map has changed since its last sync (or its start) in a way that recovery
    // would need on disk.
    bool IsUnsynced() const { return m_unsynced; }
    // The map as it stands needs no sync: a blank new map, which a crash cannot lose.
    void SetSynced() { m_unsynced = false; }
    // Called on the syncing thread just before each sync of the scratch waits for the disk.
    // Stays with this store on Swap.
    void SetSyncListener(std::function<void()> onSync) { m_onSync = std::move(onSync); }
    // As SyncIfDue, whatever the interval: the way out after a signal.
    void SyncNow();
    // The scratch and its description stay on disk when the store closes the map, to be offered
    // back at the next start (the editor ended by a signal with unsaved work).
    void KeepForRecovery() { m_keepOnClose = true; }

    // Whether the map has changes not yet saved. Every write path sets it through NoteChange;
    // opening, creating, adopting and saving set its state.
    bool IsDirty() const { return m_dirty; }
    // Sets the changed state alone, for a history that has left or come back to the saved
    // state: unlike a write it neither describes the scratch anew nor makes it due for a sync.
    void SetDirty(bool dirty) { m_dirty = dirty; }
    // Called each time the changed state flips, for a title or a signal to follow it.
    void SetDirtyListener(std::function<void(bool dirty)> onFlip)
    {
        m_dirty.SetListener(std::move(onFlip));
    }

private:
    ChangeFlag m_dirty;
    int m_height = 0;
    int m_width = 0;
    File m_file;

    std::uint64_t Capacity() const;
    void DropFile();
    // Every write path comes here just before its cells go to the file: the map changes.
    void NoteChange();
    void WriteRowPart(int x, int y, int count, const BYTE* cells, bool compare);
    // The one read and the one write of cells of the map at a byte offset, `count` of them
    // lying inside the map; the write marks the map changed and tells the write listener.
    void ReadInside(std::uint64_t offset, BYTE* cells, std::size_t count);
    void WriteInside(std::uint64_t offset, const BYTE* cells, std::size_t count);
    // The description as it would be written now, stamped `when`.
    ScratchDescription DescriptionAt(std::chrono::system_clock::time_point when) const;
    // Writes the description for the scratch of its own, if it has one.
    void Describe(std::chrono::system_clock::time_point when);

    std::uint64_t m_length = 0;  // the file's length, bytes still in m_pending included
    std::vector<BYTE> m_pending;
    std::vector<BYTE> m_present;  // what SetRow compares with, kept between calls
    FileException m_openError{FileException::none, 0, "", ""};
    std::string m_scratchPath;
    std::string m_mapPath;
    std::optional<FileIdentity> m_mapFile;
    std::function<void(int x, int y, int count)> m_onWrite;
    std::function<void()> m_onSync;
    std::shared_ptr<DescriptionGate> m_gate = std::make_shared<DescriptionGate>();
    bool m_unsynced = false;  // changed since the last sync
    bool m_keepOnClose = false;  // KeepForRecovery
    std::chrono::system_clock::time_point m_nextSync{};
};
