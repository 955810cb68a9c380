// SPDX-License-Identifier: MIT
#include "model/cell_block_text.h"

#include <sys/mman.h>

#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/archive.h"
#include "platform/file.h"

namespace {

// Converts a block to and from its two clipboard forms. The text form runs the map format's row
// writer and row source over a file held in memory, so holes and parity are lost on the way. The
// cells form is a version line, a size line and two byte arrays of equal size, built and parsed
// directly here. Reading either form gives a block only once the whole input has been accepted;
// input that fails part way yields none of its rows.
constexpr std::string_view kCellsVersionLine = "corvane-cells 1\n";

// A file in memory: the map format's reader and writer work on files, and the clipboard's
// text never needs to touch the disk.
void OpenMemoryFile(File& file)
{
    // The file is anonymous memory, freed when its last descriptor closes; MFD_CLOEXEC keeps it
    // from programs this process starts.
    const int fd = ::memfd_create("corvane-block", MFD_CLOEXEC);
    if (fd < 0)
        throw FileException::FromErrno(errno, "memfd");
    file.Attach(fd, "clipboard");
}

}  // namespace

// For a 3 x 2 block this is 12 + 2 * 7 + 15 = 41. The 12 leaves room for two five-digit sizes, and
// widening before the product keeps large blocks from overflowing int.
std::uint64_t CellBlockTextBytes(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // "W H\n", the rows, then "-1\n-1 -1 -1 -1\n".
    return 12 + static_cast<std::uint64_t>(height) * (2 * static_cast<std::uint64_t>(width) + 1) +
           15;
}

std::string CellBlockToText(const CellBlock& block)
{
    File file;
    OpenMemoryFile(file);
    {
        // The inner scope destroys the writer and the archive before the file's length is taken
        // below.
        Archive ar(file, Archive::store);
        MapRowWriter writer(ar, block.Width(), block.Height());
        std::vector<MapCell> row(static_cast<std::size_t>(std::max(block.Width(), 0)));
        for (int y = 0; y < block.Height(); ++y) {
            const MapCell* cells = block.Row(y);
            const std::uint8_t* held = block.HeldRow(y);
            // A hole's stored cell may be anything, since SetHolds leaves it alone, so zero is
            // written in its place.
            for (std::size_t x = 0; x < row.size(); ++x)
                row[x] = held[x] ? cells[x] : MapCell{0};
            writer.WriteRow(row.data());
        }
        writer.Finish();
    }
    std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
    std::size_t done = 0;
    // A read may return fewer bytes than asked, so it repeats from where it stopped. Zero bytes
    // ends it, and the resize cuts the unread tail.
    while (done < text.size()) {
        const std::size_t n = file.ReadAt(done, text.data() + done, text.size() - done);
        if (n == 0)
            break;
        done += n;
    }
    text.resize(done);
    return text;
}

CellBlockFromTextResult CellBlockFromText(std::string_view text)
{
    File file;
    OpenMemoryFile(file);
    file.Write(text.data(), text.size());
    // Writing left the position at the end of the text; the archive has to load from the start.
    file.Seek(0, File::begin);
    CellBlockFromTextResult result;
    Archive ar(file, Archive::load);
    MapRowSource source(ar);
    if (source.Result().status != MapLoadResult::loaded) {
        result.map = source.Result();
        return result;
    }
    CellBlock block(source.Result().width, source.Result().height);
    const std::size_t width = static_cast<std::size_t>(block.Width());
    // A null row ends the loop early without deciding the outcome; the status from ReadRest does
    // that.
    for (int y = 0; y < block.Height(); ++y) {
        const BYTE* row = source.NextRow();
        if (!row)
            break;
        std::copy(row, row + width, block.Row(y));
    }
    result.map = source.ReadRest();
    // The block is handed over only now, so rows read before an error never reach the caller.
    if (result.map.status == MapLoadResult::loaded)
        result.block = std::move(block);
    return result;
}

// A 2 x 1 block of parity 1 gives the version line, "2 1 1" and a newline, then two cell bytes and
// two held bytes. Cells under holes go out as stored; CellBlockFromCells zeroes them.
std::string CellBlockToCells(const CellBlock& block)
{
    std::string data(kCellsVersionLine);
    data += std::to_string(block.Width()) + ' ' + std::to_string(block.Height()) + ' ' +
            std::to_string(block.ColumnParity()) + '\n';
    for (int y = 0; y < block.Height(); ++y)
        data.append(reinterpret_cast<const char*>(block.Row(y)),
                    static_cast<std::size_t>(block.Width()));
    for (int y = 0; y < block.Height(); ++y)
        data.append(reinterpret_cast<const char*>(block.HeldRow(y)),
                    static_cast<std::size_t>(block.Width()));
    return data;
}

std::optional<CellBlock> CellBlockFromCells(std::string_view data)
{
    // Data shorter than the version line just compares unequal, as substr clips its count.
    if (data.substr(0, kCellsVersionLine.size()) != kCellsVersionLine)
        return std::nullopt;
    data.remove_prefix(kCellsVersionLine.size());
    const std::size_t end = data.find('\n');
    if (end == std::string_view::npos || end > 32)
        return std::nullopt;
    // Exactly "W H P": three numbers, one blank between them.
    int numbers[3] = {};
    const char* p = data.data();
    const char* const last = data.data() + end;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == last || *p != ' ')
                return std::nullopt;
            ++p;
        }
        // from_chars skips no blanks and reports overflow as an error, so a doubled space or an
        // oversized number is refused. A minus sign does parse; the range check below catches
        // negative values.
        const auto [next, error] = std::from_chars(p, last, numbers[i]);
        if (error != std::errc{} || next == p)
            return std::nullopt;
        p = next;
    }
    if (p != last)
        return std::nullopt;
    const int width = numbers[0];
    const int height = numbers[1];
    const int parity = numbers[2];
    if (width < 1 || width > kMaxMapSide || height < 1 || height > kMaxMapSide ||
        (parity != 0 && parity != 1))
        return std::nullopt;
    data.remove_prefix(end + 1);
    const std::size_t hexes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The length must match exactly, 12 bytes for 3 x 2. Checking it before the block is made
    // keeps a short input from causing a large allocation, and keeps every index below inside the
    // data.
    if (data.size() != 2 * hexes)
        return std::nullopt;
    CellBlock block(width, height, 0, parity);
    const auto* cells = reinterpret_cast<const std::uint8_t*>(data.data());
    const std::uint8_t* held = cells + hexes;
    for (int y = 0; y < height; ++y) {
        MapCell* row = block.Row(y);
        std::uint8_t* heldRow = block.HeldRow(y);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            // Terrain is checked only for held hexes, since a hole's cell byte is dropped. In a 3
            // x 2 block, hex (1, 1) has i = 4: its cell is byte 4 and its held mark byte 10.
            if (held[i] > 1 || (held[i] && CellTerrain(cells[i]) >= TERRAIN_COUNT))
                return std::nullopt;
            heldRow[x] = held[i];
            row[x] = held[i] ? cells[i] : MapCell{0};
        }
    }
    return block;
}
