// SPDX-License-Identifier: MIT
// The clipboard and block commands in the window, on the system clipboard of the offscreen
// platform: what a copy puts there, what a paste floats, the turns and the limit.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include "model/cell_block_text.h"
#include "res/resource.h"
#include "shell/clipboard.h"
#include "shell_fixture.h"
#include "support/cell_blocks.h"
#include "ui/message_box.h"

namespace {

// Moving one column right adds 2 and 1 to the two parts, one row down adds 1 to both, so the hexes
// of the small maps opened here all differ and a moved or mirrored hex shows. For example (2, 1)
// gives 5 and 3, while (4, 1) gives 9 and 5.
MapCell Pattern(int x, int y) { return ComposeCell((2 * x + y) % 13, (x + y) % 16); }

class ClipboardTest : public ShellTest {
protected:
    // The window has to be started first, as the seam is set on its frame. The clipboard is shared
    // by the whole process, so it is emptied lest a test read what an earlier one copied.
    void SetUp() override
    {
        start();
        QApplication::clipboard()->clear();
        // What the view would float, and the turns it would be given.
        BlockFloat seam;
        seam.start = [this](std::shared_ptr<const CellBlock> block, std::optional<Selection>) {
            floated = std::move(block);
            return true;
        };
        // Read at each call, so a test can make a block float, or stop floating, just by assigning
        // `floated`.
        seam.floating = [this] { return floated; };
        seam.replace = [this](std::shared_ptr<const CellBlock> block) { floated = std::move(block); };
        seam.cursor = [] { return Point{1, 1}; };
        frame->Clipboard()->SetFloat(seam);
    }
    // A W x H map of the pattern, opened from a file.
    void openMap(int width, int height)
    {
        dir.write("map.txt", PatternMapText(width, height, Pattern));
        ASSERT_TRUE(open(path("map.txt")));
    }
    void setClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }
    MapCell cell(int x, int y)
    {
        BYTE c = 0;
        doc->GetMapStore().GetCell(x, y, c);
        return c;
    }
    // Stands in for the view's floating block; null means that nothing floats.
    std::shared_ptr<const CellBlock> floated;
};

TEST_F(ClipboardTest, CopyPutsTheTextAndTheCellsOnTheClipboardAndPasteFloatsTheSameHexes)
{
    openMap(10, 8);
    // Not a rectangle, starting at an odd column.
    const Selection selection = Selection::Rectangle(10, 8, {3, 1}, {5, 3}).WithRectangle(
        {6, 3}, {7, 4}, doc->GetSelectionStorage());
    // Both corners of a rectangle are included: columns 3 to 5 of rows 1 to 3, joined with columns
    // 6 and 7 of rows 3 and 4. The bounds are 5 x 4 with hexes missing, which the copy must keep
    // apart from selected ones.
    ASSERT_TRUE(doc->SetSelection(selection));
    press(Qt::Key_C, Qt::ControlModifier, "\x03");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const CellBlock copied = CopyCellBlock(doc->GetMapStore(), selection);
    EXPECT_EQ(data->text().toStdString(), CellBlockToText(copied));
    ASSERT_TRUE(data->hasFormat(kCellBlockMimeType));
    const QByteArray cells = data->data(kCellBlockMimeType);
    EXPECT_EQ(std::string(cells.constData(), cells.size()), CellBlockToCells(copied));

    press(Qt::Key_V, Qt::ControlModifier, "\x16");
    ASSERT_TRUE(floated);
    // The leftmost selected column is 3, so the parity is odd; it has to survive the trip through
    // the clipboard.
    EXPECT_EQ(floated->ColumnParity(), 1);
    EXPECT_EQ(Landing(*floated, {3, 1}), Landing(copied, {3, 1}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClipboardTest, TextFromAnotherProgramPastesOrSaysWhereItIsWrong)
{
    openMap(6, 6);
    const struct {
        const char* text;
        const char* box;  // empty: it pastes
    } cases[] = {
        {"2 1\r\n.0^3\r\n", ""},
        {"3 2\n.0.0.0\n.0?0.0\n", "invalid terrain character at line 3, cell 2"},
        {"hello", "does not read as a map"},
        {"", "text is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one fixture: a block or box left from the case before would satisfy or
        // upset the checks.
        floated.reset();
        boxes.clear();
        setClipboardText(c.text);
        command(ID_EDIT_PASTE);
        if (*c.box == '\0') {
            ASSERT_TRUE(floated);
            EXPECT_EQ(floated->Width(), 2);
            EXPECT_EQ(floated->Height(), 1);
            EXPECT_EQ(floated->Cell(1, 0), ComposeCell(TerrainFromChar('^'), 3));
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_FALSE(floated);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
        }
    }
}

TEST_F(ClipboardTest, WithoutAFloatingBlockAPasteIsPlacedAtTheCursorAsOneStep)
{
    openMap(6, 6);
    // An empty seam has no function to float a block with, so the paste has to write into the map
    // itself.
    frame->Clipboard()->SetFloat({});
    setClipboardText("1 1\n#5\n");
    const MapCell before = cell(0, 0);
    command(ID_EDIT_PASTE);
    EXPECT_EQ(doc->UndoName(), "Paste");
    EXPECT_EQ(cell(view().CursorX(), view().CursorY()), ComposeCell(TerrainFromChar('#'), 5));
    // The block is a single hex, so the corner may change only if the cursor stands on it; the
    // check holds wherever the cursor is.
    EXPECT_EQ(cell(0, 0) == before, view().CursorX() != 0 || view().CursorY() != 0);
}

TEST_F(ClipboardTest, CutCopiesThenClearsToTheBrushAsOneStep)
{
    openMap(6, 5);
    // Read before the cut overwrites it. The selection starts at (1, 1), so map hex (2, 2) is hex
    // (1, 1) of the copied block.
    const MapCell original = cell(2, 2);
    doc->Editing().PickBrush(ComposeCell(TERRAIN_WATER, 1));
    ASSERT_TRUE(doc->SetSelection(Selection::Rectangle(6, 5, {1, 1}, {3, 2})));
    press(Qt::Key_X, Qt::ControlModifier, "\x18");
    EXPECT_EQ(doc->UndoName(), "Cut");
    EXPECT_EQ(cell(2, 2), ComposeCell(TERRAIN_WATER, 1));
    EXPECT_EQ(cell(0, 0), Pattern(0, 0));
    const CellBlockFromTextResult text =
        CellBlockFromText(QApplication::clipboard()->text().toStdString());
    ASSERT_EQ(text.block.Width(), 3);
    EXPECT_EQ(text.block.Cell(1, 1), original);
}

TEST_F(ClipboardTest, PasteAsNewMapIsAMapOfTheClipboardsSize)
{
    setClipboardText("3 2\n.0.1.2\n.3.4.5\n");
    command(ID_EDIT_PASTE_NEW_MAP);
    EXPECT_EQ(doc->GetWidth(), 3);
    EXPECT_EQ(doc->GetHeight(), 2);
    EXPECT_EQ(cell(2, 1), ComposeCell(TERRAIN_CLEAR, 5));
    EXPECT_EQ(doc->GetTitle(), "Untitled");

    // A changed map is asked about first, as New asks: Cancel keeps it.
    stroke(ComposeCell(TERRAIN_WATER, 1), EditTool::pencil, {1, 1}, {});
    ASSERT_TRUE(doc->IsModified());
    // A different width from the map's tells the outcomes apart: 3 means the map was kept, 4 that
    // it was replaced.
    setClipboardText("4 1\n.0.0.0.0\n");
    thenPrompt(Reply::cancel);
    command(ID_EDIT_PASTE_NEW_MAP);
    EXPECT_EQ(doc->GetWidth(), 3);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(cell(1, 1), ComposeCell(TERRAIN_WATER, 1));
    // No: the pasted map replaces it.
    thenPrompt(Reply::no);
    // Cancel left the clipboard as it was, so the same text is pasted now.
    command(ID_EDIT_PASTE_NEW_MAP);
    EXPECT_EQ(doc->GetWidth(), 4);
    // Saved nowhere yet: closing it will ask too.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ClipboardTest, TheTurnsTurnTheFloatingBlockOrElseTheSelection)
{
    openMap(9, 6);
    EXPECT_FALSE(frame->Action(ID_EDIT_FLIP_HORIZONTAL)->isEnabled());  // nothing to turn
    ASSERT_TRUE(doc->SetSelection(Selection::Rectangle(9, 6, {2, 1}, {4, 3})));
    EXPECT_TRUE(frame->Action(ID_EDIT_FLIP_HORIZONTAL)->isEnabled());
    command(ID_EDIT_FLIP_HORIZONTAL);
    EXPECT_EQ(doc->UndoName(), "Flip Horizontal");
    // Columns 2 to 4 are mirrored within the selection, so 2 and 4 change places and each row
    // stays where it is.
    EXPECT_EQ(cell(2, 1), Pattern(4, 1));
    EXPECT_EQ(cell(4, 3), Pattern(2, 3));

    auto block = std::make_shared<CellBlock>(3, 1);
    block->SetCell(0, 0, ComposeCell(TERRAIN_ICE, 1));
    // The selection is still set, so this also shows that a floating block is turned in preference
    // to it.
    floated = block;
    command(ID_EDIT_ROTATE_180);
    ASSERT_TRUE(floated);
    EXPECT_EQ(floated->Cell(2, 0), ComposeCell(TERRAIN_ICE, 1));
    EXPECT_EQ(doc->UndoName(), "Flip Horizontal");  // the map is left alone

    // A block that starts floating with nothing selected can be turned from the menu.
    const auto turned = floated;
    // `turned` holds on to the block while nothing floats, so that the command can be seen
    // disabled first.
    floated = nullptr;
    ASSERT_TRUE(doc->SetSelection(Selection::None(9, 6)));
    EXPECT_FALSE(frame->Action(ID_EDIT_FLIP_VERTICAL)->isEnabled());
    floated = turned;  // as the view floats a paste, telling no one
    // Assigning `floated` sends no signal, so the command's state is stale until a menu about to
    // open has it worked out again.
    for (QMenu* menu : frame->Menus())
        emit menu->aboutToShow();
    EXPECT_TRUE(frame->Action(ID_EDIT_FLIP_VERTICAL)->isEnabled());
    command(ID_EDIT_FLIP_VERTICAL);
    EXPECT_EQ(floated->Width(), 3);
    EXPECT_EQ(doc->UndoName(), "Flip Horizontal");
}

TEST_F(ClipboardTest, ACopyTooLargeForTheClipboardOffersExportRegion)
{
    // 5800 x 5800 hexes take just over 64 MiB as text.
    newMap(5800, 5800);
    // Each hex is two characters: 5800 x 5800 x 2 is 67,280,000, against 67,108,864 for 64 MiB. A
    // side of 5790 would already fit.
    ASSERT_TRUE(doc->SetSelection(Selection::All(5800, 5800)));
    QString asked;
    SetMessageBoxHandler([&](const QString& text, const QString&, QMessageBox::StandardButtons) {
        asked = text;
        return QMessageBox::Yes;
    });
    fileAnswers << QString();  // the prompt for the region's file is cancelled
    press(Qt::Key_C, Qt::ControlModifier, "\x03");
    EXPECT_TRUE(asked.contains("Export Region")) << asked.toStdString();
    // One file prompt shows that Yes led on to the export.
    ASSERT_EQ(filePrompts.size(), 1u);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard was emptied in SetUp, so any text here could only come from the refused copy.
    EXPECT_TRUE(!data || !data->hasText());
}

}  // namespace
