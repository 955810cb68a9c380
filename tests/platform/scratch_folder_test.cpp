// SPDX-License-Identifier: MIT
#include "platform/scratch_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "platform/signal_cleanup.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // A null value clears the variable. The old value is copied before the change, because setenv
    // and unsetenv may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty m_old means the variable was not set before, so it is cleared again instead of
    // being set to an empty string.
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Uses lstat, so a symlink gives its own mode and not its target's. The mask drops the file type
// and keeps the permission, setuid, setgid and sticky bits.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// The scratches are state, under XDG_STATE_HOME; earlier versions kept them in the cache.
TEST(ScratchFolder, ComesFromTheEnvironment)
{
    // A null entry leaves the variable unset, while "" sets it to an empty string, which must
    // count as not given. A folder named in CORVANE_SCRATCH_DIR wins over the rest and has no
    // earlier place.
    const struct {
        const char* own;
        const char* state;
        const char* cache;
        std::string expected;
        std::optional<std::string> earlier;
    } rows[] = {
        {"/x/own", "/x/state", "/x/cache", "/x/own", std::nullopt},
        {nullptr, "/x/state", "/x/cache", "/x/state/corvane", "/x/cache/corvane"},
        {"", "/x/state", nullptr, "/x/state/corvane", "/x/home/.cache/corvane"},
        {nullptr, nullptr, nullptr, "/x/home/.local/state/corvane", "/x/home/.cache/corvane"},
        // Only an absolute base counts.
        {nullptr, "relative/state", "relative/cache", "/x/home/.local/state/corvane",
         "/x/home/.cache/corvane"},
    };
    const ScopedEnv home("HOME", "/x/home");
    for (const auto& r : rows) {
        const ScopedEnv own("CORVANE_SCRATCH_DIR", r.own);
        const ScopedEnv state("XDG_STATE_HOME", r.state);
        const ScopedEnv cache("XDG_CACHE_HOME", r.cache);
        SCOPED_TRACE(std::string(r.own ? r.own : "-") + " " + (r.state ? r.state : "-") + " " +
                     (r.cache ? r.cache : "-"));
        EXPECT_EQ(ScratchFolder::FromEnvironment().Path(), r.expected);
        const std::optional<ScratchFolder> earlier = ScratchFolder::EarlierFromEnvironment();
        EXPECT_EQ(earlier ? std::optional(earlier->Path()) : std::nullopt, r.earlier);
    }
}

TEST(ScratchFolder, PrepareMakesPrivateFoldersAndRefusesStrangeOnes)
{
    TempDir dir;
    // Neither a nor a/b exists yet, so Prepare has to make the parents too, and the check on a
    // shows that the topmost one is as private as the last folder.
    const ScratchFolder nested(dir.file("a/b/corvane"));
    nested.Prepare();
    EXPECT_TRUE(fs::is_directory(nested.Path()));
    EXPECT_EQ(ModeOf(dir.file("a")), 0700u);
    EXPECT_EQ(ModeOf(nested.Path()), 0700u);
    nested.Prepare();  // an existing folder of ours is fine

    fs::create_directory(dir.file("real"));
    fs::create_directory_symlink(dir.file("real"), dir.file("link"));
    dir.write("plain", "x");
    fs::create_directory(dir.file("theirs"));
    ASSERT_EQ(::chown(dir.file("theirs").c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0);
    for (const char* name : {"link", "plain", "theirs"}) {
        EXPECT_THROW(ScratchFolder(dir.file(name)).Prepare(), FileException) << name;
        File file;
        EXPECT_FALSE(ScratchFolder(dir.file(name)).CreateScratch(file)) << name;
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_TRUE(fs::is_empty(dir.file("real")));
}

TEST(ScratchFolder, EachScratchIsNewPrivateAndLockedForItsLife)
{
    TempDir dir;
    const ScratchFolder folder(dir.file("corvane"));
    File a;
    File b;
    ASSERT_TRUE(folder.CreateScratch(a));
    ASSERT_TRUE(folder.CreateScratch(b));
    EXPECT_NE(a.GetFilePath(), b.GetFilePath());
    EXPECT_EQ(fs::path(a.GetFilePath()).parent_path(), folder.Path());
    EXPECT_EQ(ModeOf(a.GetFilePath()), 0600u);
    EXPECT_EQ(folder.ListScratches().size(), 2u);
    EXPECT_FALSE(IsScratchLockFree(a.GetFilePath()));

    File again;
    FileException error(FileException::none, 0, "", "");
    // The lock turns away a second open even within the same process, and the cause tells this
    // apart from a missing or refused file.
    EXPECT_FALSE(OpenExistingScratch(a.GetFilePath(), again, &error));
    EXPECT_EQ(error.GetCause(), FileException::sharingViolation);

    const std::string path = a.GetFilePath();
    a.Close();
    EXPECT_TRUE(IsScratchLockFree(path));
    // Closing gives up the lock but leaves the file, so the same scratch can be opened and locked
    // again.
    ASSERT_TRUE(OpenExistingScratch(path, again));
    EXPECT_FALSE(IsScratchLockFree(path));

    // The description lies beside the scratch under the same stem: for n.scratch it would be
    // n.about. RemoveScratch has to take both, and does so here while again still holds the
    // scratch open.
    dir.write("corvane/" + fs::path(path).stem().string() + ".about", "x");
    RemoveScratch(path);
    EXPECT_EQ(folder.ListScratches(), std::vector<std::string>{b.GetFilePath()});
    EXPECT_FALSE(fs::exists(ScratchDescriptionPath(path)));
}

TEST(ScratchFolder, ExistingScratchWithALinkOrAnotherOwnerIsRefused)
{
    TempDir dir;
    const ScratchFolder folder(dir.file("corvane"));
    File held;
    ASSERT_TRUE(folder.CreateScratch(held));
    const std::string path = held.GetFilePath();
    // Closed so that the lock is free; otherwise the open through the symlink below could fail for
    // the lock and prove nothing about links.
    held.Close();

    const std::string symlink = folder.Path() + "/sym.scratch";
    fs::create_symlink(path, symlink);
    const std::string other = folder.Path() + "/other.scratch";
    dir.write("corvane/other.scratch", "");
    ASSERT_EQ(::chown(other.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0);
    const std::string linked = folder.Path() + "/linked.scratch";
    dir.write("corvane/linked.scratch", "");
    // The second name raises the link count to 2, which alone must be enough for refusal although
    // the scratch itself is an ordinary file in the right folder.
    fs::create_hard_link(linked, dir.file("second-name"));
    for (const std::string& name : {symlink, other, linked}) {
        File file;
        EXPECT_FALSE(OpenExistingScratch(name, file)) << name;
        EXPECT_FALSE(file.IsOpen());
    }
}

// Root can make a file another user's; anyone else cannot, and the test is skipped.
constexpr uid_t kNobody = 65534;
// A macro and not a function, because GTEST_SKIP and ASSERT_EQ return from the function they stand
// in, which has to be the test itself. Checks above its use still run for other users; those below
// do not.
#define GIVE_AWAY(path)                                                          \
    do {                                                                         \
        if (::geteuid() != 0)                                                    \
            GTEST_SKIP() << "only root can make files of another user";          \
        ASSERT_EQ(::lchown((path).c_str(), kNobody, static_cast<gid_t>(-1)), 0); \
    } while (0)

TEST(ScratchFolder, AFolderOthersCanWriteInIsRefusedSayingHowToFixIt)
{
    TempDir dir;
    // Every mode here lets the group or others write: 0770 only the group, 0702 only others. The
    // sticky bit in 01777 keeps others from deleting files but not from adding them, so it does
    // not help.
    for (const mode_t mode : {0777, 01777, 0770, 0702}) {
        // std::to_string gives the mode in decimal, so 0777 becomes shared-511.
        const std::string path = dir.file("shared-" + std::to_string(mode));
        fs::create_directory(path);
        // create_directory is subject to the umask, so the exact bits are set afterwards.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        try {
            ScratchFolder(path).Prepare();
            ADD_FAILURE() << "mode " << std::oct << mode << " was accepted";
        } catch (const FileException& e) {
            EXPECT_NE(e.GetReason().English().find("chmod go-w " + path), std::string::npos)
                << e.GetReason().English();
        }
        File file;
        EXPECT_FALSE(ScratchFolder(path).CreateScratch(file));
        EXPECT_TRUE(fs::is_empty(path));
    }
    // Readable by others is no risk.
    fs::create_directory(dir.file("readable"));
    ASSERT_EQ(::chmod(dir.file("readable").c_str(), 0755), 0);
    File file;
    EXPECT_TRUE(ScratchFolder(dir.file("readable")).CreateScratch(file));
}

TEST(ScratchFolder, PrivateFilesAreMadeAfreshAndOnlyOurOwnLeftoverIsReplaced)
{
    TempDir dir;
    const std::string folder = dir.file("corvane");
    ScratchFolder(folder).Prepare();
    // CreatePrivateFile reports failure by throwing, so the write is reached only with a newly
    // made file.
    const auto create = [](const std::string& path) {
        File file;
        CreatePrivateFile(path, file);
        file.Write("new", 3);
    };

    create(folder + "/fresh");
    EXPECT_EQ(ModeOf(folder + "/fresh"), 0600u);
    EXPECT_EQ(ReadFile(folder + "/fresh"), "new");
    dir.write("corvane/ours", "old leftover");
    ASSERT_EQ(::chmod((folder + "/ours").c_str(), 0644), 0);
    create(folder + "/ours");
    // Merely emptying the old file would keep its mode 0644, so 0600 together with the new text
    // shows more than a truncation.
    EXPECT_EQ(ModeOf(folder + "/ours"), 0600u);
    EXPECT_EQ(ReadFile(folder + "/ours"), "new");

    // Whatever else is in the way is neither written through nor removed.
    dir.write("outside", "outside");
    fs::create_symlink(dir.file("outside"), folder + "/link");
    dir.write("corvane/linked", "linked");
    fs::create_hard_link(folder + "/linked", dir.file("second-name"));
    fs::create_directory(folder + "/folder");
    dir.write("corvane/theirs", "theirs");
    // Anyone may write to this file by its mode, so the refusal has to come from its owner.
    ASSERT_EQ(::chmod((folder + "/theirs").c_str(), 0666), 0);
    GIVE_AWAY(folder + "/theirs");
    for (const char* name : {"link", "linked", "folder", "theirs"}) {
        EXPECT_THROW(create(folder + "/" + name), FileException) << name;
        // symlink_status looks at the link itself, so a link that was removed would show even
        // though its target still exists.
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder + "/" + name))) << name;
    }
    EXPECT_EQ(ReadFile(dir.file("outside")), "outside");
    EXPECT_EQ(ReadFile(folder + "/linked"), "linked");
    EXPECT_EQ(ReadFile(folder + "/theirs"), "theirs");
}

TEST(ScratchFolder, LiveScratchIsKnownByDeviceAndInode)
{
    TempDir dir;
    const ScratchFolder folder(dir.file("corvane"));
    File held;
    ASSERT_TRUE(folder.CreateScratch(held));
    const std::string path = held.GetFilePath();
    fs::create_symlink(path, dir.file("through-a-link"));
    dir.write("unrelated.txt", "x");

    EXPECT_TRUE(folder.IsLiveScratch(path));
    EXPECT_TRUE(folder.IsLiveScratch(dir.file("through-a-link")));
    EXPECT_FALSE(folder.IsLiveScratch(dir.file("unrelated.txt")));
    EXPECT_FALSE(folder.IsLiveScratch(dir.file("missing.txt")));

    // Held by another process counts the same.
    held.Close();
    EXPECT_FALSE(folder.IsLiveScratch(path));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child opens the scratch for itself and sends a byte only once it holds the lock, so the
    // parent's read keeps the check from running too early.
    const pid_t child = ::fork();
    if (child == 0) {
        File mine;
        if (!OpenExistingScratch(path, mine))
            std::_Exit(3);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        // _Exit runs no destructors or exit handlers, so the child's copies of the test's objects
        // leave the parent's files alone.
        std::_Exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(folder.IsLiveScratch(path));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL leaves the child no chance to tidy up; the kernel drops the lock with its
    // descriptors, and waitpid makes sure that has happened.
    EXPECT_FALSE(folder.IsLiveScratch(path));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(File, ReadingAnythingButARegularFileFailsAtOnce)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));
    // A FIFO with no writer would block a plain open for ever; the test's timeout catches that.
    for (const std::string& name :
         {dir.file("fifo"), dir.file("folder"), std::string("/dev/null")}) {
        File file;
        FileException error(FileException::none, 0, "", "");
        EXPECT_FALSE(file.Open(name, File::modeRead, &error)) << name;
        EXPECT_EQ(error.GetCause(), FileException::invalidFile) << name;
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos)
            << error.what();
        EXPECT_FALSE(file.IsOpen());
    }
    // A regular file reads normally: the non-blocking open is undone.
    dir.write("map.txt", "3 2\n");
    File file;
    ASSERT_TRUE(file.Open(dir.file("map.txt"), File::modeRead));
    EXPECT_EQ(::fcntl(file.Handle(), F_GETFL) & O_NONBLOCK, 0);
}

// Ends itself with SIGTERM after tracking what the handler must remove.
[[noreturn]] void TrackAndDie(const std::string& folder, const std::string& kept)
{
    InstallSignalCleanup();
    // Tracked before the file inside it, though rmdir takes only an empty folder: the handler has
    // to remove files before folders, whatever the order of tracking.
    SignalCleanup inFolder(folder, SignalCleanup::folder);
    SignalCleanup file(folder + "/file", SignalCleanup::file);
    SignalCleanup released(kept, SignalCleanup::file);
    released.Release();
    ::raise(SIGTERM);
    // Reached only if the signal did not end the process; the parent then sees a normal exit and
    // WIFSIGNALED fails.
    std::_Exit(0);
}

TEST(SignalCleanup, RemovesTrackedFilesThenFoldersAndDiesByTheSignal)
{
    TempDir dir;
    fs::create_directory(dir.file("work"));
    dir.write("work/file", "x");
    dir.write("kept", "x");
    const pid_t child = ::fork();
    if (child == 0)
        TrackAndDie(dir.file("work"), dir.file("kept"));
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(fs::exists(dir.file("work")));
    EXPECT_TRUE(fs::exists(dir.file("kept")));
}

}  // namespace
