#include "model/map_format.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Terrain code of each file byte (-1 for none) and elevation of each digit byte (15 for any
// byte that is not one of "0".."9", "A".."F").
struct CellTables {
    std::array<signed char, 256> terrain{};
    std::array<BYTE, 256> elevation{};
    // The two characters WriteMap gives each cell byte.
    std::array<std::array<char, 2>, 256> text{};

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
    }
};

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

MapLoadResult ReadMapHeader(CArchive& ar)
{
    MapLoadResult result;
    std::string header;
    if (!ar.ReadString(header)) {
        result.status = MapLoadResult::emptyFile;
        return result;
    }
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
MapLoadResult ReadMapInto(CArchive& ar, CMapStore& store, CMapProgress* progress, OpenStore open)
{
    MapLoadResult result = ReadMapHeader(ar);
    if (result.status != MapLoadResult::loaded)
        return result;
    if (!open(result.width, result.height)) {
        result.status = MapLoadResult::scratchFailed;
        return result;
    }
    ReadMapCells(ar, store, result, progress);
    return result;
}

}  // namespace

MapLoadResult ReadMap(CArchive& ar, CMapStore& store, const CScratchFolder& folder,
                      CMapProgress* progress)
{
    return ReadMapInto(ar, store, progress,
                       [&](int width, int height) { return store.Create(folder, width, height); });
}

MapLoadResult ReadMap(CArchive& ar, CMapStore& store, const std::string& scratchName,
                      CMapProgress* progress)
{
    return ReadMapInto(ar, store, progress, [&](int width, int height) {
        return store.Open(scratchName, width, height);
    });
}

void ReadMapCells(CArchive& ar, CMapStore& store, MapLoadResult& result, CMapProgress* progress)
{
    const int width = result.width;
    const int height = result.height;
    CProgressScope bar(progress, "Loading Map...", 0, width * height);
    store.Reserve();

    const CellTables& t = Tables();
    std::vector<char> text(2 * static_cast<std::size_t>(width));
    std::vector<BYTE> cells(static_cast<std::size_t>(width));
    // The two characters of the cell read last: what a cell the file lacks repeats.
    char last[2] = {'.', '0'};

    for (int y = 0; y < height; ++y) {
        const std::size_t got = ar.Read(text.data(), text.size());
        const int whole = static_cast<int>(got / 2);
        for (int x = 0; x < whole; ++x) {
            const int terrain = t.terrain[static_cast<unsigned char>(text[2 * x])];
            if (terrain < 0) {
                store.AppendCells(cells.data(), static_cast<UINT>(x));
                bar.SetRun(y * width, y * width + x - 1);
                result.status = MapLoadResult::invalidCell;
                result.row = y;
                result.column = x;
                store.Flush();
                return;
            }
            const unsigned char digit = static_cast<unsigned char>(text[2 * x + 1]);
            const BYTE elevation = t.elevation[digit];
            if (elevation == 15 && digit != 'F' && result.badDigits++ == 0) {
                result.badDigitRow = y;
                result.badDigitColumn = x;
            }
            cells[x] = ComposeCell(terrain, elevation);
        }
        if (whole > 0) {
            last[0] = text[2 * whole - 2];
            last[1] = text[2 * whole - 1];
        }
        store.AppendCells(cells.data(), static_cast<UINT>(whole));
        bar.SetRun(y * width, y * width + whole - 1);
        if (whole == width) {
            ar.SkipLine();
            continue;
        }

        // The file has ended. A lone last character replaces only the first of the pair.
        result.endedEarly = true;
        result.row = y;
        result.column = whole;
        if (got % 2) {
            last[0] = text[got - 1];
            if (t.terrain[static_cast<unsigned char>(last[0])] < 0) {
                result.status = MapLoadResult::invalidCell;
                result.endedEarly = false;
                store.Flush();
                return;
            }
        }
        const BYTE repeat = ComposeCell(t.terrain[static_cast<unsigned char>(last[0])],
                                        t.elevation[static_cast<unsigned char>(last[1])]);
        std::fill(cells.begin(), cells.end(), repeat);
        store.AppendCells(cells.data(), static_cast<UINT>(width - whole));
        bar.SetRun(y * width + whole, y * width + width - 1);
        for (int rest = y + 1; rest < height; ++rest) {
            store.AppendCells(cells.data(), static_cast<UINT>(width));
            bar.SetRun(rest * width, rest * width + width - 1);
        }
        break;
    }
    store.Flush();
    return;
}

std::string FormatCell(CMapStore& store, int x, int y)
{
    BYTE cell = 0;
    store.GetCell(x, y, cell);
    const auto& text = Tables().text[cell];
    return std::string(text.data(), 2);
}

void WriteMap(CArchive& ar, CMapStore& store, int width, int height, CMapProgress* progress)
{
    char header[32];
    std::snprintf(header, sizeof header, "%d %d\n", width, height);
    ar.WriteString(header);

    CProgressScope bar(progress, "Saving Map...", 0, height);
    const CellTables& t = Tables();
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::vector<BYTE> cells(w);
    std::vector<char> line(2 * w + 1);
    line[2 * w] = '\n';
    for (int y = 0; y < height; ++y) {
        // Columns beyond the store's own map come back as outside cells.
        store.GetRow(0, y, width, cells.data());
        char* out = line.data();
        for (std::size_t x = 0; x < w; ++x, out += 2)
            std::memcpy(out, t.text[cells[x]].data(), 2);
        ar.Write(line.data(), line.size());
        bar.SetPos(y + 1);
    }
    ar.WriteString("-1\n");
    ar.WriteString("-1 -1 -1 -1\n");
}
