// SPDX-License-Identifier: MIT
// The "Replace" dialog: its fields to the rule, and Edit > Replace in the editor.
#include "shell/replace_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <set>

#include "shell_fixture.h"

namespace {

class ReplaceDlgTest : public GuiTest {};

TEST_F(ReplaceDlgTest, TheFieldsGiveTheRule)
{
    // Some rows fill fields their choices do not use, to show that these are ignored: 4 and 9
    // under anyLevel still give the full range 0 to 15, and the 2 beside the 7 of oneLevel gives 7
    // to 7. A terrain of -1 means any in the match and kept in the change.
    const struct {
        const char* name;
        int findTerrain;  // combo entry: 0 any, 1 + code
        ReplaceDlg::FindElevationEntry findElevation;
        int low, high;
        int toTerrain;  // 0 keep, 1 + code
        ReplaceDlg::ToElevationEntry toElevation;
        int value;
        CellMatch match;
        CellChange change;
    } rows[] = {
        {"anything, kept", 0, ReplaceDlg::anyLevel, 4, 9, 0, ReplaceDlg::keepLevel, 3,
         {-1, 0, 15}, {-1, CellChange::keep, 0}},
        {"light woods to heavy", 1 + TERRAIN_LIGHT_WOODS, ReplaceDlg::anyLevel, 0, 15,
         1 + TERRAIN_HEAVY_WOODS, ReplaceDlg::keepLevel, 0,
         {TERRAIN_LIGHT_WOODS, 0, 15}, {TERRAIN_HEAVY_WOODS, CellChange::keep, 0}},
        {"one level, set", 1 + TERRAIN_ICE, ReplaceDlg::oneLevel, 7, 2, 1 + TERRAIN_CLEAR,
         ReplaceDlg::setLevel, 12, {TERRAIN_ICE, 7, 7}, {TERRAIN_CLEAR, CellChange::set, 12}},
        {"a range, raised", 0, ReplaceDlg::levelRange, 3, 8, 0, ReplaceDlg::raiseLevel, 2,
         {-1, 3, 8}, {-1, CellChange::shift, 2}},
        {"a range given high first, lowered", 1 + TERRAIN_MOUNTAIN, ReplaceDlg::levelRange, 11,
         5, 0, ReplaceDlg::lowerLevel, 4, {TERRAIN_MOUNTAIN, 5, 11}, {-1, CellChange::shift, -4}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ReplaceDlg dlg;
        dlg.FindTerrain()->setCurrentIndex(r.findTerrain);
        dlg.FindElevation()->setCurrentIndex(r.findElevation);
        // setValue works on a disabled spin box too, so these values are in place even where the
        // chosen entry greys the field.
        dlg.FindLow()->setValue(r.low);
        dlg.FindHigh()->setValue(r.high);
        dlg.ToTerrain()->setCurrentIndex(r.toTerrain);
        dlg.ToElevation()->setCurrentIndex(r.toElevation);
        dlg.ToValue()->setValue(r.value);
        const CellMatch m = dlg.Match();
        EXPECT_EQ(m.terrain, r.match.terrain);
        // The range comes out in order however it was entered: 11 and 5 match levels 5 to 11.
        EXPECT_EQ(m.low, r.match.low);
        EXPECT_EQ(m.high, r.match.high);
        const CellChange c = dlg.Change();
        EXPECT_EQ(c.terrain, r.change.terrain);
        EXPECT_EQ(c.elevation, r.change.elevation);
        // Lowering is a shift by a negative amount: 4 under lowerLevel becomes -4, while keepLevel
        // gives 0 even with 3 in the field.
        EXPECT_EQ(c.value, r.change.value);
        // Only the spin boxes the choices use can be set.
        EXPECT_EQ(dlg.FindLow()->isEnabled(), r.findElevation != ReplaceDlg::anyLevel);
        EXPECT_EQ(dlg.FindHigh()->isEnabled(), r.findElevation == ReplaceDlg::levelRange);
        EXPECT_EQ(dlg.ToValue()->isEnabled(), r.toElevation != ReplaceDlg::keepLevel);
    }
}

TEST_F(ReplaceDlgTest, TerrainsAreNamedAsInTheMenuAndEveryFieldHasALabel)
{
    ReplaceDlg dlg;
    // Each Alt key reaches one control.
    std::set<QChar> keys;
    QStringList texts;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        texts << label->text();
    // QAbstractButton takes in push buttons and radio buttons, which carry their own Alt keys;
    // combo and spin boxes get theirs from a label.
    for (const QAbstractButton* button : dlg.findChildren<QAbstractButton*>())
        texts << button->text();
    // The letter after the first ampersand is the key. It is lowered before it goes into the set,
    // so F and f collide, and a failed insert means a key used twice. Texts without a key are
    // passed over.
    for (const QString& text : texts) {
        const int amp = text.indexOf('&');
        if (amp >= 0 && amp + 1 < text.size()) {
            EXPECT_TRUE(keys.insert(text[amp + 1].toLower()).second) << text.toStdString();
        }
    }
    ASSERT_EQ(dlg.FindTerrain()->count(), 1 + TERRAIN_COUNT);
    EXPECT_EQ(dlg.FindTerrain()->itemText(1 + TERRAIN_HEAVY_WOODS), "Heavy Woods");
    EXPECT_EQ(dlg.ToTerrain()->itemText(1 + TERRAIN_WATER), "Water");
    for (QWidget* field : std::initializer_list<QWidget*>{
             dlg.FindTerrain(), dlg.FindElevation(), dlg.FindLow(), dlg.FindHigh(),
             dlg.ToTerrain(), dlg.ToElevation(), dlg.ToValue()}) {
        auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        ASSERT_NE(form, nullptr);
        auto* label = qobject_cast<QLabel*>(form->labelForField(field));
        ASSERT_NE(label, nullptr);
        // Sharing a row is not enough: a label's Alt key moves the focus to its buddy, so that has
        // to be this same field.
        EXPECT_EQ(label->buddy(), field) << label->text().toStdString();
    }
}

TEST_F(ReplaceDlgTest, WhereAndTheButtonsFollowTheMapTheSelectionAndTheWork)
{
    ReplaceDlg dlg;
    // Work in progress overrules the rest: the last row has a map and a selection, yet the
    // selection choice and both buttons are off, and the close button reads Stop.
    const struct {
        bool hasMap, hasSelection, busy;
        bool selectionChoosable, buttons;
        const char* close;
    } rows[] = {
        {false, false, false, false, false, "Close"},
        {true, false, false, false, true, "Close"},
        {true, true, false, true, true, "Close"},
        {true, true, true, false, false, "Stop"},
    };
    // One dialog goes through all the rows, so each SetState must also undo what the one before it
    // set.
    for (const auto& r : rows) {
        dlg.SetState(r.hasMap, r.hasSelection, r.busy);
        EXPECT_EQ(dlg.InSelectionButton()->isEnabled(), r.selectionChoosable);
        EXPECT_EQ(dlg.FindButton()->isEnabled(), r.buttons);
        EXPECT_EQ(dlg.ReplaceButton()->isEnabled(), r.buttons);
        EXPECT_EQ(dlg.CloseButton()->text(), r.close);
    }
    // Without a selection the work is on the whole map, whatever was chosen before.
    dlg.SetState(true, true, false);
    dlg.InSelectionButton()->setChecked(true);
    EXPECT_TRUE(dlg.InSelection());
    dlg.SetState(true, false, false);
    EXPECT_FALSE(dlg.InSelection());
    EXPECT_TRUE(dlg.WholeMapButton()->isChecked());
}

class ReplaceCommandTest : public ShellTest {
protected:
    // A 6 x 4 map, light woods on its left half and water on its right.
    void startOnMap()
    {
        // Each hex is two characters, the terrain and then the elevation: '1 is light woods at
        // level 1 and ~2 is water at level 2.
        std::string text = "6 4\n";
        for (int y = 0; y < 4; ++y)
            text += "'1'1'1~2~2~2\n";
        dir.write("half.txt", text);
        start({path("half.txt")});
    }
    MapCell cell(int x, int y)
    {
        MapCell c = 0;
        doc->GetMapStore().GetCell(x, y, c);
        return c;
    }
};

TEST_F(ReplaceCommandTest, FindSelectsAndCountsThenReplaceAllChangesTheMapAsOneStep)
{
    startOnMap();
    EXPECT_EQ(frame->Action(ID_EDIT_REPLACE)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    command(ID_EDIT_REPLACE);
    ReplaceDlg* dlg = frame->GetReplaceDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_FALSE(dlg->InSelectionButton()->isEnabled());

    dlg->FindTerrain()->setCurrentIndex(1 + TERRAIN_LIGHT_WOODS);
    dlg->FindButton()->click();
    // Find runs as a job, so its count and selection are read only once it has ended.
    waitForJobs();
    EXPECT_EQ(dlg->FoundLabel()->text(), "Hexes found and selected: 12");
    EXPECT_EQ(doc->GetSelection().Count(), 12u);
    // Right and bottom are one past the last hex: columns 0 to 2 and rows 0 to 3, which is 3 x 4 =
    // 12 hexes.
    EXPECT_EQ(doc->GetSelection().Bounds(), (Rect{0, 0, 3, 4}));
    EXPECT_TRUE(dlg->InSelectionButton()->isEnabled());
    EXPECT_FALSE(doc->IsModified());

    // The find fields still ask for light woods, so the 12 hexes at level 1 become heavy woods at
    // 1 + 3 = 4, and the water stays at 2.
    dlg->ToTerrain()->setCurrentIndex(1 + TERRAIN_HEAVY_WOODS);
    dlg->ToElevation()->setCurrentIndex(ReplaceDlg::raiseLevel);
    dlg->ToValue()->setValue(3);
    dlg->ReplaceButton()->click();
    waitForJobs();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(cell(0, 0), ComposeCell(TERRAIN_HEAVY_WOODS, 4));
    EXPECT_EQ(cell(5, 3), ComposeCell(TERRAIN_WATER, 2));
    EXPECT_EQ(frame->NoticeText(), "Hexes changed: 12");
    EXPECT_EQ(frame->Action(ID_EDIT_UNDO)->text(), "&Undo Replace");
    command(ID_EDIT_UNDO);
    EXPECT_EQ(cell(0, 0), ComposeCell(TERRAIN_LIGHT_WOODS, 1));

    // Opened again over the selection, it works there, and keeps what was entered.
    command(ID_EDIT_REPLACE);
    // The pointer from the first opening is used again: closing only hides the dialog, so it must
    // live on between openings.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->InSelection());
    EXPECT_EQ(dlg->ToValue()->value(), 3);
    EXPECT_TRUE(dlg->FoundLabel()->text().isEmpty());
    dlg->CloseButton()->click();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ReplaceCommandTest, ReplaceIsGreyedWithoutAMap)
{
    start();
    // Checked first, so that the greyed command below can be put down to the missing map.
    ASSERT_FALSE(doc->GetMapStore().HasMap());
    EXPECT_FALSE(frame->Action(ID_EDIT_REPLACE)->isEnabled());
}

}  // namespace
