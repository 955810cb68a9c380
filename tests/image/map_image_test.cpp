// SPDX-License-Identifier: MIT
// WriteMapImage on its own: the rows it asks for, its progress, what a stopped picture leaves
// behind, and the same file whatever the number of threads that deflate its bands.

#include "image/map_image.h"

#include <png.h>
#include <sched.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "model/map_colour.h"
#include "model/terrain.h"
#include "platform/file_exception.h"
#include "support/temp_dir.h"

namespace {

// A map held in memory for the test: hex (x, y) is terrain (x + y) % 13 at elevation y % 16.
struct MemoryMap {
    int width;
    int height;
    std::vector<int> rowsRead;

    MapRowReader Reader()
    {
        return [this](int x, int y, int count, BYTE* cells) {
            rowsRead.push_back(y);
            for (int i = 0; i < count; ++i)
                cells[i] = ComposeCell((x + i + y) % TERRAIN_COUNT, y % 16);
        };
    }
};

// A map of runs, as maps are drawn, so that the bands compress as a real map's do.
MapRowReader RunsReader()
{
    return [](int x, int y, int count, BYTE* cells) {
        for (int i = 0; i < count; ++i)
            cells[i] =
                ComposeCell(((x + i) / 37 + y / 11) % TERRAIN_COUNT, ((x + i) / 101 + y) % 16);
    };
}

// The picture's size and its pixels as palette-expanded RGB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;
};

Picture Read(const std::string& path)
{
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
        return Picture{};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

class CountingProgress : public MapProgress {
public:
    explicit CountingProgress(int stopAt = -1) : m_stopAt(stopAt) {}
    void Begin(const char* text, int low, int high) override
    {
        label = text;
        range = {low, high};
        m_nextPos = low;
    }
    void End() override { ++ended; }

    std::string label;
    std::pair<int, int> range;
    std::vector<int> positions;
    int ended = 0;
    std::function<void()> onReport;

protected:
    void Report(int pos) override
    {
        if (onReport)
            onReport();
        positions.push_back(pos);
        m_nextPos = pos + 1;
        if (pos == m_stopAt)
            throw WorkCancelled();
    }

private:
    int m_stopAt;
};

TEST(MapImage, ReadsOnlyTheTopRowOfEachBlockAndCountsPixelRows)
{
    const TempDir dir;
    MemoryMap map{20, 11, {}};
    const MapImageArea area{2, 1, 17, 10, 3};
    ASSERT_TRUE(area.FitsMap(map.width, map.height));
    CountingProgress progress;
    WriteMapImage(dir.file("m.png"), map.Reader(), area, &progress);

    EXPECT_EQ(map.rowsRead, (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(progress.range, (std::pair<int, int>{0, 4}));
    EXPECT_EQ(progress.positions, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(progress.ended, 1);

    const Picture picture = Read(dir.file("m.png"));
    ASSERT_EQ(picture.width, 6);
    ASSERT_EQ(picture.height, 4);
    // Column 1 of the picture is hex x = 5; on row 0 (y = 1) terrain 6, a building: white.
    const png_byte* building = &picture.rgb[3 * 1];
    EXPECT_EQ(building[0], 255);
    EXPECT_EQ(building[1], 255);
    EXPECT_EQ(building[2], 255);
    // Column 5 of row 0 is hex (17, 1): terrain 5, rough, yellow; column 3 of row 1 is hex
    // (11, 4): terrain 2, heavy woods.
    const png_byte* rough = &picture.rgb[3 * 5];
    EXPECT_EQ(rough[0], 255);
    EXPECT_EQ(rough[1], 255);
    EXPECT_EQ(rough[2], 0);
    const png_byte* woods = &picture.rgb[3 * (6 + 3)];
    EXPECT_EQ(woods[0], 0);
    EXPECT_EQ(woods[1], 150);
    EXPECT_EQ(woods[2], 0);
}

TEST(MapImage, AStoppedPictureLeavesTheTargetAsItWas)
{
    const TempDir dir;
    dir.write("m.png", "keep");
    MemoryMap map{50, 40, {}};
    CountingProgress progress(/*stopAt=*/7);
    EXPECT_THROW(WriteMapImage(dir.file("m.png"), map.Reader(), MapImageArea{0, 0, 50, 40, 1},
                               &progress),
                 WorkCancelled);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_EQ(dir.read("m.png"), "keep");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1) << "the half-written picture was left behind";
}

// The picture has no name until it replaces the target: a kill meanwhile leaves nothing.
TEST(MapImage, NoTemporaryNameIsSeenWhileThePictureIsWritten)
{
    for (const bool existing : {false, true}) {
        const TempDir dir;
        if (existing)
            dir.write("m.png", "old");
        const std::vector<std::string> before = FolderEntries(dir.path());
        MemoryMap map{300, 200, {}};
        CountingProgress progress;
        progress.onReport = [&] { EXPECT_EQ(FolderEntries(dir.path()), before) << existing; };
        WriteMapImage(dir.file("m.png"), map.Reader(), MapImageArea{0, 0, 300, 200, 1},
                      &progress);
        EXPECT_EQ(progress.positions.size(), 200u);
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"m.png"});
        EXPECT_EQ(Read(dir.file("m.png")).height, 200);
    }
}

// A write that fails inside libpng (here the file-size limit, as a full disk would) comes back
// as the file's own error, and the half-written picture goes.
TEST(MapImage, AFailedWriteIsTheFilesErrorAndLeavesNothing)
{
    const TempDir dir;
    MemoryMap map{400, 300, {}};
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 2000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    try {
        WriteMapImage(dir.file("m.png"), map.Reader(), MapImageArea{0, 0, 400, 300, 1}, nullptr);
    } catch (const FileException& e) {
        error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_NE(error.find("m.png"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// The rows are deflated in bands by as many threads as asked for: a band's rows depend on the
// picture's width alone, so every thread count gives the same file, and it decodes (libpng
// checks each chunk's CRC and the stream's Adler-32) to the colour of each pixel's hex. The
// shapes: one hex; bands whose last is cut short; rows wider than a band's bytes; a column.
TEST(MapImage, EveryThreadCountWritesTheSameValidPicture)
{
    const struct {
        MapImageArea area;
        int mapWidth;
        int mapHeight;
    } shapes[] = {
        {{0, 0, 1, 1, 1}, 1, 1},
        {{0, 0, 1000, 1200, 1}, 1000, 1200},
        {{3, 2, 997, 1301, 1}, 1000, 1310},
        {{0, 0, 45000, 30, 1}, 45000, 30},
        {{0, 0, 3, 9000, 1}, 3, 9000},
        {{1, 0, 2999, 1700, 3}, 3000, 1700},
    };
    const auto& palette = MapPixelPalette();
    const MapRowReader reader = RunsReader();
    for (const auto& shape : shapes) {
        const MapImageArea& area = shape.area;
        const std::string name = std::to_string(area.width) + "x" + std::to_string(area.height) +
                                 "/" + std::to_string(area.hexesPerPixel);
        const TempDir dir;
        std::string first;
        for (const int threads : {1, 2, 3, 7}) {
            WriteMapImage(dir.file("m.png"), reader, area, nullptr, threads);
            const std::string bytes = ReadBytes(dir.file("m.png"));
            if (threads == 1) {
                first = bytes;
                continue;
            }
            EXPECT_TRUE(bytes == first) << name << " differs with " << threads << " threads";
        }
        const Picture picture = Read(dir.file("m.png"));
        ASSERT_EQ(picture.width, area.PixelWidth()) << name;
        ASSERT_EQ(picture.height, area.PixelHeight()) << name;
        std::vector<BYTE> cells(static_cast<std::size_t>(area.width));
        int wrong = 0;
        for (int py = 0; py < picture.height; ++py) {
            reader(area.x, area.y + py * area.hexesPerPixel, area.width, cells.data());
            for (int px = 0; px < picture.width; ++px) {
                const COLORREF colour =
                    palette[cells[static_cast<std::size_t>(px) * area.hexesPerPixel]];
                const png_byte* rgb =
                    &picture.rgb[3 * (static_cast<std::size_t>(py) * picture.width + px)];
                wrong += rgb[0] != GetRValue(colour) || rgb[1] != GetGValue(colour) ||
                         rgb[2] != GetBValue(colour);
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
}

// Stopped, failed to read or failed to write while bands are being deflated: the error comes
// out as it was raised, the threads are gone, and the target is as it was.
TEST(MapImage, AnErrorWhileBandsAreInFlightLeavesTheTargetAsItWas)
{
    struct ReadFailed {};
    enum Failure { stopped, readFailed, writeFailed };
    for (const Failure failure : {stopped, readFailed, writeFailed}) {
        for (const int threads : {1, 2, 7}) {
            const TempDir dir;
            dir.write("m.png", "keep");
            // Bands of 262 rows, twice as many as seven threads keep in flight, so that a
            // write failing at the first megabyte of a picture that hardly compresses is
            // seen before the reading ends however the threads are scheduled; the stop and the
            // read failure come in the third band.
            MemoryMap map{2000, 12000, {}};
            const MapImageArea area{0, 0, map.width, map.height, 1};
            const MapRowReader noise = map.Reader();
            const MapRowReader reader = [&](int x, int y, int count, BYTE* cells) {
                if (failure == readFailed && y == 600)
                    throw ReadFailed();
                noise(x, y, count, cells);
            };
            CountingProgress progress(failure == stopped ? 700 : -1);
            struct rlimit old {};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
            const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
            if (failure == writeFailed) {
                struct rlimit small = old;
                small.rlim_cur = 4000;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            }
            std::string error;
            try {
                WriteMapImage(dir.file("m.png"), reader, area, &progress, threads);
                error = "written";
            } catch (const WorkCancelled&) {
                error = "stopped";
            } catch (const ReadFailed&) {
                error = "read failed";
            } catch (const FileException& e) {
                error = e.what();
            }
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldSignal);
            const std::string expected[] = {"stopped", "read failed", "m.png"};
            EXPECT_NE(error.find(expected[failure]), std::string::npos)
                << error << " with " << threads << " threads";
            EXPECT_EQ(progress.ended, 1);
            if (failure == writeFailed) {
                EXPECT_LT(map.rowsRead.size(), static_cast<std::size_t>(map.height))
                    << "the write failed only at the end";
            }
            EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"m.png"});
            EXPECT_EQ(dir.read("m.png"), "keep");
        }
    }
}

// The default number of threads is what the process may run on, so that taskset is heeded.
TEST(MapImage, TheThreadsAreTheProcessorsTheProcessMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(MapImageThreads(), CPU_COUNT(&all));
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(MapImageThreads(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

TEST(MapImage, AnAreaFitsOnlyInsideTheMap)
{
    const struct {
        MapImageArea area;
        bool fits;
    } rows[] = {
        {{0, 0, 10, 5, 1}, true},   {{9, 4, 1, 1, 1}, true},   {{0, 0, 10, 5, 45000}, true},
        {{1, 0, 10, 5, 1}, false},  {{0, 1, 10, 5, 1}, false}, {{-1, 0, 2, 2, 1}, false},
        {{0, 0, 0, 5, 1}, false},   {{0, 0, 10, 5, 0}, false}, {{10, 0, 1, 1, 1}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.area.FitsMap(10, 5), row.fits)
            << row.area.x << "," << row.area.y << "," << row.area.width << ","
            << row.area.height << " /" << row.area.hexesPerPixel;
}

}  // namespace
