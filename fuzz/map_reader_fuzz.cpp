// libFuzzer target: any bytes as a map file must load (or be refused) and save without a crash,
// an overflow or a runaway allocation, and what loads must save and load back the same.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/map_file.h"

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/corvane-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Keep each run small: the reader itself accepts maps of up to 45000 x 45000.
    int width = 0;
    int height = 0;
    ParseNumber(ParseNumber(input.substr(0, input.find_first_of("\r\n")), width), height);
    if (static_cast<long long>(width) * height > 100000)
        return 0;

    const std::string in = Folder() + "/in.txt";
    const std::string out = Folder() + "/out.txt";
    FILE* f = std::fopen(in.c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CMapStore store;
    const MapFileLoad load = LoadMapFile(in, store, Folder() + "/dswap.$$$", nullptr);
    if (load.empty || load.map.status != MapLoadResult::loaded)
        return 0;
    SaveMapFile(out, store, load.map.width, load.map.height, nullptr);

    CMapStore again;
    const MapFileLoad reload = LoadMapFile(out, again, Folder() + "/dswap2.$$$", nullptr);
    if (reload.map.status != MapLoadResult::loaded || reload.map.endedEarly ||
        reload.map.width != load.map.width || reload.map.height != load.map.height)
        std::abort();
    for (int y = 0; y < load.map.height; ++y)
        for (int x = 0; x < load.map.width; ++x) {
            BYTE a = 0;
            BYTE b = 0;
            store.GetCell(x, y, a);
            again.GetCell(x, y, b);
            if (a != b)
                std::abort();
        }
    return 0;
}
