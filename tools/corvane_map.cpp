// corvane-map: creates, checks, normalizes and describes map files with the editor's own
// reading and writing.

#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "model/map_file.h"
#include "private_scratch.h"
#include "terminal_progress.h"

namespace {

constexpr const char* kUsage =
    "Usage: corvane-map new W H OUT | check FILE | normalize IN OUT | info FILE | --help\n";

constexpr const char* kHelp =
    "corvane-map: map files of the hex-terrain game server, read and written as the corvane\n"
    "editor reads and writes them.\n"
    "\n"
    "  corvane-map new W H OUT      write a blank W x H map (clear, elevation 0); 1 <= W, H <= "
    "45000\n"
    "  corvane-map check FILE       load FILE; print its size, or what is wrong and where\n"
    "  corvane-map normalize IN OUT load IN and save it as OUT in the editor's own form\n"
    "  corvane-map info FILE        size and the number of hexes of each terrain and elevation\n"
    "\n"
    "Exit status: 0 done, 1 the map cannot be loaded or written, 2 wrong arguments.\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// A map side as the "Map Size" dialog accepts it: digits only, 1 to 45000.
bool ParseSide(const char* text, int& side)
{
    if (!*text || std::strlen(text) > 5)
        return false;
    side = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        side = side * 10 + (*p - '0');
    }
    return side >= 1 && side <= kMaxMapSide;
}

// A cell's place as an editor shows it: the file's line (the header is line 1) and the cell
// within it, both counted from 1.
std::string Position(const MapLoadResult& r)
{
    return "line " + std::to_string(r.row + 2) + ", cell " + std::to_string(r.column + 1);
}

// The map loaded into a private store, or the reason it could not be.
struct Loaded {
    bool ok = false;
    std::string problem;
    MapLoadResult map;
};

// Sets ok or the problem from the result; false for a map that did not load.
bool Explain(Loaded& loaded, const CMapStore* store = nullptr)
{
    const MapLoadResult& r = loaded.map;
    switch (r.status) {
    case MapLoadResult::emptyFile:
        loaded.problem = "The file is empty.";
        break;
    case MapLoadResult::sizeTooSmall:
    case MapLoadResult::sizeTooLarge:
        loaded.problem = HeaderMessage(r);
        break;
    case MapLoadResult::invalidCell:
        loaded.problem = "Invalid terrain character at " + Position(r) + ".";
        break;
    case MapLoadResult::scratchFailed:
        loaded.problem = std::string("Cannot open the scratch file: ") +
                         (store ? store->GetOpenError().what() : "");
        break;
    case MapLoadResult::loaded:
        loaded.ok = true;
        break;
    }
    return loaded.ok;
}

Loaded Load(const std::string& path, CMapStore& store, const std::string& scratch,
            CMapProgress& progress)
{
    Loaded loaded;
    loaded.map = LoadMapFile(path, store, scratch, &progress);
    Explain(loaded, &store);
    return loaded;
}

std::string EarlyEnd(const MapLoadResult& r)
{
    return "The file ends early, at " + Position(r) +
           "; the missing cells repeat the last cell read.";
}

// A blank map needs no scratch: its rows are written straight to the file.
int New(const char* w, const char* h, const char* out, CMapProgress& progress)
{
    int width = 0;
    int height = 0;
    if (!ParseSide(w, width) || !ParseSide(h, height)) {
        std::fprintf(stderr, "corvane-map: Width and height must be whole numbers from 1 to %d\n",
                     kMaxMapSide);
        return 2;
    }
    SaveBlankMapFile(out, width, height, &progress);
    return 0;
}

int Check(const char* path, CMapStore& store, const std::string& scratch, CMapProgress& progress)
{
    const Loaded loaded = Load(path, store, scratch, progress);
    if (!loaded.ok) {
        std::printf("%s: %s\n", path, loaded.problem.c_str());
        return 1;
    }
    if (loaded.map.endedEarly) {
        std::printf("%s: %d x %d. %s\n", path, loaded.map.width, loaded.map.height,
                    EarlyEnd(loaded.map).c_str());
        return 1;
    }
    std::printf("%s: %d x %d\n", path, loaded.map.width, loaded.map.height);
    return 0;
}

// Loads a map to work on, as the editor opens one: an early end is only a warning.
bool LoadToUse(const char* path, CMapStore& store, const std::string& scratch,
               CMapProgress& progress, Loaded& loaded)
{
    loaded = Load(path, store, scratch, progress);
    if (!loaded.ok) {
        std::fprintf(stderr, "corvane-map: %s: %s\n", path, loaded.problem.c_str());
        return false;
    }
    if (loaded.map.endedEarly)
        std::fprintf(stderr, "corvane-map: %s: Warning: %s\n", path, EarlyEnd(loaded.map).c_str());
    return true;
}

// Read and written in one pass, without a scratch; OUT is replaced only when IN loads.
int Normalize(const char* in, const char* out, CMapProgress& progress)
{
    Loaded loaded;
    loaded.map = CopyMapFile(in, out, &progress);
    if (!Explain(loaded)) {
        std::fprintf(stderr, "corvane-map: %s: %s\n", in, loaded.problem.c_str());
        return 1;
    }
    if (loaded.map.endedEarly)
        std::fprintf(stderr, "corvane-map: %s: Warning: %s\n", in, EarlyEnd(loaded.map).c_str());
    return 0;
}

int Info(const char* path, CMapStore& store, const std::string& scratch, CMapProgress& progress)
{
    Loaded loaded;
    if (!LoadToUse(path, store, scratch, progress, loaded))
        return 1;

    const int width = loaded.map.width;
    const int height = loaded.map.height;
    std::array<long long, 16> terrain{};
    std::array<long long, 16> elevation{};
    std::vector<BYTE> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        store.GetRow(0, y, width, row.data());
        for (BYTE cell : row) {
            ++terrain[CellTerrain(cell)];
            ++elevation[CellElevation(cell)];
        }
    }
    std::printf("Map Size: %d x %d\n\n%-20s %12s\n", width, height, "Terrain", "Hexes");
    for (int code = 0; code < TERRAIN_COUNT; ++code)
        std::printf("%-20s %12lld\n", DescribeTerrain(static_cast<MapCell>(code)).c_str(),
                    terrain[code]);
    std::printf("\n%-20s %12s\n", "Elevation", "Hexes");
    for (int e = 0; e < 16; ++e)
        std::printf("%-20d %12lld\n", e, elevation[e]);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    const bool known = (command == "new" && argc == 5) || (command == "check" && argc == 3) ||
                       (command == "normalize" && argc == 4) || (command == "info" && argc == 3);
    if (!known)
        return Usage();

    try {
        CPrivateScratch scratch;
        CMapStore store;
        CTerminalProgress progress;
        if (command == "new")
            return New(argv[2], argv[3], argv[4], progress);
        if (command == "check")
            return Check(argv[2], store, scratch.Path(), progress);
        if (command == "normalize")
            return Normalize(argv[2], argv[3], progress);
        return Info(argv[2], store, scratch.Path(), progress);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane-map: %s\n", e.what());
        return 1;
    }
}
