// SPDX-License-Identifier: MIT
#include "support/recording_progress.h"
#include "model/map_format.h"

#include <gtest/gtest.h>

#include "model/map_file.h"
#include "support/temp_dir.h"

namespace {

// Runs map text through the reader and writer and compares the scratch file's bytes, the saved
// text, the result and the progress reports. The fixture writes a text file, reads it into one
// shared store over a scratch file, and can save that store again; store and progress live through
// a test, so a second load in one test starts from what the first left. The later tests hold
// CopyMap and MapRowSource, which do without a store, to the results of this load and save path.
class MapFormatTest : public ::testing::Test {
protected:
    // Every load overwrites the same map.txt and passes the same scratch path, so scratch() shows
    // the bytes of the latest load that got past its header.
    MapLoadResult load(const std::string& bytes)
    {
        dir.write("map.txt", bytes);
        File file;
        EXPECT_TRUE(file.Open(dir.file("map.txt"), File::modeRead));
        Archive ar(file, Archive::load, 7);  // a small buffer crosses every boundary
        return ReadMap(ar, store, dir.file("dswap.$$$"), &progress);
    }
    std::string scratch() { return dir.read("dswap.$$$"); }
    std::string save(int width, int height)
    {
        SaveMapFile(dir.file("out.txt"), store, width, height, &progress);
        return dir.read("out.txt");
    }

    TempDir dir;
    MapStore store;
    RecordingProgress progress;
};

// A cell is a terrain character and an elevation digit, stored as one byte with the elevation in
// the high half: "~2" is 0x24, "^A" is 0xA3 and "+1" is 0x18. The lines after the rows are the
// fixed trailer the writer adds.
const std::string kSample = "3 2\n.0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";

TEST_F(MapFormatTest, SampleLoadsIntoSixBytesWithProgressPerCell)
{
    const MapLoadResult r = load(kSample);
    EXPECT_EQ(r.status, MapLoadResult::loaded);
    EXPECT_FALSE(r.endedEarly);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 2);
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once.
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x18\x0C", 6));
    EXPECT_EQ(progress.events, (std::vector<std::string>{"Begin Loading Map... 0 6", "End"}));
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Loading leaves nothing waiting to be written, so the scratch file can be compared without a
    // flush.
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(MapFormatTest, ParseNumber)
{
    // Blanks before the number are skipped but a tab is not, and a line without leading digits
    // gives 0 and is returned whole. Values stop at 45001, one above the largest size, so
    // 4294967296 stays too large instead of wrapping to 0 in 32 bits.
    const struct {
        const char* line;
        int number;
        const char* rest;
    } rows[] = {
        {"  12   7 text", 12, "   7 text"},
        {"12,7", 12, ",7"},
        {"", 0, ""},
        {"-3", 0, "-3"},
        {"\t3", 0, "\t3"},
        {"007 x", 7, " x"},
        {"45000", 45000, ""},
        {"45001", 45001, ""},
        {"4294967296 10", 45001, " 10"},
        {"99999999999999999999999", 45001, ""},
    };
    for (const auto& r : rows) {
        // Starting from -1 shows that n is set to 0 even when no digit is found.
        int n = -1;
        EXPECT_EQ(ParseNumber(r.line, n), r.rest) << r.line;
        EXPECT_EQ(n, r.number) << r.line;
    }
}

TEST_F(MapFormatTest, RefusedHeadersChangeNothing)
{
    ASSERT_EQ(load(kSample).status, MapLoadResult::loaded);
    // A width too small is reported before the height is looked at, so "0 50000" is too small, not
    // too large. In "12,7" the comma stops the second number, which leaves a height of 0.
    const struct {
        const char* header;
        MapLoadResult::Status status;
    } rows[] = {
        {"0 0", MapLoadResult::sizeTooSmall},        {"12,7", MapLoadResult::sizeTooSmall},
        {"45001 10", MapLoadResult::sizeTooLarge},   {"0 50000", MapLoadResult::sizeTooSmall},
        {"4294967296 10", MapLoadResult::sizeTooLarge}, {"10 45001", MapLoadResult::sizeTooLarge},
        {"", MapLoadResult::sizeTooSmall},           {"\t3 2", MapLoadResult::sizeTooSmall},
        {"3 -2", MapLoadResult::sizeTooSmall},
    };
    for (const auto& r : rows) {
        progress.events.clear();
        const MapLoadResult result = load(std::string(r.header) + "\n.0.0.0\n");
        EXPECT_EQ(result.status, r.status) << r.header;
        // A refused header never reaches Begin, so no progress display is opened for it.
        EXPECT_TRUE(progress.events.empty()) << r.header;
    }
    EXPECT_STREQ(HeaderMessage(load("0 0\n")), kMsgMapTooSmall);
    EXPECT_STREQ(HeaderMessage(load("45001 1\n")), kMsgMapTooLarge);
    EXPECT_EQ(HeaderMessage(load(kSample)), nullptr);
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x18\x0C", 6));
}

TEST_F(MapFormatTest, WhatTheReaderAcceptsBeyondWhatTheWriterWrites)
{
    const std::string sixBytes("\x00\x24\xA3\x31\x18\x0C", 6);
    // Cells past the width are dropped up to the line end, and nothing after the last row is
    // checked. An elevation outside "0".."9" and "A".."F" reads as 15, so "~a" and "~G" both give
    // 0xF4.
    const struct {
        const char* name;
        std::string file;
        std::string cells;
    } rows[] = {
        {"CR LF", "3 2\r\n.0~2^A\r\n'3+1-0\r\n-1\r\n-1 -1 -1 -1\r\n", sixBytes},
        {"blanks and text in the header", "  3   2 a map\n.0~2^A\n'3+1-0\n", sixBytes},
        {"extra cells", "3 2\n.0~2^A~~~~\n'3+1-0@@\n", sixBytes},
        {"no trailer, no final end", "3 2\n.0~2^A\n'3+1-0", sixBytes},
        {"anything after the rows", "3 2\n.0~2^A\n'3+1-0\nrubbish", sixBytes},
        {"lower-case and other digits", "3 1\n~a~f~G\n", "\xF4\xF4\xF4"},
        {"upper-case digits", "2 1\n~B=F\n", "\xB4\xF9"},
    };
    for (const auto& r : rows) {
        const MapLoadResult result = load(r.file);
        EXPECT_EQ(result.status, MapLoadResult::loaded) << r.name;
        EXPECT_FALSE(result.endedEarly) << r.name;
        EXPECT_EQ(scratch(), r.cells) << r.name;
    }
}

// A file, the cell position the reader reports and the cells it leaves in the scratch file.
struct PositionCase {
    // Used for both ways a file can fall short: an invalid cell, and an early end.
    const char* name;
    std::string file;
    // Both count from zero.
    int row, column;
    std::string cells;
};

TEST_F(MapFormatTest, InvalidCellStopsReadingAndSaysWhere)
{
    // Cells before the bad one stay in the scratch file: in the first row X sits at row 1, column
    // 1, after four good cells. A lone CR swallows the "." behind it, so "0" is read as a terrain
    // character and fails at once. A lone X at the end of the file is invalid, where a known
    // terrain character there would count as an early end.
    const PositionCase rows[] = {
        {"unknown character", "3 2\n.0~2^A\n'3X1-0\n", 1, 1, std::string("\x00\x24\xA3\x31", 4)},
        {"row shorter than the width", "3 2\n.0~2\n'3+1-0\n", 0, 2, std::string("\x00\x24", 2)},
        {"blank is no file character", "2 1\n 0.0\n", 0, 0, ""},
        {"lone last character", "2 1\n.0X", 0, 1, std::string("\x00", 1)},
        {"a lone CR takes the next character along", "3 2\r.0~2^A\r", 0, 0, ""},
        {"unknown character amid a run of cells", "9 1\n.0.0.0.0.0~1X0.0.0\n", 0, 6,
         std::string("\x00\x00\x00\x00\x00\x14", 6)},
    };
    for (const auto& r : rows) {
        progress.positions.clear();
        const MapLoadResult result = load(r.file);
        EXPECT_EQ(result.status, MapLoadResult::invalidCell) << r.name;
        EXPECT_EQ(result.row, r.row) << r.name;
        EXPECT_EQ(result.column, r.column) << r.name;
        EXPECT_EQ(scratch(), r.cells) << r.name;
        // Progress is reported for cells that were stored, not for the one that failed.
        EXPECT_EQ(progress.positions.size(), r.cells.size()) << r.name;
        EXPECT_FALSE(store.IsDirty());
    }
}

// Only "0".."9" and "A".."F" are elevations; anything else reads as 15 and is counted, the
// first one's place kept, so that a check can name it.
TEST_F(MapFormatTest, ElevationsThatAreNotUpperCaseHexAreCountedAndTheFirstPlaced)
{
    // With no bad digit the place stays -1, -1. In the third row the blank at (1,1) and the G at
    // (1,2) make two, and the first is the one placed. The \x80 row covers a byte that is negative
    // where char is signed.
    const struct {
        std::string cells;
        long long count;
        int row, column;
        std::string header = "3 2\n";
    } rows[] = {
        {".0~F^A\n'9+1-0\n", 0, -1, -1},
        {".0~f^A\n'9+1-0\n", 1, 0, 1},
        {".0~F^A\n'9+ -G\n", 2, 1, 1},
        {".0~F^A\n'9+1-\x80\n", 1, 1, 2},
        {".a~b^c\n'd+e-f\n", 6, 0, 0},
        // Rows wide enough to be read four cells at a time.
        {".0.0.0.0.0.g.0.0.0\n", 1, 0, 5, "9 1\n"},
        {".0.0.0.0.0.0.0.0.0\n.0.0.0.0.0.0.0.0.x\n", 1, 1, 8, "9 2\n"},
        {".0.g.0.0.0.0.0.0.z\n", 2, 0, 1, "9 1\n"},
    };
    for (const auto& row : rows) {
        const MapLoadResult r = load(row.header + row.cells);
        EXPECT_EQ(r.status, MapLoadResult::loaded) << row.cells;
        EXPECT_EQ(r.badDigits, row.count) << row.cells;
        EXPECT_EQ(r.badDigitRow, row.row) << row.cells;
        EXPECT_EQ(r.badDigitColumn, row.column) << row.cells;
    }
}

// A line end where the last cell's elevation belongs: the hex gets elevation 0, the row ends
// there, and the next line is the next row, never swallowed; the first such row is kept for a
// warning.
TEST_F(MapFormatTest, RowCutAfterATerrainCharacterReadsElevationZeroAndKeepsTheNextRow)
{
    // The cut cell keeps its terrain: "^" before the line end becomes 0x03. When the file then
    // ends, the missing row repeats that cell, so "~1~" in a 2 by 2 map gives 0x14 followed by
    // three times 0x04.
    const struct {
        const char* name;
        std::string file;
        std::string cells;
        long long cuts;
        int firstRow;
    } rows[] = {
        {"LF", "3 2\n.0.0.\n.0.0.0\n", std::string(6, '\0'), 1, 0},
        {"CR LF", "3 2\r\n.0.0^\r\n.0.0.0\r\n", std::string("\0\0\x03\0\0\0", 6), 1, 0},
        {"second and third rows", "2 3\n~1~2\n~1~\n~3~\n", "\x14\x24\x14\x04\x34\x04", 2, 1},
        {"wide rows", "9 2\n.0.0.0.0.0.0.0.0~\n.0.0.0.0.0.0.0.0.1\n",
         std::string(8, '\0') + "\x04" + std::string(8, '\0') + "\x10", 1, 0},
        {"then the file ends", "2 2\n~1~\n", "\x14\x04\x04\x04", 1, 0},
        {"bad digit before the cut counted", "2 1\n~x~\n", "\xF4\x04", 1, 0},
    };
    for (const auto& r : rows) {
        const MapLoadResult result = load(r.file);
        EXPECT_EQ(result.status, MapLoadResult::loaded) << r.name;
        EXPECT_EQ(scratch(), r.cells) << r.name;
        EXPECT_EQ(result.cutRows, r.cuts) << r.name;
        EXPECT_EQ(result.cutRow, r.firstRow) << r.name;
        // The comparison yields 1 for the one row with a bad digit and 0 for the others, so a cut
        // is not itself counted as a bad digit.
        EXPECT_EQ(result.badDigits, r.name == std::string("bad digit before the cut counted"))
            << r.name;
    }
    // Cut short of the width: the line end is where the next cell's terrain belongs, so the
    // row stops reading as any short row does, after the cut cell.
    const MapLoadResult shortRow = load("3 2\n.0^\n.0.0.0\n");
    EXPECT_EQ(shortRow.status, MapLoadResult::invalidCell);
    EXPECT_EQ(shortRow.row, 0);
    EXPECT_EQ(shortRow.column, 2);
    EXPECT_EQ(scratch(), std::string("\0\x03", 2));
    // An unknown character before a line end is an invalid cell, not a cut row.
    EXPECT_EQ(load("2 1\n.0X\n").status, MapLoadResult::invalidCell);
}

TEST_F(MapFormatTest, ByteOrderMarkBeforeTheHeaderIsSkipped)
{
    const MapLoadResult result = load("\xEF\xBB\xBF" + kSample);
    EXPECT_EQ(result.status, MapLoadResult::loaded);
    EXPECT_EQ(scratch(), std::string("\x00\x24\xA3\x31\x18\x0C", 6));
    // Only at the start of the file, and only whole.
    EXPECT_EQ(load("\xEF\xBB" + kSample).status, MapLoadResult::sizeTooSmall);
}

TEST_F(MapFormatTest, EarlyEndRepeatsTheLastCellAndSaysWhere)
{
    // The place reported is the first cell not read in full. The gap is filled with the last whole
    // cell, or zero if there was none. A lone "+" after "~2" keeps its own terrain and borrows the
    // elevation, which gives 0x28.
    const PositionCase rows[] = {
        {"nothing after the header", "2 2\n", 0, 0, std::string(4, '\0')},
        {"header without line end", "2 2", 0, 0, std::string(4, '\0')},
        {"after a whole row", "2 2\n^1~2\n", 1, 0, "\x13\x24\x24\x24"},
        {"inside a row", "3 2\n^1~2^A\n'3", 1, 1, "\x13\x24\xA3\x31\x31\x31"},
        {"lone character keeps the elevation", "3 1\n^1~2+", 0, 2, "\x13\x24\x28"},
    };
    for (const auto& r : rows) {
        progress.positions.clear();
        const MapLoadResult result = load(r.file);
        EXPECT_EQ(result.status, MapLoadResult::loaded) << r.name;
        EXPECT_TRUE(result.endedEarly) << r.name;
        EXPECT_EQ(result.row, r.row) << r.name;
        EXPECT_EQ(result.column, r.column) << r.name;
        EXPECT_EQ(scratch(), r.cells) << r.name;
        // The cells filled in are reported as well, so the progress still runs to the end of the
        // map.
        EXPECT_EQ(progress.positions.size(), r.cells.size()) << r.name;
    }
}

TEST_F(MapFormatTest, WriterBytesAndProgressPerRow)
{
    ASSERT_EQ(load(kSample).status, MapLoadResult::loaded);
    // The load has logged to the same object, so its entries are dropped before the save is
    // checked.
    progress.events.clear();
    progress.positions.clear();
    EXPECT_EQ(save(3, 2), kSample);
    // Saving counts rows, so the range ends at 2, while loading the same map counted its 6 cells.
    EXPECT_EQ(progress.events, (std::vector<std::string>{"Begin Saving Map... 0 2", "End"}));
    // 0 before the first row; the rows count once on disk, and this small map reaches the disk
    // in the last flush alone.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 2}));
    EXPECT_EQ(FormatCell(store, 2, 0), "^A");
    // Column 3 lies just past the width, and a cell outside the map is written as "][".
    EXPECT_EQ(FormatCell(store, 3, 0), "][");
}

// Rows are formatted in the archive's buffer: any buffer, down to a byte, gives the same text.
TEST_F(MapFormatTest, WriterBytesWhateverTheBuffer)
{
    const std::string wide = "9 1\n.0~2^A'3+1-0&F=4:5\n-1\n-1 -1 -1 -1\n";
    ASSERT_EQ(load(wide).status, MapLoadResult::loaded);
    // Nineteen bytes is exactly one row here, nine cells of two characters and the line end; the
    // smaller sizes split a row, and at 1 and 3 even a cell.
    for (const std::size_t buffer : {std::size_t{1}, std::size_t{3}, std::size_t{8},
                                     std::size_t{19}, Archive::kDefaultBuffer}) {
        File file;
        ASSERT_TRUE(file.Open(dir.file("out.txt"),
                              File::modeCreate | File::modeReadWrite | File::shareExclusive));
        Archive ar(file, Archive::store, buffer);
        WriteMap(ar, store, 9, 1, nullptr);
        // The archive may still hold text in its buffer, so it is closed before the file is read.
        ar.Close();
        EXPECT_EQ(dir.read("out.txt"), wide) << buffer;
    }
}

TEST_F(MapFormatTest, WriterOfTheEmptyAndOfAStoreWithoutMap)
{
    // A map without cells still gets its header and the trailer.
    EXPECT_EQ(save(0, 0), "0 0\n-1\n-1 -1 -1 -1\n");
    // The document's size can outlive a failed scratch file: every cell is then outside.
    EXPECT_EQ(save(2, 1), "2 1\n][][\n-1\n-1 -1 -1 -1\n");
}

TEST_F(MapFormatTest, ReloadAndSaveNormalizes)
{
    // Saving drops extra cells, CRs, leading zeros and header text, turns an elevation read as 15
    // into "F", and adds the trailer.
    const struct {
        std::string in, out;
    } rows[] = {
        {kSample, kSample},
        {"3 2\r\n.0~2^A~~\r\n'3+1-0\r\n", kSample},
        {"2 1\n~a=f\n", "2 1\n~F=F\n-1\n-1 -1 -1 -1\n"},
        {"00002  1 x\n.9.9\n", "2 1\n.9.9\n-1\n-1 -1 -1 -1\n"},
    };
    for (const auto& r : rows) {
        const MapLoadResult result = load(r.in);
        ASSERT_EQ(result.status, MapLoadResult::loaded);
        EXPECT_EQ(save(result.width, result.height), r.out);
    }
}

TEST_F(MapFormatTest, CellsMissingAfterAnInvalidCellSaveAsClear)
{
    // Only "^1" was stored before the X. The two cells never written read as zero, which is clear
    // terrain at elevation 0, or ".0".
    ASSERT_EQ(load("3 1\n^1X").status, MapLoadResult::invalidCell);
    EXPECT_EQ(save(3, 1), "3 1\n^1.0.0\n-1\n-1 -1 -1 -1\n");
}

// Normalizing in one pass gives what loading and saving give, whatever the input and however
// the archives' buffers cut it; what did not load gives the same result and no map.
// Files the reader takes in every way it reads them: whole, lenient, stopped and refused.
struct ReaderCase {
    const char* name;
    std::string in;
};

std::vector<ReaderCase> ReaderCases()
{
    // The 13 terrain characters and 17 digits repeat out of step, so the 40 cells mix them in many
    // pairs, including lower-case digits and a Z that read as 15. The last row is cut at 33
    // characters: 16 whole cells and a lone terrain character.
    const std::string wide = [] {
        std::string row;
        for (int x = 0; x < 40; ++x)
            row += std::string(1, "'\"^~%@#+=&:-."[x % 13]) + "0123456789abcdefZ"[x % 17];
        return "40 3\n" + row + "\n" + row + "\r\n" + row.substr(0, 33);
    }();
    return std::vector<ReaderCase>{
        {"the sample", kSample},
        {"CR LF, long lines, lower case", "3 2\r\n.0~2^A~~\r\n'3+1-a\r\n"},
        {"rows of 40, early end in a lone character", wide},
        {"early end after a whole row", "2 2\n^1~2\n"},
        {"early end inside a row", "3 2\n^1~2^A\n'3"},
        {"invalid cell", "3 2\n^1~2^A\n'3X1-0\n"},
        {"invalid cell amid a run of cells", "9 2\n.0.0.0.0.0.0.0.0.0\n.0.0.0.0.0~1X0.0.0\n"},
        {"invalid lone last character", "3 1\n^1~2X"},
        {"rows cut after a terrain character", "3 3\n^1~2^\n'3+1-\r\n.0.0.0\n"},
        {"row cut short of the width", "3 2\n^1~\n'3+1-0\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + kSample},
        {"header without line end", "2 2"},
        {"elevations that are not upper-case hex", "3 2\n^1~g^A\n'z+1-0\n"},
        {"refused header", "0 5\n.0\n"},
        {"too large", "45001 1\n.0\n"},
        {"empty", ""},
    };
}

// Size 1 splits every pair of characters, CR LF and the byte-order mark included; the default
// takes these small files in one piece.
const std::size_t kBuffers[] = {1, 2, 5, 16, Archive::kDefaultBuffer};

TEST(CopyMap, GivesWhatLoadingAndSavingGive)
{
    const std::vector<ReaderCase> rows = ReaderCases();
    for (const std::size_t buffer : kBuffers) {
        for (const auto& r : rows) {
            const std::string name = std::string(r.name) + ", buffer " + std::to_string(buffer);
            TempDir dir;
            dir.write("in.txt", r.in);
            MapStore store;
            // This is the reference: the file is loaded into a store and saved from there, with no
            // buffer size chosen by the test.
            const MapLoadResult loaded =
                LoadMapFile(dir.file("in.txt"), store, dir.file("dswap.$$$"), nullptr);
            std::string saved;
            if (loaded.status == MapLoadResult::loaded) {
                SaveMapFile(dir.file("saved.txt"), store, loaded.width, loaded.height, nullptr);
                saved = dir.read("saved.txt");
            }

            File in;
            ASSERT_TRUE(in.Open(dir.file("in.txt"), File::modeRead)) << name;
            File out;
            ASSERT_TRUE(out.Open(dir.file("out.txt"),
                                 File::modeCreate | File::modeReadWrite | File::shareExclusive))
                << name;
            Archive from(in, Archive::load, buffer);
            Archive to(out, Archive::store, buffer);
            const MapLoadResult copied = CopyMap(from, to, nullptr);
            // Closing writes out what the archive still buffers; without it the comparison below
            // could see a short file.
            to.Close();
            EXPECT_EQ(copied.status, loaded.status) << name;
            EXPECT_EQ(copied.row, loaded.row) << name;
            EXPECT_EQ(copied.column, loaded.column) << name;
            EXPECT_EQ(copied.endedEarly, loaded.endedEarly) << name;
            EXPECT_EQ(copied.cutRows, loaded.cutRows) << name;
            // For a file that did not load only the results are compared, since there is no saved
            // text to hold the output against.
            if (loaded.status == MapLoadResult::loaded) {
                EXPECT_EQ(dir.read("out.txt"), saved) << name;
            }
        }
    }
}

// Row by row the source gives each row's cells as ReadMap puts them in its store, the same
// result and counts for warnings, and the same progress; nothing is read after it stops.
TEST(MapRowSource, GivesTheRowsAndResultOfReadMap)
{
    for (const std::size_t buffer : kBuffers) {
        for (const ReaderCase& r : ReaderCases()) {
            const std::string name = std::string(r.name) + ", buffer " + std::to_string(buffer);
            TempDir dir;
            dir.write("in.txt", r.in);
            RecordingProgress loadProgress;
            MapStore store;
            MapLoadResult loaded;
            {
                // The block closes the archive and the file before the same input is opened a
                // second time for the row source.
                File file;
                ASSERT_TRUE(file.Open(dir.file("in.txt"), File::modeRead)) << name;
                Archive ar(file, Archive::load, buffer);
                loaded = ReadMap(ar, store, dir.file("dswap.$$$"), &loadProgress);
            }

            RecordingProgress rowProgress;
            File file;
            ASSERT_TRUE(file.Open(dir.file("in.txt"), File::modeRead)) << name;
            Archive ar(file, Archive::load, buffer);
            MapRowSource source(ar, &rowProgress);
            // The source has read the header by the time it is built, so a refused one shows
            // before any row is asked for. An invalid cell cannot be known yet, so such a file
            // still counts as loaded here.
            EXPECT_EQ(source.Result().status == MapLoadResult::loaded,
                      loaded.status != MapLoadResult::sizeTooSmall &&
                          loaded.status != MapLoadResult::sizeTooLarge &&
                          loaded.status != MapLoadResult::emptyFile)
                << name;
            std::vector<BYTE> expected(static_cast<std::size_t>(std::max(loaded.width, 0)));
            int rows = 0;
            while (const BYTE* row = source.NextRow()) {
                // Stops the test before GetRow is asked for a row below the map if the source
                // gives too many.
                ASSERT_LT(rows, loaded.height) << name;
                store.GetRow(0, rows, loaded.width, expected.data());
                EXPECT_EQ(std::vector<BYTE>(row, row + loaded.width), expected)
                    << name << ", row " << rows;
                ++rows;
                EXPECT_EQ(source.RowsRead(), rows) << name;
            }
            // Asking again after the end gives null again and moves nothing on.
            EXPECT_EQ(source.NextRow(), nullptr) << name;
            const MapLoadResult& got = source.ReadRest();
            if (loaded.status == MapLoadResult::loaded) {
                // A file that ends early still gives all its rows, the missing cells filled in as
                // ReadMap fills them.
                EXPECT_EQ(rows, loaded.height) << name;
            } else if (loaded.status == MapLoadResult::invalidCell) {
                // The row with the invalid cell is not handed out, even if it began with good
                // cells, so the rows given equal that row's index.
                EXPECT_EQ(rows, loaded.row) << name;
            }
            // Comparing the descriptions covers the status and whatever else they put into words
            // in one check.
            EXPECT_EQ(Describe(got), Describe(loaded)) << name;
            EXPECT_EQ(rowProgress.events, loadProgress.events) << name;
            EXPECT_EQ(rowProgress.positions, loadProgress.positions) << name;
        }
    }
}

}  // namespace
