// SPDX-License-Identifier: MIT
// The store on scratches of its own: building a map aside and swapping it in, the description
// that crash recovery reads, the timed sync, and the recovery scan.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "model/map_file.h"
#include "model/map_fill.h"
#include "model/map_recovery.h"
#include "model/scratch_description.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

class MapScratchTest : public ::testing::Test {
protected:
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (fs::exists(folder.Path()))
            for (const auto& e : fs::directory_iterator(folder.Path()))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void Blank(MapStore& store, int w, int h)
    {
        ASSERT_TRUE(store.Create(folder, w, h));
        FillBlankMap(store, nullptr);
    }
    ScratchDescription About(const MapStore& store) const
    {
        ScratchDescription about;
        Text problem;
        EXPECT_TRUE(about.Read(ScratchDescriptionPath(store.GetScratchPath()), problem))
            << problem.English();
        return about;
    }
    ino_t Inode(const std::string& path) const
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_ino;
    }

    TempDir dir;
    ScratchFolder folder{dir.file("cache/corvane")};
};

TEST_F(MapScratchTest, AMapBuiltAsideReplacesTheCurrentOneOnlyOnSuccess)
{
    MapStore current;
    Blank(current, 3, 2);
    const BYTE water = 0x04;
    current.SetCell(1, 1, water);
    const std::string oldScratch = current.GetScratchPath();

    // A failed build: the fresh scratch goes at once, the current map is untouched.
    dir.write("bad.txt", "2 2\n.0.0\n.0Z0\n");
    {
        MapStore fresh;
        const MapLoadResult r = LoadMapFile(dir.file("bad.txt"), fresh, folder, nullptr);
        EXPECT_EQ(r.status, MapLoadResult::invalidCell);
        EXPECT_EQ(Names().size(), 3u);  // the current scratch and description, the fresh one
        fresh.Close();
        EXPECT_EQ(Names().size(), 2u);
    }
    BYTE cell = 0;
    EXPECT_TRUE(current.GetCell(1, 1, cell));
    EXPECT_EQ(cell, water);
    EXPECT_TRUE(current.IsDirty());

    // A refused header makes no scratch at all.
    dir.write("huge.txt", "45001 2\n");
    MapStore refused;
    EXPECT_EQ(LoadMapFile(dir.file("huge.txt"), refused, folder, nullptr).status,
              MapLoadResult::sizeTooLarge);
    EXPECT_EQ(Names().size(), 2u);

    dir.write("good.txt", "2 1\n~2^A\n");
    MapStore fresh;
    ASSERT_EQ(LoadMapFile(dir.file("good.txt"), fresh, folder, nullptr).status,
              MapLoadResult::loaded);
    current.Swap(fresh);
    fresh.Close();
    EXPECT_FALSE(fs::exists(oldScratch));
    EXPECT_FALSE(fs::exists(ScratchDescriptionPath(oldScratch)));
    EXPECT_EQ(current.Width(), 2);
    EXPECT_FALSE(current.IsDirty());
    EXPECT_EQ(current.GetMapPath(), dir.file("good.txt"));
    EXPECT_TRUE(current.GetCell(1, 0, cell));
    EXPECT_EQ(cell, 0xA3);
    EXPECT_EQ(Names(), std::vector<std::string>{fs::path(current.GetScratchPath()).filename()});

    // The clean end removes it.
    current.Close();
    EXPECT_TRUE(Names().empty());
    {
        MapStore last;
        Blank(last, 1, 1);
    }
    EXPECT_TRUE(Names().empty());
}

// The overview reads the scratch through a descriptor of its own; the store's removal must
// free the space itself, not leave that to whoever closes the last descriptor.
TEST_F(MapScratchTest, AReaderStillOpenHoldsNoSpaceOfARemovedScratch)
{
    MapStore store;
    Blank(store, 300, 200);
    File reader;
    ASSERT_TRUE(reader.Open(store.GetScratchPath(), File::modeRead));
    struct stat st {};
    ASSERT_EQ(::fstat(reader.Handle(), &st), 0);
    EXPECT_EQ(st.st_size, 300 * 200);

    store.Close();
    ASSERT_EQ(::fstat(reader.Handle(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_TRUE(Names().empty());

    // Kept for the next start, it keeps its cells.
    MapStore kept;
    Blank(kept, 3, 2);
    kept.SetCell(0, 0, 0x04);
    const std::string path = kept.GetScratchPath();
    kept.KeepForRecovery();
    kept.Close();
    EXPECT_EQ(fs::file_size(path), 6u);
}

TEST_F(MapScratchTest, TheDescriptionIsWrittenOnceWhenTheMapFirstChanges)
{
    dir.write("map.txt", "3 1\n.0.0.0\n");
    MapStore store;
    ASSERT_EQ(LoadMapFile(dir.file("map.txt"), store, folder, nullptr).status,
              MapLoadResult::loaded);
    const std::string about = ScratchDescriptionPath(store.GetScratchPath());
    const BYTE clear = 0;
    store.SetCell(0, 0, clear);  // the value held: no change
    EXPECT_FALSE(fs::exists(about));

    const Clock::time_point before = Clock::now();
    const BYTE rough = 0x05;
    store.SetCell(0, 0, rough);
    ScratchDescription told = About(store);
    EXPECT_EQ(told.width, 3);
    EXPECT_EQ(told.height, 1);
    EXPECT_EQ(told.mapPath, dir.file("map.txt"));
    EXPECT_TRUE(told.unsaved);
    EXPECT_GE(told.changed, Clock::to_time_t(before) - 1);

    // Not per hex: further changes leave it alone until a save or a sync.
    fs::remove(about);
    store.SetCell(1, 0, rough);
    store.SetCell(2, 0, rough);
    EXPECT_FALSE(fs::exists(about));

    store.MarkSaved(dir.file("saved.txt"));
    EXPECT_FALSE(store.IsDirty());
    told = About(store);
    EXPECT_FALSE(told.unsaved);
    EXPECT_EQ(told.mapPath, dir.file("saved.txt"));
    store.SetCell(2, 0, clear);
    EXPECT_TRUE(About(store).unsaved);
}

// Makes writes at or past `bytes` into any file fail with EFBIG for one scope.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

// The map file as opened or saved is a line of its own, before the path; a description
// without it, as older editors wrote, reads as one that does not know the file.
TEST_F(MapScratchTest, TheDescriptionTellsTheMapFileAsOpenedWhenItKnowsIt)
{
    const std::string head = "corvane scratch 1\nsize 3 2\nchanged 5\nunsaved 1\n";
    const struct {
        const char* name;
        std::string tail;  // after the head
        bool read;
        std::optional<FileIdentity> file;
        std::string path;
    } rows[] = {
        {"older, without it", "path /m\n", true, std::nullopt, "/m"},
        {"with it", "file 1 2 3 4 5\npath /m\n", true, FileIdentity{1, 2, 3, 4, 5}, "/m"},
        {"with it, no path", "file 9 8 7 -6 0\n", true, FileIdentity{9, 8, 7, -6, 0}, ""},
        {"cut short", "file 1 2 3 4\npath /m\n", false, std::nullopt, ""},
        {"nanoseconds past a second", "file 1 2 3 4 1000000000\n", false, std::nullopt, ""},
        {"after the path", "path /m\nfile 1 2 3 4 5\n", true, std::nullopt,
         "/m\nfile 1 2 3 4 5"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        dir.write("about", head + r.tail);
        ScratchDescription about;
        Text problem;
        ASSERT_EQ(about.Read(dir.file("about"), problem), r.read) << problem.English();
        if (!r.read)
            continue;
        EXPECT_EQ(about.mapFile, r.file);
        EXPECT_EQ(about.mapPath, r.path);
        // Written again, it says the same in the same words.
        about.Write(dir.file("again"));
        EXPECT_EQ(dir.read("again"), head + r.tail);
    }
}

TEST_F(MapScratchTest, TheFirstChangeIsDescribedBeforeItsCellsReachTheScratch)
{
    // A cell write that fails stands for a crash just before it: whatever reached the disk
    // until then must already tell of unsaved changes.
    std::string row;
    for (int x = 0; x < 200; ++x)
        row += ".0";
    std::string text = "200 200\n";
    for (int y = 0; y < 200; ++y)
        text += row + "\n";
    dir.write("map.txt", text);
    for (const bool afterSave : {false, true}) {
        SCOPED_TRACE(afterSave ? "after a save" : "after an open");
        MapStore store;
        ASSERT_EQ(LoadMapFile(dir.file("map.txt"), store, folder, nullptr).status,
                  MapLoadResult::loaded);
        if (afterSave) {
            const BYTE rough = 0x05;
            store.SetCell(0, 0, rough);
            store.MarkSaved(dir.file("map.txt"));
        }
        store.Flush();
        ASSERT_FALSE(store.IsDirty());
        const std::vector<BYTE> wall(200, 0x09);
        {
            const ScopedFileSizeLimit limit(4096);  // the description fits, row 100 does not
            EXPECT_THROW(store.SetRow(0, 100, 200, wall.data()), FileException);
        }
        const ScratchDescription told = About(store);
        EXPECT_TRUE(told.unsaved);
        EXPECT_EQ(told.mapPath, dir.file("map.txt"));
    }
}

TEST_F(MapScratchTest, SyncComesAtMostOnceAnIntervalAndOnlyAfterChanges)
{
    MapStore store;
    dir.write("map.txt", "2 2\n.0.0\n.0.0\n");
    ASSERT_EQ(LoadMapFile(dir.file("map.txt"), store, folder, nullptr).status,
              MapLoadResult::loaded);
    const Clock::time_point t0 = Clock::now() + std::chrono::hours(1);
    EXPECT_FALSE(store.SyncIfDue(t0));  // nothing changed

    const BYTE ice = 0x0C;
    store.SetCell(0, 0, ice);
    EXPECT_TRUE(store.SyncIfDue(t0));
    EXPECT_EQ(About(store).changed, Clock::to_time_t(t0));
    EXPECT_FALSE(store.SyncIfDue(t0 + kScratchSyncInterval));  // no change since

    const BYTE wall = 0x09;
    store.SetCell(1, 0, wall);
    EXPECT_FALSE(store.SyncIfDue(t0 + kScratchSyncInterval - std::chrono::seconds(1)));
    EXPECT_TRUE(store.SyncIfDue(t0 + kScratchSyncInterval));
    EXPECT_EQ(About(store).changed, Clock::to_time_t(t0 + kScratchSyncInterval));

    // A named scratch has no description to keep.
    MapStore named;
    ASSERT_TRUE(named.Open(dir.file("named.$$$"), 1, 1));
    const BYTE b = 0;
    named.AppendBlock(&b, 1);
    EXPECT_FALSE(named.SyncIfDue(t0));
}

// Leaves a scratch as an editor that ended without closing would: written, described, unlocked.
// With `asDraft` the description is left under its draft's name, as a crash before its rename
// leaves it.
std::string Abandon(const ScratchFolder& folder, int w, int h, const std::string& bytes,
                    const char* description, bool asDraft = false)
{
    File file;
    EXPECT_TRUE(folder.CreateScratch(file));
    const std::string path = file.GetFilePath();
    file.WriteAt(0, bytes.data(), bytes.size());
    file.Close();
    if (description) {
        const std::string about =
            asDraft ? ScratchDescriptionDraftPath(path) : ScratchDescriptionPath(path);
        std::FILE* f = std::fopen(about.c_str(), "w");
        std::fprintf(f, description, w, h);
        std::fclose(f);
        ::chmod(about.c_str(), 0600);  // as the editor makes it, whatever the umask
    }
    return path;
}

constexpr const char* kUnsavedAt = "corvane scratch 1\nsize %d %d\nchanged 1700000000\n"
                                   "unsaved 1\npath /home/me/map.txt\n";
constexpr const char* kSavedAt = "corvane scratch 1\nsize %d %d\nchanged 1700000000\nunsaved 0\n";

// Root can make a file another user's; anyone else cannot, and the test is skipped.
constexpr uid_t kNobody = 65534;
#define GIVE_AWAY(path)                                                          \
    do {                                                                         \
        if (::geteuid() != 0)                                                    \
            GTEST_SKIP() << "only root can make files of another user";          \
        ASSERT_EQ(::lchown((path).c_str(), kNobody, static_cast<gid_t>(-1)), 0); \
    } while (0)

TEST_F(MapScratchTest, RecoveryOffersAbandonedChangesAndRemovesLeftovers)
{
    const char* kUnsaved = "corvane scratch 1\nsize %d %d\nchanged 1700000000\nunsaved 1\n"
                           "path /maps/a map.txt\n";
    const char* kUntitled = "corvane scratch 1\nsize %d %d\nchanged 1700000001\nunsaved 1\n";
    const char* kSaved = "corvane scratch 1\nsize %d %d\nchanged 1700000002\nunsaved 0\n";
    const std::string offered = Abandon(folder, 2, 2, "\x01\x02\x03\x04", kUnsaved);
    const std::string untitled = Abandon(folder, 1, 1, "\x05", kUntitled);
    const std::string shortFile = Abandon(folder, 3, 3, "\x01", kUntitled);
    const std::string garbled = Abandon(folder, 0, 0, "\x01", "not a description");
    const std::string saved = Abandon(folder, 1, 1, "\x05", kSaved);
    const std::string neverChanged = Abandon(folder, 1, 1, "\x05", nullptr);
    MapStore live;
    Blank(live, 2, 1);
    const BYTE fire = 0x0A;
    live.SetCell(0, 0, fire);  // running, with unsaved changes: not offered

    const std::vector<RecoverableMap> found = FindRecoverableMaps(folder);
    std::map<std::string, RecoverableMap> byPath;
    for (const auto& m : found)
        byPath[m.scratchPath] = m;
    EXPECT_EQ(byPath.size(), 4u);
    EXPECT_EQ(byPath.count(live.GetScratchPath()), 0u);
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_FALSE(fs::exists(ScratchDescriptionPath(saved)));
    EXPECT_FALSE(fs::exists(neverChanged));

    const RecoverableMap& a = byPath[offered];
    EXPECT_FALSE(a.damaged);
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.height, 2);
    EXPECT_EQ(a.mapPath, "/maps/a map.txt");
    EXPECT_EQ(a.changed, 1700000000);
    EXPECT_FALSE(byPath[untitled].damaged);
    EXPECT_EQ(byPath[untitled].mapPath, "");
    EXPECT_TRUE(byPath[shortFile].damaged);
    EXPECT_NE(byPath[shortFile].problem.English().find("3 x 3"), std::string::npos)
        << byPath[shortFile].problem.English();
    EXPECT_TRUE(byPath[garbled].damaged);
    EXPECT_FALSE(byPath[garbled].problem.IsEmpty());

    // Adopting works on the scratch in place, locked, as a changed map under its name.
    const ino_t inode = Inode(offered);
    MapStore store;
    EXPECT_FALSE(AdoptRecoverableMap(byPath[shortFile], store));
    ASSERT_TRUE(AdoptRecoverableMap(a, store));
    EXPECT_EQ(store.GetScratchPath(), offered);
    EXPECT_EQ(Inode(store.GetScratchPath()), inode);
    EXPECT_FALSE(IsScratchLockFree(offered));
    EXPECT_TRUE(folder.IsLiveScratch(offered));
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetMapPath(), "/maps/a map.txt");
    BYTE cell = 0;
    EXPECT_TRUE(store.GetCell(1, 1, cell));
    EXPECT_EQ(cell, 0x04);
    MapStore second;
    EXPECT_FALSE(AdoptRecoverableMap(a, second));  // one editor only

    DiscardRecoverableMap(byPath[garbled]);
    EXPECT_FALSE(fs::exists(garbled));
    EXPECT_FALSE(fs::exists(ScratchDescriptionPath(garbled)));
    DiscardRecoverableMap(a);  // held: left alone
    EXPECT_TRUE(fs::exists(offered));

    // "Later": what is neither adopted nor discarded is offered again.
    const std::vector<RecoverableMap> again = FindRecoverableMaps(folder);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[0].scratchPath == untitled || again[1].scratchPath == untitled);
}

TEST_F(MapScratchTest, ADescriptionCutShortBeforeItsRenameIsStillOffered)
{
    const std::string drafted = Abandon(folder, 2, 1, "\x01\x02", kUnsavedAt, true);
    // A saved map whose later description was cut short: nothing to offer, nothing left.
    const std::string saved = Abandon(folder, 1, 1, "\x05", kSavedAt);
    dir.write("cache/corvane/" + fs::path(ScratchDescriptionDraftPath(saved)).filename().string(),
              "corvane scratch 1\n");

    const std::vector<RecoverableMap> found = FindRecoverableMaps(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].scratchPath, drafted);
    EXPECT_FALSE(found[0].damaged) << found[0].problem.English();
    EXPECT_EQ(found[0].width, 2);
    EXPECT_EQ(found[0].mapPath, "/home/me/map.txt");
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           fs::path(ScratchDescriptionDraftPath(drafted)).filename().string(),
                           fs::path(drafted).filename().string()}));
    DiscardRecoverableMap(found[0]);
    EXPECT_TRUE(Names().empty());
}

TEST_F(MapScratchTest, RecoveryBelievesOnlyADescriptionOfOurOwnThatNoOneElseCanWrite)
{
    const struct {
        const char* name;
        std::function<void(const std::string& about)> tamper;
        bool asDraft;
        const char* problem;
    } rows[] = {
        {"theirs", [](const std::string& a) { EXPECT_EQ(::lchown(a.c_str(), kNobody, -1), 0); },
         false, "another user"},
        {"a draft of theirs",
         [](const std::string& a) { EXPECT_EQ(::lchown(a.c_str(), kNobody, -1), 0); }, true,
         "another user"},
        {"writable by all", [](const std::string& a) { ::chmod(a.c_str(), 0666); }, false,
         "Other users can write"},
        {"writable by the group", [](const std::string& a) { ::chmod(a.c_str(), 0620); }, true,
         "Other users can write"},
        {"a link",
         [](const std::string& a) {
             fs::rename(a, a + ".real");
             fs::create_symlink(a + ".real", a);
         },
         false, "symbolic link"},
    };
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make files of another user";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = Abandon(folder, 1, 1, "\x05", kUnsavedAt, r.asDraft);
        r.tamper(r.asDraft ? ScratchDescriptionDraftPath(path) : ScratchDescriptionPath(path));
        const std::vector<RecoverableMap> found = FindRecoverableMaps(folder);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(found[0].damaged);
        EXPECT_NE(found[0].problem.English().find(r.problem), std::string::npos)
            << found[0].problem.English();
        EXPECT_EQ(found[0].mapPath, "");
        MapStore store;
        EXPECT_FALSE(AdoptRecoverableMap(found[0], store));
        DiscardRecoverableMap(found[0]);
        fs::remove(ScratchDescriptionPath(path) + ".real");
        EXPECT_TRUE(Names().empty());
    }
}

// An earlier version's maps move to the folder they are offered from, descriptions and drafts
// with them; what an editor still holds stays, and the earlier folder goes once it is empty.
TEST_F(MapScratchTest, MapsLeftInTheEarlierFolderMoveToThisOne)
{
    const ScratchFolder earlier(dir.file("cache/old"));
    const std::string offered = Abandon(earlier, 2, 1, "\x01\x02", kUnsavedAt);
    const std::string drafted = Abandon(earlier, 1, 1, "\x05", kUnsavedAt, true);
    File held;
    ASSERT_TRUE(earlier.CreateScratch(held));
    const std::string heldPath = held.GetFilePath();
    const auto here = [this](const std::string& path) {
        return folder.Path() + "/" + fs::path(path).filename().string();
    };

    MoveEarlierMaps(earlier, folder);
    EXPECT_TRUE(fs::exists(here(offered)));
    EXPECT_TRUE(fs::exists(ScratchDescriptionPath(here(offered))));
    EXPECT_TRUE(fs::exists(ScratchDescriptionDraftPath(here(drafted))));
    EXPECT_FALSE(fs::exists(offered));
    EXPECT_TRUE(fs::exists(heldPath));
    std::vector<RecoverableMap> found = FindRecoverableMaps(folder);
    ASSERT_EQ(found.size(), 2u);
    for (const RecoverableMap& map : found)
        EXPECT_FALSE(map.damaged) << map.problem.English();
    EXPECT_EQ(found[0].scratchPath, std::min(here(offered), here(drafted)));

    // A name taken here keeps the earlier map where it is, whole, with its description.
    held.Close();
    fs::copy_file(heldPath, here(heldPath));
    dir.write("cache/old/" + fs::path(ScratchDescriptionPath(heldPath)).filename().string(),
              "corvane scratch 1\nsize 0 0\nchanged 1\nunsaved 1\n");
    ::chmod(ScratchDescriptionPath(heldPath).c_str(), 0600);
    MoveEarlierMaps(earlier, folder);
    EXPECT_TRUE(fs::exists(heldPath));
    EXPECT_TRUE(fs::exists(ScratchDescriptionPath(heldPath)));
    EXPECT_FALSE(fs::exists(ScratchDescriptionPath(here(heldPath))));

    fs::remove(here(heldPath));
    MoveEarlierMaps(earlier, folder);
    EXPECT_TRUE(fs::exists(ScratchDescriptionPath(here(heldPath))));
    EXPECT_FALSE(fs::exists(earlier.Path()));

    // A folder others can write in is not touched.
    const std::string theirs = Abandon(earlier, 1, 1, "\x05", kUnsavedAt);
    ASSERT_EQ(::chmod(earlier.Path().c_str(), 0777), 0);
    MoveEarlierMaps(earlier, folder);
    EXPECT_TRUE(fs::exists(theirs));
    ASSERT_EQ(::chmod(earlier.Path().c_str(), 0700), 0);
}

TEST_F(MapScratchTest, NothingInAFolderOthersCanWriteInIsBelievedOrRemoved)
{
    const std::string offered = Abandon(folder, 1, 1, "\x05", kUnsavedAt);
    const std::string leftover = Abandon(folder, 1, 1, "\x05", kSavedAt);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    EXPECT_THROW(FindRecoverableMaps(folder), FileException);
    EXPECT_TRUE(fs::exists(offered));
    EXPECT_TRUE(fs::exists(leftover));

    ASSERT_EQ(::chmod(folder.Path().c_str(), 0700), 0);
    EXPECT_EQ(FindRecoverableMaps(folder).size(), 1u);
    EXPECT_TRUE(FindRecoverableMaps(ScratchFolder(dir.file("missing"))).empty());
}

TEST_F(MapScratchTest, ADraftPlantedUnderTheDescriptionsNameIsNeverWrittenThrough)
{
    MapStore store;
    Blank(store, 2, 1);
    const std::string about = ScratchDescriptionPath(store.GetScratchPath());
    const std::string draft = ScratchDescriptionDraftPath(store.GetScratchPath());
    dir.write("cache/corvane/" + fs::path(draft).filename().string(), "planted");
    ::chmod(draft.c_str(), 0666);
    GIVE_AWAY(draft);

    ScratchDescription told = About(store);
    told.mapPath = "/home/me/important.txt";
    EXPECT_THROW(told.Write(about), FileException);
    EXPECT_EQ(ReadFile(draft), "planted");
    struct stat st {};
    ASSERT_EQ(::stat(about.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(About(store).mapPath, "");
}

}  // namespace
