// SPDX-License-Identifier: MIT
#include "model/undo_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <stdexcept>

#include "model/cell_runs.h"

// A record is [length][row][column][count][old cells][new cells][length]: the numbers as in
// cell_runs.h, the length (of the whole record) in four bytes, low first, at both ends so
// that a step can be read back from either end.

namespace {
// Records the old and new cells of map edits in a capped journal file and replays them to undo or
// redo. A step runs from BeginStep through WriteRun or the WriteChangedRows calls to EndStep or
// CancelStep; its records gather in m_buffer and are flushed to the file, used as a ring.
// Positions count on without wrapping: live records lie from m_begin to m_end, and those from
// m_bufferStart on are still in the buffer. m_current splits m_steps into done and undone ones.
// When room runs out, steps are dropped, and a step too large by itself goes on unrecorded.
// FollowSavePoint keeps the map's dirty flag in line with the history.
constexpr std::size_t kFlushAt = 256 * 1024;
// Replay loads the journal in pieces of this size, so that many small records share one read; a
// longer record is loaded whole.
constexpr std::uint64_t kWindow = 1024 * 1024;
constexpr std::uint64_t kLengthBytes = 4;
// Two lengths, three one-byte numbers and two codings of at least one piece each.
constexpr std::uint64_t kSmallestRecord = 2 * kLengthBytes + 3 + 2 * 2;
constexpr int kProgressEnd = 1000;

// Whole phrases, as word order differs between languages; the step's name is a tool's, marked
// in the context "Tool" where it is given (view/edit_tool.cpp).
Text StepText(bool backward, const std::string& step)
{
    return Text(
        backward ? CORVANE_TEXT("Progress", "Undo %1") : CORVANE_TEXT("Progress", "Redo %1"),
        Text(TextSource{"Tool", step.c_str()}));
}

// Written byte by byte, so the layout does not depend on the machine's byte order: 271 is stored
// as 15, 1, 0, 0.
void PutLength(BYTE* p, std::uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(length >> (8 * i));
}

std::uint32_t GetLength(const BYTE* p)
{
    // Each byte is widened to unsigned before its shift; as a signed int, a high byte of 128 or
    // more shifted by 24 would not fit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// With O_EXCL the call fails with EEXIST if the name is taken, even by a link, so a descriptor
// returned here belongs to a new, empty file. Mode 0600 leaves it to its owner.
int OpenFresh(const std::string& path)
{
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}
}  // namespace

std::string UndoJournalPath(const std::string& scratchPath)
{
    return scratchPath + ".journal";
}

UndoJournal::UndoJournal(MapStore& store) : m_store(store) {}

UndoJournal::~UndoJournal()
{
    Close();
}

void UndoJournal::Open(const std::string& path, std::uint64_t capBytes, std::size_t maxSteps)
{
    Close();
    int fd = OpenFresh(path);
    if (fd < 0 && errno == EEXIST) {
        // Left by an editor that ended without closing (or a link planted there, which is
        // removed, never followed): no history of it belongs to the map opened now.
        if (::unlink(path.c_str()) != 0)
            throw FileException::FromErrno(errno, path);
        // Tried once more only. If the name is taken again in between, the check below reports it.
        fd = OpenFresh(path);
    }
    if (fd < 0)
        throw FileException::FromErrno(errno, path);
    // From here m_file owns the descriptor, so later failures close it through m_file.
    m_file.Attach(fd, path);
    // Nameless from now on: the file goes with the descriptor, however the editor ends.
    if (::unlink(path.c_str()) != 0) {
        // Saved first, since closing the file may change errno.
        const int err = errno;
        m_file.Close();
        throw FileException::FromErrno(err, path);
    }
    // At least 1, because ring positions are taken modulo the cap. At least one step is kept for
    // the same kind of reason: EndStep trims to this number right after adding one.
    m_cap = std::max<std::uint64_t>(capBytes, 1);
    m_maxSteps = std::max<std::size_t>(maxSteps, 1);
    m_fileLength = 0;
    ResetHistory();
    // State 0 is the map as it is now. If it already has unsaved changes, no state of this history
    // is the saved one, which -1 stands for.
    m_savePoint = m_store.IsDirty() ? -1 : 0;
}

// Forgets the history without taking anything back: a step still open leaves its cells in the map.
void UndoJournal::Close()
{
    m_file.Close();
    m_fileLength = 0;
    ResetHistory();
    m_savePoint = -1;
}

// Puts the positions, buffer and window back together, as they refer to one another. The save
// point is left to the callers, who each set it afterwards.
void UndoJournal::ResetHistory()
{
    m_steps.clear();
    m_current = 0;
    m_firstSerial = 0;
    m_begin = m_end = m_bufferStart = m_openBegin = 0;
    m_buffer.clear();
    m_window.clear();
    m_stepOpen = false;
    m_unrecorded = false;
}

std::uint64_t UndoJournal::GetFileLength() const
{
    return IsOpen() ? m_file.GetLength() : 0;
}

std::string UndoJournal::UndoName() const
{
    // m_current is the number of done steps, so the last one done is just below it and the first
    // one undone is at it.
    return CanUndo() ? m_steps[m_current - 1].name : std::string();
}

std::string UndoJournal::RedoName() const
{
    return CanRedo() ? m_steps[m_current].name : std::string();
}

// Needs at least one step. The room the step held in the ring becomes free by moving m_begin
// forward; nothing is erased in the file.
void UndoJournal::DropOldestStep()
{
    m_steps.pop_front();
    // Undone steps dropped earlier may leave dead records before the next step kept.
    m_begin = !m_steps.empty() ? m_steps.front().begin : m_stepOpen ? m_openBegin : m_end;
    // The history now starts one state later while m_current falls by one, so the present state
    // keeps its number: a first serial of 4 with 3 steps done becomes 5 with 2, still 7. A save
    // point at 4 can no longer be reached.
    ++m_firstSerial;
    if (m_current > 0)
        --m_current;
    if (m_savePoint >= 0 && m_savePoint < m_firstSerial)
        m_savePoint = -1;
}

void UndoJournal::DropRedoFuture()
{
    if (m_current == m_steps.size())
        return;
    // The saved state lay among the undone steps, and no undo or redo leads there once they are
    // gone.
    if (m_savePoint > Position())
        m_savePoint = -1;
    m_steps.resize(m_current);
    // Their records stay where they are until older steps go: a step opened meanwhile has
    // written after them.
    if (m_steps.empty())
        m_begin = m_stepOpen ? m_openBegin : m_end;
}

void UndoJournal::TruncateFile()
{
    // m_fileLength is the furthest byte written, so a file not written since the last truncation
    // costs no system call.
    if (m_fileLength == 0)
        return;
    try {
        m_file.SetLength(0);
        m_fileLength = 0;
    } catch (const FileException&) {
        // The room is written over again from the start all the same.
    }
}

void UndoJournal::BeginStep(std::string name)
{
    if (!IsOpen())
        throw std::logic_error("the undo journal is not open");
    if (m_stepOpen)
        throw std::logic_error("an undo step is already open");
    // The undone steps stay until this one changes something: a step cancelled or changing
    // nothing leaves Redo as it was.
    if (m_steps.empty()) {
        // Nothing to keep: the file starts over, and gives its disk space back.
        m_begin = m_end = m_bufferStart = 0;
        TruncateFile();
    }
    m_stepOpen = true;
    m_unrecorded = false;
    m_openName = std::move(name);
    // Records of this step start here; m_end moving past it is how the other methods tell that the
    // step changed something.
    m_openBegin = m_end;
}

void UndoJournal::WriteRun(int x, int y, int count, const BYTE* cells)
{
    if (!m_stepOpen)
        throw std::logic_error("no undo step is open");
    if (!m_store.HasMap() || y < 0 || y >= m_store.Height() || count <= 0)
        return;
    // Clips the run to the row. With x = -3, count = 10 and a width of 100, columns 0 to 6 are
    // left and the cells are taken from the fourth on. The sum is done in 64 bits so that a large
    // x cannot overflow.
    const int first = std::max(x, 0);
    const int last = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(x) + count, m_store.Width()));
    if (first >= last)
        return;
    const BYTE* inside = cells + (first - x);
    const int n = last - first;
    try {
        // With no record to make there is no need to read the old cells or compare them here.
        if (m_unrecorded) {
            m_store.SetRow(first, y, n, inside);
            return;
        }
        m_old.resize(static_cast<std::size_t>(n));
        m_store.GetRow(first, y, n, m_old.data());
        std::size_t head = 0, changedCount = 0;
        // The record is made before the map is written. If the write then fails, the old cells are
        // already in the journal for the rollback; the other way round, a change could be left
        // with nothing to undo it.
        if (RecordRun(first, y, static_cast<std::size_t>(n), m_old.data(), inside, head,
                      changedCount))
            m_store.WriteRow(first + static_cast<int>(head), y, static_cast<int>(changedCount),
                             inside + head);  // compared just above
    } catch (const FileException&) {
        // Takes back the earlier runs of the step too and closes it, so the caller sees the error
        // with the step gone.
        RollBackOpenStep(nullptr);
        throw;
    }
}

// Returns false when no cell differs; otherwise head and changed give the part that does. Old 1 1
// 2 2 1 against new 1 1 3 3 1 gives head 2 and changed 2. It also returns true when the journal
// has no room, as the map must still be written.
bool UndoJournal::RecordRun(int x, int y, std::size_t count, const BYTE* oldCells,
                             const BYTE* newCells, std::size_t& head, std::size_t& changed)
{
    // Only the changed part is kept: a brush laid over what is there costs nothing.
    head = EqualPrefix(oldCells, newCells, count);
    if (head == count)
        return false;
    // The cell at head differs, so the equal tail stops short of it and changed is at least 1.
    changed = count - head - EqualSuffix(oldCells + head, newCells + head, count - head);
    // Asked here again because an earlier row of the same band may have turned the step
    // unrecorded.
    if (!m_unrecorded)
        AppendRecord(x + static_cast<int>(head), y, static_cast<int>(changed), oldCells + head,
                     newCells + head);
    return true;
}

void UndoJournal::WriteChangedRows(int y, int rows, int width, const ChangedColumns* changed,
                                    const BYTE* cells)
{
    // Null for the old cells makes WriteBand read them from the map.
    WriteBand(y, rows, width, changed, cells, nullptr);
}

void UndoJournal::WriteChangedRowsOver(int y, int rows, int width,
                                        const ChangedColumns* changed, const BYTE* cells,
                                        const BYTE* oldCells)
{
    WriteBand(y, rows, width, changed, cells, oldCells);
}

// Records each changed row of the band by itself but writes joined rows to the map in one go. Old
// cells given by the caller must have the same layout as the new ones, as both are indexed by the
// same offsets.
void UndoJournal::WriteBand(int y, int rows, int width, const ChangedColumns* changed,
                             const BYTE* cells, const BYTE* oldCells)
{
    if (!m_stepOpen)
        throw std::logic_error("no undo step is open");
    // The joined path counts on rows exactly as wide as the map's and lying inside it; other bands
    // go through the base class.
    if (!m_store.HasMap() || width != m_store.Width() || y < 0 || rows <= 0 ||
        static_cast<std::int64_t>(y) + rows > m_store.Height()) {
        CellRunWriter::WriteChangedRows(y, rows, width, changed, cells);
        return;
    }
    const auto at = [width](int row, int x) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    };
    // True for a row with nothing to write: an empty column range, or one that reaches outside the
    // map.
    const auto none = [this, changed](int i) {
        return changed[i].left > changed[i].right || changed[i].left < 0 ||
               changed[i].right >= m_store.Width();
    };
    try {
        // The rows joined as StoreRunWriter joins them: one read, one write.
        ForEachJoinedStretch(
            rows, width, changed, none,
            [&](int first, int next, std::size_t begin, std::size_t end) {
                if (!m_unrecorded) {
                    const BYTE* old = oldCells ? oldCells + begin : nullptr;
                    // The old cells are read before WriteStretch below replaces them; a caller
                    // that already has them saves this read.
                    if (!old) {
                        m_stretch.resize(end - begin);
                        m_store.GetStretch(changed[first].left, y + first, end - begin,
                                           m_stretch.data());
                        old = m_stretch.data();
                    }
                    for (int r = first; r < next; ++r) {
                        if (none(r))
                            continue;
                        // Offsets count from the start of the band, but old starts at begin. With
                        // a width of 100, a stretch from row 2, column 90 has begin 290; row 3,
                        // column 5 is at 305, so its old cells start at old + 15.
                        const std::size_t from = at(r, changed[r].left);
                        std::size_t head = 0, count = 0;
                        RecordRun(
                            changed[r].left, y + r,
                            static_cast<std::size_t>(changed[r].right - changed[r].left + 1),
                            old + (from - begin), cells + from, head, count);
                    }
                }
                m_store.WriteStretch(changed[first].left, y + first, end - begin,
                                     cells + begin);
            });
    } catch (const FileException&) {
        RollBackOpenStep(nullptr);
        throw;
    }
}

// A lower bound: a record covers at most one row, so the hexes need at least their number divided
// by the width, rounded up. 250 hexes at width 100 take 3 records of 15 bytes, 45 in all.
std::uint64_t UndoJournal::LeastStepBytes(std::uint64_t hexes, int width)
{
    if (hexes == 0 || width <= 0)
        return 0;
    const std::uint64_t runs = (hexes + static_cast<std::uint64_t>(width) - 1) / width;
    // Both lengths, one byte for each of row, column and count, and the old and the new cells
    // as one piece each: its count and its cell.
    constexpr std::uint64_t kLeastRecord = 2 * kLengthBytes + 3 + 2 * 2;
    return runs * kLeastRecord;
}

bool UndoJournal::AppendRecord(int x, int y, int count, const BYTE* oldCells, const BYTE* newCells)
{
    const std::size_t start = m_buffer.size();
    // Leaves room for the leading length, which is known only once the runs have been coded.
    m_buffer.resize(start + kLengthBytes);
    AppendCount(static_cast<std::uint64_t>(y), m_buffer);
    AppendCount(static_cast<std::uint64_t>(x), m_buffer);
    AppendCount(static_cast<std::uint64_t>(count), m_buffer);
    AppendCellRuns(oldCells, static_cast<std::size_t>(count), m_buffer);
    AppendCellRuns(newCells, static_cast<std::size_t>(count), m_buffer);
    const std::uint64_t size = m_buffer.size() - start + kLengthBytes;

    // Makes room by dropping steps until the live span fits the cap. Dropping the undone steps may
    // free nothing by itself, since their records lie after the done ones; the loop then goes on
    // with the oldest step.
    while (m_end + size - m_begin > m_cap && !m_steps.empty()) {
        // Undone steps go before done ones: the first of them cannot go without the rest.
        if (m_current < m_steps.size())
            DropRedoFuture();
        else
            DropOldestStep();
    }
    // No older step is left to drop and the open one alone exceeds the cap, or the record's length
    // would not fit its four bytes.
    if (m_end + size - m_begin > m_cap || size > UINT32_MAX) {
        m_buffer.resize(start);
        GoUnrecorded();
        return false;
    }
    m_buffer.resize(start + size);
    PutLength(m_buffer.data() + start, static_cast<std::uint32_t>(size));
    PutLength(m_buffer.data() + start + size - kLengthBytes, static_cast<std::uint32_t>(size));
    // Counted before the flush, which may throw: the rollback starts from m_end and so finds this
    // record in the buffer.
    m_end += size;
    if (m_buffer.size() >= kFlushAt)
        FlushBuffer();
    return true;
}

void UndoJournal::GoUnrecorded()
{
    // The step can no longer be taken back, and neither can any before it: its cells lie
    // over theirs.
    const std::int64_t position = Position();
    m_steps.clear();
    m_current = 0;
    // The state being made is numbered one past the one the step started from, as it would be had
    // the step been recorded.
    m_firstSerial = position + 1;
    m_savePoint = -1;
    m_buffer.clear();
    m_begin = m_end = m_bufferStart = m_openBegin = 0;
    TruncateFile();
    m_unrecorded = true;
}

void UndoJournal::FlushBuffer()
{
    if (m_buffer.empty())
        return;
    // Kept until written: a rollback after a failure reads the records from here.
    WriteRing(m_bufferStart, m_buffer.data(), m_buffer.size());
    // Moves together with the clearing of the buffer, so that m_bufferStart plus the buffer's size
    // stays equal to m_end.
    m_bufferStart += m_buffer.size();
    m_buffer.clear();
}

// Splits the data where the ring wraps. With a cap of 1000, 250 bytes at position 2900 go as 100
// bytes at offset 900 and 150 at offset 0. AppendRecord has made sure that no live record lies
// there.
void UndoJournal::WriteRing(std::uint64_t pos, const BYTE* data, std::size_t count)
{
    while (count > 0) {
        const std::uint64_t at = pos % m_cap;
        const std::size_t part =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, m_cap - at));
        m_file.WriteAt(at, data, part);
        m_fileLength = std::max(m_fileLength, at + part);
        pos += part;
        data += part;
        count -= part;
    }
}

// Reads across the seam between file and buffer: what lies before m_bufferStart comes from the
// ring, the rest from memory. This lets an open step be rolled back without flushing it.
void UndoJournal::ReadJournal(std::uint64_t pos, BYTE* data, std::size_t count)
{
    while (count > 0 && pos < m_bufferStart) {
        const std::uint64_t at = pos % m_cap;
        // A piece ends at the first of three limits: the bytes asked for, the end of the ring, or
        // the end of what has been flushed.
        const std::size_t part = static_cast<std::size_t>(
            std::min<std::uint64_t>({count, m_cap - at, m_bufferStart - pos}));
        if (m_file.ReadAt(at, data, part) != part)
            Damaged();
        pos += part;
        data += part;
        count -= part;
    }
    if (count == 0)
        return;
    if (pos - m_bufferStart + count > m_buffer.size())
        Damaged();
    std::copy_n(m_buffer.data() + (pos - m_bufferStart), count, data);
}

// Gives the bytes first to last, loading loadFirst to loadLast when they are not in the window
// yet; the load range must contain them. The pointer holds until the next load.
const BYTE* UndoJournal::Window(std::uint64_t first, std::uint64_t last, std::uint64_t loadFirst,
                                 std::uint64_t loadLast)
{
    if (first < m_windowStart || last > m_windowStart + m_window.size()) {
        m_window.resize(static_cast<std::size_t>(loadLast - loadFirst));
        ReadJournal(loadFirst, m_window.data(), m_window.size());
        m_windowStart = loadFirst;
    }
    return m_window.data() + (first - m_windowStart);
}

// Does not return, and the callers count on that: they go straight on to use the values they have
// just checked. As a FileException it reaches the same handlers as a failed read.
void UndoJournal::Damaged() const
{
    throw FileException(FileException::invalidFile, 0, m_file.GetFilePath(),
                         Text(CORVANE_TEXT("File", "the undo journal is damaged")));
}

// Walks whole records between two positions, from the end when going backward, since later records
// may lie over earlier ones. m_reached is where it got to, which tells the caller after a cancel
// or an exception how much was applied.
void UndoJournal::ApplyRecords(std::uint64_t from, std::uint64_t to, Direction direction,
                                const CancelCheck& cancelled, ProgressScope* scope)
{
    const bool backward = direction == Direction::backward;
    m_window.clear();  // the journal may have changed since the last replay
    m_windowStart = 0;
    std::uint64_t pos = backward ? to : from;
    m_reached = pos;
    while (backward ? pos > from : pos < to) {
        if (cancelled && cancelled())
            return;
        const std::uint64_t room = backward ? pos - from : to - pos;
        if (room < kSmallestRecord)
            Damaged();
        std::uint64_t length = 0;
        const BYTE* record = nullptr;
        if (backward) {
            // Going backward, the length is read from the record's tail, and the window is loaded
            // so that it ends at pos: the records due next lie before it.
            length = GetLength(Window(pos - kLengthBytes, pos, pos - std::min(room, kWindow), pos));
            // Checked before the length is used as a size or subtracted from pos, so a damaged
            // value cannot lead outside the range.
            if (length < kSmallestRecord || length > room)
                Damaged();
            record =
                Window(pos - length, pos, pos - std::min(room, std::max(length, kWindow)), pos);
        } else {
            length = GetLength(Window(pos, pos + kLengthBytes, pos, pos + std::min(room, kWindow)));
            if (length < kSmallestRecord || length > room)
                Damaged();
            // Asked for again with the whole record, as the first window may hold only its
            // beginning. The pointer is taken from this call because a reload moves the bytes.
            record =
                Window(pos, pos + length, pos, pos + std::min(room, std::max(length, kWindow)));
        }
        if (GetLength(record) != length || GetLength(record + length - kLengthBytes) != length)
            Damaged();
        ApplyRecord(record + kLengthBytes, record + length - kLengthBytes, backward);
        pos = backward ? pos - length : pos + length;
        // Moved on only after the record has been applied.
        m_reached = pos;
        if (scope)
            scope->SetPos(
                static_cast<int>((backward ? to - pos : pos - from) * kProgressEnd / (to - from)));
    }
}

// Puts one record's old or new cells into the map. A failed read leaves p null, and the chain
// passes that on to a single check.
void UndoJournal::ApplyRecord(const BYTE* p, const BYTE* end, bool oldCells)
{
    std::uint64_t y = 0, x = 0, count = 0;
    p = ReadCount(p, end, y);
    p = p ? ReadCount(p, end, x) : nullptr;
    p = p ? ReadCount(p, end, count) : nullptr;
    const auto width = static_cast<std::uint64_t>(std::max(m_store.Width(), 0));
    // The column is tested before the subtraction, so width - x cannot wrap below zero.
    if (!p || y >= static_cast<std::uint64_t>(std::max(m_store.Height(), 0)) || x >= width ||
        count == 0 || count > width - x)
        Damaged();
    const auto n = static_cast<std::size_t>(count);
    m_old.resize(n);
    // The old cells are decoded even for a redo, because the new ones start where their coding
    // ends.
    p = ReadCellRuns(p, end, m_old.data(), n);
    const BYTE* cells = m_old.data();
    if (p && !oldCells) {
        m_new.resize(n);
        p = ReadCellRuns(p, end, m_new.data(), n);
        cells = m_new.data();
    }
    if (!p)
        Damaged();
    m_store.SetRow(static_cast<int>(x), static_cast<int>(y), static_cast<int>(n), cells);
}

void UndoJournal::EndStep()
{
    if (!m_stepOpen)
        throw std::logic_error("no undo step is open");
    // A step that recorded nothing is not added, and the undone steps stay available.
    if (!m_unrecorded && m_end > m_openBegin) {
        try {
            // Flushed before the history changes, so that on failure the step can still be rolled
            // back and Redo is left alone.
            FlushBuffer();
        } catch (const FileException&) {
            RollBackOpenStep(nullptr);
            throw;
        }
        DropRedoFuture();
        m_steps.push_back({m_openBegin, m_end, std::move(m_openName)});
        ++m_current;
        while (m_steps.size() > m_maxSteps)
            DropOldestStep();
    }
    // Cleared only now, because DropRedoFuture looks at it: with no done step left, m_begin must
    // go to the open step's first record and not to m_end.
    m_stepOpen = false;
    m_unrecorded = false;
}

// False means that the step had gone unrecorded, so its cells stay in the map. With no step open
// there is nothing to do, which is the case after a failed write has rolled it back.
bool UndoJournal::CancelStep(MapProgress* progress)
{
    if (!m_stepOpen)
        return true;
    // Read first, since the rollback clears the flag.
    const bool recorded = !m_unrecorded;
    RollBackOpenStep(progress);
    return recorded;
}

void UndoJournal::RollBackOpenStep(MapProgress* progress)
{
    const bool recorded = !m_unrecorded;
    // The step counts as closed before the replay, so that FollowSavePoint at the end judges the
    // restored state and not a step in progress.
    m_stepOpen = false;
    m_unrecorded = false;
    const std::uint64_t from = m_openBegin;
    bool restored = true;
    if (recorded && m_end > from) {
        try {
            ProgressScope scope(progress, StepText(true, m_openName), 0, kProgressEnd);
            // Runs without a cancel check, as stopping halfway would leave the map between two
            // states.
            ApplyRecords(from, m_end, Direction::backward, {}, &scope);
        } catch (const FileException&) {
            restored = false;
        }
    }
    // Cleared only after the replay, which may read records from it. Setting m_end back also gives
    // up the records already flushed; their room is written over by the next step.
    m_buffer.clear();
    m_end = m_bufferStart = from;
    if (!restored) {
        // The map now matches no state of the history.
        ResetHistory();
        m_savePoint = -1;
    }
    FollowSavePoint();
}

// Returns true when the whole step was applied and false when it was cancelled and taken back; a
// file failure is thrown after the same attempt to go back.
bool UndoJournal::Replay(const Step& step, Direction direction, MapProgress* progress,
                          const CancelCheck& cancelled)
{
    const bool backward = direction == Direction::backward;
    ProgressScope scope(progress, StepText(backward, step.name), 0, kProgressEnd);
    std::exception_ptr failure;
    try {
        ApplyRecords(step.begin, step.end, direction, cancelled, &scope);
    } catch (const FileException&) {
        failure = std::current_exception();
    }
    // Copied because the replay back sets m_reached anew.
    const std::uint64_t reached = m_reached;
    if (!failure && reached == (backward ? step.begin : step.end))
        return true;
    // Back to the state before the call: the runs done are taken back the other way.
    try {
        // An undo that stopped at reached has put old cells over the records from there to the
        // step's end, so those get their new cells again.
        if (backward)
            ApplyRecords(reached, step.end, Direction::forward, {}, nullptr);
        else
            ApplyRecords(step.begin, reached, Direction::backward, {}, nullptr);
    } catch (const FileException&) {
        ResetHistory();
        m_savePoint = -1;
        // The first failure is the one reported; one met on the way back counts only if there was
        // none, as after a cancel.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure) {
        // The exception skips the call that Undo and Redo make after a replay.
        FollowSavePoint();
        std::rethrow_exception(failure);
    }
    return false;
}

bool UndoJournal::Undo(MapProgress* progress, const CancelCheck& cancelled)
{
    if (!CanUndo())
        return false;
    // A copy, because a replay that fails may clear m_steps while the step is still in use.
    const Step step = m_steps[m_current - 1];
    const bool done = Replay(step, Direction::backward, progress, cancelled);
    if (done)
        --m_current;
    FollowSavePoint();
    return done;
}

bool UndoJournal::Redo(MapProgress* progress, const CancelCheck& cancelled)
{
    if (!CanRedo())
        return false;
    const Step step = m_steps[m_current];
    const bool done = Replay(step, Direction::forward, progress, cancelled);
    // Moves only after a complete replay; after a cancel the map is back in the state m_current
    // already describes.
    if (done)
        ++m_current;
    FollowSavePoint();
    return done;
}

void UndoJournal::MarkSavePoint()
{
    // An open step that has changed nothing yet does not count: the map is still in the state at
    // Position().
    const bool changing = m_stepOpen && (m_unrecorded || m_end > m_openBegin);
    // Saved in the middle of a step, the state saved is no state the history can return to.
    m_savePoint = changing ? -1 : Position();
}

bool UndoJournal::IsAtSavePoint() const
{
    // Halfway through a step the map differs from the numbered states, even if the step began at
    // the save point.
    if (m_stepOpen && (m_unrecorded || m_end > m_openBegin))
        return false;
    return m_savePoint >= 0 && m_savePoint == Position();
}

void UndoJournal::FollowSavePoint()
{
    // Without a map there is no dirty flag to keep.
    if (!m_store.HasMap())
        return;
    if (IsAtSavePoint()) {
        // MarkSaved also tells the description, so that a crash now offers nothing back.
        if (m_store.IsDirty())
            m_store.MarkSaved(m_store.GetMapPath(), m_store.GetMapFile());
    } else {
        // Undoing past the save point makes the map differ from its file just as an edit does.
        m_store.SetDirty(true);
    }
}

// Leaving the scope without ending the step, by an early return or an exception, takes its changes
// back.
JournalStep::~JournalStep()
{
    if (!m_ended)
        m_journal.CancelStep();
}
