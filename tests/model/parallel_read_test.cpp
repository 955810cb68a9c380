// SPDX-License-Identifier: MIT
// The threads that parse a map's rows of the same length must give exactly what the serial
// reader gives: the cells, the result with its counts for warnings, the error and its place,
// and the progress, for any file. Each input is read serially (threads 0) and then with one
// and with several threads, with bands of one row, of a few rows and of the default size, so
// that a row the threads leave to the serial reader falls first, last and inside a band.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/recording_progress.h"
#include "model/map_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Stops the work at the first report at or past `stopAt`.
class StoppingProgress : public MapProgress {
public:
    explicit StoppingProgress(int stopAt) : m_stopAt(stopAt) {}
    void Begin(const char*, int, int) override {}
    void End() override {}

protected:
    void Report(int pos) override
    {
        if (pos >= m_stopAt)
            throw WorkCancelled();
    }

private:
    int m_stopAt;
};

// A W x H map of every terrain and elevation, rows of 2W + 1 bytes; `row(y, text)` may change
// each row's text before it goes in, `tail` follows the rows.
template <typename EditRow>
std::string MapWith(int width, int height, EditRow row,
                    const std::string& tail = "-1\n-1 -1 -1 -1\n", const std::string& header = "")
{
    static const char kTerrain[] = ".'\"^~%@#+=&:-";
    std::string text =
        header.empty() ? std::to_string(width) + " " + std::to_string(height) + "\n" : header;
    for (int y = 0; y < height; ++y) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            const unsigned h = static_cast<unsigned>(x * 7 + y * 13 + x * y);
            line += kTerrain[h % 13];
            line += "0123456789ABCDEF"[(h / 13) % 16];
        }
        line += '\n';
        row(y, line);
        text += line;
    }
    return text + tail;
}

std::string Map(int width, int height, const std::string& tail = "-1\n-1 -1 -1 -1\n")
{
    return MapWith(
        width, height, [](int, std::string&) {}, tail);
}

struct Input {
    std::string name;
    std::string bytes;
};

// Maps that each put one thing the threads must leave to the serial reader at a row of their
// own, among regular rows.
std::vector<Input> TargetedInputs()
{
    const int w = 9;
    const int h = 12;
    auto at = [](int row, auto edit) {
        return [row, edit](int y, std::string& line) {
            if (y == row)
                edit(line);
        };
    };
    return {
        {"1 x 1", "1 1\n.0\n-1\n-1 -1 -1 -1\n"},
        {"1 x 1 without a trailer", "1 1\n^7\n"},
        {"1 x 1 without a line end", "1 1\n^7"},
        {"regular", Map(w, h)},
        {"regular, 1 column", Map(1, 40)},
        {"regular, 45000 columns", Map(45000, 2)},
        {"a bad terrain character in the middle",
         MapWith(w, h, at(6, [](std::string& l) { l[6] = 'X'; }))},
        {"a bad terrain character in the last row",
         MapWith(w, h, at(h - 1, [](std::string& l) { l[16] = 'X'; }))},
        {"a line end for a terrain character",
         MapWith(w, h, at(5, [](std::string& l) { l[4] = '\n'; }))},
        {"every row CR LF",
         MapWith(w, h, [](int, std::string& l) { l.insert(l.size() - 1, "\r"); })},
        {"one row CR LF",
         MapWith(w, h, at(7, [](std::string& l) { l.insert(l.size() - 1, "\r"); }))},
        {"a row ended by a CR alone",
         MapWith(w, h, at(3, [](std::string& l) { l.back() = '\r'; }))},
        {"a row a cell too long", MapWith(w, h, at(4, [](std::string& l) { l.insert(0, ".0"); }))},
        {"a row a character too long",
         MapWith(w, h, at(4, [](std::string& l) { l.insert(0, "."); }))},
        {"a row a cell short", MapWith(w, h, at(4, [](std::string& l) { l.erase(0, 2); }))},
        {"a row cut after its last terrain character",
         MapWith(w, h, at(8, [](std::string& l) { l.erase(l.size() - 2, 1); }))},
        {"a line end where an elevation belongs",
         MapWith(w, h, at(2, [](std::string& l) { l[5] = '\n'; }))},
        {"a CR where an elevation belongs",
         MapWith(w, h, at(9, [](std::string& l) { l[3] = '\r'; }))},
        {"a CR where the last elevation belongs",
         MapWith(w, h, at(9, [](std::string& l) { l[l.size() - 2] = '\r'; }))},
        {"bad elevation digits in several rows", MapWith(w, h,
                                                         [](int y, std::string& l) {
                                                             if (y % 4 == 1)
                                                                 l[2 * (y % 9) + 1] = "gz?"[y % 3];
                                                         })},
        {"a NUL elevation and a NUL terrain", MapWith(w, h,
                                                      [](int y, std::string& l) {
                                                          if (y == 3)
                                                              l[1] = '\0';
                                                          if (y == 10)
                                                              l[4] = '\0';
                                                      })},
        {"a short last row", MapWith(w, h, at(h - 1, [](std::string& l) { l.erase(7); }), "")},
        {"a last row without its line end",
         MapWith(w, h, at(h - 1, [](std::string& l) { l.pop_back(); }), "")},
        {"the file ends inside a middle row", Map(w, h, "").substr(0, 5 + 19 * 6 + 11)},
        {"the file ends after a middle row", Map(w, h, "").substr(0, 5 + 19 * 6)},
        {"no trailer", Map(w, h, "")},
        {"a CR LF trailer", Map(w, h, "-1\r\n-1 -1 -1 -1\r\n")},
        {"a trailer of other text", Map(w, h, "the end\n")},
        {"more rows than the header says", Map(w, h, Map(w, 3).substr(4))},
        {"a CR LF header", MapWith(
                               w, h, [](int, std::string&) {}, "", "9 12\r\n")},
        {"a header ended by a CR alone", MapWith(
                                             w, h, [](int, std::string&) {}, "", "9 12\r")},
        {"a byte-order mark and blanks in the header",
         MapWith(
             w, h, [](int, std::string&) {}, "", "\xEF\xBB\xBF  9   12 extra\n")},
        {"a refused header", "0 4\n.0\n"},
    };
}

// Every map the repository holds: the fuzz corpus, the crashes the fuzzer found, the examples.
std::vector<Input> RepositoryInputs()
{
    std::vector<Input> inputs;
    for (const char* folder :
         {CORVANE_FUZZ_DIR "/corpus", CORVANE_FUZZ_DIR "/crashes", CORVANE_EXAMPLES_DIR}) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            inputs.push_back(
                {file.filename().string(), std::string(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>())});
        }
    }
    return inputs;
}

// The ways of reading compared with the serial reader.
std::vector<MapReadOptions> ParallelWays()
{
    std::vector<MapReadOptions> ways;
    for (const int threads : {1, 4})
        for (const std::size_t band : {std::size_t{1}, std::size_t{60}, std::size_t{0}})
            ways.push_back({threads, band});
    ways.push_back({-1, 0});  // as the editor reads
    return ways;
}

struct Loaded {
    std::string result;
    std::vector<std::string> events;
    std::vector<int> positions;
    std::string cells;  // the whole map as the store gives it, when it loaded
    bool dirty = false;
    std::uint64_t length = 0;
};

Loaded Load(const TempDir& dir, const MapReadOptions& options)
{
    File file;
    EXPECT_TRUE(file.Open(dir.file("in.txt"), File::modeRead));
    Archive ar(file, Archive::load);
    MapStore store;
    RecordingProgress progress;
    const MapLoadResult r = ReadMap(ar, store, dir.file("dswap.$$$"), &progress, options);
    Loaded loaded{Describe(r), progress.events, progress.positions,
                  {},          store.IsDirty(), store.GetLength()};
    if (r.status == MapLoadResult::loaded) {
        loaded.cells.resize(static_cast<std::size_t>(r.width) * r.height);
        store.GetRows(0, r.height, reinterpret_cast<BYTE*>(loaded.cells.data()));
    }
    return loaded;
}

// The result, progress and cell counts of the map read a row at a time, as check and info
// read it before they had threads; `rows` gets every row given, in order. Every row but the
// first `early` is left to ReadRest.
Loaded RowByRow(const TempDir& dir, CellCounts& counts, std::string* given = nullptr,
                const MapReadOptions& options = {0, 0}, int early = -1)
{
    File file;
    EXPECT_TRUE(file.Open(dir.file("in.txt"), File::modeRead));
    Archive ar(file, Archive::load);
    RecordingProgress progress;
    MapRowSource rows(ar, &progress, options);
    while (rows.RowsRead() != early) {
        const BYTE* row = rows.NextRow();
        if (!row)
            break;
        for (int x = 0; x < rows.Result().width; ++x)
            ++counts[row[x]];
        if (given)
            given->append(reinterpret_cast<const char*>(row),
                          static_cast<std::size_t>(rows.Result().width));
    }
    const MapLoadResult& r = rows.ReadRest();
    if (r.status != MapLoadResult::loaded)
        counts.fill(0);
    return {Describe(r), progress.events, progress.positions, {}, false, 0};
}

Loaded Scan(const TempDir& dir, const MapReadOptions& options, CellCounts& counts)
{
    RecordingProgress progress;
    const MapLoadResult r = ScanMapFile(dir.file("in.txt"), &progress, &counts, options);
    return {Describe(r), progress.events, progress.positions, {}, false, 0};
}

void ExpectSame(const Loaded& got, const Loaded& want, const std::string& name)
{
    EXPECT_EQ(got.result, want.result) << name;
    EXPECT_EQ(got.events, want.events) << name;
    EXPECT_EQ(got.positions, want.positions) << name;
    EXPECT_TRUE(got.cells == want.cells) << name << ": the cells differ";
    EXPECT_EQ(got.dirty, want.dirty) << name;
    EXPECT_EQ(got.length, want.length) << name;
}

void ExpectEveryWayReadsAsTheSerialReader(const std::vector<Input>& inputs)
{
    for (const Input& input : inputs) {
        TempDir dir;
        dir.write("in.txt", input.bytes);
        const Loaded serial = Load(dir, {0, 0});
        CellCounts rowCounts{};
        std::string rows;
        const Loaded rowByRow = RowByRow(dir, rowCounts, &rows);
        for (const MapReadOptions& way : ParallelWays()) {
            const std::string name = input.name + ", " + std::to_string(way.threads) +
                                     " threads, bands of " + std::to_string(way.bandBytes);
            ExpectSame(Load(dir, way), serial, name + ", loaded");
            CellCounts counts{};
            ExpectSame(Scan(dir, way, counts), rowByRow, name + ", scanned");
            EXPECT_TRUE(counts == rowCounts) << name << ": the cell counts differ";
            // The row source with threads gives the same rows, in order, and the same result,
            // whether they are all taken or the rest is left to ReadRest midway.
            for (const int early : {-1, 5}) {
                CellCounts sourceCounts{};
                std::string sourceRows;
                ExpectSame(RowByRow(dir, sourceCounts, &sourceRows, way, early), rowByRow,
                           name + ", a row at a time, " + std::to_string(early));
                if (early < 0) {
                    EXPECT_TRUE(sourceRows == rows) << name << ": the rows given differ";
                }
            }
        }
    }
}

TEST(ParallelRead, GivesWhatTheSerialReaderGivesOnEveryMapInTheRepository)
{
    const std::vector<Input> inputs = RepositoryInputs();
    ASSERT_GE(inputs.size(), 12u);
    ExpectEveryWayReadsAsTheSerialReader(inputs);
}

TEST(ParallelRead, GivesWhatTheSerialReaderGivesWhereRowsAreNotAlike)
{
    ExpectEveryWayReadsAsTheSerialReader(TargetedInputs());
}

// A stop while the threads parse ends the reading as a stop of the serial reader does, with
// the threads gone before their memory is (the sanitizers see to that).
TEST(ParallelRead, AStopMidwayEndsTheReading)
{
    TempDir dir;
    const int w = 50;
    const int h = 400;
    dir.write("in.txt", Map(w, h));
    for (const int stopAt : {0, w * h / 3, w * h - 1}) {
        for (const MapReadOptions& way : ParallelWays()) {
            StoppingProgress progress(stopAt);
            {
                MapStore store;
                EXPECT_THROW(
                    LoadMapFile(dir.file("in.txt"), store, dir.file("dswap.$$$"), &progress, way),
                    WorkCancelled)
                    << stopAt;
            }
            CellCounts counts{};
            EXPECT_THROW(ScanMapFile(dir.file("in.txt"), &progress, &counts, way), WorkCancelled)
                << stopAt;
            File file;
            ASSERT_TRUE(file.Open(dir.file("in.txt"), File::modeRead));
            Archive ar(file, Archive::load);
            MapRowSource rows(ar, &progress, way);
            EXPECT_THROW(rows.ReadRest(), WorkCancelled) << stopAt;
        }
    }
}

// As taskset limits it: the CPUs the process may run on, not those the machine has.
TEST(ParallelRead, CountsTheCpusTheProcessMayRunOn)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int limited = ReadThreadsAvailable();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(limited, 1);
    EXPECT_EQ(ReadThreadsAvailable(), CPU_COUNT(&all));
}

}  // namespace
