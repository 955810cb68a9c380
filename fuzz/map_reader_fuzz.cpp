// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes as a map file must load (or be refused) and save without a crash,
// an overflow or a runaway allocation, and what loads must save and load back the same.

#include "map_reader_fuzz.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/map_file.h"
#include "support/temp_dir.h"

namespace {

const TempDir& Folder()
{
    static const TempDir folder("corvane-fuzz");
    return folder;
}

// Whether the file read a row at a time, serially, gives what loading it into `store` gave:
// the result and, for a map that loads, every row.
bool RowsMatch(const std::string& path, MapStore& store, const MapLoadResult& load)
{
    File file;
    if (!file.Open(path, File::modeRead))
        std::abort();
    Archive ar(file, Archive::load);
    MapRowSource source(ar);
    std::vector<BYTE> expected(static_cast<std::size_t>(std::max(load.width, 0)));
    int y = 0;
    while (const BYTE* row = source.NextRow()) {
        if (load.status == MapLoadResult::loaded) {
            store.GetRow(0, y, load.width, expected.data());
            if (std::memcmp(row, expected.data(), expected.size()) != 0)
                return false;
        }
        ++y;
    }
    const MapLoadResult& r = source.ReadRest();
    return r.status == load.status && r.width == load.width && r.height == load.height &&
           r.row == load.row && r.column == load.column && r.endedEarly == load.endedEarly &&
           r.badDigits == load.badDigits && r.badDigitRow == load.badDigitRow &&
           r.badDigitColumn == load.badDigitColumn && r.cutRows == load.cutRows &&
           r.cutRow == load.cutRow &&
           y == (load.status == MapLoadResult::loaded ? load.height : std::max(load.row, 0));
}

}  // namespace

FuzzOutcome FuzzMapReader(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    int width = 0;
    int height = 0;
    ParseNumber(ParseNumber(input.substr(0, input.find_first_of("\r\n")), width), height);
    if (static_cast<long long>(width) * height > kFuzzMaxCells)
        return FuzzOutcome::skipped;

    const std::string in = Folder().file("in.txt");
    const std::string out = Folder().file("out.txt");
    FILE* f = std::fopen(in.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();  // the fuzzer's own folder must take the input

    // Loaded by bands of a few rows, so that the rows the bands leave to the serial reader fall
    // anywhere in a band; the rows read one at a time must match. One thread: a thread started
    // for each input would have libFuzzer look for leaks after each.
    MapStore store;
    const MapLoadResult load =
        LoadMapFile(in, store, Folder().file("dswap.$$$"), nullptr, MapReadOptions{1, 64});
    if (!RowsMatch(in, store, load))
        return FuzzOutcome::mismatch;
    if (load.status != MapLoadResult::loaded)
        return FuzzOutcome::refused;
    SaveMapFile(out, store, load.width, load.height, nullptr);

    MapStore again;
    const MapLoadResult reload = LoadMapFile(out, again, Folder().file("dswap2.$$$"), nullptr);
    if (reload.status != MapLoadResult::loaded || reload.endedEarly ||
        reload.width != load.width || reload.height != load.height)
        return FuzzOutcome::mismatch;
    std::vector<BYTE> a(static_cast<std::size_t>(load.width));
    std::vector<BYTE> b(a.size());
    for (int y = 0; y < load.height; ++y) {
        store.GetRow(0, y, load.width, a.data());
        again.GetRow(0, y, load.width, b.data());
        if (std::memcmp(a.data(), b.data(), a.size()) != 0)
            return FuzzOutcome::mismatch;
    }
    return FuzzOutcome::roundTripped;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (FuzzMapReader(data, size) == FuzzOutcome::mismatch)
        std::abort();
    return 0;
}
