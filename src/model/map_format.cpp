// SPDX-License-Identifier: MIT
#include "model/map_format.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sched.h>

#include "base/text_mark.h"

namespace {

// Whether an elevation character reads as 15 without being 'F': one that is not upper-case hex.
inline bool IsBadDigit(unsigned char c)
{
    return static_cast<unsigned char>(c - '0') > 9 && static_cast<unsigned char>(c - 'A') > 5;
}

// The cell of a row's text whose elevation character is a line end (LF, or CR), or -1. A line
// end at a terrain character's place is no cut: that cell is unknown, as in any short row.
int CutCell(const char* text, std::size_t size)
{
    const void* lf = std::memchr(text, '\n', size);
    const void* cr = std::memchr(text, '\r', size);
    const char* end = static_cast<const char*>(lf);
    if (cr && (!end || static_cast<const char*>(cr) < end))
        end = static_cast<const char*>(cr);
    if (!end)
        return -1;
    const std::size_t at = static_cast<std::size_t>(end - text);
    return at % 2 ? static_cast<int>(at / 2) : -1;
}

// Set in a cell of the pair table beside the cell's own eight bits.
constexpr int kBadDigitFlag = 0x100;

// Terrain code of each file byte (-1 for none) and elevation of each digit byte (15 for any
// byte that is not one of "0".."9", "A".."F").
struct CellTables {
    std::array<signed char, 256> terrain{};
    std::array<BYTE, 256> elevation{};
    // The two characters WriteMap gives each cell byte.
    std::array<std::array<char, 2>, 256> text{};
    // The cell of each two characters of a file (indexed by PairAt), with kBadDigitFlag for
    // an elevation character that is not upper-case hex, -1 for an unknown terrain character:
    // one look-up a cell while reading.
    std::array<std::int16_t, 65536> pair{};
    // The two characters written for each two read (indexed by PairAt; in memory order), 0
    // for an unknown terrain character: normalizing without a cell between.
    std::array<std::uint16_t, 65536> normal{};

    CellTables()
    {
        for (int b = 0; b < 256; ++b) {
            terrain[b] = static_cast<signed char>(TerrainFromChar(static_cast<char>(b)));
            elevation[b] = 15;
            text[b] = {static_cast<char>(TerrainToChar(b & 0x0F)), "0123456789ABCDEF"[b >> 4]};
        }
        // What the store gives for a hex outside its map; no cell inside the map is 15.
        text[TERRAIN_OUTSIDE] = {']', '['};
        for (int d = 0; d < 10; ++d)
            elevation['0' + d] = static_cast<BYTE>(d);
        for (int d = 0; d < 6; ++d)
            elevation['A' + d] = static_cast<BYTE>(10 + d);
        for (unsigned p = 0; p < 65536; ++p) {
            const std::uint16_t key = static_cast<std::uint16_t>(p);
            unsigned char chars[2];
            std::memcpy(chars, &key, 2);
            if (terrain[chars[0]] < 0) {
                pair[p] = -1;
                continue;
            }
            const BYTE cell = ComposeCell(terrain[chars[0]], elevation[chars[1]]);
            pair[p] = static_cast<std::int16_t>(cell | (IsBadDigit(chars[1]) ? kBadDigitFlag : 0));
            std::memcpy(&normal[p], text[cell].data(), 2);
        }
    }
};

// The two characters at `chars` as one index of the pair tables: one load, either byte order.
inline std::uint16_t PairAt(const unsigned char* chars)
{
    std::uint16_t key;
    std::memcpy(&key, chars, 2);
    return key;
}

const CellTables& Tables()
{
    static const CellTables tables;
    return tables;
}

}  // namespace

std::string ParseNumber(std::string line, int& number)
{
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    line.erase(0, start);
    std::size_t digits = 0;
    number = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        if (number <= kMaxMapSide)
            number = std::min(number * 10 + (line[digits] - '0'), kMaxMapSide + 1);
        ++digits;
    }
    return line.substr(digits);
}

const char* HeaderMessage(const MapLoadResult& result)
{
    switch (result.status) {
    case MapLoadResult::emptyFile:
    case MapLoadResult::sizeTooSmall: return kMsgMapTooSmall;
    case MapLoadResult::sizeTooLarge: return kMsgMapTooLarge;
    default: return nullptr;
    }
}

MapLoadResult ReadMapHeader(Archive& ar)
{
    MapLoadResult result;
    std::string header;
    if (!ar.ReadString(header)) {
        result.status = MapLoadResult::emptyFile;
        return result;
    }
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the
    // header.
    if (header.starts_with("\xEF\xBB\xBF"))
        header.erase(0, 3);
    int width = 0;
    int height = 0;
    ParseNumber(ParseNumber(header, width), height);
    result.width = width;
    result.height = height;
    if (width == 0 || height == 0)
        result.status = MapLoadResult::sizeTooSmall;
    else if (width > kMaxMapSide || height > kMaxMapSide)
        result.status = MapLoadResult::sizeTooLarge;
    return result;
}

namespace {

// The header first, so that a refused file makes no scratch; then the store, then the cells.
template <typename OpenStore>
MapLoadResult ReadMapInto(Archive& ar, MapStore& store, MapProgress* progress,
                          const MapReadOptions& options, OpenStore open)
{
    MapLoadResult result = ReadMapHeader(ar);
    if (result.status != MapLoadResult::loaded)
        return result;
    if (!open(result.width, result.height)) {
        result.status = MapLoadResult::scratchFailed;
        return result;
    }
    ReadMapCells(ar, store, result, progress, options);
    return result;
}

}  // namespace

MapLoadResult ReadMap(Archive& ar, MapStore& store, const ScratchFolder& folder,
                      MapProgress* progress, const MapReadOptions& options)
{
    return ReadMapInto(ar, store, progress, options,
                       [&](int width, int height) { return store.Create(folder, width, height); });
}

MapLoadResult ReadMap(Archive& ar, MapStore& store, const std::string& scratchName,
                      MapProgress* progress, const MapReadOptions& options)
{
    return ReadMapInto(ar, store, progress, options, [&](int width, int height) {
        return store.Open(scratchName, width, height);
    });
}

namespace {

// What reading one row came to.
enum class RowEnd {
    whole,    // the row is read; the next follows
    stopped,  // at an unknown terrain character (invalidCell)
    ended,    // the file ended in the row: its rest and every later row repeat `RowState::repeat`
};

// What reading rows keeps from one to the next.
struct RowState {
    explicit RowState(int width)
        : text(2 * static_cast<std::size_t>(width)), cells(static_cast<std::size_t>(width))
    {
    }
    std::vector<char> text;
    std::vector<BYTE> cells;
    // The two characters of the cell read last: what a cell the file lacks repeats.
    char last[2] = {'.', '0'};
    BYTE repeat = 0;
};

// Reads row y of an accepted header, its cells appended to `store`: a MapStore, or anything
// else with its Reserve, AppendCells and Flush. An early end appends only the rest of this row.
template <typename Store>
RowEnd ReadRow(Archive& ar, Store& store, MapLoadResult& result, ProgressScope& bar,
               RowState& state, int y)
{
    const int width = result.width;
    const CellTables& t = Tables();
    std::vector<char>& text = state.text;
    std::vector<BYTE>& cells = state.cells;
    char* last = state.last;

    // A whole row parses where it lies in the archive's buffer; the rest is copied out.
    const char* row = ar.Peek(text.size());
    std::size_t got = text.size();
    if (row) {
        ar.Skip(got);
    } else {
        got = ar.Read(text.data(), text.size());
        row = text.data();
    }
    const int whole = static_cast<int>(got / 2);
    const auto* chars = reinterpret_cast<const unsigned char*>(row);
    // A line end where an elevation belongs cuts the row after that cell's terrain: the
    // pairs before it are read as usual, the cut cell on its own.
    const int cut = CutCell(row, got);
    const int pairs = cut >= 0 ? cut : whole;
    // The cells up to the first unknown terrain character go to the store, and the flags
    // of their pairs are gathered; a store that reads the pairs itself has its rows
    // searched for bad digits whole.
    int x = 0;
    int flags = kBadDigitFlag;
    if constexpr (requires { store.AppendPairs(chars, pairs); }) {
        x = store.AppendPairs(chars, pairs);
    } else {
        flags = 0;
        // Four at a time while none is unknown, then one by one to the unknown one.
        for (; x + 4 <= pairs; x += 4) {
            const int c0 = t.pair[PairAt(chars + 2 * x)];
            const int c1 = t.pair[PairAt(chars + 2 * x + 2)];
            const int c2 = t.pair[PairAt(chars + 2 * x + 4)];
            const int c3 = t.pair[PairAt(chars + 2 * x + 6)];
            if ((c0 | c1 | c2 | c3) < 0)
                break;
            flags |= c0 | c1 | c2 | c3;
            cells[x] = static_cast<BYTE>(c0);
            cells[x + 1] = static_cast<BYTE>(c1);
            cells[x + 2] = static_cast<BYTE>(c2);
            cells[x + 3] = static_cast<BYTE>(c3);
        }
        for (; x < pairs; ++x) {
            const int cell = t.pair[PairAt(chars + 2 * x)];
            if (cell < 0)
                break;
            flags |= cell;
            cells[x] = static_cast<BYTE>(cell);
        }
        store.AppendCells(cells.data(), static_cast<unsigned>(x));
    }
    // Elevation characters that are not upper-case hex read as 15: counted for a warning,
    // in a row whose pairs have the flag.
    for (int k = 0; (flags & kBadDigitFlag) && k < x; ++k) {
        if (IsBadDigit(chars[2 * k + 1]) && result.badDigits++ == 0) {
            result.badDigitRow = y;
            result.badDigitColumn = k;
        }
    }
    if (cut >= 0 && x == cut && t.terrain[chars[2 * cut]] >= 0) {
        // The terrain stands; the missing elevation is 0, never the line end's code.
        const BYTE cell = ComposeCell(t.terrain[chars[2 * cut]], 0);
        store.AppendCells(&cell, 1);
        x = cut + 1;
        last[0] = row[2 * cut];
        last[1] = '0';
        if (result.cutRows++ == 0)
            result.cutRow = y;
    }
    bar.SetRun(y * width, y * width + x - 1);
    if (cut >= 0 && x == cut + 1) {
        if (x < width) {
            // Short of the width: the line end stops reading as in any short row.
            result.status = MapLoadResult::invalidCell;
            result.row = y;
            result.column = x;
            return RowEnd::stopped;
        }
        // The line end was the row's last byte read; a CR takes one more along, as
        // ReadString has it. The next row starts right after.
        if (row[2 * cut + 1] == '\r') {
            char along;
            ar.Read(&along, 1);
        }
        return RowEnd::whole;
    }
    if (x < whole) {
        result.status = MapLoadResult::invalidCell;
        result.row = y;
        result.column = x;
        return RowEnd::stopped;
    }
    if (whole > 0) {
        last[0] = row[2 * whole - 2];
        last[1] = row[2 * whole - 1];
    }
    if (whole == width) {
        ar.SkipLine();
        return RowEnd::whole;
    }

    // The file has ended. A lone last character replaces only the first of the pair.
    result.endedEarly = true;
    result.row = y;
    result.column = whole;
    if (got % 2) {
        last[0] = row[got - 1];
        if (t.terrain[static_cast<unsigned char>(last[0])] < 0) {
            result.status = MapLoadResult::invalidCell;
            result.endedEarly = false;
            return RowEnd::stopped;
        }
    }
    state.repeat = ComposeCell(t.terrain[static_cast<unsigned char>(last[0])],
                               t.elevation[static_cast<unsigned char>(last[1])]);
    std::fill(cells.begin(), cells.end(), state.repeat);
    store.AppendCells(cells.data(), static_cast<unsigned>(width - whole));
    bar.SetRun(y * width + whole, y * width + width - 1);
    return RowEnd::ended;
}

// Rows `first` on of an accepted header, appended to `store` (as ReadRow's), the archive at
// row `first`'s start.
template <typename Store>
void ReadRowsFrom(Archive& ar, Store& store, MapLoadResult& result, ProgressScope& bar,
                  RowState& state, int first)
{
    const int width = result.width;
    const int height = result.height;
    for (int y = first; y < height; ++y) {
        const RowEnd end = ReadRow(ar, store, result, bar, state, y);
        if (end == RowEnd::stopped)
            break;
        if (end == RowEnd::ended) {
            for (int rest = y + 1; rest < height; ++rest) {
                store.AppendCells(state.cells.data(), static_cast<unsigned>(width));
                bar.SetRun(rest * width, rest * width + width - 1);
            }
            break;
        }
    }
}

// The cells of an accepted header, appended to `store` (as ReadRow's).
template <typename Store>
void ReadCells(Archive& ar, Store& store, MapLoadResult& result, MapProgress* progress,
               const char* title)
{
    ProgressScope bar(progress, title, 0, result.width * result.height);
    store.Reserve();
    RowState state(result.width);
    ReadRowsFrom(ar, store, result, bar, state, 0);
    store.Flush();
}

}  // namespace

namespace {

// A store for ReadRow that keeps the one row being read.
class RowStore {
public:
    explicit RowStore(int width) : m_cells(static_cast<std::size_t>(width)) {}
    void Reserve() {}
    void Flush() {}
    void AppendCells(const BYTE* cells, unsigned count)
    {
        std::memcpy(m_cells.data() + m_column, cells, count);
        m_column += count;
    }
    // The row read, and room for the next.
    const BYTE* Take()
    {
        m_column = 0;
        return m_cells.data();
    }

private:
    std::vector<BYTE> m_cells;
    std::size_t m_column = 0;
};

// The reader's memory for the threads' bands of text and cells, whatever their number.
constexpr std::size_t kBandMemory = 24 << 20;
constexpr std::size_t kLargestBand = 1 << 20;
constexpr int kMostThreads = 64;

// What a thread made of one band: the rows up to `stop` are alike and parsed.
template <typename Part>
struct BandOutcome {
    bool done = false;
    int first = 0;
    int stop = 0;
    const BYTE* cells = nullptr;  // rows first .. stop - 1
    long long badDigits = 0;
    int badDigitRow = -1;
    int badDigitColumn = -1;
    char last[2] = {};  // the last cell of row stop - 1
    std::exception_ptr error;
    Part part{};
};

// Parses rows first .. end - 1 of `text` (`got` bytes, from row first's start) into `cells`, up
// to the first row that is not alike; returns that row (end when all are).
template <typename Part>
int ParseBand(const char* text, std::size_t got, int first, int end, int width, BYTE* cells,
              BandOutcome<Part>& out)
{
    const CellTables& t = Tables();
    const std::size_t rowBytes = 2 * static_cast<std::size_t>(width) + 1;
    int y = first;
    for (; y < end; ++y) {
        const std::size_t at = static_cast<std::size_t>(y - first) * rowBytes;
        if (at + rowBytes > got)
            break;
        const auto* chars = reinterpret_cast<const unsigned char*>(text + at);
        if (chars[2 * width] != '\n')
            break;
        BYTE* row = cells + static_cast<std::size_t>(y - first) * width;
        int flags = 0;
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const int c0 = t.pair[PairAt(chars + 2 * x)];
            const int c1 = t.pair[PairAt(chars + 2 * x + 2)];
            const int c2 = t.pair[PairAt(chars + 2 * x + 4)];
            const int c3 = t.pair[PairAt(chars + 2 * x + 6)];
            flags |= c0 | c1 | c2 | c3;
            row[x] = static_cast<BYTE>(c0);
            row[x + 1] = static_cast<BYTE>(c1);
            row[x + 2] = static_cast<BYTE>(c2);
            row[x + 3] = static_cast<BYTE>(c3);
        }
        for (; x < width; ++x) {
            const int c = t.pair[PairAt(chars + 2 * x)];
            flags |= c;
            row[x] = static_cast<BYTE>(c);
        }
        // An unknown terrain character (a line end among them too) stops the serial reader.
        if (flags < 0)
            break;
        if (flags & kBadDigitFlag) {
            // A line end where an elevation belongs cuts the row: the serial reader's case.
            bool cut = false;
            for (int k = 0; k < width && !cut; ++k)
                cut = chars[2 * k + 1] == '\n' || chars[2 * k + 1] == '\r';
            if (cut)
                break;
            for (int k = 0; k < width; ++k) {
                if (IsBadDigit(chars[2 * k + 1]) && out.badDigits++ == 0) {
                    out.badDigitRow = y;
                    out.badDigitColumn = k;
                }
            }
        }
        out.last[0] = static_cast<char>(chars[2 * width - 2]);
        out.last[1] = static_cast<char>(chars[2 * width - 1]);
    }
    return y;
}

// Parses the rows that are alike from the start of the cells on, by several threads, each
// taking the next band of rows; the calling thread takes their outcomes in order of the rows
// (Take, then Release) and reports the progress. `sink` takes the cells: Place(part, cell,
// cells, count) on any thread for a band's cells (`part` is the band's own). A sink whose
// keepsCells is true has each band's cells kept in its slot from Take to Release, for the
// calling thread to read, and is not asked to place them. Resume then gives the row the serial
// reader goes on from (the height when none is left), with `state` and the counts in `result`
// as the serial reader would have them there.
template <typename Sink>
class AlikeBands {
public:
    using Part = typename Sink::Part;
    using Outcome = BandOutcome<Part>;

    AlikeBands(Archive& ar, int width, int height, Sink& sink, const MapReadOptions& options)
        : m_file(ar.GetFile()),
          m_sink(sink),
          m_width(width),
          m_rowBytes(2 * static_cast<std::size_t>(width) + 1),
          m_base(ar.GetLoadPosition())
    {
        int threads = options.threads < 0 ? ReadThreadsAvailable() : options.threads;
        if (threads == 0)
            return;
        std::uint64_t length = 0;
        try {
            length = m_file.GetLength();
        } catch (const FileException&) {
            return;  // the serial reader meets what is wrong with the file
        }
        if (length <= m_base)
            return;
        // Rows that do not lie whole in the file are the serial reader's.
        m_rows =
            static_cast<int>(std::min<std::uint64_t>(height, (length - m_base) / m_rowBytes));
        if (m_rows == 0)
            return;
        threads = std::min(threads, kMostThreads);
        std::size_t bandBytes = options.bandBytes;
        if (bandBytes == 0)
            bandBytes =
                std::min(kLargestBand, kBandMemory / (3 * static_cast<std::size_t>(threads)) * 2);
        m_bandRows = static_cast<int>(
            std::clamp<std::size_t>(bandBytes / m_rowBytes, 1, static_cast<std::size_t>(m_rows)));
        m_bands = (m_rows + m_bandRows - 1) / m_bandRows;
        m_limit = m_bands;
        threads = std::min(threads, m_bands);
        // Bands handed out run at most this far ahead of the one taken: bounded memory for the
        // outcomes, little work wasted past a row that is not alike.
        m_window = 2 * threads;
        m_slots.resize(static_cast<std::size_t>(m_window));
        m_texts.resize(static_cast<std::size_t>(threads));
        m_cells.resize(static_cast<std::size_t>(Sink::keepsCells ? m_window : threads));
        for (std::vector<char>& text : m_texts)
            text.resize(static_cast<std::size_t>(m_bandRows) * m_rowBytes);
        for (std::vector<BYTE>& cells : m_cells)
            cells.resize(static_cast<std::size_t>(m_bandRows) * static_cast<std::size_t>(width));
        // One thread, or one band (a small map): the bands are parsed on the calling thread, one
        // at a time, with no thread to start and wait for.
        m_here = threads == 1;
        if (!m_here) {
            try {
                for (int i = 0; i < threads; ++i)
                    m_threads.emplace_back([this, i] { Work(i); });
            } catch (const std::system_error&) {
                if (m_threads.empty())
                    m_bands = 0;  // all is the serial reader's
            } catch (...) {
                Stop();
                throw;
            }
        }
        m_resume = m_bands == 0 ? 0 : m_rows;
    }
    // The threads stop however the reading ends, a stop of the progress too, before their
    // memory goes.
    ~AlikeBands() { Stop(); }
    AlikeBands(const AlikeBands&) = delete;
    AlikeBands& operator=(const AlikeBands&) = delete;

    // The next band's outcome, its rows first .. stop - 1 parsed (none, perhaps), with its
    // counts merged into `result`, `state` and the progress at its end; null when every band is
    // taken or one stopped short. An error of the sink is thrown here.
    Outcome* Take(MapLoadResult& result, ProgressScope& bar, RowState& state)
    {
        std::unique_lock<std::mutex> held(m_lock);
        if (m_stopped || m_taken >= m_bands)
            return nullptr;
        Outcome& slot = m_slots[static_cast<std::size_t>(m_taken % m_window)];
        if (m_here)
            TakeOne(held, 0);
        m_changed.wait(held, [&] { return slot.done; });
        held.unlock();
        if (slot.badDigits > 0) {
            if (result.badDigits == 0) {
                result.badDigitRow = slot.badDigitRow;
                result.badDigitColumn = slot.badDigitColumn;
            }
            result.badDigits += slot.badDigits;
        }
        if (slot.stop > slot.first) {
            state.last[0] = slot.last[0];
            state.last[1] = slot.last[1];
            bar.SetRun(slot.first * m_width, slot.stop * m_width - 1);
        }
        if (slot.error)
            std::rethrow_exception(slot.error);
        return &slot;
    }
    // Done with the band Take gave: its slot goes to a later band, or, when it stopped short,
    // no later band is handed out.
    void Release()
    {
        std::lock_guard<std::mutex> held(m_lock);
        Outcome& slot = m_slots[static_cast<std::size_t>(m_taken % m_window)];
        slot.done = false;
        ++m_taken;
        if (slot.stop < std::min(m_rows, slot.first + m_bandRows)) {
            m_resume = slot.stop;
            m_limit = 0;
            m_stopped = true;
        }
        m_changed.notify_all();
    }
    int Resume() const { return m_resume; }

private:
    void Stop()
    {
        {
            std::lock_guard<std::mutex> held(m_lock);
            m_limit = 0;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }
    // Takes the next band when one may be taken now and parses it, with the lock held on entry
    // and on return; false when none may be taken.
    bool TakeOne(std::unique_lock<std::mutex>& held, int me)
    {
        if (m_next >= m_limit || m_next >= m_taken + m_window)
            return false;
        const int band = m_next++;
        const std::size_t at = static_cast<std::size_t>(band % m_window);
        // Made afresh under the lock: the calling thread looks at `done` while it waits.
        Outcome& slot = m_slots[at];
        slot = Outcome{};
        held.unlock();
        std::vector<char>& text = m_texts[static_cast<std::size_t>(me)];
        std::vector<BYTE>& out = m_cells[Sink::keepsCells ? at : static_cast<std::size_t>(me)];
        const int first = band * m_bandRows;
        const int end = std::min(m_rows, first + m_bandRows);
        std::size_t got = 0;
        try {
            got = m_file.ReadAt(m_base + static_cast<std::uint64_t>(first) * m_rowBytes,
                                text.data(), static_cast<std::size_t>(end - first) * m_rowBytes);
        } catch (const FileException&) {
            got = 0;  // read again by the serial reader, which reports it
        }
        slot.first = first;
        slot.cells = out.data();
        slot.stop = ParseBand(text.data(), got, first, end, m_width, out.data(), slot);
        if (!Sink::keepsCells && slot.stop > first) {
            try {
                m_sink.Place(slot.part, static_cast<std::uint64_t>(first) * m_width, out.data(),
                             static_cast<std::size_t>(slot.stop - first) * m_width);
            } catch (...) {
                slot.error = std::current_exception();
            }
        }
        held.lock();
        slot.done = true;
        m_changed.notify_all();
        return true;
    }
    void Work(int me)
    {
        std::unique_lock<std::mutex> held(m_lock);
        for (;;) {
            m_changed.wait(held,
                           [&] { return m_next >= m_limit || m_next < m_taken + m_window; });
            if (!TakeOne(held, me))
                return;
        }
    }

    File& m_file;
    Sink& m_sink;
    const int m_width;
    const std::size_t m_rowBytes;
    const std::uint64_t m_base;
    int m_rows = 0;
    int m_bandRows = 1;
    int m_bands = 0;
    int m_window = 1;
    int m_resume = 0;
    bool m_here = false;
    bool m_stopped = false;  // under m_lock
    std::vector<Outcome> m_slots;
    std::vector<std::vector<char>> m_texts;
    std::vector<std::vector<BYTE>> m_cells;

    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_next = 0;   // the next band to hand out; under m_lock
    int m_taken = 0;  // the bands whose outcomes are taken; under m_lock
    int m_limit = 0;  // no band from here on is handed out; under m_lock
    std::vector<std::thread> m_threads;
};

// The rows that are alike from the start of the cells on, their cells given to `sink`:
// Accept(part) on the calling thread once a band is taken. Returns the row the serial reader
// goes on from, as AlikeBands::Resume.
template <typename Sink>
int ReadAlikeRows(Archive& ar, MapLoadResult& result, ProgressScope& bar, RowState& state,
                  Sink& sink, const MapReadOptions& options)
{
    AlikeBands<Sink> bands(ar, result.width, result.height, sink, options);
    while (BandOutcome<typename Sink::Part>* band = bands.Take(result, bar, state)) {
        sink.Accept(band->part);
        bands.Release();
    }
    return bands.Resume();
}

// Puts the threads' cells where they belong in the store's scratch.
struct StorePlacer {
    struct Part {};
    static constexpr bool keepsCells = false;
    MapStore& store;
    void Place(Part&, std::uint64_t cell, const BYTE* cells, std::size_t count) const
    {
        store.PlaceCells(cell, cells, count);
    }
    void Accept(Part&) const {}
};

// Adds up the threads' cells, a band at a time.
struct CellCounter {
    using Part = std::array<std::uint32_t, 256>;
    static constexpr bool keepsCells = false;
    CellCounts* counts;
    void Place(Part& part, std::uint64_t, const BYTE* cells, std::size_t count) const
    {
        if (!counts)
            return;
        for (std::size_t i = 0; i < count; ++i)
            ++part[cells[i]];
    }
    void Accept(const Part& part) const
    {
        if (!counts)
            return;
        for (std::size_t b = 0; b < part.size(); ++b)
            (*counts)[b] += part[b];
    }
};

// A store for ReadRow that keeps no cells, only their counts.
class CountingStore {
public:
    explicit CountingStore(CellCounts* counts) : m_counts(counts) {}
    void Reserve() {}
    void Flush() {}
    void AppendCells(const BYTE* cells, unsigned count)
    {
        if (!m_counts)
            return;
        for (unsigned i = 0; i < count; ++i)
            ++(*m_counts)[cells[i]];
    }

private:
    CellCounts* m_counts;
};

// The serial reader from where the threads left off: the archive at that row's start.
void SeekRow(Archive& ar, std::uint64_t base, const MapLoadResult& result, int row)
{
    if (row > 0)
        ar.SeekLoad(base + static_cast<std::uint64_t>(row) *
                               (2 * static_cast<std::uint64_t>(result.width) + 1));
}

// Keeps each band's cells in its slot for the row source, which gives them a row at a time.
struct RowKeeper {
    struct Part {};
    static constexpr bool keepsCells = true;
    void Place(Part&, std::uint64_t, const BYTE*, std::size_t) const {}
};

}  // namespace

struct MapRowSource::Impl {
    Impl(Archive& in, const MapLoadResult& header, MapProgress* progress,
         const MapReadOptions& options)
        : ar(in),
          base(in.GetLoadPosition()),
          bar(progress, CORVANE_TRANSLATE_NOOP("Progress", "Loading Map..."), 0,
              header.width * header.height),
          state(header.width),
          row(header.width)
    {
        if (options.threads != 0)
            bands.emplace(in, header.width, header.height, keeper, options);
    }
    Archive& ar;
    std::uint64_t base;  // where the first row starts
    ProgressScope bar;
    RowState state;
    RowStore row;
    bool ended = false;
    RowKeeper keeper;
    // The threads' bands until the first row that is not alike; gone (the threads joined)
    // before the progress ends.
    std::optional<AlikeBands<RowKeeper>> bands;
    BandOutcome<RowKeeper::Part>* band = nullptr;  // the band being given, taken from `bands`
};

MapRowSource::MapRowSource(Archive& ar, MapProgress* progress, const MapReadOptions& options)
    : m_result(ReadMapHeader(ar))
{
    if (m_result.status == MapLoadResult::loaded)
        m_impl = std::make_unique<Impl>(ar, m_result, progress, options);
}

MapRowSource::~MapRowSource() = default;

const BYTE* MapRowSource::NextRow()
{
    if (!m_impl || m_rows >= m_result.height)
        return nullptr;
    const int y = m_rows;
    const int width = m_result.width;
    Impl& impl = *m_impl;
    // The rows the threads parsed come from their bands, in order; from the first row that is
    // not alike, or lies not whole in the file, the serial reader goes on.
    while (impl.bands) {
        if (impl.band && y < impl.band->stop) {
            ++m_rows;
            return impl.band->cells + static_cast<std::size_t>(y - impl.band->first) * width;
        }
        if (impl.band) {
            impl.band = nullptr;
            impl.bands->Release();
        }
        impl.band = impl.bands->Take(m_result, impl.bar, impl.state);
        if (!impl.band) {
            const int resume = impl.bands->Resume();
            impl.bands.reset();
            SeekRow(impl.ar, impl.base, m_result, resume);
        }
    }
    if (impl.ended) {
        impl.bar.SetRun(y * width, y * width + width - 1);
        ++m_rows;
        return impl.state.cells.data();
    }
    switch (ReadRow(impl.ar, impl.row, m_result, impl.bar, impl.state, y)) {
    case RowEnd::stopped:
        m_impl.reset();
        return nullptr;
    case RowEnd::ended:
        impl.ended = true;
        break;
    case RowEnd::whole:
        break;
    }
    ++m_rows;
    return impl.row.Take();
}

const MapLoadResult& MapRowSource::ReadRest()
{
    while (NextRow()) {
    }
    m_impl.reset();
    return m_result;
}

int ReadThreadsAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void ReadMapCells(Archive& ar, MapStore& store, MapLoadResult& result, MapProgress* progress,
                  const MapReadOptions& options)
{
    ProgressScope bar(progress, CORVANE_TRANSLATE_NOOP("Progress", "Loading Map..."), 0,
                       result.width * result.height);
    store.Reserve();
    RowState state(result.width);
    const std::uint64_t base = ar.GetLoadPosition();
    StorePlacer placer{store};
    const int row = ReadAlikeRows(ar, result, bar, state, placer, options);
    SeekRow(ar, base, result, row);
    store.SetAppended(static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(result.width));
    ReadRowsFrom(ar, store, result, bar, state, row);
    store.Flush();
}

MapLoadResult ScanMap(Archive& ar, MapProgress* progress, CellCounts* counts,
                      const MapReadOptions& options)
{
    if (counts)
        counts->fill(0);
    MapLoadResult result = ReadMapHeader(ar);
    if (result.status != MapLoadResult::loaded)
        return result;
    ProgressScope bar(progress, CORVANE_TRANSLATE_NOOP("Progress", "Loading Map..."), 0,
                       result.width * result.height);
    RowState state(result.width);
    const std::uint64_t base = ar.GetLoadPosition();
    CellCounter counter{counts};
    const int row = ReadAlikeRows(ar, result, bar, state, counter, options);
    SeekRow(ar, base, result, row);
    CountingStore rest(counts);
    ReadRowsFrom(ar, rest, result, bar, state, row);
    if (counts && result.status != MapLoadResult::loaded)
        counts->fill(0);
    return result;
}

std::string FormatCell(MapStore& store, int x, int y)
{
    BYTE cell = 0;
    store.GetCell(x, y, cell);
    const auto& text = Tables().text[cell];
    return std::string(text.data(), 2);
}

namespace {

void WriteHeader(Archive& ar, int width, int height)
{
    char header[32];
    std::snprintf(header, sizeof header, "%d %d\n", width, height);
    ar.WriteString(header);
}

void WriteTrailer(Archive& ar)
{
    ar.WriteString("-1\n");
    ar.WriteString("-1 -1 -1 -1\n");
}

// Formats cells straight into the archive's buffer, two characters each, without a copy.
void FormatCells(Archive& ar, const BYTE* cells, std::size_t count)
{
    const CellTables& t = Tables();
    while (count > 0) {
        std::size_t room = 0;
        char* out = ar.GetSpace(2 * count, room);
        std::size_t n = std::min(count, room / 2);
        if (n == 0) {
            // A buffer too small for a cell.
            ar.Write(t.text[cells[0]].data(), 2);
            n = 1;
        } else {
            std::size_t x = 0;
            // Four cells written at once.
            for (; x + 4 <= n; x += 4) {
                char four[8];
                for (std::size_t i = 0; i < 4; ++i)
                    std::memcpy(four + 2 * i, t.text[cells[x + i]].data(), 2);
                std::memcpy(out + 2 * x, four, sizeof four);
            }
            for (; x < n; ++x)
                std::memcpy(out + 2 * x, t.text[cells[x]].data(), 2);
            ar.CommitSpace(2 * n);
        }
        cells += n;
        count -= n;
    }
}

// The progress of writing rows: the rows that count as done in the file (on disk, when it
// syncs as it is written), so that the bar moves at the disk's pace and its end means the map
// is on disk. Positions that would not move it are not set.
class RowsDone {
public:
    // `first`: where the first row starts in the file.
    RowsDone(Archive& ar, ProgressScope& bar, std::uint64_t first, int width, int height)
        : m_file(ar.GetFile()),
          m_bar(bar),
          m_first(first),
          m_rowBytes(2 * static_cast<std::uint64_t>(std::max(width, 0)) + 1),
          m_height(height)
    {
    }
    void Update()
    {
        const std::uint64_t done = m_file.GetDoneLength();
        if (done > m_first)
            Show(static_cast<int>(
                std::min<std::uint64_t>(m_height, (done - m_first) / m_rowBytes)));
    }
    // Writes out what waits, then puts it on disk a chunk at a time with the position after
    // each: the bar keeps moving through the last flush and reaches its end with it.
    void Finish(Archive& ar)
    {
        ar.Flush();
        while (m_file.SyncStep())
            Update();
        Show(m_height);
    }

private:
    void Show(int rows)
    {
        if (rows <= m_shown)
            return;
        m_shown = rows;
        m_bar.SetPos(rows);
    }

    File& m_file;
    ProgressScope& m_bar;
    std::uint64_t m_first;
    std::uint64_t m_rowBytes;
    int m_height;
    int m_shown = 0;
};

// Reads the store's rows in blocks of about a megabyte: few, large reads of the scratch.
class RowReader {
public:
    RowReader(MapStore& store, int width, int height)
        : m_store(store),
          m_width(static_cast<std::size_t>(std::max(width, 0))),
          m_rows(std::max<std::size_t>(1, kBlock / std::max<std::size_t>(m_width, 1))),
          m_whole(store.HasMap() && width == store.Width() && height <= store.Height()),
          m_cells(m_whole ? m_rows * m_width : m_width)
    {
    }
    const BYTE* Row(int y)
    {
        if (!m_whole) {
            // Columns or rows beyond the store's own map come back as outside cells.
            m_store.GetRow(0, y, static_cast<int>(m_width), m_cells.data());
            return m_cells.data();
        }
        if (!m_loaded || y < m_first || y >= m_first + static_cast<int>(m_rows))
            Load(y);
        return m_cells.data() + static_cast<std::size_t>(y - m_first) * m_width;
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;

    void Load(int y)
    {
        m_first = y;
        m_loaded = true;
        m_store.GetRows(y, static_cast<int>(m_rows), m_cells.data());
    }

    MapStore& m_store;
    std::size_t m_width;
    std::size_t m_rows;
    bool m_whole;
    std::vector<BYTE> m_cells;
    int m_first = 0;
    bool m_loaded = false;
};

// A store for ReadCells that writes each cell to a map file at once: a map read and written
// in one pass, without a scratch. The cells of the file's text go straight from their two
// characters to the two written, without a cell between.
class FormattingStore {
public:
    FormattingStore(Archive& out, int width) : m_out(out), m_width(width) {}
    void Reserve() {}
    void Flush() {}
    void AppendCells(const BYTE* cells, unsigned count)
    {
        const CellTables& t = Tables();
        Append(static_cast<int>(count), [&](char* out, int n) {
            for (int x = 0; x < n; ++x)
                std::memcpy(out + 2 * x, t.text[cells[x]].data(), 2);
            cells += n;
            return n;
        });
    }
    // The cells of `count` pairs of file characters, up to the first with an unknown terrain
    // character; returns how many were taken.
    int AppendPairs(const unsigned char* chars, int count)
    {
        const CellTables& t = Tables();
        return Append(count, [&](char* out, int n) {
            int x = 0;
            for (; x + 4 <= n; x += 4) {
                const std::uint16_t four[4] = {
                    t.normal[PairAt(chars + 2 * x)], t.normal[PairAt(chars + 2 * x + 2)],
                    t.normal[PairAt(chars + 2 * x + 4)], t.normal[PairAt(chars + 2 * x + 6)]};
                if (!four[0] || !four[1] || !four[2] || !four[3])
                    break;
                std::memcpy(out + 2 * x, four, sizeof four);
            }
            for (; x < n; ++x) {
                const std::uint16_t pair = t.normal[PairAt(chars + 2 * x)];
                if (!pair)
                    break;
                std::memcpy(out + 2 * x, &pair, 2);
            }
            chars += 2 * x;
            return x;
        });
    }

private:
    // Formats `count` cells with `format(out, n)`, a piece of a row at a time, with the line
    // ends between the rows; stops where `format` takes fewer cells than offered.
    template <typename Format>
    int Append(int count, Format format)
    {
        int done = 0;
        while (done < count) {
            const int n = std::min(count - done, m_width - m_column);
            std::size_t room = 0;
            char* out = m_out.GetSpace(2 * static_cast<std::size_t>(n) + 1, room);
            const int part = std::min(n, static_cast<int>((room - 1) / 2));
            int taken = 0;
            if (part > 0) {
                taken = format(out, part);
                m_out.CommitSpace(2 * static_cast<std::size_t>(taken));
            } else {
                // A buffer too small for a cell and a line end: one cell through Write.
                char cell[2];
                taken = format(cell, 1);
                m_out.Write(cell, 2 * static_cast<std::size_t>(taken));
            }
            done += taken;
            m_column += taken;
            if (m_column == m_width) {
                m_out.Write("\n", 1);
                m_column = 0;
            }
            if (taken < std::max(part, 1))
                break;
        }
        return done;
    }

    Archive& m_out;
    int m_width;
    int m_column = 0;
};

}  // namespace

void WriteMap(Archive& ar, MapStore& store, int width, int height, MapProgress* progress)
{
    WriteHeader(ar, width, height);
    ProgressScope bar(progress, CORVANE_TRANSLATE_NOOP("Progress", "Saving Map..."), 0, height);
    bar.SetPos(0);  // before the first row: stopping here has written nothing of the map
    RowsDone done(ar, bar, ar.GetPosition(), width, height);
    RowReader rows(store, width, height);
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    for (int y = 0; y < height; ++y) {
        FormatCells(ar, rows.Row(y), w);
        ar.Write("\n", 1);
        done.Update();
    }
    WriteTrailer(ar);
    done.Finish(ar);
}

void WriteBlankMap(Archive& ar, int width, int height, MapProgress* progress)
{
    WriteHeader(ar, width, height);
    ProgressScope bar(progress, CORVANE_TRANSLATE_NOOP("Progress", "Creating Map..."), 0, height);
    bar.SetPos(0);
    RowsDone done(ar, bar, ar.GetPosition(), width, height);
    // Every row is the same text: formatted once, then copied.
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string line;
    line.reserve(2 * w + 1);
    for (std::size_t x = 0; x < w; ++x)
        line.append(Tables().text[0].data(), 2);
    line += '\n';
    for (int y = 0; y < height; ++y) {
        ar.Write(line.data(), line.size());
        done.Update();
    }
    WriteTrailer(ar);
    done.Finish(ar);
}

MapRowWriter::MapRowWriter(Archive& ar, int width, int height)
    : m_ar(ar), m_width(static_cast<std::size_t>(std::max(width, 0)))
{
    WriteHeader(ar, width, height);
}

void MapRowWriter::WriteRow(const BYTE* cells)
{
    FormatCells(m_ar, cells, m_width);
    m_ar.Write("\n", 1);
}

void MapRowWriter::Finish()
{
    WriteTrailer(m_ar);
    m_ar.Flush();
}

MapLoadResult CopyMap(Archive& in, Archive& out, MapProgress* progress)
{
    MapLoadResult result = ReadMapHeader(in);
    if (result.status != MapLoadResult::loaded)
        return result;
    WriteHeader(out, result.width, result.height);
    const std::uint64_t first = out.GetPosition();
    FormattingStore cells(out, result.width);
    ReadCells(in, cells, result, progress,
              CORVANE_TRANSLATE_NOOP("Progress", "Normalizing Map..."));
    if (result.status != MapLoadResult::loaded)
        return result;
    WriteTrailer(out);
    ProgressScope bar(progress, CORVANE_TRANSLATE_NOOP("Progress", "Saving Map..."), 0,
                       result.height);
    RowsDone done(out, bar, first, result.width, result.height);
    done.Finish(out);
    return result;
}
