// SPDX-License-Identifier: MIT
// File > New: the window asks the size in the "Map Size" dialog, and a size not given leaves the
// map as it was.

#include <QLineEdit>
#include <QSignalSpy>

#include "shell/map_size_dlg.h"
#include "shell_fixture.h"

namespace {

const std::string kSample = "3 2\n.0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";

class NewMapTest : public ShellTest {
protected:
    void SetUp() override { start(); }

    // The next "Map Size" dialog: its texts as it opens are kept in `shown`, then `answer`
    // (one pushed by thenMapSize or thenCancelSize) answers it.
    void lookAtSize(QStringList& shown)
    {
        auto answer = std::move(answers.back());
        answers.back() = [&shown, answer = std::move(answer)](Dialog& dlg) {
            if (auto* size = dynamic_cast<MapSizeDlg*>(&dlg))
                shown = {size->WidthEdit()->text(), size->HeightEdit()->text()};
            return answer(dlg);
        };
    }
    void thenCancelSize()
    {
        answers.push_back([](Dialog& dlg) {
            EXPECT_NE(dynamic_cast<MapSizeDlg*>(&dlg), nullptr) << "expected the Map Size dialog";
            dlg.OnCancel();
            return dlg.GetResult();
        });
    }
    std::string scratch()
    {
        doc->GetMapStore().Flush();
        return ReadFile(doc->GetMapStore().GetScratchPath());
    }
};

TEST_F(NewMapTest, TheSizeAskedStartsAt50By50)
{
    QStringList shown;
    thenMapSize(100, 50);
    lookAtSize(shown);
    command(ID_FILE_NEW);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(shown, (QStringList{"50", "50"}));
    EXPECT_EQ(doc->GetWidth(), 100);
    EXPECT_EQ(doc->GetHeight(), 50);
}

TEST_F(NewMapTest, ACancelledSizeKeepsTheMapItsNameAndItsChangedMark)
{
    const BYTE water = 0x24;
    const struct {
        const char* name;
        bool named;  // the sample opened as map.txt; otherwise a new 3 x 2 map
        bool paint;  // water painted at (1, 1)
        const char* title;
        bool modified;
        std::string cells;
    } rows[] = {
        {"a new map", false, true, "Untitled", true, std::string("\0\0\0\0\x24\0", 6)},
        {"a named map, unchanged", true, false, "map.txt", false,
         std::string("\x00\x24\xA3\x31\x18\x0C", 6)},
        {"a named map, changed", true, true, "map.txt", true,
         std::string("\x00\x24\xA3\x31\x24\x0C", 6)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.named) {
            dir.write("map.txt", kSample);
            ASSERT_TRUE(RunJob(*doc, [this] { return doc->Open(path("map.txt")); }));
        } else {
            newMap(3, 2);
        }
        if (r.paint)
            doc->GetMapStore().SetCell(1, 1, water);
        QSignalSpy flips(doc, &CorvaneDoc::modifiedChanged);
        if (doc->IsModified())
            thenNo();  // the changes are not saved first
        thenCancelSize();
        command(ID_FILE_NEW);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(doc->GetTitle(), r.title);
        EXPECT_EQ(doc->GetPathName(), r.named ? path("map.txt") : QString());
        EXPECT_EQ(doc->IsModified(), r.modified);
        EXPECT_EQ(flips.count(), 0);
        EXPECT_EQ(doc->GetWidth(), 3);
        EXPECT_EQ(scratch(), r.cells);
        EXPECT_EQ(view().MaxX(), 2);
    }
}

}  // namespace
