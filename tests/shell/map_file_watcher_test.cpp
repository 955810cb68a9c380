// SPDX-License-Identifier: MIT
// Reloading the open map when its file changes on disk.

#include <QTest>
#include <filesystem>
#include <fstream>

#include "shell/map_file_watcher.h"
#include "shell_fixture.h"

namespace {

// Three columns, two rows; and four columns, three rows.
const std::string kSmall = "3 2\n.0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";
const std::string kLarger = "4 3\n.0.0.0.0\n~1~1~1~1\n^2^2^2^2\n-1\n-1 -1 -1 -1\n";
constexpr int kWaitMs = 10000;

enum class Write { inPlace, rename };

class ReloadTest : public ShellTest {
protected:
    void SetUp() override
    {
        dir.write("map.txt", kSmall);
        start({path("map.txt")});
        frame->FileWatcher()->SetSettleTime(20);
        SetMessageBoxHandler(
            [this](const QString& text, const QString&, QMessageBox::StandardButtons buttons) {
                questions.push_back(text.toStdString());
                EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
                return reply;
            });
    }
    // As a script writes the file: over the old bytes, or into a new file renamed over it.
    void rewrite(const std::string& bytes, Write how)
    {
        const std::string target = dir.file("map.txt");
        if (how == Write::inPlace) {
            std::ofstream(target, std::ios::binary | std::ios::trunc) << bytes;
            return;
        }
        const std::string fresh = dir.file("map.txt.new");
        std::ofstream(fresh, std::ios::binary) << bytes;
        std::filesystem::rename(fresh, target);
    }
    // A step the undo history holds.
    void paint(int x)
    {
        view().JumpCursor(x, 0);
        command(ID_TERRAIN_FIRE);
        view().PenDown();
        view().PenUp();
    }
    bool waitForWidth(int width)
    {
        return QTest::qWaitFor([&] { return doc->GetWidth() == width; }, kWaitMs);
    }

    std::vector<std::string> questions;
    QMessageBox::StandardButton reply = QMessageBox::Yes;
};

TEST_F(ReloadTest, AMapWithoutChangesIsReloadedAtOnce)
{
    for (const Write how : {Write::inPlace, Write::rename}) {
        SCOPED_TRACE(how == Write::inPlace ? "in place" : "renamed over");
        // A saved step: no unsaved changes, but something to undo.
        paint(1);
        ASSERT_TRUE(saveDocument());
        ASSERT_TRUE(doc->CanUndo());
        view().JumpCursor(2, 1);

        rewrite(kLarger, how);
        ASSERT_TRUE(waitForWidth(4));
        EXPECT_EQ(doc->GetHeight(), 3);
        EXPECT_TRUE(questions.empty());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(doc->CanUndo());  // the history ends at the reload
        EXPECT_EQ(view().CursorX(), 2);
        EXPECT_EQ(view().CursorY(), 1);
        EXPECT_EQ(frame->NoticeText(), "map.txt changed on disk and was reloaded.");
        EXPECT_EQ(doc->GetTitle(), "map.txt");

        // Back to the small map: the cursor comes onto it.
        view().JumpCursor(3, 2);
        rewrite(kSmall, how);
        ASSERT_TRUE(waitForWidth(3));
        EXPECT_EQ(view().CursorX(), 2);
        EXPECT_EQ(view().CursorY(), 1);
        EXPECT_TRUE(questions.empty());
    }
}

TEST_F(ReloadTest, WithUnsavedChangesTheUserIsAsked)
{
    const std::string question = "The map file \"" + dir.file("map.txt") +
                                 "\" has changed on disk. Reload it and lose your changes?";
    for (const Write how : {Write::inPlace, Write::rename}) {
        SCOPED_TRACE(how == Write::inPlace ? "in place" : "renamed over");
        if (doc->GetWidth() != 3) {
            rewrite(kSmall, how);
            ASSERT_TRUE(waitForWidth(3));
        }
        questions.clear();
        paint(0);
        ASSERT_TRUE(doc->IsModified());
        reply = QMessageBox::Yes;
        rewrite(kLarger, how);
        ASSERT_TRUE(waitForWidth(4));
        EXPECT_EQ(questions, std::vector<std::string>{question});
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(doc->CanUndo());

        // No: the editor's map stays, and the file is no longer watched.
        paint(0);
        reply = QMessageBox::No;
        rewrite(kSmall, how);
        ASSERT_TRUE(QTest::qWaitFor([&] { return questions.size() == 2; }, kWaitMs));
        EXPECT_EQ(doc->GetWidth(), 4);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(frame->FileWatcher()->WatchedPath().isEmpty());

        // Saving over the change kept on disk asks first; saved, the file is watched again
        // and the save itself is not a change.
        reply = QMessageBox::Yes;
        ASSERT_TRUE(saveDocument());
        ASSERT_EQ(questions.size(), 3u);
        EXPECT_EQ(questions[2], "The file " + dir.file("map.txt") +
                                    " changed on disk since it was opened. Overwrite it?");
        questions.pop_back();
        EXPECT_EQ(frame->FileWatcher()->WatchedPath(), path("map.txt"));
        paint(1);
        reply = QMessageBox::Yes;
        rewrite(kLarger + "\n", how);
        ASSERT_TRUE(QTest::qWaitFor([&] { return questions.size() == 3; }, kWaitMs));
        waitForJobs();  // the reload the answer started
        EXPECT_EQ(doc->GetWidth(), 4);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(ReloadTest, TheEditorsOwnSavesAreNoChange)
{
    paint(0);
    ASSERT_TRUE(saveDocument());
    paint(1);
    // Long enough for the save's own notice to have come and gone many times over.
    QTest::qWait(300);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(frame->NoticeText().isEmpty());

    // A Save As moves the watch to the new file.
    fileAnswers << path("other.txt");
    ASSERT_TRUE(saveDocument(true));
    EXPECT_EQ(frame->FileWatcher()->WatchedPath(), path("other.txt"));
    rewrite(kLarger, Write::inPlace);  // the old file
    QTest::qWait(300);
    EXPECT_EQ(doc->GetWidth(), 3);
    std::ofstream(dir.file("other.txt"), std::ios::binary | std::ios::trunc) << kLarger;
    ASSERT_TRUE(waitForWidth(4));
}

TEST_F(ReloadTest, ANewMapIsNotWatched)
{
    thenMapSize(5, 5);
    command(ID_FILE_NEW);
    EXPECT_TRUE(frame->FileWatcher()->WatchedPath().isEmpty());
    rewrite(kLarger, Write::rename);
    QTest::qWait(300);
    EXPECT_EQ(doc->GetWidth(), 5);
    EXPECT_TRUE(questions.empty());
}

}  // namespace
