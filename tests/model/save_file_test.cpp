#include "model/save_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "model/map_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void SaveText(const std::string& path, const std::string& text)
{
    CSaveFile save(path);
    CArchive ar(save.File(), CArchive::store);
    ar.WriteString(text);
    ar.Close();
    save.Commit();
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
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
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"map.txt"});
}

TEST(SaveFile, NewFileGetsTheUsualPermissions)
{
    TempDir dir;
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
    EXPECT_EQ(Entries(dir.file("real")), std::vector<std::string>{"map.txt"});
}

TEST(SaveFile, UncommittedSaveLeavesNothingBehind)
{
    TempDir dir;
    dir.write("map.txt", "old");
    {
        CSaveFile save(dir.file("map.txt"));
        CArchive ar(save.File(), CArchive::store);
        ar.WriteString("half");
        ar.Close();
    }
    EXPECT_EQ(dir.read("map.txt"), "old");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"map.txt"});
}

TEST(SaveFile, RefusesWhatCannotBeReplaced)
{
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    try {
        CSaveFile save(dir.file("folder"));
        ADD_FAILURE() << "a folder was accepted as a map file";
    } catch (const CFileException& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos);
    }
    try {
        CSaveFile save(dir.file("missing/map.txt"));
        ADD_FAILURE() << "a file in a missing folder was accepted";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetCause(), CFileException::fileNotFound);
        EXPECT_NE(std::string(e.what()).find(dir.file("missing/map.txt")), std::string::npos);
    }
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
        } catch (const CFileException& e) {
            EXPECT_EQ(e.GetCause(), CFileException::accessDenied);
            EXPECT_NE(std::string(e.what()).find("The file map.txt is read-only."),
                      std::string::npos)
                << e.what();
        }
        ::chmod(dir.file("map.txt").c_str(), 0600);
        EXPECT_EQ(dir.read("map.txt"), "old");
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"map.txt"});
        fs::remove(dir.file("map.txt"));
    }
    // Through a link the file finally named decides.
    dir.write("real.txt", "old");
    ::chmod(dir.file("real.txt").c_str(), 0444);
    ASSERT_EQ(::symlink("real.txt", dir.file("link.txt").c_str()), 0);
    EXPECT_THROW(SaveText(dir.file("link.txt"), "new"), CFileException);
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
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{name});
        fs::remove(dir.file(name));
    }
    std::string wide;
    while (wide.size() + 2 <= 255)
        wide += "\xC3\xA9";
    SaveText(dir.file(wide), "x");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{wide});
}

// The child saves a 100 x 100 map under a 4000-byte file-size limit: the write fails half-way.
[[noreturn]] void SaveIntoAFileSizeLimit(const std::string& folder)
{
    CMapStore store;
    if (!store.Open(folder + "/dswap.$$$", 100, 100))
        std::_Exit(3);
    std::vector<BYTE> zeros(10000, 0);
    store.AppendBlock(zeros.data(), 10000);
    store.Flush();
    struct rlimit limit = {4000, 4000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
        SaveMapFile(folder + "/map.txt", store, 100, 100, nullptr);
    } catch (const CFileException& e) {
        const bool named = std::string(e.what()).find(folder + "/map.txt: ") == 0;
        std::_Exit(named ? 0 : 5);
    }
    std::_Exit(4);
}

TEST(SaveFile, FailedWriteLeavesTheTargetIntact)
{
    TempDir dir;
    dir.write("map.txt", "1 1\n.0\n-1\n-1 -1 -1 -1\n");
    EXPECT_EXIT(SaveIntoAFileSizeLimit(dir.path()), testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.read("map.txt"), "1 1\n.0\n-1\n-1 -1 -1 -1\n");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"dswap.$$$", "map.txt"}));
}

}  // namespace
