// SPDX-License-Identifier: MIT
#include "model/save_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

#include "model/map_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void SaveText(const std::string& path, const std::string& text)
{
    SaveFile save(path);
    Archive ar(save.GetFile(), Archive::store);
    ar.WriteString(text);
    ar.Close();
    save.Commit();
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Keeps the permission bits and drops those that give the kind of file.
    return st.st_mode & 07777;
}

TEST(SaveFile, ReplacesTheTargetKeepingItsPermissions)
{
    TempDir dir;
    dir.write("map.txt", "old");
    ::chmod(dir.file("map.txt").c_str(), 0640);
    SaveText(dir.file("map.txt"), "new");
    EXPECT_EQ(dir.read("map.txt"), "new");
    EXPECT_EQ(ModeOf(dir.file("map.txt")), 0640u);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"map.txt"});
}

TEST(SaveFile, NewFileGetsTheUsualPermissions)
{
    TempDir dir;
    // The mask belongs to the whole process. It is set to a known value, which turns 0666 into
    // 0644, and put back after the save.
    const mode_t mask = ::umask(022);
    SaveText(dir.file("fresh.txt"), "x");
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir.file("fresh.txt")), 0644u);
}

TEST(SaveFile, WritesThroughASymbolicLink)
{
    TempDir dir;
    fs::create_directory(dir.file("real"));
    dir.write("real/map.txt", "old");
    ASSERT_EQ(::symlink("real/map.txt", dir.file("link.txt").c_str()), 0);
    SaveText(dir.file("link.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(dir.read("real/map.txt"), "new");
    EXPECT_EQ(FolderEntries(dir.file("real")), std::vector<std::string>{"map.txt"});
}

// Replaced, or written in place because another name shares the file: a save given up leaves
// the old content under every name and no file of its own.
TEST(SaveFile, UncommittedSaveLeavesNothingBehind)
{
    for (const bool linked : {false, true}) {
        TempDir dir;
        dir.write("map.txt", "old");
        std::vector<std::string> names{"map.txt"};
        if (linked) {
            ASSERT_EQ(::link(dir.file("map.txt").c_str(), dir.file("other.txt").c_str()), 0);
            names.push_back("other.txt");
        }
        {
            SaveFile save(dir.file("map.txt"));
            EXPECT_EQ(save.IsInPlace(), linked);
            Archive ar(save.GetFile(), Archive::store);
            ar.WriteString("half written");
            ar.Close();
        }
        for (const std::string& name : names)
            EXPECT_EQ(dir.read(name), "old") << name << (linked ? ", linked" : "");
        EXPECT_EQ(FolderEntries(dir.path()), names);
    }
}

TEST(SaveFile, RefusesWhatCannotBeReplaced)
{
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    try {
        SaveFile save(dir.file("folder"));
        ADD_FAILURE() << "a folder was accepted as a map file";
    } catch (const FileException& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos);
    }
    try {
        SaveFile save(dir.file("missing/map.txt"));
        ADD_FAILURE() << "a file in a missing folder was accepted";
    } catch (const FileException& e) {
        EXPECT_EQ(e.GetCause(), FileException::fileNotFound);
        EXPECT_NE(std::string(e.what()).find(dir.file("missing/map.txt")), std::string::npos);
    }
}

// What is no regular file, or names an open descriptor, is written as a stream: a pipe gets
// the content with no file made beside it, and a descriptor opened to append keeps what it
// had, where a rename over its file, or a fresh open of it, would lose it.
TEST(SaveFile, WritesPipesDevicesAndOpenDescriptorsInPlace)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = ReadFile(dir.file("fifo")); });
    try {
        SaveText(dir.file("fifo"), "through the pipe");
    } catch (const FileException& e) {
        ADD_FAILURE() << e.what();
        // The reader must not wait for ever for a writer.
        int fd;
        while ((fd = ::open(dir.file("fifo").c_str(), O_WRONLY | O_NONBLOCK)) < 0)
            std::this_thread::yield();
        ::close(fd);
    }
    reader.join();
    EXPECT_EQ(piped, "through the pipe");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    SaveText("/dev/null", "gone");

    dir.write("log", "old\n");
    const int fd = ::open(dir.file("log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::symlink(("/proc/self/fd/" + std::to_string(fd)).c_str(),
                        dir.file("link").c_str()),
              0);
    for (const std::string& name : {"/proc/self/fd/" + std::to_string(fd),
                                    "/dev/fd/" + std::to_string(fd), dir.file("link")}) {
        SaveFile save(name);
        EXPECT_TRUE(save.IsStream()) << name;
        Archive ar(save.GetFile(), Archive::store);
        ar.WriteString("new\n");
        ar.Close();
        save.Commit();
    }
    ::close(fd);
    EXPECT_EQ(dir.read("log"), "old\nnew\nnew\nnew\n");
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"fifo", "link", "log"}));
}

// A stream's write error is the save's, also one that only the device reports.
TEST(SaveFile, AFullDeviceFailsTheSave)
{
    EXPECT_THROW(SaveText("/dev/full", std::string(Archive::kDefaultBuffer + 1, 'x')),
                 FileException);
}

// Whoever runs the editor, root included, a file its owner may not write is not replaced.
TEST(SaveFile, RefusesAReadOnlyTargetEvenForRoot)
{
    TempDir dir;
    for (const mode_t mode : {0444, 0400, 0077, 0000}) {
        dir.write("map.txt", "old");
        ::chmod(dir.file("map.txt").c_str(), mode);
        try {
            SaveText(dir.file("map.txt"), "new");
            ADD_FAILURE() << "mode " << std::oct << mode << " was replaced";
        } catch (const FileException& e) {
            EXPECT_EQ(e.GetCause(), FileException::accessDenied);
            EXPECT_NE(std::string(e.what()).find("The file map.txt is read-only."),
                      std::string::npos)
                << e.what();
        }
        ::chmod(dir.file("map.txt").c_str(), 0600);
        EXPECT_EQ(dir.read("map.txt"), "old");
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"map.txt"});
        fs::remove(dir.file("map.txt"));
    }
    // Through a link the file finally named decides.
    dir.write("real.txt", "old");
    ::chmod(dir.file("real.txt").c_str(), 0444);
    ASSERT_EQ(::symlink("real.txt", dir.file("link.txt").c_str()), 0);
    EXPECT_THROW(SaveText(dir.file("link.txt"), "new"), FileException);
    ::chmod(dir.file("real.txt").c_str(), 0644);
    EXPECT_EQ(dir.read("real.txt"), "old");
}

TEST(SaveFile, NamesOfEveryLegalLengthCanBeSaved)
{
    TempDir dir;
    // Short and long names of plain bytes, then a longest name of two-byte characters.
    for (const std::size_t length : {1u, 200u, 247u, 248u, 250u, 254u, 255u}) {
        const std::string name(length, 'm');
        SaveText(dir.file(name), "first");
        SaveText(dir.file(name), "second");
        EXPECT_EQ(dir.read(name), "second") << length;
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{name});
        fs::remove(dir.file(name));
    }
    std::string wide;
    while (wide.size() + 2 <= 255)
        wide += "\xC3\xA9";
    SaveText(dir.file(wide), "x");
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{wide});
}

// The child saves a 100 x 100 map under a 4000-byte file-size limit: the write fails half-way.
[[noreturn]] void SaveIntoAFileSizeLimit(const std::string& folder)
{
    MapStore store;
    if (!store.Open(folder + "/dswap.$$$", 100, 100))
        std::_Exit(3);
    std::vector<BYTE> zeros(10000, 0);
    store.AppendBlock(zeros.data(), 10000);
    store.Flush();
    struct rlimit limit = {4000, 4000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
        SaveMapFile(folder + "/map.txt", store, 100, 100, nullptr);
    } catch (const FileException& e) {
        const bool named = std::string(e.what()).find(folder + "/map.txt: ") == 0;
        std::_Exit(named ? 0 : 5);
    }
    std::_Exit(4);
}

TEST(SaveFile, FailedWriteLeavesTheTargetIntact)
{
    const std::string old = "1 1\n.0\n-1\n-1 -1 -1 -1\n";
    for (const bool linked : {false, true}) {
        TempDir dir;
        dir.write("map.txt", old);
        std::vector<std::string> names{"dswap.$$$", "map.txt"};
        if (linked) {
            // Written in place: the old content must be put back.
            ASSERT_EQ(::link(dir.file("map.txt").c_str(), dir.file("other.txt").c_str()), 0);
            names.push_back("other.txt");
        }
        EXPECT_EXIT(SaveIntoAFileSizeLimit(dir.path()), testing::ExitedWithCode(0), "");
        EXPECT_EQ(dir.read("map.txt"), old);
        if (linked) {
            EXPECT_EQ(dir.read("other.txt"), old);
        }
        EXPECT_EQ(FolderEntries(dir.path()), names);
    }
}

// A map normalized onto itself where it must be written in place is read from the copy of
// its old content; a failed save gives the file back with its times, so that it reads as
// unchanged.
TEST(SaveFile, WrittenInPlaceTheOldContentStaysReadable)
{
    TempDir dir;
    dir.write("map.txt", "2 1\n~1.z\n");
    ASSERT_EQ(::link(dir.file("map.txt").c_str(), dir.file("other.txt").c_str()), 0);
    const MapLoadResult r = CopyMapFile(dir.file("map.txt"), dir.file("map.txt"), nullptr);
    EXPECT_EQ(r.status, MapLoadResult::loaded);
    EXPECT_EQ(dir.read("other.txt"), "2 1\n~1.F\n-1\n-1 -1 -1 -1\n");
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"map.txt", "other.txt"}));

    const struct timespec old[2] = {{1000000, 0}, {2000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("map.txt").c_str(), old, 0), 0);
    {
        SaveFile save(dir.file("map.txt"));
        ASSERT_TRUE(save.IsInPlace());
        save.GetFile().Write("x", 1);
    }
    struct stat st {};
    ::stat(dir.file("map.txt").c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 2000000);
    EXPECT_EQ(dir.read("map.txt"), "2 1\n~1.F\n-1\n-1 -1 -1 -1\n");
}

// Files of other users. The saving user is kUser, in a child process (root can write anything
// and so would hide what matters); the target belongs to kOther, in kUser's own folder.
constexpr uid_t kUser = 47011;
constexpr uid_t kOther = 47012;

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// The body's exit code, run as kUser; 77 when the user cannot be taken on or reach the folder.
int AsUser(const std::string& folder, const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setegid(kUser) != 0 || ::seteuid(kUser) != 0 ||
            ::access(folder.c_str(), W_OK | X_OK) != 0)
            std::_Exit(77);
        int code = 90;
        try {
            code = body();
        } catch (...) {
            code = 91;
        }
        std::_Exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SaveFileOwners : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to make files of another user";
        ASSERT_EQ(::chown(dir.path().c_str(), kUser, kUser), 0);
    }
    // Saves "new" over `name` as kUser: 0 saved, 1 refused as read-only, else what went wrong.
    int SaveAsUser(const std::string& name)
    {
        const int code = AsUser(dir.path(), [&] {
            try {
                SaveText(dir.file(name), "new");
                return 0;
            } catch (const FileException& e) {
                const bool readOnly = e.GetCause() == FileException::accessDenied &&
                                      std::string(e.what()).find("is read-only.") != std::string::npos;
                return readOnly ? 1 : 2;
            }
        });
        if (code == 77)
            ADD_FAILURE() << "the child could not become user " << kUser << " in " << dir.path();
        return code;
    }
    TempDir dir;
};

TEST_F(SaveFileOwners, ATargetTheUserMayNotWriteIsRefused)
{
    // The owner may write each of them; the user may not.
    for (const mode_t mode : {0644, 0604, 0660}) {
        dir.write("theirs.map", "old");
        ASSERT_EQ(::chown(dir.file("theirs.map").c_str(), kOther, kOther), 0);
        ASSERT_EQ(::chmod(dir.file("theirs.map").c_str(), mode), 0);
        EXPECT_EQ(SaveAsUser("theirs.map"), 1) << std::oct << mode;
        EXPECT_EQ(dir.read("theirs.map"), "old");
        EXPECT_EQ(StatOf(dir.file("theirs.map")).st_uid, kOther);
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"theirs.map"});
        fs::remove(dir.file("theirs.map"));
    }
}

// Written in place: the file keeps its owner, its mode and its inode, and every name of it
// sees the new content.
TEST_F(SaveFileOwners, AFileOfAnotherOwnerOrWithOtherNamesIsWrittenInPlace)
{
    struct Case {
        uid_t owner;
        mode_t mode;
        bool linked;
    };
    for (const Case c : {Case{kOther, 0666, false}, Case{kUser, 0640, true},
                         Case{kOther, 0646, true}}) {
        SCOPED_TRACE(testing::Message() << "owner " << c.owner << ", mode " << std::oct << c.mode
                                        << (c.linked ? ", linked" : ""));
        dir.write("theirs.map", "old content");
        ASSERT_EQ(::chown(dir.file("theirs.map").c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(dir.file("theirs.map").c_str(), c.mode), 0);
        std::vector<std::string> names{"theirs.map"};
        if (c.linked) {
            ASSERT_EQ(::link(dir.file("theirs.map").c_str(), dir.file("also.map").c_str()), 0);
            names.insert(names.begin(), "also.map");
        }
        const ino_t inode = StatOf(dir.file("theirs.map")).st_ino;

        EXPECT_EQ(SaveAsUser("theirs.map"), 0);
        const struct stat st = StatOf(dir.file("theirs.map"));
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_ino, inode);
        for (const std::string& name : names)
            EXPECT_EQ(dir.read(name), "new") << name;
        EXPECT_EQ(FolderEntries(dir.path()), names);
        for (const std::string& name : names)
            fs::remove(dir.file(name));
    }
}

}  // namespace
