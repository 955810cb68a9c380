// Runs the real corvane-map binary on small files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

extern char** environ;

namespace {

struct ToolRun {
    int status = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

class CorvaneMapTest : public ::testing::Test {
protected:
    // Starts the tool in the test's folder with TMPDIR pointing at a folder of its own.
    pid_t start(std::vector<std::string> args)
    {
        std::filesystem::create_directories(dir.file("tmp"));
        args.insert(args.begin(), CORVANE_MAP_BINARY);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string tmpdir = "TMPDIR=" + dir.file("tmp");
        std::vector<char*> env{tmpdir.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, dir.file("stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, dir.file("stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        std::filesystem::current_path(cwd);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }
    // Waits for it; status -1 when it did not exit by itself, signal then says by which.
    ToolRun finish(pid_t pid)
    {
        ToolRun r;
        if (pid < 0)
            return r;
        int status = 0;
        ::waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        r.out = dir.read("stdout");
        r.err = dir.read("stderr");
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp"))) << "scratch left behind";
        return r;
    }
    ToolRun run(std::vector<std::string> args) { return finish(start(std::move(args))); }
    TempDir dir;
};

const std::string kTrailer = "-1\n-1 -1 -1 -1\n";

TEST_F(CorvaneMapTest, NewWritesABlankMap)
{
    const ToolRun r = run({"new", "3", "2", "blank.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("blank.txt"), "3 2\n.0.0.0\n.0.0.0\n" + kTrailer);
    EXPECT_FALSE(std::filesystem::exists(dir.file("dswap.$$$")));  // never in the current folder
}

TEST_F(CorvaneMapTest, WrongArgumentsGiveUsage)
{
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
    EXPECT_EQ(run({"new", "45000", "1", "wide.txt"}).status, 0);
}

TEST_F(CorvaneMapTest, CheckSaysWhatIsWrongAndWhere)
{
    const struct {
        std::string file;
        int status;
        std::string out;
    } rows[] = {
        {"3 2\n.0~2^A\n'3+1-0\n" + kTrailer, 0, "m.txt: 3 x 2\n"},
        {"0 5\n", 1,
         "m.txt: The dimensions of the map is either too small or this is not a valid map file.\n"},
        {"4294967296 10\n", 1, "m.txt: The dimensions of the map is far too large.\n"},
        {"3 2\n.0~2^A\n'3X1-0\n", 1, "m.txt: Invalid terrain character at line 3, cell 2.\n"},
        {"2 1\nZ0\n", 1, "m.txt: Invalid terrain character at line 2, cell 1.\n"},
        {"3 2\n.0~2^A\n", 1,
         "m.txt: 3 x 2. The file ends early, at line 3, cell 1; the missing cells repeat the "
         "last cell read.\n"},
        {"", 1, "m.txt: The file is empty.\n"},
    };
    for (const auto& row : rows) {
        dir.write("m.txt", row.file);
        const ToolRun r = run({"check", "m.txt"});
        EXPECT_EQ(r.status, row.status) << row.file;
        EXPECT_EQ(r.out, row.out);
    }
    const ToolRun missing = run({"check", "nowhere.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "corvane-map: nowhere.txt: No such file or directory\n");
}

TEST_F(CorvaneMapTest, NormalizeSavesAsTheEditorDoes)
{
    dir.write("in.txt", "3 2\r\n.0~2^A@@\r\n'3+1-a\r\n");
    const ToolRun r = run({"normalize", "in.txt", "out.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("out.txt"), "3 2\n.0~2^A\n'3+1-F\n" + kTrailer);

    dir.write("bad.txt", "2 1\n.0Z0\n");
    const ToolRun bad = run({"normalize", "bad.txt", "never.txt"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "corvane-map: bad.txt: Invalid terrain character at line 2, cell 2.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.txt")));
}

TEST_F(CorvaneMapTest, InfoCountsTerrainAndElevation)
{
    dir.write("m.txt", "3 2\n.0~2~2\n'3&F&F\n");
    const ToolRun r = run({"info", "m.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto has = [&](const std::string& name, int count) {
        const std::size_t at = r.out.find("\n" + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        const std::size_t end = r.out.find('\n', at + 1);
        EXPECT_EQ(std::stoi(r.out.substr(at + 1 + name.size(), end - at - 1 - name.size())), count)
            << name;
    };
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

// Ended by a signal while it saves a large map, the tool leaves neither its scratch nor the
// half-written temporary file next to the target.
TEST_F(CorvaneMapTest, ASignalMidSaveLeavesNothingBehind)
{
    std::filesystem::create_directory(dir.file("out"));
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t pid = start({"new", "45000", "4000", "out/big.txt"});
        ASSERT_GT(pid, 0);
        // Waits for the temporary file to be growing, then ends the tool.
        bool saving = false;
        for (int i = 0; i < 20000 && !saving; ++i) {
            for (const auto& e : std::filesystem::directory_iterator(dir.file("out")))
                saving = saving || (e.path().filename().string().rfind(".big.txt.", 0) == 0 &&
                                    std::filesystem::file_size(e.path()) > 0);
            if (!saving)
                ::usleep(500);
        }
        ASSERT_TRUE(saving) << "the save was never seen under way";
        ::kill(pid, sig);
        const ToolRun r = finish(pid);
        EXPECT_EQ(r.signal, sig);
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("out"))) << "signal " << sig;
    }
}

}  // namespace
