// SPDX-License-Identifier: MIT
// Runs the real corvane-map binary on small files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <png.h>
#include <sched.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <algorithm>
#include <cmath>

#include "image/map_image.h"
#include "model/map_format.h"
#include "model/terrain.h"
#include "support/temp_dir.h"

// Runs the command-line tool as a child process on files made in a per-test folder, and compares
// its exit status, output and written files with what the test expects. A test starts a child, may
// signal it while it runs, and then finishes it; run and script do both steps at once. The child's
// output goes to two files in the test's folder, which the next start empties, so children run one
// after another. Expected results come from literal tables, from maps worked out hex by hex, from
// pictures read back through libpng, or from the program's own serial reader.
extern char** environ;

namespace {

// The defaults describe a tool that could not be started: status -1 with signal 0. A tool killed
// by a signal has status -1 too, but then signal is not 0, so tests of kills compare signal rather
// than status.
struct ToolRun {
    int status = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

// The captured output lies in the test's folder as "stdout" and "stderr", beside the map files. A
// test that lists that folder therefore meets both names, and one that uses either name for a map
// would have it overwritten.
class CorvaneMapTest : public ::testing::Test {
protected:
    // Starts the tool in the test's folder with TMPDIR pointing at a folder of its own.
    pid_t start(std::vector<std::string> args, bool shell = false)
    {
        // Does nothing when the folder is already there, so a test may start the tool many times.
        // It is made even when `tmp` points elsewhere, because finish looks into it in either
        // case.
        std::filesystem::create_directories(dir.file("tmp"));
        // The program goes in front before any pointer is taken: inserting moves the strings, and
        // pointers gathered earlier would dangle. `args` is a copy, so the caller's list stays as
        // it was.
        args.insert(args.begin(), shell ? "/bin/sh" : CORVANE_MAP_BINARY);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // The argument list must end in a null pointer, as must the environment below. Both lists
        // point into local strings, which have to outlive the posix_spawn call.
        argv.push_back(nullptr);
        std::string tmpdir = "TMPDIR=" + (tmp.empty() ? dir.file("tmp") : tmp);
        std::string scratch = "CORVANE_SCRATCH_DIR=" + dir.file("scratch");
        // A script calls the tool as $MAP.
        std::string map = std::string("MAP=") + CORVANE_MAP_BINARY;
        std::string path = "PATH=/usr/bin:/bin";
        // The child gets these four variables and nothing of the test's own environment, so a
        // user's locale or settings cannot change what it prints. A shell script finds cat and
        // python3 through this PATH.
        std::vector<char*> env{tmpdir.data(), scratch.data(), map.data(), path.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // addopen copies the name it is given, so the temporary string may go at once. The file
        // itself is opened in the child, and O_TRUNC there clears what an earlier run in the same
        // test left.
        posix_spawn_file_actions_addopen(&actions, 1, dir.file("stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, dir.file("stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A child inherits the current folder, so this process moves into the test's folder just
        // for the spawn and then back. That is what lets tests pass plain names such as "m.txt"
        // and see them unchanged in the messages.
        const std::string cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        pid_t pid = 0;
        // posix_spawn does not search PATH, so argv[0] must be a path that still holds from the
        // test's folder. It returns an error number rather than -1, hence the comparison with 0
        // when the result is turned into a pid.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        std::filesystem::current_path(cwd);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }
    // Waits for it; status -1 when it did not exit by itself, signal then says by which.
    ToolRun finish(pid_t pid)
    {
        ToolRun r;
        // Nothing was started, so there is nothing to wait for and perhaps no captured file to
        // read; the default ToolRun then fails the caller's check of the status.
        if (pid < 0)
            return r;
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The exit code and the signal number share one word, and each macro is valid for its own
        // kind of ending. An exit with 2 gives status 2 and signal 0; a SIGKILL gives status -1
        // and signal 9.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        r.out = dir.read("stdout");
        r.err = dir.read("stderr");
        // Checked for each child that was started, whatever the test is about and however the
        // child ended, so a kill must leave the temporary folder as empty as a normal exit does.
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp"))) << "scratch left behind";
        return r;
    }
    ToolRun run(std::vector<std::string> args) { return finish(start(std::move(args))); }
    // Runs a shell script in the test's folder, for real pipes and redirections.
    ToolRun script(const std::string& text) { return finish(start({"-c", text}, true)); }
    TempDir dir;
    std::string tmp;  // TMPDIR when not empty, else the folder "tmp" of the test's own
};

// Maps that the tool writes end with these two lines. Reading does not ask for them: some inputs
// below leave them out, and check still returns 0 for those whose cells are complete.
const std::string kTrailer = "-1\n-1 -1 -1 -1\n";

// Lines as the tool says them on standard error.
std::string Said(const std::string& lines)
{
    std::string text;
    // Each line, the last one too, must end in a newline, since the next start is one past it. For
    // "a\nb\n" the ends are 1 and 3 and the starts 0, 2 and 4, where the loop stops. An empty text
    // stays empty, which suits the rows that expect no message.
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find('\n', start);
        text += "corvane-map: " + lines.substr(start, end + 1 - start);
        start = end + 1;
    }
    return text;
}

// A record left by a tool that was killed while it saved, as found by the next command: the
// temporary it lists goes, with the record; a link under a listed name stays, and so does
// what it points to.
TEST_F(CorvaneMapTest, ACommandCleansUpAfterAKilledSave)
{
    ASSERT_EQ(::mkdir(dir.file("scratch").c_str(), 0700), 0);
    dir.write("map.txt", "1 1\n.0\n");
    dir.write(".map.txt.Ab3dEf", "half");
    // The target of the link is relative, so it leads to map.txt beside it. Cleaning up through
    // the link would destroy the map, which is why the test looks at both the link and the map's
    // bytes afterwards.
    ASSERT_EQ(::symlink("map.txt", dir.file(".map.txt.Zz9yXw").c_str()), 0);
    std::string record = "corvane saves 1\n";
    int id = 0;
    // Each entry is eleven fields, each ended by a null byte: the five built here, with ids 1 and
    // 2 for the two names, and six more that hold "0". The null is appended as a character,
    // because one inside a string literal would end the text there.
    for (const char* name : {".map.txt.Ab3dEf", ".map.txt.Zz9yXw"}) {
        for (const std::string& field : {std::string("add"), std::to_string(++id), std::string("t"),
                                         dir.file(name), dir.file("map.txt")})
            record += field + '\0';
        for (int i = 0; i < 6; ++i)
            record += std::string("0") + '\0';
    }
    dir.write("scratch/saves-0123456789abcdef.record", record);

    // Any command would do; this one just reads the map, so the changes seen below in the folder
    // come from the clean-up and not from the command's own work.
    const ToolRun r = run({"check", "map.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file(".map.txt.Ab3dEf")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(".map.txt.Zz9yXw")));
    EXPECT_EQ(dir.read("map.txt"), "1 1\n.0\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("scratch")));
}

TEST_F(CorvaneMapTest, NewWritesABlankMap)
{
    const ToolRun r = run({"new", "3", "2", "blank.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("blank.txt"), "3 2\n.0.0.0\n.0.0.0\n" + kTrailer);
    EXPECT_FALSE(std::filesystem::exists(dir.file("dswap.$$$")));  // never in the current folder
}

TEST_F(CorvaneMapTest, WrongArgumentsGiveUsage)
{
    // Too few arguments, too many, an unknown command, and sizes that are 0, above the limit or
    // followed by a letter. They share status 2, which keeps a mistyped command apart from a
    // faulty file's status 1.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"new", "0", "2", "x"}, {"new", "45001", "2", "x"}, {"new", "3", "2x", "x"},
             {"new", "3", "2"}, {"check"}, {"frobnicate", "x"}, {"info", "a", "b"}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_FALSE(r.err.empty());
    }
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("normalize IN OUT"), std::string::npos);
    // The largest width taken, one less than the 45001 refused above, so the two runs together pin
    // the limit from both sides.
    EXPECT_EQ(run({"new", "45000", "1", "wide.txt"}).status, 0);
}

// The size is the result, on standard output; what is wrong goes to standard error.
TEST_F(CorvaneMapTest, CheckSaysWhatIsWrongAndWhere)
{
    const std::string size = "m.txt: 3 x 2\n";
    const struct {
        std::string file;
        int status;
        std::string out;
        std::string err;
    } rows[] = {
        {"3 2\n.0~2^A\n'3+1-0\n" + kTrailer, 0, size, ""},
        {"0 5\n", 1, "",
         "m.txt: The dimensions of the map is either too small or this is not a valid map file.\n"},
        {"4294967296 10\n", 1, "", "m.txt: The dimensions of the map is far too large.\n"},
        {"3 2\n.0~2^A\n'3X1-0\n", 1, "", "m.txt: Invalid terrain character at line 3, cell 2.\n"},
        {"2 1\nZ0\n", 1, "", "m.txt: Invalid terrain character at line 2, cell 1.\n"},
        {"3 2\n.0~2^A\n", 1, size,
         "m.txt: The file ends early, at line 3, cell 1; the missing cells repeat the last cell "
         "read.\n"},
        {"", 1, "", "m.txt: The file is empty.\n"},
    };
    for (const auto& row : rows) {
        dir.write("m.txt", row.file);
        const ToolRun r = run({"check", "m.txt"});
        EXPECT_EQ(r.status, row.status) << row.file;
        EXPECT_EQ(r.out, row.out);
        // Each message here is a single line, so one prefix is enough. The size is expected on
        // standard output also for the file that ends early, since that map still has a size, but
        // not for the maps that are refused.
        EXPECT_EQ(r.err, row.err.empty() ? "" : "corvane-map: " + row.err);
    }
    const ToolRun missing = run({"check", "nowhere.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "corvane-map: nowhere.txt: No such file or directory\n");
}

TEST_F(CorvaneMapTest, NormalizeSavesAsTheEditorDoes)
{
    // One input with three things that saving evens out: CR LF line ends become LF, the "@@" past
    // the third cell of the first row is dropped, and the lower-case "a" reads as 15 and is
    // written as F. The trailer is added although the input has none.
    dir.write("in.txt", "3 2\r\n.0~2^A@@\r\n'3+1-a\r\n");
    const ToolRun r = run({"normalize", "in.txt", "out.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("out.txt"), "3 2\n.0~2^A\n'3+1-F\n" + kTrailer);

    dir.write("bad.txt", "2 1\n.0Z0\n");
    const ToolRun bad = run({"normalize", "bad.txt", "never.txt"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "corvane-map: bad.txt: Invalid terrain character at line 2, cell 2.\n");
    // The fault lies in the map's last row, so a tool that wrote while it read and did not tidy up
    // would have left a file here.
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.txt")));
}

TEST_F(CorvaneMapTest, InfoCountsTerrainAndElevation)
{
    dir.write("m.txt", "3 2\n.0~2~2\n'3&F&F\n");
    const ToolRun r = run({"info", "m.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The name must start a line and be followed by a space, so a search for "2" does not stop at
    // "12" or at a count. An ASSERT inside the lambda leaves just the lambda, and the test goes on
    // with the next name.
    const auto has = [&](const std::string& name, int count) {
        const std::size_t at = r.out.find("\n" + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        // The count is what lies between the name and the end of the line; stoi skips the padding
        // in front of it. The first summand `at` is the newline before the name, hence the 1 added
        // to it.
        const std::size_t end = r.out.find('\n', at + 1);
        EXPECT_EQ(std::stoi(r.out.substr(at + 1 + name.size(), end - at - 1 - name.size())), count)
            << name;
    };
    // rfind with position 0 can match at the very start alone, so it serves as a prefix test, here
    // and in the other tests. The first line has no newline before it and could not be found by
    // `has`.
    EXPECT_EQ(r.out.rfind("Map Size: 3 x 2\n", 0), 0u);
    has("Clear", 1);
    has("Water", 2);
    has("Light Woods", 1);
    has("Fire", 2);
    has("Ice", 0);
    has("2", 2);
    has("15", 2);
}

TEST_F(CorvaneMapTest, AnInputThatIsNotARegularFileFailsAtOnce)
{
    // A FIFO nobody writes would block a plain open for ever; the test's timeout catches that.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    // A FIFO, a folder and a character device, each given to a command that reads. The rest of the
    // message after "This is not a regular file" is left open by the prefix test.
    const struct {
        std::vector<std::string> args;
        std::string name;
    } rows[] = {
        {{"check", "fifo"}, "fifo"},
        {{"info", "fifo"}, "fifo"},
        {{"normalize", "fifo", "out.txt"}, "fifo"},
        {{"check", "folder"}, "folder"},
        {{"info", "/dev/null"}, "/dev/null"},
    };
    for (const auto& row : rows) {
        const ToolRun r = run(row.args);
        EXPECT_EQ(r.status, 1) << testing::PrintToString(row.args);
        EXPECT_EQ(r.err.rfind("corvane-map: " + row.name + ": This is not a regular file", 0), 0u)
            << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

TEST_F(CorvaneMapTest, AReadOnlyTargetIsRefused)
{
    dir.write("in.txt", "1 1\n.0\n");
    // Replacing a file by a rename asks for write permission on the folder, not on the file, so
    // the mode alone would not protect these two. The test therefore wants both the refusal and
    // the old contents.
    for (const char* target : {"ro.txt", "blank.txt"}) {
        dir.write(target, "keep");
        ::chmod(dir.file(target).c_str(), 0444);
    }
    const ToolRun normalized = run({"normalize", "in.txt", "ro.txt"});
    EXPECT_EQ(normalized.status, 1);
    EXPECT_EQ(normalized.err, "corvane-map: ro.txt: The file ro.txt is read-only.\n");
    const ToolRun created = run({"new", "2", "2", "blank.txt"});
    EXPECT_EQ(created.status, 1);
    EXPECT_EQ(created.err, "corvane-map: blank.txt: The file blank.txt is read-only.\n");
    EXPECT_EQ(dir.read("ro.txt"), "keep");
    EXPECT_EQ(dir.read("blank.txt"), "keep");
}

TEST_F(CorvaneMapTest, AWrongCommandLineSaysWhatIsWrongAndShowsTheUsage)
{
    const struct {
        std::vector<std::string> args;
        std::string says;
    } rows[] = {
        {{}, "corvane-map: no command given\n"},
        {{"frobnicate", "x"}, "corvane-map: unknown command 'frobnicate'\n"},
        {{"check"}, "corvane-map: check: missing argument FILE\n"},
        {{"new", "3", "2"}, "corvane-map: new: missing argument OUT\n"},
        {{"normalize", "in.txt"}, "corvane-map: normalize: missing argument OUT\n"},
        {{"render", "in.txt"}, "corvane-map: render: missing argument OUT.png\n"},
        {{"info", "a", "b"}, "corvane-map: info: unexpected argument 'b'\n"},
        {{"crop", "in.txt", "--region", "0,0,1,1"}, "corvane-map: crop: missing argument OUT\n"},
        {{"paste", "a", "b", "--at", "0,0"}, "corvane-map: paste: missing argument OUT\n"},
        {{"replace", "a"}, "corvane-map: replace: missing argument OUT\n"},
    };
    for (const auto& row : rows) {
        const ToolRun r = run(row.args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(row.args);
        // The specific complaint comes first and the usage follows on the next line, both on
        // standard error. The usage is the general one, whichever command was mistyped, which the
        // search for the render line shows.
        EXPECT_EQ(r.err.rfind(row.says + "Usage: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("corvane-map render [-n N] [-r X,Y,W,H] [-f] IN OUT.png"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(CorvaneMapTest, EveryCommandsHelpGivesItsExitStatus)
{
    const ToolRun all = run({"--help"});
    EXPECT_EQ(all.status, 0);
    for (const char* command :
         {"new", "check", "normalize", "info", "render", "stats", "crop", "paste", "replace"}) {
        const ToolRun r = run({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.out.rfind(std::string("Usage: corvane-map ") + command + " ", 0), 0u) << r.out;
        // The later searches start from this position, so the meanings of 1 and 2 must follow the
        // 0 in the same passage; a "; 1 " somewhere earlier in the help would not count.
        const std::size_t status = r.out.find("Exit status: 0 ");
        ASSERT_NE(status, std::string::npos) << command;
        EXPECT_NE(r.out.find("; 1 ", status), std::string::npos) << command;
        EXPECT_NE(r.out.find("; 2 wrong arguments", status), std::string::npos) << command;
        // The whole help holds each command's own.
        EXPECT_NE(all.out.find(r.out.substr(r.out.find('\n') + 1)), std::string::npos) << command;
    }
}

TEST_F(CorvaneMapTest, CheckWarnsOfElevationsThatAreNotUpperCaseHex)
{
    const struct {
        std::string cells;
        std::string warning;
    } rows[] = {
        {".0~F^A\n'3+1-0\n", ""},
        {".0~2^A\n'3+a-0\n",
         "m.txt: Warning: The elevation at line 3, cell 2 is not an upper-case hexadecimal "
         "digit and reads as 15.\n"},
        {".0~ ^A\n'3+a-G\n",
         "m.txt: Warning: The elevation at line 2, cell 2 is not an upper-case hexadecimal "
         "digit and reads as 15 (3 such cells).\n"},
    };
    for (const auto& row : rows) {
        dir.write("m.txt", "3 2\n" + row.cells + kTrailer);
        const ToolRun r = run({"check", "m.txt"});
        EXPECT_EQ(r.status, 0) << row.cells;
        EXPECT_EQ(r.out, "m.txt: 3 x 2\n");
        EXPECT_EQ(r.err, Said(row.warning));
    }
    // Also when the file ends early, after what that says.
    dir.write("m.txt", "3 2\n.0~x^A\n");
    // Two messages for one file: the early end, which alone makes the status 1, and then the
    // warning about the "x", which by itself would leave it at 0.
    const ToolRun early = run({"check", "m.txt"});
    EXPECT_EQ(early.status, 1);
    EXPECT_EQ(early.out, "m.txt: 3 x 2\n");
    EXPECT_EQ(early.err, Said("m.txt: The file ends early, at line 3, cell 1; the missing "
                              "cells repeat the last cell read.\nm.txt: Warning: The elevation "
                              "at line 2, cell 2 is not an upper-case hexadecimal digit and "
                              "reads as 15.\n"));
    dir.write("m.txt", "3 2\n" + rows[2].cells + kTrailer);
    // Commands that go on with the map warn on standard error.
    const ToolRun info = run({"info", "m.txt"});
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.err, "corvane-map: " + rows[2].warning);
}

TEST_F(CorvaneMapTest, CheckWarnsOfRowsCutShortAfterATerrainCharacter)
{
    // The start shared by the expected warnings; each row adds the place, the number of rows if
    // there are several, and what the hex reads as.
    const std::string one = "m.txt: Warning: A row is cut short after a terrain character at ";
    // A row cut after its terrain character lacks that cell's elevation, and the hex gets 0,
    // unlike a wrong digit, which reads as 15. A CR before the line end is not taken for the
    // digit: in the third case both rows are cut, and the first is told with "(2 such rows)". The
    // last case has both kinds of fault on one line, and the digit is told first.
    const struct {
        std::string cells;
        std::string warnings;
    } rows[] = {
        {".0~F^A\n'3+1-0\n", ""},
        {".0~F^A\n'3+1-\n", one + "line 3; that hex reads with elevation 0.\n"},
        {".0~F^\r\n'3+1-\r\n", one + "line 2 (2 such rows); that hex reads with elevation 0.\n"},
        {".0~x^\n'3+1-0\n",
         "m.txt: Warning: The elevation at line 2, cell 2 is not an upper-case hexadecimal "
         "digit and reads as 15.\n" +
             one + "line 2; that hex reads with elevation 0.\n"},
    };
    for (const auto& row : rows) {
        dir.write("m.txt", "3 2\n" + row.cells + kTrailer);
        const ToolRun r = run({"check", "m.txt"});
        EXPECT_EQ(r.status, 0) << row.cells;
        EXPECT_EQ(r.out, "m.txt: 3 x 2\n") << row.cells;
        EXPECT_EQ(r.err, Said(row.warnings)) << row.cells;
    }
}

// A picture read back through libpng: its palette and its pixels as 0xRRGGBB.
struct Picture {
    // Stays false when the file is missing, too short or not decoded, and also when the picture
    // decodes but is not stored with an 8-bit palette. Tests check it before they look at a pixel.
    bool ok = false;
    bool palette = false;
    int bitDepth = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // There is no range check, so callers compare the width and height first. y is widened before
    // the product, and pixels run row by row: in a picture 5 wide, (2, 1) is entry 7.
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Reads the file twice over: the raw header tells how the picture is stored, which is lost once
// libpng expands it to plain RGB, and libpng then gives the colours.
Picture ReadPicture(const std::string& path)
{
    Picture picture;
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    // The header chunk comes first: its bit depth and colour type, as the file has them.
    if (bytes.size() < 26)
        return picture;
    // A PNG starts with 8 bytes of signature, then the header chunk's length and type of 4 bytes
    // each, then width and height of 4 each. That makes 24, so the bit depth is byte 24 and the
    // colour type byte 25, and 26 bytes are the least needed.
    picture.bitDepth = static_cast<unsigned char>(bytes[24]);
    picture.palette = bytes[25] == PNG_COLOR_TYPE_PALETTE;

    // libpng's simplified reader wants the structure zeroed apart from its version. The format has
    // to be set between the two calls, and before the buffer is sized, because PNG_IMAGE_SIZE
    // works from it: three bytes a pixel for RGB.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // Three bytes become one number with red on top: 00, C8, 00 gives 0x00C800, the form in which
    // the tables below write their colours.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture.pixels.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 |
                                 rgb[i + 2]);
    picture.ok = picture.palette && picture.bitDepth == 8;
    return picture;
}

// One hex of each terrain, at the elevations where water changes its shade.
TEST_F(CorvaneMapTest, RenderGivesEachHexTheColourOfItsTerrain)
{
    // Water is the terrain whose colour depends on elevation: 0 and 1 give 0x00FFFF, and from 2 up
    // it is 0x0000C8. The lower-case "a" reads as 15, so it must come out in the second shade. The
    // pairs at 0 and at a higher elevation for two other terrains show that those do not change.
    const struct {
        const char* cell;
        std::uint32_t colour;
    } hexes[] = {
        {".0", 0x000000}, {".7", 0x000000}, {"'0", 0x00C800}, {"\"3", 0x009600},
        {"^0", 0x969600}, {"^F", 0x969600}, {"~0", 0x00FFFF}, {"~1", 0x00FFFF},
        {"~2", 0x0000C8}, {"~F", 0x0000C8}, {"~a", 0x0000C8}, {"%0", 0xFFFF00},
        {"@0", 0xFFFFFF}, {"#0", 0xC8C8C8}, {"+0", 0xFFFFFF}, {"=0", 0xFFFFFF},
        {"&0", 0xFF0000}, {":0", 0x969696}, {"-0", 0xFFFFFF},
    };
    // Two rows, the second the first backwards, so that a row or column mix-up shows.
    const int n = static_cast<int>(std::size(hexes));
    std::string first, second;
    for (int i = 0; i < n; ++i) {
        first += hexes[i].cell;
        // With 19 hexes, the first of the table is at column 0 of the first row and at column 18
        // of the second, which is where the last loop looks for it.
        second += hexes[n - 1 - i].cell;
    }
    dir.write("m.txt", std::to_string(n) + " 2\n" + first + "\n" + second + "\n" + kTrailer);
    const ToolRun r = run({"render", "m.txt", "m.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture picture = ReadPicture(dir.file("m.png"));
    ASSERT_TRUE(picture.ok) << "not an 8-bit palette PNG";
    ASSERT_EQ(picture.width, n);
    ASSERT_EQ(picture.height, 2);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(picture.at(i, 0), hexes[i].colour) << hexes[i].cell;
        EXPECT_EQ(picture.at(n - 1 - i, 1), hexes[i].colour) << hexes[i].cell;
    }
}

// A map of several bands of rows, the last cut short: the picture has each hex's colour, and
// the file is the same from a tool that may run on one processor (its bands deflated between
// reads) as from one that runs on all.
TEST_F(CorvaneMapTest, RenderGivesTheSameFileOnOneProcessorAsOnAll)
{
    const struct {
        char terrain;
        std::uint32_t colour;
    } kinds[] = {{'.', 0x000000}, {'\'', 0x00C800}, {'"', 0x009600},
                 {'%', 0xFFFF00}, {'@', 0xFFFFFF},  {'&', 0xFF0000}};
    const int width = 1200;
    const int height = 1000;
    // Blocks of 37 x 11 hexes whose terrain moves on by one to the right and downwards: (0, 0) is
    // kind 0, (37, 0) and (0, 11) are kind 1, and (37, 11) is kind 2. A picture shifted by a block
    // in one direction would show wrong colours.
    const auto kind = [&](int x, int y) { return kinds[(x / 37 + y / 11) % std::size(kinds)]; };
    std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            text += std::string{kind(x, y).terrain, '0'};
        text += "\n";
    }
    dir.write("m.txt", text + kTrailer);

    const ToolRun all = run({"render", "m.txt", "all.png"});
    ASSERT_EQ(all.status, 0) << all.err;
    // The full set is kept before it is narrowed, because the test process itself is narrowed and
    // must get it back.
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first processor this process may use rather than number 0, which a container or a
    // batch system may have withheld.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &one);
            break;
        }
    // The tool inherits the affinity, as under taskset.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const ToolRun single = run({"render", "m.txt", "one.png"});
    // Restored before the run's status is looked at: an ASSERT that failed first would return from
    // the test and leave the rest of the test program on one processor.
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    ASSERT_EQ(single.status, 0) << single.err;
    // A plain comparison inside EXPECT_TRUE, since EXPECT_EQ would print both binary files when
    // they differ.
    EXPECT_TRUE(dir.read("all.png") == dir.read("one.png"));

    const Picture picture = ReadPicture(dir.file("all.png"));
    ASSERT_TRUE(picture.ok);
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    // Counts the wrong pixels and checks the total once, so a picture that is wrong throughout
    // gives one failure and not 1.2 million.
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += picture.at(x, y) != kind(x, y).colour;
    EXPECT_EQ(wrong, 0);
}

// A 5 x 5 map whose hex (x, y) is told apart by its colour: terrain x on row y's own pattern.
class RenderAreaTest : public CorvaneMapTest {
protected:
    // Renders the map once without options and keeps that picture as the reference for the pixels
    // of the others. A fatal failure here keeps the test body from running, so m_whole has its 5 x
    // 5 pixels whenever a test reads it.
    void SetUp() override
    {
        // Rows of different terrains, so that each hex's colour says which row and column.
        const char* rows[] = {".0'0\"0^0~0", "%0@0#0~2&0", ":0~0^0'0.0", "&0#0\"0%0~2",
                              "'0~2.0&0^0"};
        std::string text = "5 5\n";
        for (const char* row : rows)
            text += std::string(row) + "\n";
        dir.write("m.txt", text + kTrailer);
        const Picture whole = Render({});
        ASSERT_EQ(whole.width, 5);
        ASSERT_EQ(whole.height, 5);
        m_whole = whole;
    }
    Picture Render(std::vector<std::string> options)
    {
        std::vector<std::string> args{"render", "m.txt", "out.png"};
        args.insert(args.end(), options.begin(), options.end());
        // Takes the last picture away first; otherwise a run that wrote nothing would be judged by
        // the picture of the run before.
        std::filesystem::remove(dir.file("out.png"));
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << testing::PrintToString(options) << r.err;
        Picture picture = ReadPicture(dir.file("out.png"));
        EXPECT_TRUE(picture.ok) << testing::PrintToString(options);
        return picture;
    }
    // The colour of each hex of the map at one hex a pixel. It is set after the size checks, which
    // leave SetUp early when they fail.
    Picture m_whole;
};

TEST_F(RenderAreaTest, BlocksAndRegionsTakeTheTopLeftHexOfEachBlock)
{
    // x, y, width and height give the region the options stand for, and n the hexes a pixel covers
    // in each direction. They include an n equal to the map's width, one larger than the map, and
    // the two options in either order.
    const struct {
        std::vector<std::string> options;
        int x, y, width, height, n;
    } rows[] = {
        {{"--hexes-per-pixel", "1"}, 0, 0, 5, 5, 1},
        {{"--hexes-per-pixel", "2"}, 0, 0, 5, 5, 2},
        {{"--hexes-per-pixel", "3"}, 0, 0, 5, 5, 3},
        {{"--hexes-per-pixel", "5"}, 0, 0, 5, 5, 5},
        {{"--hexes-per-pixel", "9"}, 0, 0, 5, 5, 9},
        {{"--region", "1,2,3,2"}, 1, 2, 3, 2, 1},
        {{"--region", "4,4,1,1"}, 4, 4, 1, 1, 1},
        {{"--region", "0,0,5,5"}, 0, 0, 5, 5, 1},
        {{"--region", "1,0,4,5", "--hexes-per-pixel", "2"}, 1, 0, 4, 5, 2},
        {{"--hexes-per-pixel", "3", "--region", "2,1,3,4"}, 2, 1, 3, 4, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.options));
        const Picture picture = Render(row.options);
        // The size is rounded up, so a part block at the right or bottom edge still gets its
        // pixel. For the region 1,0,4,5 with 2 hexes a pixel that is (4 + 1) / 2 = 2 wide and (5 +
        // 1) / 2 = 3 high, and pixel (1, 2) shows hex (1 + 2, 0 + 4) = (3, 4).
        ASSERT_EQ(picture.width, (row.width + row.n - 1) / row.n);
        ASSERT_EQ(picture.height, (row.height + row.n - 1) / row.n);
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px)
                EXPECT_EQ(picture.at(px, py), m_whole.at(row.x + px * row.n, row.y + py * row.n))
                    << px << "," << py;
    }
}

TEST_F(RenderAreaTest, BadOptionsAreRefusedAndWriteNothing)
{
    // The last two cases are well formed and fail against the map: columns 3 to 5 and rows 4 to 5
    // go one past a 5 x 5 map, whose last index is 4. They still count as a wrong command line,
    // with status 2, although the map had to be read to find out.
    const struct {
        std::vector<std::string> options;
        std::string says;
    } rows[] = {
        {{"--hexes-per-pixel", "0"}, "--hexes-per-pixel must be a whole number"},
        {{"--hexes-per-pixel", "2x"}, "--hexes-per-pixel must be a whole number"},
        {{"--hexes-per-pixel", "-1"}, "--hexes-per-pixel must be a whole number"},
        {{"--hexes-per-pixel", "45001"}, "--hexes-per-pixel must be a whole number"},
        {{"--hexes-per-pixel"}, "--hexes-per-pixel needs a value"},
        {{"--region", "1,2,3"}, "--region must be X,Y,W,H"},
        {{"--region", "1,2,3,4,5"}, "--region must be X,Y,W,H"},
        {{"--region", "1,2,0,4"}, "--region must be X,Y,W,H"},
        {{"--region", "1,,3,4"}, "--region must be X,Y,W,H"},
        {{"--region", "-1,2,3,4"}, "--region must be X,Y,W,H"},
        {{"--region"}, "--region needs a value"},
        {{"--scale", "2"}, "unknown option '--scale'"},
        {{"extra"}, "render: unexpected argument 'extra'"},
        // Known only once the map is read.
        {{"--region", "3,0,3,1"}, "The region 3,0,3,1 lies outside the 5 x 5 map."},
        {{"--region", "0,4,1,2"}, "The region 0,4,1,2 lies outside the 5 x 5 map."},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args{"render", "m.txt", "bad.png"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(row.options);
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("bad.png")));
    }
}

TEST_F(CorvaneMapTest, RenderFailuresLeaveTheTargetAsItWas)
{
    dir.write("bad.txt", "2 1\n.0Z0\n");
    // An older picture under the target's name, whose bytes must survive a render that fails on
    // its map.
    dir.write("old.png", "keep");
    const ToolRun bad = run({"render", "bad.txt", "old.png"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "corvane-map: bad.txt: Invalid terrain character at line 2, cell 2.\n");
    EXPECT_EQ(dir.read("old.png"), "keep");

    dir.write("m.txt", "2 1\n.0~0\n");
    const ToolRun nowhere = run({"render", "m.txt", "missing/m.png"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err.rfind("corvane-map: missing/m.png: ", 0), 0u) << nowhere.err;

    // A file that ends early is drawn as the editor shows it, with a warning.
    dir.write("short.txt", "2 2\n.0~0\n");
    // For render an early end is a warning with status 0, while check gives status 1 for such a
    // file. The last cell read is "~0", so the two cells of the missing row repeat it: one black
    // pixel for ".0", then three of 0x00FFFF.
    const ToolRun early = run({"render", "short.txt", "short.png"});
    EXPECT_EQ(early.status, 0);
    EXPECT_NE(early.err.find("Warning: The file ends early"), std::string::npos);
    const Picture picture = ReadPicture(dir.file("short.png"));
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{0, 0x00FFFF, 0x00FFFF, 0x00FFFF}));
}

// Waits until the tool has a file under `folder` open with something in it (the file need
// not have a name); false if the tool ended first.
bool WaitForFileUnder(pid_t pid, const std::string& folder)
{
    // On Linux each entry of this folder is a link to an open file of the process. That shows a
    // file which has no name in its folder, where listing `folder` itself would show nothing.
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (;;) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(fds, ec)) {
            std::error_code linkError;
            const std::string target = std::filesystem::read_symlink(e.path(), linkError);
            struct stat st {};
            // The slash keeps a sibling such as "out2" from matching "out". stat goes through the
            // descriptor's entry rather than the target's text, because for a file without a name
            // that text is no path one could open.
            if (!linkError && target.rfind(folder + "/", 0) == 0 &&
                ::stat(e.path().c_str(), &st) == 0 && st.st_size > 0)
                return true;
        }
        siginfo_t ended{};
        // WNOWAIT leaves an ended child to be collected, so finish can still read its status. With
        // WNOHANG and nothing ended, waitid succeeds and si_pid stays at the 0 it was set to; any
        // other value means that the tool is done.
        if (ec || ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            ended.si_pid != 0)
            return false;
        ::usleep(200);
    }
}

// Ended by a signal while it writes a large map, SIGKILL included, the tool leaves no file of
// its own beside the target.
TEST_F(CorvaneMapTest, ASignalMidSaveLeavesNothingBehind)
{
    // The input for normalize. A row of 45000 cells takes 90001 bytes, so 1500 rows make about 135
    // MB, large enough for a save to be caught halfway.
    ASSERT_EQ(run({"new", "45000", "1500", "in.txt"}).status, 0);
    std::filesystem::create_directory(dir.file("out"));
    for (const char* command : {"new", "normalize"}) {
        for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
            SCOPED_TRACE(testing::Message() << command << ", signal " << sig);
            // new writes 4000 rows, about 360 MB, without reading anything; normalize has a map to
            // read as well. Both save to the same name, which is free again each time because the
            // folder is checked to be empty at the end of the round.
            const pid_t pid = std::string(command) == "new"
                                  ? start({"new", "45000", "4000", "out/big.txt"})
                                  : start({"normalize", "in.txt", "out/big.txt"});
            ASSERT_GT(pid, 0);
            ASSERT_TRUE(WaitForFileUnder(pid, dir.file("out"))) << "the save was never seen";
            ::kill(pid, sig);
            const ToolRun r = finish(pid);
            // The tool has to die of the signal itself. One that caught it, tidied up and then
            // left with an exit code would show signal 0 here.
            EXPECT_EQ(r.signal, sig);
            EXPECT_TRUE(std::filesystem::is_empty(dir.file("out")));
        }
    }
}

// Waits until the tool has `path` open and has read more than a megabyte, but not as much as
// the file holds; false if the tool ended first.
bool WaitForReadingOf(pid_t pid, const std::string& path)
{
    // Two entries are used: "fd" tells whether the map is open, and "io" how much has been read.
    const std::string proc = "/proc/" + std::to_string(pid);
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0)
        return false;
    for (;;) {
        std::error_code ec;
        bool open = false;
        for (const auto& e : std::filesystem::directory_iterator(proc + "/fd", ec)) {
            std::error_code linkError;
            // The link shows the file's absolute path with symbolic links resolved, so `path` has
            // to be in that form to match. The flag gathers over the descriptors, since the map
            // may be any of them.
            open = open || std::filesystem::read_symlink(e.path(), linkError) == path;
        }
        // The file begins with "rchar:" and the number of bytes the process has got from its read
        // calls, whichever file they came from. Between 1048576 and the size of the map, the tool
        // is past its start and not yet through. If the file cannot be read, the extraction fails
        // and the loop goes round again.
        std::ifstream io(proc + "/io");
        std::string key;
        long long read = 0;
        if (open && io >> key >> read && key == "rchar:" && read > (1 << 20) &&
            read < file.st_size)
            return true;
        // As in the wait for a save: looks whether the tool has ended without collecting it, so
        // that finish still can.
        siginfo_t ended{};
        if (ec || ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            ended.si_pid != 0)
            return false;
        ::usleep(100);
    }
}

// Killed while it reads a map, the tool leaves nothing in the temporary folder (finish checks)
// and no picture.
TEST_F(CorvaneMapTest, AKillMidLoadLeavesNoScratch)
{
    ASSERT_EQ(run({"new", "45000", "1500", "in.txt"}).status, 0);
    for (const char* command : {"check", "info", "render"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args{command, "in.txt"};
        if (std::string(command) == "render")
            args.push_back("out.png");
        const pid_t pid = start(args);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitForReadingOf(pid, dir.file("in.txt"))) << "the load was never seen";
        ::kill(pid, SIGKILL);
        // Signal 9 also shows that the kill arrived in time; a tool that had finished its load
        // first would report an exit and signal 0.
        EXPECT_EQ(finish(pid).signal, SIGKILL);
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
    }
}

// check, info and render read the map a row at a time: what they print, their exit status and
// the picture are those of the map as loaded whole, here that of its normalized copy.
TEST_F(CorvaneMapTest, MapsReadARowAtATimeGiveWhatALoadedMapGives)
{
    const std::string early = "The file ends early, at line 3, cell 2; the missing cells repeat "
                              "the last cell read.";
    const std::string digits = "The elevation at line 2, cell 2 is not an upper-case hexadecimal "
                               "digit and reads as 15 (2 such cells).";
    // check and the commands that go on with the map differ on two points. An early end fails
    // check, with status 1 and no "Warning:", while info and render warn and return 0. Cut rows
    // are told by check alone, so `warning` is empty there. Where `loads` is false, info and
    // render give the reason and status 1.
    const struct {
        const char* name;
        std::string file;
        int checkStatus;
        std::string checkOut;
        std::string checkErr;
        std::string warning;  // of info and render, or the reason the map does not load
        bool loads;
    } rows[] = {
        {"whole", "3 2\n.0~2^A\n'3+1-0\n" + kTrailer, 0, "m.txt: 3 x 2\n", "", "", true},
        {"early end", "3 2\n^1~2^A\n'3", 1, "m.txt: 3 x 2\n", "corvane-map: m.txt: " + early + "\n",
         "corvane-map: m.txt: Warning: " + early + "\n", true},
        {"bad digits", "3 2\n^1~g^A\n'z+1-0\n", 0, "m.txt: 3 x 2\n",
         "corvane-map: m.txt: Warning: " + digits + "\n",
         "corvane-map: m.txt: Warning: " + digits + "\n", true},
        {"cut rows", "3 3\n^1~2^\n'3+1-\r\n.0.0.0\n", 0, "m.txt: 3 x 3\n",
         "corvane-map: m.txt: Warning: A row is cut short after a terrain character at line 2 "
         "(2 such rows); that hex reads with elevation 0.\n",
         "", true},
        {"invalid cell", "3 2\n^1~2^A\n'3X1-0\n", 1, "",
         "corvane-map: m.txt: Invalid terrain character at line 3, cell 2.\n",
         "corvane-map: m.txt: Invalid terrain character at line 3, cell 2.\n", false},
    };
    const std::vector<std::vector<std::string>> pictures{
        {}, {"--hexes-per-pixel", "2"}, {"--region", "1,0,2,1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dir.write("m.txt", row.file);
        const ToolRun check = run({"check", "m.txt"});
        EXPECT_EQ(check.status, row.checkStatus);
        EXPECT_EQ(check.out, row.checkOut);
        EXPECT_EQ(check.err, row.checkErr);
        if (row.loads) {
            ASSERT_EQ(run({"normalize", "m.txt", "n.txt"}).status, 0);
        }

        // The normalized copy has the missing cells filled in and the odd digits settled, so its
        // counts and pictures are those of the whole map, and reading it brings no warnings of its
        // own.
        const ToolRun info = run({"info", "m.txt"});
        EXPECT_EQ(info.status, row.loads ? 0 : 1);
        EXPECT_EQ(info.err, row.warning);
        EXPECT_EQ(info.out, row.loads ? run({"info", "n.txt"}).out : "");
        for (const auto& options : pictures) {
            SCOPED_TRACE(testing::PrintToString(options));
            std::vector<std::string> args{"render", "m.txt", "m.png"};
            args.insert(args.end(), options.begin(), options.end());
            const ToolRun render = run(args);
            EXPECT_EQ(render.status, row.loads ? 0 : 1);
            EXPECT_EQ(render.err, row.warning);
            if (!row.loads) {
                EXPECT_FALSE(std::filesystem::exists(dir.file("m.png")));
                continue;
            }
            // Positions 1 and 2 are the map and the picture, so the same options now go to the
            // copy.
            args[1] = "n.txt";
            args[2] = "n.png";
            ASSERT_EQ(run(args).status, 0);
            EXPECT_EQ(dir.read("m.png"), dir.read("n.png"));
            // Cleared for the next round, where a picture left from this one could hide that
            // nothing was written, or fail the check that an invalid map gives none.
            std::filesystem::remove(dir.file("m.png"));
        }
    }
}

// A map of several megabytes is read by several threads a band of rows at a time: what is
// wrong with it far in is told as of a map read a row at a time, and info counts as of its
// normalized copy.
TEST_F(CorvaneMapTest, AMapOfManyBandsIsCheckedAsARowAtATime)
{
    const int width = 1000;
    const int height = 1500;
    // One row of 1000 cells, two characters each, and a newline: 2001 bytes. Terrains repeat after
    // 6 cells and elevations after 16, and each row of the map starts as a copy of it.
    std::string row;
    for (int x = 0; x < width; ++x)
        row += std::string(1, ".'^~%#"[x % 6]) + "0123456789ABCDEF"[x % 16];
    row += '\n';
    // Builds the text of the map and passes each row, newline included, to `edit` with its index
    // from 0. The row is copied first, so a change stays in that row.
    const auto map = [&](auto edit) {
        std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
        for (int y = 0; y < height; ++y) {
            std::string line = row;
            edit(y, line);
            text += line;
        }
        return text;
    };
    const struct {
        const char* name;
        std::string file;
        int status;
        std::string out;
    } rows[] = {
        {"an invalid cell far in",
         map([](int y, std::string& l) {
             if (y == 1234)
                 l[2 * 567] = 'X';
         }),
         1, "corvane-map: m.txt: Invalid terrain character at line 1236, cell 568.\n"},
        {"bad digits in several bands", map([](int y, std::string& l) {
             if (y % 400 == 399)
                 l[2 * 9 + 1] = 'g';
         }) + kTrailer,
         0,
         "m.txt: 1000 x 1500\ncorvane-map: m.txt: Warning: The elevation at line 401, cell 10 is "
         "not an upper-case hexadecimal digit and reads as 15 (3 such cells).\n"},
        {"CR LF rows from the middle on", map([](int y, std::string& l) {
             // Puts the CR before the newline that ends the row. From here on rows are a byte
             // longer, so a row's place can no longer be worked out from the length of the first.
             if (y >= 700)
                 l.insert(l.size() - 1, "\r");
         }) + kTrailer,
         0, "m.txt: 1000 x 1500\n"},
        {"an early end", map([](int, std::string&) {}).substr(0, 3000000), 1,
         "m.txt: 1000 x 1500\ncorvane-map: m.txt: The file ends early, at line 1501, cell 246; "
         "the missing cells repeat the last cell read.\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        dir.write("m.txt", r.file);
        const ToolRun check = run({"check", "m.txt"});
        EXPECT_EQ(check.status, r.status);
        // The size on standard output, then what is wrong on standard error.
        EXPECT_EQ(check.out + check.err, r.out);
        // info is compared for the maps without an invalid cell or an early end; for those its
        // counts must equal the ones from the normalized copy.
        if (r.status == 0) {
            ASSERT_EQ(run({"normalize", "m.txt", "n.txt"}).status, 0);
            const ToolRun info = run({"info", "m.txt"});
            EXPECT_EQ(info.status, 0);
            EXPECT_EQ(info.out, run({"info", "n.txt"}).out);
        }
    }
}

// With no scratch at all, check, info and render work where nothing can be written for one.
TEST_F(CorvaneMapTest, ReadingAMapNeedsNoScratch)
{
    dir.write("m.txt", "3 2\n.0~2^A\n'3+1-0\n" + kTrailer);
    // A regular file in the place of a folder: creating anything beneath it fails for any user,
    // whereas a read-only folder would not stop root.
    dir.write("not-a-folder", "");
    tmp = dir.file("not-a-folder");
    EXPECT_EQ(run({"check", "m.txt"}).out, "m.txt: 3 x 2\n");
    const ToolRun info = run({"info", "m.txt"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.rfind("Map Size: 3 x 2\n", 0), 0u);
    const ToolRun render = run({"render", "m.txt", "m.png"});
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_TRUE(ReadPicture(dir.file("m.png")).ok);
}

// The picture of `in` as render would write it from the map read a row at a time on this
// thread, the serial reader alone; false when the map does not load.
bool RenderSerially(const std::string& in, const std::string& out,
                    const std::vector<std::string>& options)
{
    // The archive reads from the file and the row source from the archive. Declared in this order,
    // they are destroyed in the reverse one, so none outlives what it reads from.
    File file;
    if (!file.Open(in, File::modeRead))
        return false;
    Archive ar(file, Archive::load);
    MapRowSource rows(ar, nullptr, MapReadOptions{0, 0});
    const MapLoadResult& map = rows.Result();
    if (map.status != MapLoadResult::loaded)
        return false;
    // Without options the picture is the whole map at one hex a pixel; the size is known as soon
    // as the row source has been made.
    MapImageArea area{0, 0, map.width, map.height, 1};
    // Options come as pairs of a name and a value in the long form. Any name but --hexes-per-pixel
    // is taken for --region, which is enough for the lists of the test below.
    for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == "--hexes-per-pixel")
            area.hexesPerPixel = std::stoi(options[i + 1]);
        else
            std::sscanf(options[i + 1].c_str(), "%d,%d,%d,%d", &area.x, &area.y, &area.width,
                        &area.height);
    }
    bool loads = true;
    WriteMapImage(
        out,
        [&](int x, int y, int count, BYTE* cells) {
            // Reads on until row y is the last one read and keeps just that one. With 7 hexes a
            // pixel from row 5, the first call reads rows 0 to 5 and the next reads 6 to 12. Rows
            // must be asked for once each and downwards: a call for a row already passed, or for
            // one past the end of the reading, finds none and marks the map as not loading.
            const BYTE* row = nullptr;
            while (rows.RowsRead() <= y && (row = rows.NextRow())) {
            }
            if (row)
                std::memcpy(cells, row + x, static_cast<std::size_t>(count));
            else
                loads = false;
        },
        area, nullptr);
    // An invalid cell below the drawn area has to count as well, because render fails on it. The
    // rest of the map is therefore read too, unless a row was already missing.
    return loads && rows.ReadRest().status == MapLoadResult::loaded;
}

// This process, and the tool it starts, on the first processor it may run on for the scope.
class OneProcessor {
public:
    OneProcessor()
    {
        // Saves the set first, since the destructor gives it back. These are EXPECTs because
        // gtest's fatal assertions return from the function and cannot be used in a constructor.
        EXPECT_EQ(sched_getaffinity(0, sizeof m_allowed, &m_allowed), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        // The first processor that is allowed, whichever number it has. A child started within the
        // scope inherits the narrowed set.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_allowed)) {
                CPU_SET(cpu, &one);
                break;
            }
        EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof m_allowed, &m_allowed); }

private:
    cpu_set_t m_allowed{};
};

// render parses the map's rows by bands on several threads, and on one processor by bands on
// its own: the picture is the one the map read a row at a time gives, byte for byte, and what
// render says and its exit status are info's, whose reading matches the serial reader's.
TEST_F(CorvaneMapTest, RenderReadByBandsGivesWhatARowAtATimeGives)
{
    // A named map, its bytes, and the option lists to draw it with.
    struct Input {
        std::string name;
        std::string bytes;
        std::vector<std::vector<std::string>> pictures;
    };
    std::vector<Input> inputs;
    const std::vector<std::vector<std::string>> small{{}, {"--hexes-per-pixel", "2"}};
    for (const char* folder :
         {CORVANE_FUZZ_DIR "/corpus", CORVANE_FUZZ_DIR "/crashes", CORVANE_EXAMPLES_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // Hidden files and folders are passed over; any other file is taken as it is, whether
            // it holds a valid map or not, since the tool and the serial reader are compared on
            // both.
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.')
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            inputs.push_back(
                {entry.path().filename().string(),
                 std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                 small});
        }
    }
    // Keeps the test from passing on folders that have been emptied; a folder that is missing
    // makes the iterator throw before this.
    ASSERT_GE(inputs.size(), 10u);

    // Maps of several bands for the tool's threads, what the threads leave to the serial
    // reader well inside them.
    const int width = 500;
    const int height = 2400;
    // Rows of 500 cells take 1001 bytes, so 2400 of them make about 2.4 MB. Terrain changes in
    // blocks of 23 x 17 hexes through 13 kinds and elevation in blocks of 41 x 9 through 16, so
    // the two do not change together. The edit sees the row with its newline on.
    const auto map = [&](auto edit) {
        std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
        for (int y = 0; y < height; ++y) {
            std::string line;
            for (int x = 0; x < width; ++x)
                line += std::string(1, ".'\"^~%@#+=&:-"[(x / 23 + y / 17) % 13]) +
                        "0123456789ABCDEF"[(x / 41 + y / 9) % 16];
            line += '\n';
            edit(y, line);
            text += line;
        }
        return text;
    };
    const auto none = [](int, std::string&) {};
    // The second area starts at row 1000, so a thousand rows are read but not drawn. The last, 480
    // x 2390 at 7 hexes a pixel, gives 69 x 342 pixels; its last pixel row takes map row 5 + 341 *
    // 7 = 2392, and the rows below still have to be checked.
    const std::vector<std::vector<std::string>> large{
        {},
        {"--region", "100,1000,300,1300"},
        {"--hexes-per-pixel", "3"},
        {"--region", "7,5,480,2390", "--hexes-per-pixel", "7"}};
    inputs.push_back({"regular", map(none) + kTrailer, large});
    // Row 1700 lies inside both regions, but an invalid cell must fail the render of whichever
    // area is asked for.
    inputs.push_back({"a bad row in the middle", map([](int y, std::string& l) {
                                                     if (y == 1700)
                                                         l[2 * 321] = 'X';
                                                 }) + kTrailer,
                      large});
    inputs.push_back({"CR LF rows from the middle on", map([](int y, std::string& l) {
                                                           if (y >= 1300)
                                                               l.insert(l.size() - 1, "\r");
                                                       }) + kTrailer,
                      large});
    // Rows 650, 1350 and 2050 get the bad digit, so the warning has to gather its number from
    // places far apart.
    inputs.push_back({"bad digits in several bands", map([](int y, std::string& l) {
                                                         if (y % 700 == 650)
                                                             l[2 * 17 + 1] = 'q';
                                                     }) + kTrailer,
                      large});
    // Keeps 301 characters of the last row: 150 whole cells and a terrain character with neither
    // digit nor newline. No trailer follows, so the file ends there.
    inputs.push_back({"a short last row", map([](int y, std::string& l) {
                          if (y == height - 1)
                              l.erase(301);
                      }),
                      large});
    // 1500000 bytes less the 9 of the size line are 1498 whole rows and 493 bytes, so the end
    // falls in the middle of a row with some 900 rows missing after it.
    inputs.push_back({"an early end", map(none).substr(0, 1500000), large});

    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        dir.write("m.txt", input.bytes);
        // Run once for each map, as what is wrong with a map does not depend on the area drawn.
        // render's messages and status are held against this run for each option list.
        const ToolRun info = run({"info", "m.txt"});
        for (const auto& options : input.pictures) {
            SCOPED_TRACE(testing::PrintToString(options));
            std::filesystem::remove(dir.file("serial.png"));
            const bool loads = RenderSerially(dir.file("m.txt"), dir.file("serial.png"), options);
            // Ties the two references together: info must accept exactly the maps that the serial
            // reader loads.
            EXPECT_EQ(info.status, loads ? 0 : 1);
            for (const bool one : {false, true}) {
                SCOPED_TRACE(one ? "one processor" : "all processors");
                std::filesystem::remove(dir.file("m.png"));
                std::vector<std::string> args{"render", "m.txt", "m.png"};
                args.insert(args.end(), options.begin(), options.end());
                // Made for the second pass alone and released right after the tool has run, so the
                // checks and the serial reader have the full set of processors again.
                std::optional<OneProcessor> pin;
                if (one)
                    pin.emplace();
                const ToolRun render = run(args);
                pin.reset();
                EXPECT_EQ(render.status, info.status);
                EXPECT_EQ(render.err, info.err);
                if (loads) {
                    EXPECT_TRUE(dir.read("m.png") == dir.read("serial.png"));
                } else {
                    EXPECT_FALSE(std::filesystem::exists(dir.file("m.png")));
                }
            }
        }
    }
}


// Options go anywhere, joined to their value or not, short or long; -- ends them. Each form
// gives the picture the plain form gives.
TEST_F(CorvaneMapTest, OptionsAreTakenInEveryFormAndPlace)
{
    dir.write("m.txt", "3 3\n.0~0^A\n'3+1-0\n&0=0~2\n" + kTrailer);
    // The reference picture: the region of 3 x 2 hexes at 2 hexes a pixel is 2 pixels wide and 1
    // high.
    ASSERT_EQ(run({"render", "m.txt", "plain.png", "--hexes-per-pixel", "2", "--region",
                   "0,1,3,2"})
                  .status,
              0);
    // Long and short options, the value joined with "=", joined directly or apart, before the
    // command, between the names or after them. In the fifth form --hexes-per-pixel is given as 1
    // and then as 2 in its short form, and the later one holds.
    const std::vector<std::vector<std::string>> forms{
        {"render", "--hexes-per-pixel=2", "--region=0,1,3,2", "m.txt", "a.png"},
        {"--region", "0,1,3,2", "render", "m.txt", "-n", "2", "a.png"},
        {"render", "-n2", "-r0,1,3,2", "m.txt", "a.png"},
        {"render", "m.txt", "a.png", "-r", "0,1,3,2", "-n", "2"},
        {"render", "--hexes-per-pixel", "1", "-n", "2", "-r", "0,1,3,2", "m.txt", "a.png"},
        {"render", "-n", "2", "-r", "0,1,3,2", "--", "m.txt", "a.png"},
    };
    for (const auto& args : forms) {
        // Removed before each form, so a form that wrote nothing cannot be compared with the
        // picture of the form before.
        std::filesystem::remove(dir.file("a.png"));
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << testing::PrintToString(args) << r.err;
        EXPECT_EQ(dir.read("a.png"), dir.read("plain.png")) << testing::PrintToString(args);
    }
    // After --, a name that looks like an option is a name.
    dir.write("-n.txt", "1 1\n.0\n" + kTrailer);
    EXPECT_EQ(run({"check", "--", "-n.txt"}).out, "-n.txt: 1 x 1\n");
    for (const auto& help : std::vector<std::vector<std::string>>{{"-h"}, {"--help"}})
        EXPECT_NE(run(help).out.find("--hexes-per-pixel"), std::string::npos);
    EXPECT_EQ(run({"render", "-h"}).out, run({"render", "--help"}).out);
    EXPECT_EQ(run({"-V"}).out, run({"--version"}).out);
    EXPECT_EQ(run({"info", "m.txt", "--format", "json"}).out,
              run({"--format=json", "info", "m.txt"}).out);
}

// 0 done, 1 a file or a map at fault, 2 the command line at fault, before anything is read.
TEST_F(CorvaneMapTest, ExitStatusSaysWhoIsAtFault)
{
    dir.write("m.txt", "2 1\n.0~0\n" + kTrailer);
    dir.write("bad.txt", "2 1\n.0Z0\n");
    // Status 2 also covers an option that exists but belongs to another command, such as -n for
    // info or --format for check. A folder that is missing for the output is a file's fault, with
    // status 1.
    const struct {
        std::vector<std::string> args;
        int status;
    } rows[] = {
        {{"--version"}, 0},
        {{"check", "m.txt"}, 0},
        {{"info", "--format", "text", "m.txt"}, 0},
        {{"check", "bad.txt"}, 1},
        {{"info", "missing.txt"}, 1},
        {{"normalize", "m.txt", "missing/out.txt"}, 1},
        {{"check", "--bogus", "m.txt"}, 2},
        {{"check", "-x", "m.txt"}, 2},
        {{"info", "-n", "2", "m.txt"}, 2},
        {{"check", "--format", "json", "m.txt"}, 2},
        {{"info", "--format", "xml", "m.txt"}, 2},
        {{"render", "m.txt", "m.png", "--region"}, 2},
        {{"new", "3", "2", "x.txt", "--force"}, 2},
    };
    for (const auto& row : rows) {
        const ToolRun r = run(row.args);
        EXPECT_EQ(r.status, row.status) << testing::PrintToString(row.args) << r.err;
        if (row.status == 2) {
            EXPECT_NE(r.err.find("Usage: "), std::string::npos) << r.err;
        }
        // None of these failures may leave part of a result on standard output, where a pipeline
        // would take it for a whole one.
        if (row.status != 0) {
            EXPECT_EQ(r.out, "") << testing::PrintToString(row.args);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.txt")));
}

// - is standard input and output, through real pipes; a map read from a pipe goes through
// the scratch folder and leaves nothing there.
TEST_F(CorvaneMapTest, DashReadsAndWritesThroughPipes)
{
    const std::string blank = "3 2\n.0.0.0\n.0.0.0\n" + kTrailer;
    // A shell pipeline's status is that of its last command, and && stops at the first that fails,
    // so a 0 covers the last stage of each of the three. The output is check's line followed
    // directly by info's JSON.
    const ToolRun piped =
        script("$MAP new 3 2 - | $MAP normalize - - | cat > piped.txt && "
               "$MAP new 3 2 - | $MAP check - && cat piped.txt | $MAP info --format json -");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(dir.read("piped.txt"), blank);
    EXPECT_EQ(piped.out.rfind("-: 3 x 2\n{\"width\": 3, \"height\": 2, ", 0), 0u) << piped.out;
    EXPECT_EQ(piped.err, "");

    // Larger than any buffer on the way, and wrong far in: told as of the file itself.
    ASSERT_EQ(run({"new", "3000", "1000", "big.txt"}).status, 0);
    std::string big = dir.read("big.txt");
    // The size line "3000 1000\n" takes 10 bytes and a row 3000 * 2 + 1 = 6001. The index thus
    // passes 800 rows and two cells and falls on the third cell.
    big[10 + 800 * 6001 + 4] = 'X';  // a terrain character of line 802
    dir.write("big.txt", big);
    const ToolRun file = run({"check", "big.txt"});
    const ToolRun pipe = script("cat big.txt | $MAP check -");
    EXPECT_EQ(pipe.status, 1);
    // "corvane-map: " is 13 characters long, so the search starts at the file's name and finds the
    // colon after it; 2 more skip that colon and its space. What is left is the message without
    // the name, which is the part that must agree.
    EXPECT_EQ(pipe.err, "corvane-map: -: " + file.err.substr(file.err.find(": ", 13) + 2));
    // The scratch folder may still hold records, told by their extension, but no copy of a map
    // that was read from a pipe.
    for (const auto& e : std::filesystem::directory_iterator(dir.file("scratch")))
        EXPECT_EQ(e.path().extension(), ".record") << e.path();
}

// A name of standard output is the open file itself: ">>" appends, a pipe and a FIFO get the
// map, and nothing is renamed over anything.
TEST_F(CorvaneMapTest, StandardOutputByAnyNameIsWrittenInPlace)
{
    const std::string small = "1 1\n.0\n" + kTrailer;
    ASSERT_EQ(::symlink("/dev/stdout", dir.file("out.link").c_str()), 0);
    // Four names for the same open file: the device, the process's own descriptor, a link to the
    // device, and the dash. Writing that truncated the log or replaced it would lose "old" or an
    // earlier copy.
    const ToolRun appended = script("echo old > log && $MAP new 1 1 /dev/stdout >> log && "
                                    "$MAP new 1 1 /proc/self/fd/1 >> log && "
                                    "$MAP new 1 1 out.link >> log && $MAP new 1 1 - >> log");
    EXPECT_EQ(appended.status, 0) << appended.err;
    EXPECT_EQ(dir.read("log"), "old\n" + small + small + small + small);

    const ToolRun piped = script("$MAP new 1 1 /dev/stdout | cat > piped.txt");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(dir.read("piped.txt"), small);

    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // Opening a FIFO waits for its other end, so cat goes to the background first. The tool's
    // status is kept while the shell waits for cat to finish its file, and is then given as the
    // script's own.
    const ToolRun fifo = script("cat fifo > from-fifo & $MAP new 1 1 fifo; s=$?; wait; exit $s");
    EXPECT_EQ(fifo.status, 0) << fifo.err;
    EXPECT_EQ(dir.read("from-fifo"), small);
    // The folder holds just what the test and start have made, so neither a temporary file nor a
    // scratch folder has come of these runs.
    EXPECT_EQ(FolderEntries(dir.path()),
              (std::vector<std::string>{"fifo", "from-fifo", "log", "out.link", "piped.txt",
                                        "stderr", "stdout", "tmp"}));
}

// What standard output could not take fails the command, even when only its close says so.
TEST_F(CorvaneMapTest, AFullStandardOutputFailsTheCommand)
{
    dir.write("m.txt", "2 1\n.0~0\n" + kTrailer);
    for (const std::string command :
         {"info m.txt", "info --format json m.txt", "check m.txt", "--help", "render --help",
          "--version", "new 3 2 -", "normalize m.txt -", "render m.txt -"}) {
        // Linux's /dev/full refuses writes with "No space left on device". Short output may sit in
        // a buffer until the end, so the failure can come as late as the close. The redirection
        // covers standard output alone, and the message still reaches the captured standard error.
        const ToolRun r = script("$MAP " + command + " > /dev/full");
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << command << r.err;
        EXPECT_EQ(r.err.rfind("corvane-map: ", 0), 0u) << command << r.err;
    }
}

// info --format json is JSON, with the Terrain menu's names.
TEST_F(CorvaneMapTest, InfoAsJsonParses)
{
    // Two "#" and a "+" give Road 2 and Bridge 1, and two "~" give Water 2. Elevation 2 occurs
    // three times, on the bridge and both water hexes, and F once. The last two numbers printed
    // are the lengths of the lists: 13 terrains and 16 elevations, with the zero counts kept.
    dir.write("m.txt", "3 2\n#0#F+2\n.0~2~2\n" + kTrailer);
    const ToolRun r = script(
        "$MAP info --format json m.txt | python3 -c 'import json, sys; d = json.load(sys.stdin); "
        "print(d[\"width\"], d[\"height\"], d[\"terrain\"][\"Road\"], d[\"terrain\"][\"Bridge\"], "
        "d[\"terrain\"][\"Water\"], d[\"elevation\"][\"2\"], d[\"elevation\"][\"15\"], "
        "len(d[\"terrain\"]), len(d[\"elevation\"]))'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 2 2 1 2 3 1 13 16\n");
    EXPECT_NE(run({"info", "m.txt"}).out.find("\nRoad "), std::string::npos);
}

// A picture needs a name that says so, unless forced, and never takes the place of its map,
// by whatever name the map is given.
TEST_F(CorvaneMapTest, RenderRefusesAWrongTarget)
{
    const std::string map = "2 1\n.0~0\n" + kTrailer;
    dir.write("m.txt", map);
    // A second name for the same file, and one with the right ending, so comparing the names would
    // not show that the picture is about to replace its map.
    ASSERT_EQ(::link(dir.file("m.txt").c_str(), dir.file("hard.png").c_str()), 0);
    // Forcing lifts the rule about the ending but not the one about the map. The ending is
    // accepted in upper case as well. In the last case neither file exists, and the two names
    // still have to be seen as one before the missing map is reported, which would be status 1.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string written;  // the file the picture goes to, when it is written
    } rows[] = {
        {{"render", "m.txt", "m.jpg"}, 2, ""},
        {{"render", "m.txt", "m"}, 2, ""},
        {{"render", "m.txt", "m.jpg", "--force"}, 0, "m.jpg"},
        {{"render", "m.txt", "M.PNG"}, 0, "M.PNG"},
        {{"render", "m.txt", "m.txt", "-f"}, 2, ""},
        {{"render", "m.txt", "./m.txt", "-f"}, 2, ""},
        {{"render", "./m.txt", "hard.png"}, 2, ""},
        {{"render", "new.txt", "./new.txt", "-f"}, 2, ""},
    };
    for (const auto& row : rows) {
        const ToolRun r = run(row.args);
        EXPECT_EQ(r.status, row.status) << testing::PrintToString(row.args) << r.err;
        if (row.written.empty()) {
            EXPECT_EQ(r.err.rfind("corvane-map: " + row.args[2] + ": ", 0), 0u) << r.err;
        } else {
            EXPECT_TRUE(ReadPicture(dir.file(row.written)).ok) << row.written;
        }
    }
    EXPECT_EQ(dir.read("m.txt"), map);
    EXPECT_FALSE(std::filesystem::exists(dir.file("m")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.txt")));
}

}  // namespace

// A map as rows of cell bytes, for a test to work out what a command should give.
struct Grid {
    // Cells run row by row, width * height of them; whoever fills a Grid by hand has to keep to
    // that, as nothing here checks it.
    int width = 0;
    int height = 0;
    std::vector<MapCell> cells;

    // y is widened before the product. Coordinates are not checked, so a caller that goes past an
    // edge, as the paste test may, has to test for that first.
    MapCell& at(int x, int y) { return cells[static_cast<std::size_t>(y) * width + x]; }
    MapCell at(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }
    // Every terrain and elevation, drawn from a fixed seed.
    static Grid Random(int width, int height, unsigned seed)
    {
        Grid g{width, height, std::vector<MapCell>(static_cast<std::size_t>(width) * height)};
        // The generator's sequence is fixed by the standard for a given seed. Which of the two
        // draws below comes first is left to the compiler, so tests work out their expectations
        // from the grid and do not rely on particular cells.
        std::mt19937 random(seed);
        for (MapCell& c : g.cells)
            c = ComposeCell(static_cast<int>(random() % TERRAIN_COUNT),
                            static_cast<int>(random() % 16));
        return g;
    }
    // The file the editor writes for it.
    std::string Text() const
    {
        // This text is compared byte for byte with files that the tool writes, so it keeps to
        // their form: upper-case digits, LF line ends and the trailer.
        std::string text = std::to_string(width) + " " + std::to_string(height) + "\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                text += static_cast<char>(TerrainToChar(CellTerrain(at(x, y))));
                text += "0123456789ABCDEF"[CellElevation(at(x, y))];
            }
            text += '\n';
        }
        return text + kTrailer;
    }
    Grid Part(int x0, int y0, int w, int h) const
    {
        // The cells start empty and are appended row by row, so they land in the order `at`
        // expects. The part must lie within the grid.
        Grid g{w, h, {}};
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                g.cells.push_back(at(x, y));
        return g;
    }
};

// Hexes of the region counted here by terrain and elevation: the JSON and the table say the
// same, all 13 terrains and 16 elevations, zero counts too.
TEST_F(CorvaneMapTest, StatsCountTheHexesOfTheMapOrARegion)
{
    const Grid map = Grid::Random(37, 23, 21);
    dir.write("m.txt", map.Text());
    const struct {
        std::vector<std::string> region;
        int x, y, w, h;
    } rows[] = {
        {{}, 0, 0, 37, 23},
        {{"--region", "3,4,10,7"}, 3, 4, 10, 7},
        {{"--region", "36,22,1,1"}, 36, 22, 1, 1},
        {{"--region=0,0,37,23"}, 0, 0, 37, 23},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.region));
        // Counted from the grid itself, by terrain code and by elevation; a new pass over the
        // region for each row of the table.
        long long terrain[16] = {};
        long long elevation[16] = {};
        for (int y = row.y; y < row.y + row.h; ++y)
            for (int x = row.x; x < row.x + row.w; ++x) {
                ++terrain[CellTerrain(map.at(x, y))];
                ++elevation[CellElevation(map.at(x, y))];
            }
        std::vector<std::string> args{"stats", "m.txt", "--format", "json"};
        args.insert(args.end(), row.region.begin(), row.region.end());
        const ToolRun json = run(args);
        ASSERT_EQ(json.status, 0) << json.err;
        const std::string region = "\"region\": {\"x\": " + std::to_string(row.x) +
                                   ", \"y\": " + std::to_string(row.y) + ", \"width\": " +
                                   std::to_string(row.w) + ", \"height\": " +
                                   std::to_string(row.h) + "}, \"hexes\": " +
                                   std::to_string(row.w * row.h) + ", ";
        EXPECT_NE(json.out.find(region), std::string::npos) << json.out;
        // The character after the number must end the value, so a count of 5 is not found in "51".
        // The quotes around the key do the same for its name.
        const auto has = [&](const std::string& key, long long n) {
            const std::string pair = "\"" + key + "\": " + std::to_string(n);
            const std::size_t at = json.out.find(pair);
            return at != std::string::npos &&
                   (json.out[at + pair.size()] == ',' || json.out[at + pair.size()] == '}');
        };
        for (int code = 0; code < TERRAIN_COUNT; ++code)
            EXPECT_TRUE(has(TerrainMenuName(code), terrain[code])) << code << json.out;
        for (int e = 0; e < 16; ++e)
            EXPECT_TRUE(has(std::to_string(e), elevation[e])) << e << json.out;

        // Cuts the list back to the command and the map, which drops the format, and puts the
        // region on again: the same question, answered as a table.
        args.resize(2);
        args.insert(args.end(), row.region.begin(), row.region.end());
        const ToolRun text = run(args);
        ASSERT_EQ(text.status, 0) << text.err;
        // A table row: the name, the count and its percentage of the region.
        const auto line = [&](const std::string& name, long long n) {
            // The newline and the space bind the name to a whole first column, so "1" does not
            // find the line of "15".
            const std::size_t at = text.out.find("\n" + name + " ");
            if (at == std::string::npos)
                return false;
            const std::string rest = text.out.substr(at + name.size() + 1);
            // Values that no line can hold, so a line that does not parse matches nothing.
            long long count = -1;
            double percent = -1;
            std::sscanf(rest.c_str(), "%lld %lf%%", &count, &percent);
            // A percentage rounded to two decimals is at most 0.005 off, which the limit of 0.006
            // lets through. For the region of a single hex one terrain has to show 100.
            return count == n && std::abs(percent - 100.0 * n / (row.w * row.h)) < 0.006;
        };
        for (int code = 0; code < TERRAIN_COUNT; ++code)
            EXPECT_TRUE(line(TerrainMenuName(code), terrain[code])) << code << text.out;
        for (int e = 0; e < 16; ++e)
            EXPECT_TRUE(line(std::to_string(e), elevation[e])) << e << text.out;
    }
}

// A crop is the region's hexes; pasted where it came from into a blank map, it gives back
// those hexes there and leaves the rest blank; through pipes as through files.
TEST_F(CorvaneMapTest, ACropPastedBackGivesTheRegionAgain)
{
    const Grid map = Grid::Random(20, 15, 7);
    dir.write("m.txt", map.Text());
    ASSERT_EQ(run({"new", "20", "15", "blank.txt"}).status, 0);
    // As x, y, width and height: the whole map, a single row in the middle, the last column, and
    // the end of the last row, where 2 + 18 reaches the width of 20 exactly.
    const int regions[][4] = {{0, 0, 20, 15}, {5, 3, 9, 1}, {19, 0, 1, 15}, {2, 14, 18, 1}};
    for (const auto& r : regions) {
        const std::string region = std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                                   std::to_string(r[2]) + "," + std::to_string(r[3]);
        SCOPED_TRACE(region);
        const ToolRun crop = run({"crop", "m.txt", "piece.txt", "--region", region});
        ASSERT_EQ(crop.status, 0) << crop.err;
        EXPECT_EQ(dir.read("piece.txt"), map.Part(r[0], r[1], r[2], r[3]).Text());
        // A blank 20 x 15 map has 300 cells, each clear at elevation 0. The region's own cells are
        // then laid over it, as the paste should do.
        Grid expected{20, 15, std::vector<MapCell>(300, ComposeCell(TERRAIN_CLEAR, 0))};
        for (int y = r[1]; y < r[1] + r[3]; ++y)
            for (int x = r[0]; x < r[0] + r[2]; ++x)
                expected.at(x, y) = map.at(x, y);
        // The offset of the paste is the corner of the crop, so the piece returns to where it was.
        // The piece comes to paste through standard input, while the base is a file.
        const ToolRun piped = script("$MAP crop m.txt - --region " + region +
                                     " | $MAP paste blank.txt - out.txt --at " +
                                     std::to_string(r[0]) + "," + std::to_string(r[1]));
        ASSERT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.err, "");
        EXPECT_EQ(dir.read("out.txt"), expected.Text());
    }
}

// A piece over each edge and corner, or off the map, is cut to the map with a warning; each
// mode takes what it says of the piece's hexes.
TEST_F(CorvaneMapTest, APasteIsCutAtTheEdgesAndTakesWhatItsModeSays)
{
    const Grid base = Grid::Random(10, 8, 1);
    const Grid piece = Grid::Random(4, 3, 2);
    dir.write("base.txt", base.Text());
    dir.write("piece.txt", piece.Text());
    // Pieces of 4 x 3 on a map of 10 x 8. At (6, 5) the piece ends exactly in the corner, 6 + 4 =
    // 10 and 5 + 3 = 8, and is not cut. At (-4, 0) and (10, 8) it lies wholly outside, so the
    // result is the base, with the warning.
    const int places[][2] = {{3, 2}, {0, 0}, {6, 5}, {-2, 3}, {3, -1}, {8, 2},
                             {4, 7}, {-3, -2}, {9, 7}, {-4, 0}, {10, 8}};
    const char* modes[] = {"both", "terrain", "elevation"};
    for (const auto& p : places) {
        for (const char* mode : modes) {
            const std::string at = std::to_string(p[0]) + "," + std::to_string(p[1]);
            SCOPED_TRACE(at + " " + mode);
            // Starts from the base and works out each cell of the piece by hand: both takes the
            // piece's cell, terrain takes its terrain with the base's elevation, and elevation the
            // other way round.
            Grid expected = base;
            for (int y = 0; y < piece.height; ++y)
                for (int x = 0; x < piece.width; ++x) {
                    const int bx = p[0] + x;
                    const int by = p[1] + y;
                    if (bx < 0 || by < 0 || bx >= base.width || by >= base.height)
                        continue;
                    const MapCell b = base.at(bx, by);
                    const MapCell c = piece.at(x, y);
                    expected.at(bx, by) =
                        mode[0] == 'b' ? c
                        : mode[0] == 't' ? ComposeCell(CellTerrain(c), CellElevation(b))
                                         : ComposeCell(CellTerrain(b), CellElevation(c));
                }
            // The position is joined to its option, so a value with a leading minus, such as -2,3,
            // belongs to it beyond doubt.
            const ToolRun r = run({"paste", "base.txt", "piece.txt", "out.txt", "--at=" + at,
                                   "--mode", mode});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(dir.read("out.txt"), expected.Text());
            // The piece is cut when it starts before 0 or ends past 10 or 8. The warning comes
            // once for a paste, whatever the mode, and the status stays 0.
            const bool cut = p[0] < 0 || p[1] < 0 || p[0] + 4 > 10 || p[1] + 3 > 8;
            EXPECT_EQ(r.err, cut ? Said("piece.txt: Warning: The 4 x 3 piece at " + at +
                                        " reaches outside the 10 x 8 map; what lies outside "
                                        "is left out.\n")
                                 : "");
        }
    }
}

// Each rule against the hexes changed one by one here; names in any case, with spaces,
// elevations clamped at both ends, within a region or the whole map, and in place.
TEST_F(CorvaneMapTest, ReplaceChangesWhatARuleHexByHexChanges)
{
    const Grid map = Grid::Random(30, 20, 5);
    // Each row gives a rule twice, as the text passed to the tool and as numbers for the check.
    // Between them the regions are the whole map, a block in the middle, the last row and the last
    // column.
    const struct {
        std::string from;
        std::string to;
        std::string region;  // empty for the whole map
        int terrain, low, high;  // the search: terrain -1 for any
        int newTerrain;          // -1 keeps it
        char elevation;          // '=' set, '+' shift, ' ' keep
        int value;
    } rows[] = {
        {"Light Woods", "heavy woods", "", TERRAIN_LIGHT_WOODS, 0, 15, TERRAIN_HEAVY_WOODS, ' ', 0},
        {"MOUNTAIN", ":+1", "", TERRAIN_MOUNTAIN, 0, 15, -1, '+', 1},
        {"any:12-15", ":+3", "", -1, 12, 15, -1, '+', 3},
        {"any", ":-4", "4,5,10,6", -1, 0, 15, -1, '+', -4},
        {"Water:0-2", "Ice:9", "0,19,30,1", TERRAIN_WATER, 0, 2, TERRAIN_ICE, '=', 9},
        {"any:7", "Fire:-15", "", -1, 7, 7, TERRAIN_FIRE, '+', -15},
        {"Road", ":0", "29,0,1,20", TERRAIN_ROAD, 0, 15, -1, '=', 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.from + " -> " + row.to + " " + row.region);
        // Written anew for each rule, because the tool is told to save over its own input and the
        // last rule has changed it.
        dir.write("m.txt", map.Text());
        int rx = 0, ry = 0, rw = map.width, rh = map.height;
        if (!row.region.empty())
            std::sscanf(row.region.c_str(), "%d,%d,%d,%d", &rx, &ry, &rw, &rh);
        Grid expected = map;
        long long found = 0;
        for (int y = ry; y < ry + rh; ++y)
            for (int x = rx; x < rx + rw; ++x) {
                // A reference into the expected map: the old terrain and elevation are read out
                // first, and the new cell is stored through it at the end.
                MapCell& c = expected.at(x, y);
                const int t = CellTerrain(c);
                int e = CellElevation(c);
                if ((row.terrain >= 0 && t != row.terrain) || e < row.low || e > row.high)
                    continue;
                // Counts the hexes that match, also those that come out as they were, such as one
                // already at 15 that is shifted up by 3. The number in the tool's message is
                // compared with this one.
                ++found;
                if (row.elevation == '=')
                    e = row.value;
                // Shifts stop at the ends of the range: +3 takes 12 and 14 both to 15, -4 takes 3
                // to 0, and -15 takes 7 to 0.
                if (row.elevation == '+')
                    e = std::clamp(e + row.value, 0, 15);
                c = ComposeCell(row.newTerrain < 0 ? t : row.newTerrain, e);
            }
        std::vector<std::string> args{"replace", "m.txt", "m.txt", "--from", row.from,
                                      "--to", row.to};
        if (!row.region.empty())
            args.insert(args.end(), {"--region", row.region});
        const ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, Said("m.txt: " + std::to_string(found) + " hexes replaced.\n"));
        EXPECT_EQ(dir.read("m.txt"), expected.Text());
    }
}

// A wrong option of the new commands is a usage error that writes nothing; so is a region
// outside the map, after the map has been read.
TEST_F(CorvaneMapTest, TheRegionCommandsRefuseWrongOptionsAndWriteNothing)
{
    dir.write("m.txt", Grid::Random(6, 4, 3).Text());
    // A search may name a range, but it has to rise and stay within 15, so Ice:16 and Ice:5-2 are
    // refused. A replacement needs one definite change: ":+" has no number, "any" changes nothing
    // and ":1-3" leaves a choice. Standard input can be read once, so it cannot be both maps of a
    // paste.
    const struct {
        std::vector<std::string> args;
        std::string says;
    } rows[] = {
        {{"replace", "m.txt", "o.txt", "--from", "Forest", "--to", "Ice"}, "--from must be"},
        {{"replace", "m.txt", "o.txt", "--from", "Ice:16", "--to", "Ice"}, "--from must be"},
        {{"replace", "m.txt", "o.txt", "--from", "Ice:5-2", "--to", "Ice"}, "--from must be"},
        {{"replace", "m.txt", "o.txt", "--from", "Ice", "--to", ":+"}, "--to must be"},
        {{"replace", "m.txt", "o.txt", "--from", "Ice", "--to", "any"}, "--to must be"},
        {{"replace", "m.txt", "o.txt", "--from", "Ice", "--to", ":1-3"}, "--to must be"},
        {{"replace", "m.txt", "o.txt", "--from", "Ice"}, "replace: missing option --to"},
        {{"replace", "m.txt", "o.txt", "--from", "Ice", "--to", "Ice", "--region", "0,0,7,1"},
         "m.txt: The region 0,0,7,1 lies outside the 6 x 4 map."},
        {{"crop", "m.txt", "o.txt"}, "crop: missing option --region"},
        {{"crop", "m.txt", "o.txt", "--region", "5,3,2,1"},
         "m.txt: The region 5,3,2,1 lies outside the 6 x 4 map."},
        {{"crop", "m.txt", "o.txt", "--region", "0,0,1,1", "--force"},
         "crop: --force is not an option of crop"},
        {{"paste", "m.txt", "m.txt", "o.txt"}, "paste: missing option --at"},
        {{"paste", "m.txt", "m.txt", "o.txt", "--at", "1"}, "--at must be X,Y"},
        {{"paste", "m.txt", "m.txt", "o.txt", "--at", "1,2", "--mode", "all"},
         "--mode must be both, terrain or elevation"},
        {{"paste", "-", "-", "o.txt", "--at", "1,2"}, "paste: BASE and PIECE cannot both"},
        {{"stats", "m.txt", "--region", "6,0,1,1"},
         "m.txt: The region 6,0,1,1 lies outside the 6 x 4 map."},
        {{"stats", "m.txt", "--at", "1,1"}, "stats: --at is not an option of stats"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const ToolRun r = run(row.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("corvane-map: " + row.says, 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty());
        // No command here may have begun its output, including those that found the region outside
        // the 6 x 4 map after reading it: 0,0,7,1 is one column too wide, and 5,3,2,1 ends at
        // column 6, where the last is 5.
        EXPECT_FALSE(std::filesystem::exists(dir.file("o.txt")));
    }
}

// Maps of millions of hexes go through every new command in a pipeline, each reading and
// writing as the rows come.
TEST_F(CorvaneMapTest, TheRegionCommandsStreamThroughPipes)
{
    // A piece that stands out in the counts: neither Ice nor elevation 7 occurs in the blank map
    // or in the rule.
    const Grid ice{20, 10, std::vector<MapCell>(200, ComposeCell(TERRAIN_ICE, 7))};
    dir.write("small.txt", ice.Text());
    // The replacement covers 2000 x 1000 hexes, the 2000000 of the message. The crop takes columns
    // 1000 to 1999 and rows 500 to 1499: half of its million hexes are water at 3 and half are
    // clear at 0. The piece at 1990,995 loses its right half, and of the rows it covers, 995 to
    // 999 are water and 1000 to 1004 clear.
    const ToolRun r = script(
        "$MAP new 2000 1500 - | $MAP replace - - --from Clear --to Water:3 "
        "--region 0,0,2000,1000 | $MAP paste - small.txt - --at 1990,995 | "
        "$MAP crop - - --region 1000,500,1000,1000 | $MAP stats --format json -");
    ASSERT_EQ(r.status, 0) << r.err;
    // The commands of the pipeline share one standard error, so the messages of replace and paste
    // arrive in the same captured text, each with the tool's name in front.
    EXPECT_EQ(r.err, Said("-: 2000000 hexes replaced.\n"
                          "small.txt: Warning: The 20 x 10 piece at 1990,995 reaches outside "
                          "the 2000 x 1500 map; what lies outside is left out.\n"));
    // The piece's 10 x 10 hexes left on the map take 50 from the water and 50 from the clear.
    for (const char* count :
         {"\"hexes\": 1000000,", "\"Clear\": 499950,", "\"Water\": 499950,", "\"Ice\": 100}",
          "\"0\": 499950,", "\"3\": 499950,", "\"7\": 100,"})
        EXPECT_NE(r.out.find(count), std::string::npos) << count << r.out;
}
