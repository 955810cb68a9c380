// SPDX-License-Identifier: MIT
// corvane-map: creates, checks, normalizes, describes and pictures map files with the editor's
// own reading and writing.

#include <getopt.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "image/map_image.h"
#include "model/map_file.h"
#include "model/paint_mode.h"
#include "model/save_file.h"
#include "platform/signal_cleanup.h"
#include "terminal_progress.h"

namespace {

// Each command: its name, the arguments it needs, its synopsis and its help with the exit
// status. The usage and the whole help are made of these.
struct Command {
    const char* name;
    // Counts only the required arguments after the command name. main compares it with argc - 2
    // and looks for the options of render right behind them.
    int arguments;
    // Single spaces must part the words, and the required arguments must come first and in order,
    // because Word() picks the name of a missing argument out of this text.
    const char* synopsis;
    const char* help;
};

constexpr Command kCommands[] = {
    {"new", 3, "new W H OUT",
     "  Writes a blank W x H map (clear, elevation 0) to OUT; 1 <= W, H <= 45000.\n"
     "  Exit status: 0 written; 1 OUT cannot be written; 2 wrong arguments.\n"},
    {"check", 1, "check FILE",
     "  Loads FILE and prints its size; what is wrong and where goes to standard error.\n"
     "  Elevation characters that are not upper-case hexadecimal (they read as 15) are a\n"
     "  warning naming the first and counting the others, and so are rows cut short after a\n"
     "  terrain character (that hex reads with elevation 0).\n"
     "  Exit status: 0 the map loads whole (warnings aside); 1 it cannot be loaded, is refused\n"
     "  or ends early; 2 wrong arguments.\n"},
    {"normalize", 2, "normalize IN OUT",
     "  Loads IN and saves it as OUT in the editor's own form.\n"
     "  Exit status: 0 saved (a file that ends early is a warning); 1 IN cannot be loaded or\n"
     "  OUT written; 2 wrong arguments.\n"},
    {"info", 1, "info [--format text|json] FILE",
     "  Prints the size and the number of hexes of each terrain and elevation, as a table or\n"
     "  with --format json as one JSON object:\n"
     "  {\"width\": W, \"height\": H, \"terrain\": {\"Clear\": N, ...},\n"
     "   \"elevation\": {\"0\": N, ...}}\n"
     "  Exit status: 0 printed (a file that ends early is a warning); 1 FILE cannot be\n"
     "  loaded; 2 wrong arguments.\n"},
    {"render", 2, "render [-n N] [-r X,Y,W,H] [-f] IN OUT.png",
     "  Writes a picture of IN as a palette PNG: one pixel a hex in the colour the editor\n"
     "  draws it in (clear is black), or with -n, --hexes-per-pixel N one pixel a block of\n"
     "  N x N hexes, its top-left hex; -r, --region X,Y,W,H shows only the W x H hexes from\n"
     "  column X, row Y (counted from 0). OUT.png must end in .png unless -f, --force is\n"
     "  given, and must not be IN.\n"
     "  Exit status: 0 written (a file that ends early is a warning); 1 IN cannot be loaded or\n"
     "  OUT.png written; 2 wrong arguments, a region outside the map, or OUT.png refused.\n"},
    {"stats", 1, "stats [--region X,Y,W,H] [--format text|json] FILE",
     "  Counts the hexes of each terrain and elevation, of the whole map or with --region\n"
     "  X,Y,W,H of the W x H hexes from column X, row Y, as a table with percentages or with\n"
     "  --format json as one JSON object:\n"
     "  {\"width\": W, \"height\": H, \"region\": {\"x\": X, \"y\": Y, \"width\": W,\n"
     "   \"height\": H}, \"hexes\": N, \"terrain\": {\"Clear\": N, ...},\n"
     "   \"elevation\": {\"0\": N, ...}}\n"
     "  Exit status: 0 printed (a file that ends early is a warning); 1 FILE cannot be\n"
     "  loaded; 2 wrong arguments or a region outside the map.\n"},
    {"crop", 2, "crop IN OUT --region X,Y,W,H",
     "  Writes the W x H hexes of IN from column X, row Y as a map of their own to OUT.\n"
     "  Exit status: 0 written (a file that ends early is a warning); 1 IN cannot be loaded or\n"
     "  OUT written; 2 wrong arguments or a region outside the map.\n"},
    {"paste", 3, "paste BASE PIECE OUT --at X,Y [--mode both|terrain|elevation]",
     "  Writes BASE to OUT with the map PIECE laid over it, its top-left hex at column X,\n"
     "  row Y (either may be below 0); what falls outside BASE is left out, with a warning.\n"
     "  --mode terrain takes only the terrain of PIECE's hexes and keeps BASE's elevations,\n"
     "  --mode elevation only their elevations; both (the default) takes the whole hexes.\n"
     "  Exit status: 0 written (a file that ends early, or a piece cut at the edges, is a\n"
     "  warning); 1 BASE or PIECE cannot be loaded or OUT written; 2 wrong arguments.\n"},
    {"replace", 2, "replace IN OUT --from MATCH --to CHANGE [--region X,Y,W,H]",
     "  Writes IN to OUT with every hex that --from MATCH finds changed as --to CHANGE says,\n"
     "  in the whole map or with --region X,Y,W,H within that region; says on standard\n"
     "  error how many hexes were found. A TERRAIN is a name of the Terrain menu, letter case\n"
     "  aside (quote names with spaces: \"Light Woods\"), and an elevation is 0 to 15.\n"
     "  MATCH: TERRAIN or any, alone or with :E (that elevation) or :LO-HI (a range).\n"
     "  CHANGE: TERRAIN (its elevation kept), :E (its terrain kept), :+N or :-N (raised or\n"
     "  lowered by N, kept within 0 to 15), or TERRAIN:E, TERRAIN:+N, TERRAIN:-N.\n"
     "  Exit status: 0 written (a file that ends early is a warning); 1 IN cannot be loaded or\n"
     "  OUT written; 2 wrong arguments or a region outside the map.\n"},
};

constexpr const char* kOptionsHelp =
    "Options go anywhere among the arguments, as --option VALUE or --option=VALUE; -- ends\n"
    "them. A map argument of - is standard input or standard output.\n"
    "  -h, --help        print this help, or a command's (corvane-map COMMAND --help)\n"
    "  -V, --version     print the version\n"
    "\n"
    "Messages go to standard error as \"corvane-map: FILE: message\"; standard output holds\n"
    "the result alone.\n"
    "Exit status: 0 done; 1 a file cannot be read or written, or a map is bad; 2 wrong\n"
    "arguments.\n";

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid for the whole run; nullptr means there is no such command.
const Command* FindCommand(const std::string& name)
{
    for (const Command& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

std::string UsageText()
{
    std::string text = "Usage: corvane-map COMMAND ARGUMENTS, or corvane-map [COMMAND] --help\n";
    for (const Command& command : kCommands)
        text += std::string("       corvane-map ") + command.synopsis + "\n";
    return text + "       corvane-map --version\n";
}

// The n-th argument word of a synopsis, counted from 1, options left out.
std::string Word(const std::string& synopsis, int n)
{
    std::vector<std::string> words;
    for (std::size_t start = synopsis.find(' ') + 1, depth = 0; start <= synopsis.size();) {
        std::size_t end = synopsis.find(' ', start);
        end = end == std::string::npos ? synopsis.size() : end;
        const std::string word = synopsis.substr(start, end - start);
        if (word.front() == '[')
            ++depth;
        if (!depth)
            words.push_back(word);
        if (word.back() == ']')
            --depth;
        start = end + 1;
    }
    return n >= 1 && n <= static_cast<int>(words.size()) ? words[n - 1] : std::string();
}

// What was wrong with the arguments, then the usage; exit status 2.
int Usage(const std::string& problem)
{
    // The problem and the usage go to standard error, while help that was asked for goes to
    // standard output and exits with 0.
    std::fprintf(stderr, "corvane-map: %s\n%s", problem.c_str(), UsageText().c_str());
    return 2;
}

int Help(const Command* only)
{
    if (only) {
        std::printf("Usage: corvane-map %s\n%s", only->synopsis, only->help);
        return 0;
    }
    std::fputs("corvane-map: map files of the hex-terrain game server, read and written as the\n"
               "corvane editor reads and writes them.\n\n",
               stdout);
    std::fputs(kOptionsHelp, stdout);
    for (const Command& command : kCommands)
        std::printf("\ncorvane-map %s\n%s", command.synopsis, command.help);
    return 0;
}

// A whole number from 0 to kMaxMapSide, digits only.
bool ParseCount(const std::string& text, int& value)
{
    // At most five digits reach stoi, so it can neither throw nor overflow: the largest is 99999,
    // which the range check then judges. Signs, spaces and empty text are refused, but leading
    // zeros pass, so "00007" reads as 7. A number that is too large has already been stored in
    // value when false is returned.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    value = std::stoi(text);
    return value <= kMaxMapSide;
}

// A map side as the "Map Size" dialog accepts it: digits only, 1 to 45000.
bool ParseSide(const std::string& text, int& side)
{
    // The lower bound is tested second because side holds the new number only once ParseCount has
    // accepted the text.
    return ParseCount(text, side) && side >= 1;
}

// A cell's place as an editor shows it: the file's line (the header is line 1) and the cell
// within it, both counted from 1.
std::string Position(const MapLoadResult& r)
{
    return "line " + std::to_string(r.row + 2) + ", cell " + std::to_string(r.column + 1);
}

// The map read, or the reason it could not be.
struct Loaded {
    // Stays false until Explain() sees the loaded status; until then problem holds the text to
    // show. An early end or bad digits still leave ok true, so callers must look at map for those.
    bool ok = false;
    std::string problem;
    MapLoadResult map;
};

// Sets ok or the problem from the result; false for a map that did not load.
bool Explain(Loaded& loaded)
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
        // Only a reading into a store has a scratch; the tool reads without one.
        loaded.problem = "Cannot open the scratch file.";
        break;
    case MapLoadResult::loaded:
        loaded.ok = true;
        break;
    }
    return loaded.ok;
}

// "-" is standard input or output; the tool reads and writes such a stream by its name.
std::string InputPath(const std::string& argument)
{
    return argument == "-" ? "/dev/stdin" : argument;
}

std::string OutputPath(const std::string& argument)
{
    return argument == "-" ? "/dev/stdout" : argument;
}

// The folder for what a command needs beyond the files it is given: standard input copied.
const ScratchFolder& Scratch()
{
    static const ScratchFolder folder = ScratchFolder::FromEnvironment();
    return folder;
}

// The map file opened to be read a row at a time, with no scratch: its header is read.
class MapReading {
public:
    // With `save`, a map written in place over this very file is read from its old content.
    MapReading(const std::string& path, MapProgress* progress, const MapReadOptions& options,
               SaveFile* save = nullptr)
    {
        OpenMapSource(InputPath(path), m_file, Scratch());
        if (save)
            ReadOldContentWhenInPlace(m_file, *save);
        m_ar.emplace(m_file, Archive::load);
        m_rows.emplace(*m_ar, progress, options);
    }
    MapRowSource& Rows() { return *m_rows; }
    // Reads what is left and says whether the map loads, or why not.
    Loaded Finish()
    {
        Loaded loaded;
        loaded.map = m_rows->ReadRest();
        Explain(loaded);
        return loaded;
    }

private:
    File m_file;
    std::optional<Archive> m_ar;
    std::optional<MapRowSource> m_rows;
};

std::string EarlyEnd(const MapLoadResult& r)
{
    return "The file ends early, at " + Position(r) +
           "; the missing cells repeat the last cell read.";
}

// Empty when every elevation character is "0".."9" or "A".."F".
std::string BadDigits(const MapLoadResult& r)
{
    if (r.badDigits == 0)
        return {};
    // Position() reads row and column, which in the result itself may mark where the file ended
    // early. A copy is pointed at the first bad digit instead, so both places can be reported for
    // one file.
    MapLoadResult first = r;
    first.row = r.badDigitRow;
    first.column = r.badDigitColumn;
    std::string text = "The elevation at " + Position(first) +
                       " is not an upper-case hexadecimal digit and reads as 15";
    // The count is given only when there are several cells, as the text before it already tells of
    // the first.
    if (r.badDigits > 1)
        text += " (" + std::to_string(r.badDigits) + " such cells)";
    return text + ".";
}

// Empty when no row's line ends where its last cell's elevation belongs.
std::string CutRows(const MapLoadResult& r)
{
    if (r.cutRows == 0)
        return {};
    std::string text = "A row is cut short after a terrain character at line " +
                       std::to_string(r.cutRow + 2);
    if (r.cutRows > 1)
        text += " (" + std::to_string(r.cutRows) + " such rows)";
    return text + "; that hex reads with elevation 0.";
}

// A blank map needs no scratch: its rows are written straight to the file.
int New(const char* w, const char* h, const char* out, MapProgress& progress)
{
    int width = 0;
    int height = 0;
    if (!ParseSide(w, width) || !ParseSide(h, height)) {
        std::fprintf(stderr, "corvane-map: Width and height must be whole numbers from 1 to %d\n",
                     kMaxMapSide);
        return 2;
    }
    SaveBlankMapFile(OutputPath(out), width, height, &progress);
    return 0;
}

// The map file read for its result alone, by as many threads as the process may run on;
// with `tally`, each cell byte counted, then the counts summed by terrain and elevation.
Loaded Scan(const char* path, MapProgress& progress, CellTally* tally = nullptr)
{
    File file;
    OpenMapSource(InputPath(path), file, Scratch());
    Loaded loaded;
    CellCounts cells{};
    loaded.map = ScanMapFile(file, &progress, tally ? &cells : nullptr);
    Explain(loaded);
    if (tally) {
        for (int b = 0; b < 256; ++b) {
            tally->terrain[CellTerrain(static_cast<BYTE>(b))] += cells[b];
            tally->elevation[CellElevation(static_cast<BYTE>(b))] += cells[b];
            tally->total += cells[b];
        }
    }
    return loaded;
}

// The size alone is the result; what is wrong is a message.
int Check(const char* path, MapProgress& progress)
{
    const Loaded loaded = Scan(path, progress);
    if (!loaded.ok) {
        std::fprintf(stderr, "corvane-map: %s: %s\n", path, loaded.problem.c_str());
        return 1;
    }
    std::printf("%s: %d x %d\n", path, loaded.map.width, loaded.map.height);
    if (loaded.map.endedEarly)
        std::fprintf(stderr, "corvane-map: %s: %s\n", path, EarlyEnd(loaded.map).c_str());
    if (const std::string bad = BadDigits(loaded.map); !bad.empty())
        std::fprintf(stderr, "corvane-map: %s: Warning: %s\n", path, bad.c_str());
    if (const std::string cut = CutRows(loaded.map); !cut.empty())
        std::fprintf(stderr, "corvane-map: %s: Warning: %s\n", path, cut.c_str());
    return loaded.map.endedEarly ? 1 : 0;
}

// What a map read to work on may be warned about: an early end, unreadable elevations.
void Warn(const char* path, const MapLoadResult& map)
{
    if (map.endedEarly)
        std::fprintf(stderr, "corvane-map: %s: Warning: %s\n", path, EarlyEnd(map).c_str());
    if (const std::string bad = BadDigits(map); !bad.empty())
        std::fprintf(stderr, "corvane-map: %s: Warning: %s\n", path, bad.c_str());
}

// Reads the rest of a map to work on, as the editor opens one: an early end is only a
// warning.
bool Usable(const char* path, const Loaded& loaded)
{
    if (!loaded.ok) {
        std::fprintf(stderr, "corvane-map: %s: %s\n", path, loaded.problem.c_str());
        return false;
    }
    Warn(path, loaded.map);
    return true;
}

bool FinishToUse(const char* path, MapReading& reading, Loaded& loaded)
{
    loaded = reading.Finish();
    return Usable(path, loaded);
}

// Read and written in one pass, without a scratch; OUT is replaced only when IN loads.
int Normalize(const char* in, const char* out, MapProgress& progress)
{
    File file;
    OpenMapSource(InputPath(in), file, Scratch());
    Loaded loaded;
    loaded.map = CopyMapFile(file, OutputPath(out), &progress);
    if (!Explain(loaded)) {
        std::fprintf(stderr, "corvane-map: %s: %s\n", in, loaded.problem.c_str());
        return 1;
    }
    Warn(in, loaded.map);
    return 0;
}

int Info(const char* path, bool json, MapProgress& progress)
{
    CellTally tally;
    const Loaded loaded = Scan(path, progress, &tally);
    if (!Usable(path, loaded))
        return 1;
    const int width = loaded.map.width;
    const int height = loaded.map.height;
    const auto& terrain = tally.terrain;
    const auto& elevation = tally.elevation;
    if (json) {
        // The menu's names need no escaping: letters and spaces.
        std::printf("{\"width\": %d, \"height\": %d, \"terrain\": {", width, height);
        for (int code = 0; code < TERRAIN_COUNT; ++code)
            std::printf("%s\"%s\": %lld", code ? ", " : "", TerrainMenuName(code), terrain[code]);
        std::printf("}, \"elevation\": {");
        for (int e = 0; e < 16; ++e)
            std::printf("%s\"%d\": %lld", e ? ", " : "", e, elevation[e]);
        std::printf("}}\n");
        return 0;
    }
    std::printf("Map Size: %d x %d\n\n%-20s %12s\n", width, height, "Terrain", "Hexes");
    for (int code = 0; code < TERRAIN_COUNT; ++code)
        std::printf("%-20s %12lld\n", TerrainMenuName(code), terrain[code]);
    std::printf("\n%-20s %12s\n", "Elevation", "Hexes");
    for (int e = 0; e < 16; ++e)
        std::printf("%-20d %12lld\n", e, elevation[e]);
    return 0;
}

// A map written a row at a time to OUT, which takes its place only when it is committed.
class MapWriting {
public:
    explicit MapWriting(const std::string& out) : m_save(OutputPath(out)) {}
    SaveFile& Save() { return m_save; }
    void Start(int width, int height)
    {
        m_ar.emplace(m_save.GetFile(), Archive::store);
        m_rows.emplace(*m_ar, width, height);
    }
    void Row(const BYTE* cells) { m_rows->WriteRow(cells); }
    void Commit()
    {
        m_rows->Finish();
        m_ar->Close();
        m_save.Commit();
    }

private:
    SaveFile m_save;
    std::optional<Archive> m_ar;
    std::optional<MapRowWriter> m_rows;
};

// Whether the map's header was accepted and the area, if any, lies within the map. If not,
// the rest is read first, so that what is wrong with the map itself is told of first, and
// `status` is set: 1 for a map that does not load, 2 for an area outside it.
bool ReadyToRead(const char* in, MapReading& reading, const MapImageArea* area, int& status)
{
    const MapLoadResult& map = reading.Rows().Result();
    if (map.status == MapLoadResult::loaded && (!area || area->FitsMap(map.width, map.height)))
        return true;
    Loaded loaded;
    status = 1;
    if (!FinishToUse(in, reading, loaded))
        return false;
    std::fprintf(stderr, "corvane-map: %s: The region %d,%d,%d,%d lies outside the %d x %d map.\n",
                 in, area->x, area->y, area->width, area->height, map.width, map.height);
    status = 2;
    return false;
}

// The whole map as an area, for a command given no region.
MapImageArea WholeMap(const MapLoadResult& map)
{
    MapImageArea area;
    area.width = map.width;
    area.height = map.height;
    return area;
}

int Stats(const char* path, const MapImageArea* region, bool json, MapProgress& progress)
{
    CellTally tally;
    Loaded loaded;
    MapImageArea area;
    if (!region) {
        // The whole map is counted as info counts it, by every thread.
        loaded = Scan(path, progress, &tally);
        if (!Usable(path, loaded))
            return 1;
        area = WholeMap(loaded.map);
    } else {
        area = *region;
        MapReading reading(path, &progress, {});
        int status = 0;
        if (!ReadyToRead(path, reading, &area, status))
            return status;
        while (reading.Rows().RowsRead() < area.y + area.height) {
            const BYTE* row = reading.Rows().NextRow();
            if (!row)
                break;
            if (reading.Rows().RowsRead() > area.y)
                tally.Add(row + area.x, area.width);
        }
        if (!FinishToUse(path, reading, loaded))
            return 1;
    }
    const int width = loaded.map.width;
    const int height = loaded.map.height;
    if (json) {
        std::printf("{\"width\": %d, \"height\": %d, \"region\": {\"x\": %d, \"y\": %d, "
                    "\"width\": %d, \"height\": %d}, \"hexes\": %lld, \"terrain\": {",
                    width, height, area.x, area.y, area.width, area.height, tally.total);
        for (int code = 0; code < TERRAIN_COUNT; ++code)
            std::printf("%s\"%s\": %lld", code ? ", " : "", TerrainMenuName(code),
                        tally.terrain[code]);
        std::printf("}, \"elevation\": {");
        for (int e = 0; e < 16; ++e)
            std::printf("%s\"%d\": %lld", e ? ", " : "", e, tally.elevation[e]);
        std::printf("}}\n");
        return 0;
    }
    const auto percent = [&](long long n) { return 100.0 * static_cast<double>(n) /
                                                   static_cast<double>(tally.total); };
    std::printf("Map Size: %d x %d\nRegion: %d,%d,%d,%d\nHexes: %lld\n\n%-20s %12s %8s\n",
                width, height, area.x, area.y, area.width, area.height, tally.total, "Terrain",
                "Hexes", "Percent");
    for (int code = 0; code < TERRAIN_COUNT; ++code)
        std::printf("%-20s %12lld %7.2f%%\n", TerrainMenuName(code), tally.terrain[code],
                    percent(tally.terrain[code]));
    std::printf("\n%-20s %12s %8s\n", "Elevation", "Hexes", "Percent");
    for (int e = 0; e < 16; ++e)
        std::printf("%-20d %12lld %7.2f%%\n", e, tally.elevation[e], percent(tally.elevation[e]));
    return 0;
}

// The rows above the region's last are read and the region's part of them written; the
// rest of IN is read only to be sure it loads.
int Crop(const char* in, const char* out, const MapImageArea& area, MapProgress& progress)
{
    MapWriting writing(out);
    MapReading reading(in, &progress, {}, &writing.Save());
    int status = 0;
    if (!ReadyToRead(in, reading, &area, status))
        return status;
    writing.Start(area.width, area.height);
    MapRowSource& rows = reading.Rows();
    while (rows.RowsRead() < area.y + area.height) {
        const BYTE* row = rows.NextRow();
        if (!row)
            break;
        if (rows.RowsRead() > area.y)
            writing.Row(row + area.x);
    }
    Loaded loaded;
    if (!FinishToUse(in, reading, loaded))
        return 1;
    writing.Commit();
    return 0;
}

int Replace(const char* in, const char* out, const CellReplace& rule, const MapImageArea* region,
            MapProgress& progress)
{
    MapWriting writing(out);
    MapReading reading(in, &progress, {}, &writing.Save());
    int status = 0;
    if (!ReadyToRead(in, reading, region, status))
        return status;
    MapRowSource& rows = reading.Rows();
    const MapImageArea area = region ? *region : WholeMap(rows.Result());
    writing.Start(rows.Result().width, rows.Result().height);
    std::vector<BYTE> cells(static_cast<std::size_t>(rows.Result().width));
    long long found = 0;
    while (const BYTE* row = rows.NextRow()) {
        const int y = rows.RowsRead() - 1;
        if (y < area.y || y >= area.y + area.height) {
            writing.Row(row);
            continue;
        }
        std::memcpy(cells.data(), row, cells.size());
        found += rule.Apply(cells.data() + area.x, area.width);
        writing.Row(cells.data());
    }
    Loaded loaded;
    if (!FinishToUse(in, reading, loaded))
        return 1;
    writing.Commit();
    std::fprintf(stderr, "corvane-map: %s: %lld hexes replaced.\n", in, found);
    return 0;
}

// BASE and PIECE are both read a row at a time: PIECE's rows as BASE's reach them.
int Paste(const char* base, const char* piece, const char* out, int atX, int atY,
          PaintMode mode, MapProgress& progress)
{
    MapWriting writing(out);
    MapReading under(base, &progress, {}, &writing.Save());
    MapReading over(piece, nullptr, {}, &writing.Save());
    int status = 0;
    if (!ReadyToRead(base, under, nullptr, status) || !ReadyToRead(piece, over, nullptr, status))
        return status;
    MapRowSource& rows = under.Rows();
    MapRowSource& pieceRows = over.Rows();
    const int width = rows.Result().width;
    const int height = rows.Result().height;
    const int pieceWidth = pieceRows.Result().width;
    const int pieceHeight = pieceRows.Result().height;
    // The columns and rows of BASE that the piece covers; long long keeps the sums exact.
    const long long left = std::max(0, atX);
    const long long right = std::min<long long>(width, static_cast<long long>(atX) + pieceWidth);
    const long long top = std::max(0, atY);
    const long long bottom =
        std::min<long long>(height, static_cast<long long>(atY) + pieceHeight);
    writing.Start(width, height);
    std::vector<BYTE> cells(static_cast<std::size_t>(width));
    bool pieceEnded = false;
    while (const BYTE* row = rows.NextRow()) {
        const int y = rows.RowsRead() - 1;
        const BYTE* on = nullptr;
        if (y >= top && y < bottom && left < right) {
            while (pieceRows.RowsRead() <= y - atY && (on = pieceRows.NextRow())) {
            }
            pieceEnded = pieceEnded || !on;
        }
        if (!on) {
            writing.Row(row);
            continue;
        }
        std::memcpy(cells.data(), row, cells.size());
        for (long long x = left; x < right; ++x)
            cells[x] = ApplyBrush(cells[x], on[x - atX], mode);
        writing.Row(cells.data());
    }
    Loaded loaded;
    const bool baseLoads = FinishToUse(base, under, loaded);
    if (!FinishToUse(piece, over, loaded) || !baseLoads || pieceEnded)
        return 1;
    writing.Commit();
    if (left > atX || top > atY || right < static_cast<long long>(atX) + pieceWidth ||
        bottom < static_cast<long long>(atY) + pieceHeight)
        std::fprintf(stderr,
                     "corvane-map: %s: Warning: The %d x %d piece at %d,%d reaches outside the "
                     "%d x %d map; what lies outside is left out.\n",
                     piece, pieceWidth, pieceHeight, atX, atY, width, height);
    return 0;
}

// The options of render.
struct RenderOptions {
    int hexesPerPixel = 1;
    bool region = false;
    bool force = false;
    // Its size is taken from --region, or from the loaded map in Render() when region is false.
    MapImageArea area;
};

// Empty when the value is good, else what is wrong with it.
std::string ParseHexesPerPixel(const std::string& value, RenderOptions& options)
{
    if (!ParseCount(value, options.hexesPerPixel) || options.hexesPerPixel < 1)
        return "--hexes-per-pixel must be a whole number from 1 to " +
               std::to_string(kMaxMapSide) + ", not '" + value + "'";
    return {};
}

std::string ParseRegion(const std::string& value, RenderOptions& options)
{
    std::vector<int> numbers;
    bool good = true;
    for (std::size_t start = 0; good && start <= value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        numbers.push_back(0);
        good = ParseCount(value.substr(start, comma - start), numbers.back());
        start = comma + 1;
    }
    if (!good || numbers.size() != 4 || numbers[2] < 1 || numbers[3] < 1)
        return "--region must be X,Y,W,H (whole numbers, W and H from 1), not '" + value + "'";
    options.region = true;
    options.area.x = numbers[0];
    options.area.y = numbers[1];
    options.area.width = numbers[2];
    options.area.height = numbers[3];
    return {};
}

// Empty when render may write OUT, else why not: a picture has a name that says so, and it
// never takes the place of the map it shows.
std::string RefuseRenderTarget(const std::string& in, const std::string& out, bool force)
{
    if (out == "-")
        return {};
    std::string suffix = out.size() >= 4 ? out.substr(out.size() - 4) : std::string();
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (suffix != ".png" && !force)
        return out + ": The name does not end in .png; --force writes the picture all the same.";
    if (in == "-")
        return {};
    struct stat a {};
    struct stat b {};
    bool same = false;
    if (::stat(in.c_str(), &a) == 0 && ::stat(out.c_str(), &b) == 0) {
        same = a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    } else {
        std::error_code error;
        const auto canonical = [&](const std::string& path) {
            return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
        };
        same = canonical(in) == canonical(out);
    }
    if (same)
        return out + ": This is the map " + in + " itself; its picture would take its place.";
    return {};
}

// The threads that parse the map's bands for render. The picture's own threads deflate its
// bands meanwhile, and the calling thread, which copies every row from the one to the other,
// sets the pace: two or three parsers keep ahead of it, and more would only take processors
// from it and from the deflaters. On one or two processors the calling thread parses too.
// Bands of a quarter of a megabyte keep a band's text and cells in a processor's own cache
// until they are parsed and copied, faster than a megabyte's, most of all on one processor.
MapReadOptions RenderReadOptions()
{
    const int available = ReadThreadsAvailable();
    return {available <= 2 ? 1 : std::clamp(available / 4, 2, 3), std::size_t{1} << 18};
}

// Thrown by the row reader when the map turns out not to load: the picture is dropped.
struct MapNotLoaded {};

// The rows are read in order as the picture asks for them, those between skipped; after the
// last row it needs the rest of the file is read, so that a map that does not load, or loads
// with warnings, is told of as before, and the picture is only kept for a map that loads.
int Render(const char* in, const std::string& out, RenderOptions options, MapProgress& progress)
{
    MapReading reading(in, nullptr, RenderReadOptions());
    MapRowSource& rows = reading.Rows();
    const MapLoadResult& map = rows.Result();
    Loaded loaded;
    MapImageArea& area = options.area;
    if (!options.region) {
        area.width = map.width;
        area.height = map.height;
    }
    area.hexesPerPixel = options.hexesPerPixel;
    if (int status = 0; !ReadyToRead(in, reading, &area, status))
        return status;
    const int lastRow = area.y + (area.PixelHeight() - 1) * area.hexesPerPixel;
    auto readRow = [&](int x, int y, int count, BYTE* cells) {
        const BYTE* row = nullptr;
        while (rows.RowsRead() <= y && (row = rows.NextRow())) {
        }
        if (!row)
            throw MapNotLoaded();
        std::memcpy(cells, row + x, static_cast<std::size_t>(count));
        if (y == lastRow && rows.ReadRest().status != MapLoadResult::loaded)
            throw MapNotLoaded();
    };
    try {
        WriteMapImage(OutputPath(out), readRow, area, &progress);
    } catch (const MapNotLoaded&) {
        FinishToUse(in, reading, loaded);
        return 1;
    } catch (const FileException&) {
        // OUT.png could not be written: what the map itself is told of comes first.
        if (!FinishToUse(in, reading, loaded))
            return 1;
        throw;
    }
    return FinishToUse(in, reading, loaded) ? 0 : 1;
}

// A column and row as X,Y, either below 0 as far as a map's side.
bool ParsePlace(const std::string& value, int& x, int& y)
{
    const std::size_t comma = value.find(',');
    const auto number = [](std::string text, int& n) {
        const bool negative = !text.empty() && text[0] == '-';
        if (negative)
            text.erase(0, 1);
        if (!ParseCount(text, n))
            return false;
        n = negative ? -n : n;
        return true;
    };
    return comma != value.npos && number(value.substr(0, comma), x) &&
           number(value.substr(comma + 1), y);
}

// Everything on the command line, options taken from anywhere in it.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::string format = "text";
    RenderOptions render;
    std::optional<CellMatch> from;
    std::optional<CellChange> to;
    bool at = false;
    int atX = 0;
    int atY = 0;
    PaintMode mode = PaintMode::terrainAndElevation;
    std::vector<std::string> options;  // the long names of those given
    std::vector<std::string> words;    // the command and its arguments
};

enum LongOption { kFormatOption = 256, kFromOption, kToOption, kAtOption, kModeOption };

// Empty when the options parse, else what is wrong.
std::string ParseCommandLine(int argc, char** argv, CommandLine& line)
{
    static const option kOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {"hexes-per-pixel", required_argument, nullptr, 'n'},
        {"region", required_argument, nullptr, 'r'},
        {"force", no_argument, nullptr, 'f'},
        {"format", required_argument, nullptr, kFormatOption},
        {"from", required_argument, nullptr, kFromOption},
        {"to", required_argument, nullptr, kToOption},
        {"at", required_argument, nullptr, kAtOption},
        {"mode", required_argument, nullptr, kModeOption},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;  // its messages name the program by its whole path
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ":hVn:r:f", kOptions, nullptr)) != -1;) {
        // The option as written, without a value joined to it.
        std::string given = argv[optind - 1];
        given = given.substr(0, given.find('='));
        std::string problem;
        for (const option& o : kOptions)
            if (o.name && o.val == c && c != 'h' && c != 'V')
                line.options.push_back(std::string("--") + o.name);
        switch (c) {
        case 'h':
            line.help = true;
            break;
        case 'V':
            line.version = true;
            break;
        case 'n':
            problem = ParseHexesPerPixel(optarg, line.render);
            break;
        case 'r':
            problem = ParseRegion(optarg, line.render);
            break;
        case 'f':
            line.render.force = true;
            break;
        case kFormatOption:
            line.format = optarg;
            if (line.format != "text" && line.format != "json")
                problem = "--format must be text or json, not '" + line.format + "'";
            break;
        case kFromOption:
            line.from.emplace();
            if (!ParseCellMatch(optarg, *line.from))
                problem = "--from must be TERRAIN, TERRAIN:E or TERRAIN:LO-HI (TERRAIN a name "
                          "of the Terrain menu or any, E from 0 to 15), not '" +
                          std::string(optarg) + "'";
            break;
        case kToOption:
            line.to.emplace();
            if (!ParseCellChange(optarg, *line.to))
                problem = "--to must be TERRAIN, :E, :+N, :-N, TERRAIN:E, TERRAIN:+N or "
                          "TERRAIN:-N (TERRAIN a name of the Terrain menu, E and N from 0 to "
                          "15), not '" +
                          std::string(optarg) + "'";
            break;
        case kAtOption:
            line.at = true;
            if (!ParsePlace(optarg, line.atX, line.atY))
                problem = "--at must be X,Y (whole numbers, either may be below 0), not '" +
                          std::string(optarg) + "'";
            break;
        case kModeOption:
            if (std::string(optarg) == "both")
                line.mode = PaintMode::terrainAndElevation;
            else if (std::string(optarg) == "terrain")
                line.mode = PaintMode::terrainOnly;
            else if (std::string(optarg) == "elevation")
                line.mode = PaintMode::elevationOnly;
            else
                problem = "--mode must be both, terrain or elevation, not '" +
                          std::string(optarg) + "'";
            break;
        case ':':
            return "option " + given + " needs a value";
        default:
            return optopt ? std::string("unknown option '-") + static_cast<char>(optopt) + "'"
                          : "unknown option '" + given + "'";
        }
        if (!problem.empty())
            return problem;
    }
    line.words.assign(argv + optind, argv + argc);
    return {};
}

// The options of each command (the help and version aside), and those it cannot go without.
struct CommandOptions {
    const char* name;
    std::vector<std::string> allowed;
    std::vector<std::string> required;
};

const CommandOptions kCommandOptions[] = {
    {"render", {"--hexes-per-pixel", "--region", "--force"}, {}},
    {"info", {"--format"}, {}},
    {"stats", {"--region", "--format"}, {}},
    {"crop", {"--region"}, {"--region"}},
    {"paste", {"--at", "--mode"}, {"--at"}},
    {"replace", {"--from", "--to", "--region"}, {"--from", "--to"}},
};

// Empty when the command takes every option given and is given those it needs.
std::string CheckOptions(const std::string& name, const std::vector<std::string>& given)
{
    static const CommandOptions none{"", {}, {}};
    const CommandOptions* options = &none;
    for (const CommandOptions& o : kCommandOptions)
        if (name == o.name)
            options = &o;
    const auto has = [](const std::vector<std::string>& list, const std::string& option) {
        return std::find(list.begin(), list.end(), option) != list.end();
    };
    for (const std::string& option : given)
        if (!has(options->allowed, option))
            return name + ": " + option + " is not an option of " + name;
    for (const std::string& option : options->required)
        if (!has(given, option))
            return name + ": missing option " + option;
    return {};
}

int Run(int argc, char** argv)
{
    CommandLine line;
    const std::string problem = ParseCommandLine(argc, argv, line);
    if (!problem.empty())
        return Usage(problem);
    if (line.version) {
        std::puts("corvane-map " CORVANE_VERSION);
        return 0;
    }
    if (line.words.empty())
        return line.help ? Help(nullptr) : Usage("no command given");
    const std::string name = line.words[0];
    const Command* command = FindCommand(name);
    if (!command)
        return Usage("unknown command '" + name + "'");
    if (line.help)
        return Help(command);
    const int given = static_cast<int>(line.words.size()) - 1;
    if (given < command->arguments)
        return Usage(name + ": missing argument " + Word(command->synopsis, 1 + given));
    if (given > command->arguments)
        return Usage(name + ": unexpected argument '" + line.words[1 + command->arguments] + "'");
    if (const std::string wrong = CheckOptions(name, line.options); !wrong.empty())
        return Usage(wrong);
    const std::vector<std::string>& words = line.words;
    if (name == "render") {
        const std::string refused = RefuseRenderTarget(words[1], words[2], line.render.force);
        if (!refused.empty())
            return Usage(refused);
    }
    if (name == "paste" && words[1] == "-" && words[2] == "-")
        return Usage("paste: BASE and PIECE cannot both be standard input");
    const MapImageArea* region = line.render.region ? &line.render.area : nullptr;

    InstallSignalCleanup();
    try {
        // What a save of an earlier run left when it was killed goes first.
        for (const Text& note : CleanUpUnfinishedSaves(Scratch()))
            std::fprintf(stderr, "corvane-map: %s\n", note.English().c_str());
        TerminalProgress progress;
        if (name == "new")
            return New(words[1].c_str(), words[2].c_str(), words[3].c_str(), progress);
        if (name == "check")
            return Check(words[1].c_str(), progress);
        if (name == "normalize")
            return Normalize(words[1].c_str(), words[2].c_str(), progress);
        if (name == "render")
            return Render(words[1].c_str(), words[2], line.render, progress);
        if (name == "stats")
            return Stats(words[1].c_str(), region, line.format == "json", progress);
        if (name == "crop")
            return Crop(words[1].c_str(), words[2].c_str(), *region, progress);
        if (name == "paste")
            return Paste(words[1].c_str(), words[2].c_str(), words[3].c_str(), line.atX,
                         line.atY, line.mode, progress);
        if (name == "replace")
            return Replace(words[1].c_str(), words[2].c_str(), CellReplace(*line.from, *line.to),
                           region, progress);
        return Info(words[1].c_str(), line.format == "json", progress);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane-map: %s\n", e.what());
        return 1;
    }
}

}  // namespace

// What is printed is the result: if it did not all reach standard output, say so and fail,
// also when only the close tells (a full disk, a file system across the network).
int main(int argc, char** argv)
{
    const int status = Run(argc, argv);
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int err = errno;
    if (std::fclose(stdout) != 0 || !written) {
        std::fprintf(stderr, "corvane-map: standard output: %s\n",
                     std::strerror(written ? errno : err));
        return status == 0 ? 1 : status;
    }
    return status;
}
