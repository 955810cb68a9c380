// SPDX-License-Identifier: MIT
#include "platform/save_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "model/save_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every save of this program keeps its record in a scratch folder of the program's own, never
// in the user's.
class PrivateScratchFolder : public ::testing::Environment {
public:
    void SetUp() override { ::setenv("CORVANE_SCRATCH_DIR", m_dir.file("scratch").c_str(), 1); }
    void TearDown() override { SaveRecord::Own().Close(); }

private:
    TempDir m_dir{"corvane-model-scratch"};
};
[[maybe_unused]] ::testing::Environment* const g_privateScratch =
    ::testing::AddGlobalTestEnvironment(new PrivateScratchFolder);

// A scratch folder of the test's own, named by the environment as the editor finds it, and
// unnamed files refused, so that every save names its files.
class SaveFileRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        SaveRecord::Own().Close();
        const char* before = std::getenv("CORVANE_SCRATCH_DIR");
        m_before = before ? before : "";
        fs::create_directory(dir.file("maps"));
        ::setenv("CORVANE_SCRATCH_DIR", dir.file("scratch").c_str(), 1);
        SaveFile::SetUnnamedFilesRefused(true);
    }
    void TearDown() override
    {
        SaveFile::SetUnnamedFilesRefused(false);
        SaveRecord::Own().Close();
        ::setenv("CORVANE_SCRATCH_DIR", m_before.c_str(), 1);
    }
    std::string m_before;
    std::string Map(const std::string& name) const { return dir.file("maps/" + name); }
    // In English, as corvane-map tells them.
    std::vector<std::string> Clean() const
    {
        std::vector<std::string> told;
        for (const Text& note : CleanUpUnfinishedSaves(ScratchFolder(dir.file("scratch"))))
            told.push_back(note.English());
        return told;
    }
    TempDir dir;
};

// Runs `body` in a child that tells the test when it is done through a pipe and then waits to
// be killed; returns the child, once it has told.
pid_t StartChild(const std::function<void()>& body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        try {
            body();
        } catch (...) {
            std::_Exit(9);
        }
        // The parent reads the byte; a child that could not send it is seen as not ready.
        [[maybe_unused]] const ssize_t sent = ::write(ends[1], "x", 1);
        for (;;)
            ::pause();
    }
    ::close(ends[1]);
    char c = 0;
    const bool told = ::read(ends[0], &c, 1) == 1;
    ::close(ends[0]);
    return told ? pid : -1;
}

void Kill(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A save killed half-way leaves its named file and its record; the next start takes the file
// away, or gives the target its old content back, and the record goes too. While the child
// lives, its record is left alone.
TEST_F(SaveFileRecord, AKilledSaveIsCleanedUpByTheNextStart)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        dir.write("maps/map.txt", "old content");
        std::vector<std::string> names{"map.txt"};
        if (inPlace) {
            ASSERT_EQ(::link(Map("map.txt").c_str(), Map("other.txt").c_str()), 0);
            names.push_back("other.txt");
        }
        const pid_t child = StartChild([&] {
            auto* save = new SaveFile(Map("map.txt"));  // never ended: the child is killed
            save->GetFile().Write("half", 4);
        });
        ASSERT_GT(child, 0);
        EXPECT_EQ(FolderEntries(dir.file("maps")).size(), names.size() + 1);
        EXPECT_EQ(FolderEntries(dir.file("scratch")).size(), 1u);
        EXPECT_TRUE(Clean().empty());
        EXPECT_EQ(FolderEntries(dir.file("maps")).size(), names.size() + 1) << "the owner is alive";
        Kill(child);

        const std::vector<std::string> told = Clean();
        EXPECT_EQ(told.size(), inPlace ? 1u : 0u);
        EXPECT_EQ(FolderEntries(dir.file("maps")), names);
        EXPECT_TRUE(FolderEntries(dir.file("scratch")).empty());
        for (const std::string& name : names)
            EXPECT_EQ(dir.read("maps/" + name), "old content") << name;
        for (const std::string& name : names)
            fs::remove(Map(name));
    }
}

// A save that ends, well or not, strikes its files off: the record is emptied while its
// process lives and is not left behind.
TEST_F(SaveFileRecord, AFinishedSaveLeavesNoRecord)
{
    for (const bool commit : {false, true}) {
        for (const bool linked : {false, true}) {
            dir.write("maps/map.txt", "old");
            if (linked) {
                ASSERT_EQ(::link(Map("map.txt").c_str(), Map("other.txt").c_str()), 0);
            }
            {
                SaveFile save(Map("map.txt"));
                save.GetFile().Write("new", 3);
                if (commit)
                    save.Commit();
            }
            // Kept open meanwhile, the record holds nothing but its header.
            EXPECT_EQ(fs::file_size(SaveRecord::Own().Path()), 16u) << commit << linked;
            SaveRecord::Own().Close();
            EXPECT_TRUE(FolderEntries(dir.file("scratch")).empty()) << commit << linked;
            EXPECT_EQ(dir.read("maps/map.txt"), commit ? "new" : "old");
            fs::remove(Map("map.txt"));
            fs::remove(Map("other.txt"));
        }
    }
}

// Records left by a process that died, as the next start finds them: what is removed, what is
// written back, and what is never touched.
TEST_F(SaveFileRecord, OnlyOurOwnLeftoversAreTouched)
{
    enum class Left { file, symlink, linked, notOurs, otherName, replaced };
    struct Case {
        const char* what;
        SaveRecordEntry::Kind kind;
        bool ready;
        bool written;
        Left left;
        bool removed;      // the listed file is gone afterwards
        const char* map;   // what the target holds afterwards
        std::size_t told;  // sentences for the user
    };
    const Case cases[] = {
        {"temporary", SaveRecordEntry::temporary, false, false, Left::file, true, "half", 0},
        {"link", SaveRecordEntry::temporary, false, false, Left::symlink, false, "half", 0},
        {"two links", SaveRecordEntry::temporary, false, false, Left::linked, false, "half", 0},
        {"another's", SaveRecordEntry::temporary, false, false, Left::notOurs, false, "half", 0},
        {"other name", SaveRecordEntry::temporary, false, false, Left::otherName, false, "half", 0},
        {"copy not whole", SaveRecordEntry::oldContent, false, false, Left::file, true, "half", 0},
        {"target cut", SaveRecordEntry::oldContent, true, false, Left::file, true, "old map", 1},
        {"target whole", SaveRecordEntry::oldContent, true, true, Left::file, true, "half", 0},
        {"target replaced", SaveRecordEntry::oldContent, true, false, Left::replaced, false, "half",
         1},
        {"copy a link", SaveRecordEntry::oldContent, true, false, Left::symlink, false, "half", 0},
    };
    for (const Case& c : cases) {
        if (c.left == Left::notOurs && ::geteuid() != 0)
            continue;  // only root can make a file of another user
        SCOPED_TRACE(c.what);
        dir.write("maps/map.txt", "half");
        dir.write("elsewhere", "old map");
        const std::string listed =
            Map(c.left == Left::otherName ? "map.txt.Ab3dEf" : ".map.txt.Ab3dEf");
        if (c.left == Left::symlink)
            ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), listed.c_str()), 0);
        else
            dir.write(listed.substr(dir.path().size() + 1), "old map");
        if (c.left == Left::linked) {
            ASSERT_EQ(::link(listed.c_str(), dir.file("second").c_str()), 0);
        }
        if (c.left == Left::notOurs) {
            ASSERT_EQ(::chown(listed.c_str(), 47012, 47012), 0);
        }
        struct stat st {};
        ::stat(Map("map.txt").c_str(), &st);
        if (c.left == Left::replaced) {
            dir.write("maps/new.txt", "half");
            fs::rename(Map("new.txt"), Map("map.txt"));
        }

        // The dead process: its record listed the file, and no lock holds it any more.
        const pid_t pid = ::fork();
        if (pid == 0) {
            SaveRecordEntry entry;
            entry.kind = c.kind;
            entry.path = listed;
            entry.target = Map("map.txt");
            entry.device = st.st_dev;
            entry.inode = st.st_ino;
            entry.times[0] = {1000000, 0};
            entry.times[1] = {2000000, 0};
            const long id = SaveRecord::Own().Add(entry);
            if (c.ready)
                SaveRecord::Own().Mark(id, SaveRecord::ready);
            if (c.written)
                SaveRecord::Own().Mark(id, SaveRecord::written);
            std::_Exit(id > 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        EXPECT_EQ(Clean().size(), c.told);
        struct stat left {};
        EXPECT_EQ(::lstat(listed.c_str(), &left) != 0, c.removed);
        EXPECT_EQ(dir.read("maps/map.txt"), c.map);
        EXPECT_EQ(dir.read("elsewhere"), "old map");
        if (c.told == 1 && c.removed) {
            ::stat(Map("map.txt").c_str(), &st);
            EXPECT_EQ(st.st_mtim.tv_sec, 2000000) << "the old times come back too";
        }
        EXPECT_TRUE(FolderEntries(dir.file("scratch")).empty());
        fs::remove(listed);
        fs::remove(dir.file("second"));
    }
}

}  // namespace
