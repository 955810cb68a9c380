// SPDX-License-Identifier: MIT
#include "model/map_store.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "model/cell_run_writer.h"
#include "support/temp_dir.h"

namespace {

// Exercises a MapStore over one scratch file in a temporary folder, checking what the store
// answers and, in places, the bytes that lie on disk. A test opens the store with a width and
// height, appends cells row after row, and then reads or paints by coordinates. A cell is one
// byte, elevation in the high four bits and terrain in the low four, found at offset y * width +
// x. The fixture is built anew for each test, so no scratch file carries over. Cases that change
// limits or mounts for a whole process run in a child and report through its exit code.
class MapStoreTest : public ::testing::Test {
protected:
    std::string scratch() const { return dir.file("dswap.$$$"); }
    // Leaves the store complete and dirty, because AppendBlock marks a change; tests that watch
    // the flag clear it afterwards. A failed ASSERT here returns only from this helper, so the
    // calling test still runs on.
    void openBlank(MapStore& store, int w, int h)
    {
        ASSERT_TRUE(store.Open(scratch(), w, h));
        std::vector<BYTE> zeros(static_cast<std::size_t>(w) * h, 0);
        store.AppendBlock(zeros.data(), static_cast<unsigned>(zeros.size()));
    }
    TempDir dir;
};

TEST_F(MapStoreTest, NeverOpenedStoreHasNoMap)
{
    MapStore store;
    BYTE cell = 0;
    EXPECT_FALSE(store.GetCell(0, 0, cell));
    // A refused read still writes the outside value 15; the cell starts as 0 so that a read which
    // left it alone would show.
    EXPECT_EQ(cell, 15);
    const BYTE brush = 0x24;
    EXPECT_FALSE(store.SetCell(0, 0, brush));
    EXPECT_FALSE(store.IsDirty());
    EXPECT_FALSE(std::filesystem::exists(scratch()));
}

TEST_F(MapStoreTest, BoundsOfAThreeByTwoMap)
{
    MapStore store;
    ASSERT_TRUE(store.Open(scratch(), 3, 2));
    // Terrain i with elevation 0 makes each byte equal to its own offset, so cell (2, 1) must read
    // 1 * 3 + 2 = 5.
    for (int i = 0; i < 6; ++i)
        store.AppendCell(static_cast<BYTE>(i), 0);
    // Checking only the offset would not do: (3, 0) gives 3, which is the valid offset of (0, 1).
    // Each coordinate has to be held against its own bound, and both below zero and at the size
    // itself.
    const struct {
        int x, y;
        bool inside;
        BYTE cell;
    } rows[] = {
        {0, 0, true, 0x00}, {2, 1, true, 0x05}, {1, 1, true, 0x04}, {3, 0, false, 15},
        {0, 2, false, 15},  {-1, 0, false, 15}, {0, -1, false, 15}, {2, -1, false, 15},
    };
    for (const auto& r : rows) {
        // 0x77 is none of the expected values, so a cell the store failed to write is noticed.
        BYTE cell = 0x77;
        EXPECT_EQ(store.GetCell(r.x, r.y, cell), r.inside) << r.x << "," << r.y;
        EXPECT_EQ(cell, r.cell) << r.x << "," << r.y;
        // Inside the map this writes back the value just read, so the rows that follow still see
        // the loaded cells.
        EXPECT_EQ(store.SetCell(r.x, r.y, cell), r.inside);
    }
}

TEST_F(MapStoreTest, AppendRules)
{
    MapStore store;
    ASSERT_TRUE(store.Open(scratch(), 2, 2));
    // Only four bits of elevation fit into a cell: 0xFF ends as F above terrain 4, giving the byte
    // 0xF4 expected in the file below.
    store.AppendCell(4, 0xFF);
    EXPECT_FALSE(store.IsDirty());  // appending cells is loading, not a change

    const BYTE block[4] = {1, 2, 3, 4};
    store.AppendBlock(block, 4);  // 1 + 4 > 4: written whole or not at all
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetLength(), 1u);

    // 1 + 3 = 4 fills the map exactly, which is still accepted, and unlike single cells a block
    // counts as a change.
    store.AppendBlock(block, 3);
    EXPECT_TRUE(store.IsDirty());
    store.AppendCell(5, 5);  // complete: nothing more
    // Appended bytes may still be held in memory, so they are flushed before the file is read
    // directly.
    store.Flush();
    EXPECT_EQ(dir.read("dswap.$$$"), std::string("\xF4\x01\x02\x03", 4));
}

TEST_F(MapStoreTest, SetCellWithTheValueHeldChangesNothing)
{
    MapStore store;
    ASSERT_TRUE(store.Open(scratch(), 3, 2));
    for (int i = 0; i < 6; ++i)
        store.AppendCell(0, 0);
    // Flushed before the first stat, so that loaded bytes still waiting to be written cannot move
    // the modification time later.
    store.Flush();
    struct stat before {};
    ::stat(scratch().c_str(), &before);

    const BYTE same = 0;
    EXPECT_TRUE(store.SetCell(1, 1, same));
    EXPECT_FALSE(store.IsDirty());
    struct stat after {};
    ::stat(scratch().c_str(), &after);
    // The clean flag alone would not show that the file was left alone; an unmoved modification
    // time speaks for no write at all.
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);

    const BYTE water2 = 0x24;
    EXPECT_TRUE(store.SetCell(1, 1, water2));
    EXPECT_TRUE(store.IsDirty());
    // Offset 1 * 3 + 1 = 4 is the fifth byte. It is expected in the file without a Flush. The
    // length 6 is given because the literal starts with a NUL, where a plain C string would end.
    EXPECT_EQ(dir.read("dswap.$$$"), std::string("\0\0\0\0\x24\0", 6));
}

// Every byte GetRow delivers is written by it: past the end of the file 0, outside columns 15,
// whatever the buffer held before.
TEST_F(MapStoreTest, RowPastTheEndOfTheFileOverwritesASentinelBuffer)
{
    MapStore store;
    ASSERT_TRUE(store.Open(scratch(), 4, 3));
    for (int i = 0; i < 6; ++i)  // row 0 whole, row 1 half; the load stopped there
        store.AppendCell(static_cast<BYTE>(i % 13 + 1), 1);
    // The loaded bytes are 0x11 to 0x16, so row 1 begins with 0x15 and 0x16 and has two cells the
    // file lacks. The span from -2 with count 8 thus gives two outside cells, the two loaded ones,
    // two zeros and two more outside cells.
    const struct {
        int x, y, count;
        std::string expected;
    } rows[] = {
        {0, 1, 4, std::string("\x15\x16\0\0", 4)},
        {-2, 1, 8, std::string("\x0F\x0F\x15\x16\0\0\x0F\x0F", 8)},
        {0, 2, 4, std::string(4, '\0')},
        {-1, 2, 6, std::string("\x0F\0\0\0\0\x0F", 6)},
        {3, 0, 3, std::string("\x14\x0F\x0F", 3)},
        {0, 3, 2, std::string("\x0F\x0F", 2)},
    };
    for (const auto& r : rows) {
        // One byte more than asked for, so that a write past the count overwrites the last 0xA5.
        std::vector<BYTE> cells(static_cast<std::size_t>(r.count) + 1, 0xA5);
        store.GetRow(r.x, r.y, r.count, cells.data());
        EXPECT_EQ(std::string(cells.begin(), cells.end() - 1), r.expected) << r.x << "," << r.y;
        EXPECT_EQ(cells.back(), 0xA5) << "written past the count";
    }
}

// The bytes of a flush that failed are not counted: the length is what reached the file.
[[noreturn]] void FlushPastAFileSizeLimit(const std::string& name)
{
    // The limit holds for the whole process from here on, which is why this runs in a child. A
    // write that crosses it may be cut short at 1000 bytes, and the next one then fails.
    struct rlimit limit = {1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    MapStore store;
    // Each step that goes wrong has its own exit code, so the reported status tells which one it
    // was. std::_Exit runs no destructors, so the store is not closed on the way out.
    if (!store.Open(name, 100, 100))
        std::_Exit(3);
    std::vector<BYTE> ones(3000, 1);
    // 3000 cells fit the map of 10000 but not the limit of 1000. The append stands outside the try
    // because the error is expected from Flush.
    store.AppendBlock(ones.data(), 3000);
    try {
        store.Flush();
        std::_Exit(4);
    } catch (const FileException&) {
    }
    const std::uint64_t onDisk = store.GetLengthOnDisk();
    // The file may hold more than the store counts, when part of a failed write arrived, but the
    // store must not count bytes the file lacks.
    if (store.GetLength() > onDisk || onDisk > 1000)
        std::_Exit(5);
    // What the store counts reads back as written; the next append goes where the file ends.
    BYTE cell = 0;
    // With a length of 0 there is no written cell to compare, and GetCell would rightly give 0
    // instead of 1.
    if (store.GetLength() > 0 && (!store.GetCell(0, 0, cell) || cell != 1))
        std::_Exit(6);
    std::_Exit(0);
}

TEST_F(MapStoreTest, FailedFlushKeepsOnlyTheWrittenLength)
{
    // The function runs in a child process, so the lowered limit does not reach the other tests.
    // The empty pattern accepts whatever the child prints to stderr.
    EXPECT_EXIT(FlushPastAFileSizeLimit(scratch()), testing::ExitedWithCode(0), "");
}

TEST_F(MapStoreTest, ReadsPastTheEndOfAShortFileAsClear)
{
    MapStore store;
    ASSERT_TRUE(store.Open(scratch(), 4, 2));
    store.AppendCell(3, 2);
    BYTE cell = 0x77;
    EXPECT_TRUE(store.GetCell(0, 0, cell));
    EXPECT_EQ(cell, 0x23);
    // Offset 7 lies inside the map but past the single byte loaded: the read succeeds and gives 0,
    // unlike a place outside the map, which fails and gives 15.
    EXPECT_TRUE(store.GetCell(3, 1, cell));
    EXPECT_EQ(cell, 0x00);

    BYTE row[6];
    store.GetRow(-1, 0, 6, row);
    EXPECT_EQ(std::vector<BYTE>(row, row + 6), (std::vector<BYTE>{15, 0x23, 0, 0, 0, 15}));
    store.GetRow(0, 2, 2, row);
    EXPECT_EQ(std::vector<BYTE>(row, row + 2), (std::vector<BYTE>{15, 15}));

    // Painting beyond the end extends the file.
    const BYTE ice = 0x0C;
    // The cell lands at offset 5 of a file one byte long. Offsets 1 to 4 become a gap that has to
    // read as 0, which the check of (0, 1) at offset 4 confirms.
    EXPECT_TRUE(store.SetCell(1, 1, ice));
    EXPECT_TRUE(store.GetCell(1, 1, cell));
    EXPECT_EQ(cell, 0x0C);
    EXPECT_TRUE(store.GetCell(0, 1, cell));
    EXPECT_EQ(cell, 0x00);
}

TEST_F(MapStoreTest, RowSpanMatchesSingleCells)
{
    MapStore store;
    ASSERT_TRUE(store.Open(scratch(), 5, 3));
    for (int i = 0; i < 15; ++i)
        store.AppendCell(static_cast<BYTE>(i % 13), static_cast<BYTE>(i));
    // The ranges take spans over every edge: x = -2 covers columns -2 to 1, x = 5 lies wholly to
    // the right, and rows -1 and 3 are just outside. The fifteen loaded bytes all differ, so a
    // span shifted by a column cannot pass.
    for (int y = -1; y <= 3; ++y)
        for (int x = -2; x <= 5; ++x) {
            BYTE span[4];
            store.GetRow(x, y, 4, span);
            for (int i = 0; i < 4; ++i) {
                BYTE one = 0;
                // The result is not needed, since a refused read also sets the cell, to 15, and
                // the span must hold the same value there.
                store.GetCell(x + i, y, one);
                EXPECT_EQ(span[i], one) << x + i << "," << y;
            }
        }
}

TEST_F(MapStoreTest, FailedOpenKeepsSizeAndHasNoMap)
{
    MapStore store;
    // A map is opened first so that the failing Open has a size to keep and a dirty flag to clear.
    openBlank(store, 3, 2);
    EXPECT_TRUE(store.IsDirty());

    testing::internal::CaptureStdout();
    EXPECT_FALSE(store.Open(dir.file("no-such-folder/dswap.$$$"), 10, 10));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error Opening File: " + std::to_string(FileException::fileNotFound) + "\n");
    EXPECT_EQ(store.GetOpenError().GetCause(), FileException::fileNotFound);

    // The old size outlives the old map, so a width above zero does not prove that there is a map;
    // HasMap tells that.
    EXPECT_EQ(store.Width(), 3);
    EXPECT_EQ(store.Height(), 2);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_FALSE(store.HasMap());
    BYTE cell = 0;
    EXPECT_FALSE(store.GetCell(0, 0, cell));
    EXPECT_EQ(cell, 15);
    EXPECT_FALSE(store.SetCell(0, 0, cell));
    store.AppendCell(1, 1);  // no map: nothing happens
    const BYTE b = 0;
    store.AppendBlock(&b, 1);
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(MapStoreTest, SecondStoreOnTheSameFileIsRefusedAndLeavesTheFirstIntact)
{
    MapStore first;
    openBlank(first, 3, 2);
    const BYTE fire = 0x0A;
    first.SetCell(2, 1, fire);

    MapStore second;
    testing::internal::CaptureStdout();
    // Open empties the file it gets, so the refusal has to come before any truncation, or the six
    // bytes of the first store would be lost.
    EXPECT_FALSE(second.Open(scratch(), 3, 2));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error Opening File: " + std::to_string(FileException::sharingViolation) + "\n");

    BYTE cell = 0;
    EXPECT_TRUE(first.GetCell(2, 1, cell));
    EXPECT_EQ(cell, 0x0A);
    EXPECT_EQ(dir.read("dswap.$$$").size(), 6u);
}

TEST_F(MapStoreTest, LinksPlantedUnderTheScratchNameAreNotFollowed)
{
    dir.write("precious", "keep me");
    // Following the link would empty the target, as opening truncates.
    ASSERT_EQ(::symlink(dir.file("precious").c_str(), scratch().c_str()), 0);
    MapStore store;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(store.Open(scratch(), 2, 2));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(dir.read("precious"), "keep me");

    // link() fails when the new name exists, so the symbolic link has to go first.
    ASSERT_EQ(::unlink(scratch().c_str()), 0);
    // A hard link is the same file under a second name, so a check for symbolic links alone would
    // not notice it.
    ASSERT_EQ(::link(dir.file("precious").c_str(), scratch().c_str()), 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(store.Open(scratch(), 2, 2));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(dir.read("precious"), "keep me");
}

TEST_F(MapStoreTest, CloseGivesUpTheMapButKeepsTheFile)
{
    MapStore store;
    openBlank(store, 3, 2);
    store.Flush();
    store.Close();
    BYTE cell = 0;
    EXPECT_FALSE(store.GetCell(0, 0, cell));
    EXPECT_EQ(cell, 15);
    EXPECT_FALSE(store.IsDirty());
    // Unlike a failed Open, which keeps the earlier size, Close sets it back to zero.
    EXPECT_EQ(store.Width(), 0);
    EXPECT_EQ(dir.read("dswap.$$$").size(), 6u);
    ASSERT_TRUE(store.Open(scratch(), 1, 1));  // and a later map can have the file again
}

TEST_F(MapStoreTest, OpenTruncatesTheEarlierMap)
{
    MapStore store;
    openBlank(store, 3, 2);
    // The store is opened again without a Close while it holds the same file itself; that must not
    // count as a sharing violation, and nothing of the old map may reach the new file.
    ASSERT_TRUE(store.Open(scratch(), 2, 1));
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(dir.read("dswap.$$$"), "");
    EXPECT_EQ(store.Width(), 2);
}

// A file-size limit stands in for a full disk: the error must surface as FileException.
[[noreturn]] void AppendPastAFileSizeLimit(const std::string& name)
{
    struct rlimit limit = {1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    MapStore store;
    if (!store.Open(name, 100, 100))
        std::_Exit(3);
    std::vector<BYTE> zeros(2048, 0);
    int cause = 0;
    // The four blocks come to 8192 bytes, which fit the map of 10000, so none is dropped for lack
    // of room. Both calls stand in the try because the error may come as soon as an append has to
    // write, or only at the flush.
    try {
        for (int i = 0; i < 4; ++i)
            store.AppendBlock(zeros.data(), 2048);
        store.Flush();
    } catch (const FileException& e) {
        cause = e.GetCause();
    }
    // The cause stays 0 if nothing was thrown, so a swallowed error ends with 4 just as a wrong
    // cause does.
    std::_Exit(cause == FileException::fileTooLarge ? 0 : 4);
}

TEST_F(MapStoreTest, WriteErrorsAreThrownNotSwallowed)
{
    EXPECT_EXIT(AppendPastAFileSizeLimit(scratch()), testing::ExitedWithCode(0), "");
}

// A 1 MiB file system of the test's own stands in for a full disk; the child needs the right to
// mount one (exit 77 when it has not).
[[noreturn]] void ReserveOnASmallDisk(const std::string& folder)
{
    // The order matters: the child first gets a mount namespace of its own, then makes its mounts
    // private so that nothing spreads back to the parent, and only then mounts the small disk,
    // which vanishes with the child.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
        std::_Exit(77);
    MapStore store;
    // 2000 * 1000 cells need 2000000 bytes, while the disk holds 1048576.
    if (!store.Open(folder + "/dswap.$$$", 2000, 1000))
        std::_Exit(3);
    try {
        store.Reserve();
    } catch (const FileException& e) {
        const bool says =
            std::string(e.what()).find("not enough free disk space") != std::string::npos;
        // A refusal must also leave the file empty, with no part of the space taken.
        std::_Exit(e.GetCause() == FileException::diskFull && says && store.GetLengthOnDisk() == 0
                       ? 0
                       : 4);
    }
    std::_Exit(5);
}

TEST_F(MapStoreTest, ReserveRefusesAMapTheDiskCannotHold)
{
    MapStore store;
    ASSERT_TRUE(store.Open(scratch(), 100, 100));
    store.Reserve();
    // Reserving makes sure of room for 10000 cells without lengthening the file, so unloaded cells
    // still count as past its end.
    EXPECT_EQ(store.GetLengthOnDisk(), 0u);

    const std::string folder = dir.file("small");
    std::filesystem::create_directory(folder);
    // A plain fork instead of EXPECT_EXIT, because there are three outcomes to tell apart: passed,
    // failed, and no right to mount, which skips the test.
    const pid_t child = ::fork();
    // The child must not come back from this call, or it would go on to run the remaining tests a
    // second time.
    if (child == 0)
        ReserveOnASmallDisk(folder);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status means something only if the child ended by exiting and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no right to mount a small file system here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

namespace {

TEST_F(MapStoreTest, SetRowWritesTheRunInsideTheMapAndMarksOnlyARealChange)
{
    // Clipping keeps the columns inside: from -1 with count 6 the run covers -1 to 4, of which 0
    // to 3 are written. A run of 3 from -3 ends at column -1 and touches nothing.
    const struct {
        const char* name;
        int x, y, count;
        std::string row1;  // row 1 of the 4 x 2 map afterwards
        bool changed;
    } rows[] = {
        {"inside", 1, 1, 2, std::string("\0\x24\x24\0", 4), true},
        {"clipped on both sides", -1, 1, 6, std::string("\x24\x24\x24\x24", 4), true},
        {"left of the map", -3, 1, 3, std::string(4, '\0'), false},
        {"below the map", 0, 2, 4, std::string(4, '\0'), false},
        {"the values the row holds", 0, 1, 4, std::string(4, '\0'), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MapStore store;
        openBlank(store, 4, 2);
        store.SetDirty(false);
        // The case is picked by its name, so renaming that entry would give it the 0x24 brush and
        // break its expectation.
        std::vector<BYTE> cells(static_cast<std::size_t>(r.count),
                                std::string(r.name) == "the values the row holds" ? 0 : 0x24);
        store.SetRow(r.x, r.y, r.count, cells.data());
        EXPECT_EQ(store.IsDirty(), r.changed);
        std::vector<BYTE> row(4);
        store.GetRow(0, 1, 4, row.data());
        EXPECT_EQ(std::string(row.begin(), row.end()), r.row1);
        store.GetRow(0, 0, 4, row.data());
        EXPECT_EQ(std::string(row.begin(), row.end()), std::string(4, '\0'));  // row 0 untouched
    }

    // WriteRow trusts its caller's comparison: it writes the clipped run without reading.
    MapStore store;
    openBlank(store, 4, 2);
    store.SetDirty(false);
    const BYTE fire[3] = {0x0A, 0x0A, 0x0A};
    // Columns 2 to 4 are asked for and 4 is outside, so two cells are written.
    store.WriteRow(2, 0, 3, fire);
    EXPECT_TRUE(store.IsDirty());
    std::vector<BYTE> row(4);
    store.GetRow(0, 0, 4, row.data());
    EXPECT_EQ(std::string(row.begin(), row.end()), std::string("\0\0\x0A\x0A", 4));
}

std::string Zeros(int n)
{
    return std::string(static_cast<std::size_t>(n), '\0');
}

// The whole map of a store, a row a string.
std::vector<std::string> Rows(MapStore& store)
{
    std::vector<std::string> rows;
    for (int y = 0; y < store.Height(); ++y) {
        // The filler differs from the values expected of the store, so a cell GetRow left out
        // shows up in the comparison.
        std::string row(static_cast<std::size_t>(store.Width()), '?');
        store.GetRow(0, y, store.Width(), reinterpret_cast<BYTE*>(row.data()));
        rows.push_back(row);
    }
    return rows;
}

TEST_F(MapStoreTest, GetRowsReadsWholeRowsInOneGoByTheRulesOfGetCell)
{
    // A 3 x 4 map whose file stops after row 1 and one hex of row 2 (a load that stopped).
    MapStore store;
    ASSERT_TRUE(store.Open(scratch(), 3, 4));
    // Letters serve as cell bytes only to make rows readable: row 0 is abc, row 1 is def, and row
    // 2 has g alone.
    store.AppendBlock(reinterpret_cast<const BYTE*>("abcdefg"), 7);
    store.Flush();
    const std::string out(3, static_cast<char>(TERRAIN_OUTSIDE));
    const std::string clear(3, '\0');
    // Rows outside the map come back filled with the outside value, while rows inside it but past
    // the end of the file come back as 0; a single call can hold both kinds.
    const struct {
        const char* name;
        int y, rows;
        std::string cells;
    } cases[] = {
        {"inside", 0, 2, "abcdef"},
        {"past the end of the file", 1, 3, "def" + std::string("g\0\0", 3) + clear},
        {"above the map", -1, 2, out + "abc"},
        {"below the map", 3, 2, clear + out},
        {"all outside", 5, 1, out},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string cells(c.cells.size(), '?');
        store.GetRows(c.y, c.rows, reinterpret_cast<BYTE*>(cells.data()));
        EXPECT_EQ(cells, c.cells);
    }
}

// The write listener hears of a stretch a row at a time, as a picture of the map follows rows.
TEST_F(MapStoreTest, WriteStretchRunsOnIntoTheRowsBelowAndStopsAtTheMapsEnd)
{
    // In a map 3 wide, five cells from (2, 0) take offsets 2 to 6: one ends row 0, three fill row
    // 1 and one starts row 2, hence three reports. From (1, 3), offset 10 of 12, only two of the
    // six cells fit and the rest are dropped.
    const struct {
        const char* name;
        int x, y;
        std::string cells;
        std::vector<std::string> after;  // the 3 x 4 map
        bool changed;
        std::vector<std::string> heard;  // "x,y,count" of each run the listener is told
    } cases[] = {
        {"within a row",
         1,
         0,
         "ab",
         {std::string("\0ab", 3), Zeros(3), Zeros(3), Zeros(3)},
         true,
         {"1,0,2"}},
        {"over three rows",
         2,
         0,
         "abcde",
         {std::string("\0\0a", 3), "bcd", "e" + Zeros(2), Zeros(3)},
         true,
         {"2,0,1", "0,1,3", "0,2,1"}},
        {"past the last hex",
         1,
         3,
         "abcdef",
         {Zeros(3), Zeros(3), Zeros(3), std::string("\0ab", 3)},
         true,
         {"1,3,2"}},
        {"from outside the map", 0, 4, "ab", {Zeros(3), Zeros(3), Zeros(3), Zeros(3)}, false, {}},
        {"nothing", 0, 0, "", {Zeros(3), Zeros(3), Zeros(3), Zeros(3)}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapStore store;
        openBlank(store, 3, 4);
        store.SetDirty(false);
        std::vector<std::string> heard;
        // Set after the blank fill, so that only the stretch under test can be heard.
        store.SetWriteListener([&heard](int x, int y, int count) {
            heard.push_back(std::to_string(x) + "," + std::to_string(y) + "," +
                            std::to_string(count));
        });
        store.WriteStretch(c.x, c.y, c.cells.size(), reinterpret_cast<const BYTE*>(c.cells.data()));
        EXPECT_EQ(store.IsDirty(), c.changed);
        EXPECT_EQ(Rows(store), c.after);
        EXPECT_EQ(heard, c.heard);
    }
}

// The store writer trusts the caller that a run changes the map, and joins runs of rows close
// to each other into one write, the hexes between them written back as they are.
TEST_F(MapStoreTest, StoreWriterWritesChangedRowsAsTheyLieInTheCellsGiven)
{
    const struct {
        const char* name;
        // Both columns are inclusive, so {0, 2} is a full row of three. An empty {} has to stand
        // for a run without columns, as the loop below clears such a row completely.
        std::vector<ChangedColumns> changed;  // of rows 0 .. 3
        std::vector<std::string> after;
        bool dirty;
    } cases[] = {
        {"every row", {{0, 2}, {0, 2}, {0, 2}, {0, 2}}, {"abc", "def", "ghi", "jkl"}, true},
        {"parts of rows, one left out",
         {{1, 2}, {}, {0, 0}, {2, 2}},
         {std::string("\0bc", 3), Zeros(3), "g" + Zeros(2), std::string("\0\0l", 3)},
         true},
        {"none", {{}, {}, {}, {}}, {Zeros(3), Zeros(3), Zeros(3), Zeros(3)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapStore store;
        openBlank(store, 3, 4);
        store.SetDirty(false);
        // The cells outside the runs are what the map holds, as the caller must give them.
        std::string cells("abcdefghijkl");
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x)
                if (x < c.changed[y].left || x > c.changed[y].right)
                    cells[3 * y + x] = '\0';
        StoreRunWriter writer(store);
        writer.WriteChangedRows(0, 4, 3, c.changed.data(),
                                reinterpret_cast<const BYTE*>(cells.data()));
        EXPECT_EQ(store.IsDirty(), c.dirty);
        EXPECT_EQ(Rows(store), c.after);
    }
}

}  // namespace
