// SPDX-License-Identifier: MIT
// Work stopped by its progress (WorkCancelled) or cut by a failed write leaves what was there
// before: a save leaves the target as it was and no temporary file, a load or a New leaves no
// scratch once the store built aside is dropped.

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "model/map_file.h"
#include "model/map_fill.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Stops the work at the first position at or past `stopAt` while `text` is shown; `onReport`
// sees every position reported before.
class StopAt : public MapProgress {
public:
    StopAt(std::string text, int stopAt) : m_text(std::move(text)), m_stopAt(stopAt) {}
    void Begin(const char* text, int, int) override { m_shown = text; }
    void End() override { m_shown.clear(); }
    std::function<void(const std::string& text, int pos)> onReport;
    bool stopped = false;

protected:
    void Report(int pos) override
    {
        if (onReport)
            onReport(m_shown, pos);
        if (m_shown == m_text && pos >= m_stopAt) {
            stopped = true;
            throw WorkCancelled();
        }
    }

private:
    std::string m_text;
    int m_stopAt;
    std::string m_shown;
};

// Large enough (12 MB) that a save reaches the disk in more than one chunk, so that a stop
// midway comes while the file is partly on disk.
constexpr int kWidth = 2000;
constexpr int kHeight = 3000;
const std::string kKept = "1 1\n.0\n-1\n-1 -1 -1 -1\n";

// A varied map file of kWidth x kHeight, the same every time.
std::string VariedMap()
{
    std::string text = std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n";
    std::uint32_t seed = 7;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            text +=
                static_cast<char>(TerrainToChar(static_cast<int>((seed >> 16) % TERRAIN_COUNT)));
            text += "0123456789ABCDEF"[(seed >> 8) & 15];
        }
        text += '\n';
    }
    return text + "-1\n-1 -1 -1 -1\n";
}

std::string BlankMap()
{
    std::string text = std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n";
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            text += ".0";
        text += '\n';
    }
    return text + "-1\n-1 -1 -1 -1\n";
}

class WorkCancelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("in.txt", VariedMap());
        dir.write("map.txt", kKept);
        MapLoadResult r = LoadMapFile(dir.file("in.txt"), store, folder, nullptr);
        ASSERT_EQ(r.status, MapLoadResult::loaded);
    }
    // The three ways a map file is written, each to map.txt.
    void Write(const std::string& way, MapProgress* progress)
    {
        if (way == "save")
            SaveMapFile(dir.file("map.txt"), store, kWidth, kHeight, progress);
        else if (way == "blank")
            SaveBlankMapFile(dir.file("map.txt"), kWidth, kHeight, progress);
        else
            CopyMapFile(dir.file("in.txt"), dir.file("map.txt"), progress);
    }
    std::vector<std::string> Files() const { return FolderEntries(dir.path()); }
    // The file a save is writing, through this process's descriptor of it: it has no name
    // while it is written. Empty when there is none.
    std::string WrittenFile() const
    {
        const std::string prefix = dir.path() + "/";
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = fs::read_symlink(e.path(), ec).string();
            if (!ec && target.rfind(prefix, 0) == 0 &&
                (target[prefix.size()] == '#' || target[prefix.size()] == '.'))
                return e.path().string();
        }
        return {};
    }
    // In a child: writes under a file-size limit that a part of the map passes.
    [[noreturn]] void WriteUnderALimit(const std::string& way)
    {
        struct rlimit limit = {40000, 40000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Write(way, nullptr);
        } catch (const FileException& e) {
            const bool named = std::string(e.what()).rfind(dir.file("map.txt") + ": ", 0) == 0;
            std::_Exit(named ? 0 : 5);
        }
        std::_Exit(4);
    }

    TempDir dir;
    ScratchFolder folder{dir.file("cache")};
    MapStore store;
    const std::vector<std::string> kFiles{"cache", "in.txt", "map.txt"};
};

TEST_F(WorkCancelTest, AStoppedSaveLeavesTheTargetAndNoTemporaryFile)
{
    const struct {
        const char* way;
        const char* text;
        int stopAt;
    } rows[] = {
        {"save", "Saving Map...", 0},  // before the first row
        {"save", "Saving Map...", kHeight / 2},
        {"save", "Saving Map...", kHeight},  // in the last flush, before the rename
        {"blank", "Creating Map...", 0},
        {"blank", "Creating Map...", kHeight / 2},
        {"blank", "Creating Map...", kHeight},
        {"copy", "Normalizing Map...", 0},
        {"copy", "Normalizing Map...", kWidth * kHeight / 2},
        {"copy", "Saving Map...", kHeight},
    };
    for (const auto& r : rows) {
        StopAt progress(r.text, r.stopAt);
        EXPECT_THROW(Write(r.way, &progress), WorkCancelled) << r.way << " " << r.stopAt;
        EXPECT_TRUE(progress.stopped) << r.way << " " << r.stopAt;
        EXPECT_EQ(dir.read("map.txt"), kKept) << r.way << " " << r.stopAt;
        EXPECT_EQ(Files(), kFiles) << r.way << " " << r.stopAt;
    }
}

// The file being written is never seen under a name of its own: a crash at any moment leaves
// none behind.
TEST_F(WorkCancelTest, NoTemporaryNameIsEverSeenInTheFolder)
{
    // Looks some fifty times a bar.
    class Look : public MapProgress {
    public:
        explicit Look(std::function<void()> look) : m_look(std::move(look)) {}
        void Begin(const char*, int low, int high) override
        {
            m_step = std::max(1, (high - low) / 50);
            m_nextPos = low;
        }
        void End() override {}
        int looks = 0;

    protected:
        void Report(int pos) override
        {
            ++looks;
            m_look();
            m_nextPos = pos + m_step;
        }

    private:
        std::function<void()> m_look;
        int m_step = 1;
    };
    for (const std::string way : {"save", "blank", "copy"}) {
        Look progress([&] { EXPECT_EQ(Files(), kFiles) << way; });
        Write(way, &progress);
        EXPECT_GE(progress.looks, 3) << way;  // at the start, midway, at the end
        EXPECT_EQ(Files(), kFiles) << way;
    }
}

// The end of the bar means the map is written whole: the last position comes only once every
// byte is in the file (and, as it syncs while it is written, on disk), before the rename.
TEST_F(WorkCancelTest, TheLastPositionComesWithTheWholeMapInTheFile)
{
    for (const std::string way : {"save", "blank", "copy"}) {
        const char* text = way == "blank" ? "Creating Map..." : "Saving Map...";
        StopAt progress(text, kHeight);
        std::string atTheEnd;
        progress.onReport = [&](const std::string& shown, int pos) {
            if (shown != text || pos < kHeight)
                return;
            const std::string written = WrittenFile();
            ASSERT_FALSE(written.empty()) << way;
            atTheEnd = ReadFile(written);
        };
        EXPECT_THROW(Write(way, &progress), WorkCancelled) << way;
        EXPECT_EQ(atTheEnd, way == "blank" ? BlankMap() : VariedMap()) << way;
    }
}

TEST_F(WorkCancelTest, AStoppedLoadOrNewLeavesNoScratch)
{
    const struct {
        const char* name;
        const char* text;
        int stopAt;
    } rows[] = {
        {"load", "Loading Map...", 0},
        {"load", "Loading Map...", kWidth * kHeight / 2},
        {"load", "Loading Map...", kWidth * kHeight - 1},
        {"new", "Creating Map...", 0},
        {"new", "Creating Map...", kWidth * kHeight / 2},
        {"new", "Creating Map...", kWidth * kHeight},
    };
    const std::vector<std::string> before = FolderEntries(folder.Path());
    ASSERT_EQ(before,
              std::vector<std::string>{fs::path(store.GetScratchPath()).filename().string()});
    for (const auto& r : rows) {
        StopAt progress(r.text, r.stopAt);
        {
            MapStore fresh;
            if (std::string(r.name) == "load") {
                EXPECT_THROW(LoadMapFile(dir.file("in.txt"), fresh, folder, &progress),
                             WorkCancelled)
                    << r.name << " " << r.stopAt;
            } else {
                ASSERT_TRUE(fresh.Create(folder, kWidth, kHeight));
                EXPECT_THROW(FillBlankMap(fresh, &progress), WorkCancelled)
                    << r.name << " " << r.stopAt;
            }
            EXPECT_TRUE(progress.stopped) << r.name << " " << r.stopAt;
        }
        EXPECT_EQ(FolderEntries(folder.Path()), before) << r.name << " " << r.stopAt;
    }
    EXPECT_EQ(store.GetLength(), static_cast<std::uint64_t>(kWidth) * kHeight);
}

// Each writer in a child under a file-size limit that a part of the map passes: the write
// fails midway, with an error that names the target, and the target stays as it was.
TEST_F(WorkCancelTest, AWriteErrorMidwayLeavesTheTargetAndNoTemporaryFile)
{
    for (const std::string way : {"save", "blank", "copy"}) {
        EXPECT_EXIT(WriteUnderALimit(way), testing::ExitedWithCode(0), "") << way;
        EXPECT_EQ(dir.read("map.txt"), kKept) << way;
        EXPECT_EQ(Files(), kFiles) << way;
    }
}

}  // namespace
