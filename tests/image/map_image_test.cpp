// WriteMapImage on its own: the rows it asks for, its progress, and what a stopped picture
// leaves behind.

#include "image/map_image.h"

#include <png.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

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

class CountingProgress : public CMapProgress {
public:
    explicit CountingProgress(int stopAt = -1) : m_nStopAt(stopAt) {}
    void Begin(const char* text, int low, int high) override
    {
        label = text;
        range = {low, high};
        m_nNextPos = low;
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
        m_nNextPos = pos + 1;
        if (pos == m_nStopAt)
            throw CWorkCancelled();
    }

private:
    int m_nStopAt;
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
                 CWorkCancelled);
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
    } catch (const CFileException& e) {
        error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_NE(error.find("m.png"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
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
