// SPDX-License-Identifier: MIT
#include "model/map_format.h"
#include "shell/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "ui/status_bar.h"
#include "shell_fixture.h"

namespace {

class MainFrameTest : public ShellTest {
protected:
    // Started with no file argument, so tests see the untitled state until they call newMap or
    // open a file.
    void SetUp() override { start(); }

    QComboBox* elevation() { return frame->ToolBar()->ElevationBox(); }
    QMenu* menu(int index) { return frame->Menus()[index]; }
    // The checked items of a menu, as it is now: nothing brings them up to date first.
    std::vector<std::string> checkedItems(QMenu* m)
    {
        std::vector<std::string> checked;
        for (QAction* a : m->actions())
            if (a->isChecked())
                checked.push_back(a->text().toStdString());
        return checked;
    }
};

TEST_F(MainFrameTest, StartsWithoutAMapAndWithItsFirstTexts)
{
    EXPECT_EQ(frame->windowTitle(), "Untitled[*] - corvane");
    EXPECT_EQ(shownTitle(), "Untitled - corvane");
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_FALSE(doc->GetMapStore().HasMap());
    const char* texts[] = {"X Pos: 0000", "Y Pos: 0000", "Terrain: Level 2 Water",
                           "Map Size: 1000 x 1000"};
    const int widths[] = {100, 100, 200, 200};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame->GetStatusBar()->GetPaneText(i), texts[i]);
        EXPECT_EQ(frame->GetStatusBar()->PaneRect(i).width(), widths[i]);
    }
    // The first paint of the empty view empties the panes.
    frame->ViewWidget()->RenderMarked();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame->GetStatusBar()->GetPaneText(i), "");
    EXPECT_EQ(frame->focusWidget(), frame->ViewWidget());
}

TEST_F(MainFrameTest, StatusPanesAreFixedLabelsFromTheLeftThatNoMessageCovers)
{
    StatusBar* bar = frame->GetStatusBar();
    const int widths[] = {100, 100, 200, 200, 160, 300};
    const auto panes = [&] {
        std::vector<QRect> rects;
        for (int i = 0; i < bar->GetCount(); ++i)
            rects.push_back(bar->PaneRect(i));
        return rects;
    };
    ASSERT_EQ(bar->GetCount(), 6);
    RunUntilIdle();  // the window takes the panes' width
    const std::vector<QRect> first = panes();
    EXPECT_LT(first[0].left(), 10);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        QLabel* label = bar->Pane(i);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(QRect(label->mapTo(bar, QPoint(0, 0)), label->size()), first[i]);
        // Fixed in width, so that the bar's own layout never widens or narrows a pane.
        EXPECT_EQ(label->minimumWidth(), widths[i]);
        EXPECT_EQ(label->maximumWidth(), widths[i]);
        if (i > 0) {
            EXPECT_GT(first[i].left(), first[i - 1].right());
        }
    }

    // Neither a wider window nor a passing message moves or hides a pane.
    frame->resize(frame->width() + 300, frame->height());
    bar->showMessage("a status tip");
    QApplication::processEvents();
    EXPECT_EQ(panes(), first);
    for (QLabel* label : bar->findChildren<QLabel*>())
        EXPECT_TRUE(label->isVisible() || label == bar->ProgressText());  // that one: jobs only
    bar->clearMessage();
}

TEST_F(MainFrameTest, MenusReadAsTheirTable)
{
    std::vector<std::string> items;
    for (QAction* top : frame->menuBar()->actions()) {
        items.push_back(top->text().toStdString());
        for (QAction* a : top->menu()->actions())
            items.push_back(a->isSeparator() ? "-" : "  " + a->text().toStdString());
    }
    // No key text in a label: the menus show each action's first shortcut beside it.
    const std::vector<std::string> expected = {
        "&File", "  &New", "  &Open...", "  &Save", "  Save &As...", "  &Export Image...",
        "  Export Re&gion...", "-", "  Recent File", "-", "  E&xit", "  &Quit",
        "&Edit", "  &Undo", "  &Redo", "-", "  Cu&t", "  &Copy", "  &Paste",
        "  Paste as Ne&w Map", "  C&lear", "  Select &All", "  Select &None",
        "  &Invert Selection", "  Select &Same Everywhere", "-", "  &Move Selection", "  Flip &Horizontal", "  Flip &Vertical", "  Rotate &180",
        "-", "  R&eplace...", "  &Go to Hex...",
        "&View", "  &Toolbar", "  Coordinates", "  &Overview", "  &Statistics",
        "  &Full Screen", "-",
        "  Zoom &In", "  Zoom O&ut", "  &Actual Size",
        "&Terrain", "  Clear", "  Light Woods", "  Heavy Woods", "  Mountain", "  Water",
        "  Rough", "  Building", "  Road", "  Bridge", "  Wall", "  Fire", "  Smoke", "  Ice", "-",
        "  Level 0", "  Level 1", "  Level 2", "  Level 3", "  Level 4", "  Level 5", "  Level 6",
        "  Level 7", "  Level 8", "  Level 9", "  Level 10", "  Level 11", "  Level 12",
        "  Level 13", "  Level 14", "  Level 15",
        "T&ools", "  &Pencil", "  &Line", "  &Rectangle", "  &Fill", "  Selec&t",
        "  Select Sa&me", "-", "  P&ick",
        "  &Smaller Brush", "  Lar&ger Brush", "-", "  Paint Terrain and Elevation",
        "  Paint Terrain Only", "  Paint Elevation Only",
        "&Help", "  &Keyboard Shortcuts", "-", "  &About corvane...",
    };
    EXPECT_EQ(items, expected);
}

TEST_F(MainFrameTest, ToolbarSlotsAndCombos)
{
    std::vector<std::string> tips;
    for (const MapToolBar::Slot& slot : frame->ToolBar()->Slots()) {
        QWidget* control = slot.action ? frame->ToolBar()->widgetForAction(slot.action) : nullptr;
        if (!slot.action)
            tips.push_back("|");
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            tips.push_back("[" + combo->toolTip().toStdString() + "]");
        else
            tips.push_back(slot.action->toolTip().toStdString());
    }
    // The buttons are named as their menu items, with the first key.
    const std::vector<std::string> expected = {
        "New (Ctrl+N)", "Open (Ctrl+O)", "Save (Ctrl+S)", "|", "[Zoom]", "|", "Clear (C)",
        "Light Woods (L)", "Heavy Woods (H)", "Mountain (M)", "Water (W)", "Rough (R)",
        "Building (B)", "Road (O)", "Bridge (D)", "Wall (A)", "Fire (F)", "Smoke (S)", "Ice (I)",
        "|", "[Elevation]", "|", "Pencil (P)", "Line (N)", "Rectangle (T)", "Fill (K)",
        "Select (Q)", "Select Same (U)", "|", ""};
    EXPECT_EQ(tips, expected);

    // Both combos as wide as the zoom entries need (ScaledScreenTest checks the fit).
    const int width = zoom()->sizeHint().width();
    EXPECT_EQ(zoom()->width(), width);
    EXPECT_EQ(elevation()->width(), width);
    EXPECT_EQ(frame->ToolBar()->GetItemRect(4).width(), width);
    QStringList zooms, levels;
    for (int i = 0; i < zoom()->count(); ++i)
        zooms << zoom()->itemText(i);
    for (int i = 0; i < elevation()->count(); ++i)
        levels << elevation()->itemText(i);
    EXPECT_EQ(zooms.join(" "), "20% 40% 60% 80% 100% 120% 140% 160% 180%");
    EXPECT_EQ(zoom()->currentText(), "100%");
    EXPECT_EQ(levels.join(" "), "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");
    EXPECT_EQ(elevation()->currentText(), "0");
    EXPECT_FALSE(frame->ToolBar()->LoadToolBar(999, nullptr));
}

TEST_F(MainFrameTest, KeysSetTheBrush)
{
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        MapCell brush;  // from 0x31 (light woods, level 3)
    } rows[] = {
        {"W", Qt::Key_W, Qt::NoModifier, "w", 0x34},
        {"caps-lock W", Qt::Key_W, Qt::NoModifier, "W", 0x34},
        {"~", Qt::Key_AsciiTilde, Qt::ShiftModifier, "~", 0x34},
        {"Space", Qt::Key_Space, Qt::NoModifier, " ", 0x30},
        {"% is Rough", Qt::Key_Percent, Qt::ShiftModifier, "%", 0x35},
        {"5 is Level 5", Qt::Key_5, Qt::NoModifier, "5", 0x51},
        {"& is Fire", Qt::Key_Ampersand, Qt::ShiftModifier, "&", 0x3A},
        {"\" is Heavy Woods", Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", 0x32},
        {"- is Ice", Qt::Key_Minus, Qt::NoModifier, "-", 0x3C},
        {"keypad + is Bridge", Qt::Key_Plus, Qt::KeypadModifier, "+", 0x38},
        {"O is Road", Qt::Key_O, Qt::NoModifier, "o", 0x37},
        {"9", Qt::Key_9, Qt::NoModifier, "9", 0x91},
        {"keypad 9 is no level", Qt::Key_9, Qt::KeypadModifier, "9", 0x31},
        {"Shift+C is nothing", Qt::Key_C, Qt::ShiftModifier, "C", 0x31},
        {"Ctrl+W is nothing", Qt::Key_W, Qt::ControlModifier, "\x17", 0x31},
        {"Alt+R is nothing", Qt::Key_R, Qt::AltModifier, "r", 0x31},
        {"Ctrl+C is taken", Qt::Key_C, Qt::ControlModifier, "\x03", 0x31},
    };
    for (const auto& r : rows) {
        doc->Editing().SetBrush(0x31);
        press(r.key, r.mods, r.text);
        EXPECT_EQ(doc->GetBrush(), r.brush) << r.name;
    }
}

// A menu closed with Escape leaves the menu bar walked with the keyboard and holding the focus:
// the commands' keys work there all the same, and the first one gives the map its keys back.
TEST_F(MainFrameTest, KeysWorkAfterAMenuIsClosedWithEscape)
{
    newMap(8, 1);
    QMenuBar* bar = frame->menuBar();
    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 6);
    const struct {
        int key;
        const char* text;
        int terrain;
    } letters[] = {{Qt::Key_W, "w", TERRAIN_WATER},    {Qt::Key_H, "h", TERRAIN_HEAVY_WOODS},
                   {Qt::Key_M, "m", TERRAIN_MOUNTAIN}, {Qt::Key_R, "r", TERRAIN_ROUGH},
                   {Qt::Key_B, "b", TERRAIN_BUILDING}, {Qt::Key_F, "f", TERRAIN_FIRE}};
    for (int i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(menus[i]->text().toStdString());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menus[i]).center());
        ASSERT_EQ(QApplication::activePopupWidget(), menus[i]->menu());
        QTest::keyClick(menus[i]->menu(), Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), bar);

        // The keypad's digits are no levels there either, and leave the walk as it is.
        pressIn(bar, Qt::Key_7, Qt::KeypadModifier, "7");
        EXPECT_EQ(QApplication::focusWidget(), bar);
        pressIn(bar, letters[i].key, Qt::NoModifier, letters[i].text);
        EXPECT_EQ(QApplication::focusWidget(), frame->ViewWidget());
        press(Qt::Key_0 + i, Qt::NoModifier, QString::number(i));
        const MapCell brush = ComposeCell(letters[i].terrain, i);
        EXPECT_EQ(doc->GetBrush(), brush);

        press(Qt::Key_Insert);
        press(Qt::Key_Right);
        BYTE cell = 0;
        doc->GetMapStore().GetCell(i, 0, cell);
        EXPECT_EQ(cell, brush);
    }

    // Ctrl+S from the walked bar saves.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menus[0]).center());
    QTest::keyClick(menus[0]->menu(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    fileAnswers << path("saved.map");
    pressIn(bar, Qt::Key_S, Qt::ControlModifier, "\x13");
    EXPECT_TRUE(fileAnswers.isEmpty());
    EXPECT_EQ(frame->windowTitle(), "saved.map[*] - corvane");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MainFrameTest, InsertWithCtrlOrShiftIsTakenAndDoesNotPaint)
{
    newMap(4, 4);
    doc->Editing().SetBrush(0x24);
    for (Qt::KeyboardModifiers mods : {Qt::ControlModifier, Qt::ShiftModifier}) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Insert, mods);
        QApplication::sendEvent(frame->ViewWidget(), &down);
        EXPECT_FALSE(view().IsPenDown());
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Insert, mods);
        QApplication::sendEvent(frame->ViewWidget(), &up);
    }
    BYTE cell = 0xFF;
    doc->GetMapStore().GetCell(0, 0, cell);
    EXPECT_EQ(cell, 0);

    press(Qt::Key_Insert);  // Insert alone paints the cursor hex
    doc->GetMapStore().GetCell(0, 0, cell);
    EXPECT_EQ(cell, 0x24);
}

TEST_F(MainFrameTest, LevelCommandMovesTheComboOncePostedCommandsRanAndTheComboReachesTheBrush)
{
    elevation()->setCurrentIndex(2);
    command(ID_LEVEL_0 + 5);
    EXPECT_EQ(elevation()->currentIndex(), 2);
    RunUntilIdle();  // the real event loop going idle
    EXPECT_EQ(elevation()->currentIndex(), 5);
    EXPECT_EQ(doc->GetBrush() >> 4, 5);

    // The user picks "3": a command posted with the combo, which sets the brush.
    elevation()->setCurrentIndex(3);
    emit elevation()->activated(3);
    EXPECT_EQ(doc->Editing().ElevationSel(), 5);
    QApplication::processEvents();
    EXPECT_EQ(doc->Editing().ElevationSel(), 3);
    EXPECT_EQ(doc->GetBrush() >> 4, 3);

    // The user picks "8" and presses 1 before the choice is carried out: the key wins, and
    // the combo shows it.
    elevation()->setCurrentIndex(8);
    emit elevation()->activated(8);
    press(Qt::Key_1, Qt::NoModifier, "1");
    QApplication::processEvents();
    EXPECT_EQ(doc->GetBrush() >> 4, 1);
    EXPECT_EQ(elevation()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), frame->ViewWidget());
}

TEST_F(MainFrameTest, LevelsTenToFifteenReachTheBrushTheComboAndTheMap)
{
    newMap(2, 1);
    command(ID_TERRAIN_WATER);
    command(ID_LEVEL_10 + 2);
    RunUntilIdle();
    EXPECT_EQ(doc->GetBrush(), ComposeCell(4, 12));
    EXPECT_EQ(elevation()->currentText(), "12");
    EXPECT_EQ(frame->Action(ID_LEVEL_10 + 2)->actionGroup()->checkedAction(),
              frame->Action(ID_LEVEL_10 + 2));

    // The combo's last entry is level 15, and a painted hex carries it.
    elevation()->setCurrentIndex(15);
    emit elevation()->activated(15);
    QApplication::processEvents();
    EXPECT_EQ(doc->GetBrush(), ComposeCell(4, 15));
    EXPECT_TRUE(frame->Action(ID_LEVEL_15)->isChecked());
    press(Qt::Key_Insert, Qt::NoModifier, "");
    BYTE cell = 0;
    doc->GetMapStore().GetCell(0, 0, cell);
    EXPECT_EQ(cell, ComposeCell(4, 15));
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(2), "Level 15 Water");
}

TEST_F(MainFrameTest, BrushCommandsAndTheirChecks)
{
    command(ID_TERRAIN_WATER);
    command(ID_LEVEL_0 + 2);
    EXPECT_EQ(doc->GetBrush(), 0x24);
    command(ID_LEVEL_0 + 7);
    command(ID_TERRAIN_FIRE);
    EXPECT_EQ(doc->GetBrush(), 0x7A);
    EXPECT_EQ(checkedItems(menu(3)), (std::vector<std::string>{"Fire", "Level 7"}));
    int pressed = 0;
    for (const MapToolBar::Slot& slot : frame->ToolBar()->Slots())
        if (slot.action && slot.action->isChecked() && !IsToolCommand(slot.id)) {
            ++pressed;
            EXPECT_EQ(slot.id, ID_TERRAIN_FIRE);
        }
    EXPECT_EQ(pressed, 1);
}

TEST_F(MainFrameTest, MenuItemsButtonsAndKeysShareOneActionPerCommand)
{
    // Each button is its menu item's action, so that a check mark or greying shows on both;
    // About's button, which has no tooltip, triggers the menu's action.
    for (const MapToolBar::Slot& slot : frame->ToolBar()->Slots()) {
        if (!slot.action || slot.id == ID_MAP_ZOOM || slot.id == ID_ELEVATION)
            continue;
        SCOPED_TRACE(slot.id);
        EXPECT_EQ(slot.action->data().toUInt(), slot.id);
        if (slot.id == ID_APP_ABOUT) {
            EXPECT_NE(slot.action, frame->Action(slot.id));
            continue;
        }
        EXPECT_EQ(slot.action, frame->Action(slot.id));
        // The menus show their texts alone, as before the buttons shared their actions.
        EXPECT_FALSE(slot.action->isIconVisibleInMenu());
    }

    // The terrains and the levels are two radio groups whose actions carry their commands.
    const struct {
        unsigned first, last;
    } groups[] = {{ID_TERRAIN_CLEAR, ID_TERRAIN_ICE}, {ID_LEVEL_0, ID_LEVEL_9},
                  {ID_LEVEL_10, ID_LEVEL_15}};
    for (const auto& g : groups) {
        QActionGroup* group = frame->Action(g.first)->actionGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
        // All sixteen levels are one group.
        EXPECT_EQ(group->actions().size(), g.first == ID_TERRAIN_CLEAR ? 13 : 16);
        for (unsigned id = g.first; id <= g.last; ++id) {
            EXPECT_EQ(frame->Action(id)->actionGroup(), group);
            EXPECT_EQ(frame->Action(id)->data().toUInt(), id);
        }
    }

    // A key moves the check marks of the menu and the button at once, with no update asked.
    const struct {
        int key;
        const char* text;
        unsigned terrain, level;
    } keys[] = {
        {Qt::Key_W, "w", ID_TERRAIN_WATER, ID_LEVEL_0},
        {Qt::Key_4, "4", ID_TERRAIN_WATER, ID_LEVEL_0 + 4},
        {Qt::Key_Ampersand, "&", ID_TERRAIN_FIRE, ID_LEVEL_0 + 4},
        {Qt::Key_Space, " ", ID_TERRAIN_CLEAR, ID_LEVEL_0 + 4},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.text);
        press(k.key, k.key == Qt::Key_Ampersand ? Qt::ShiftModifier : Qt::NoModifier, k.text);
        EXPECT_EQ(frame->Action(k.terrain)->actionGroup()->checkedAction(),
                  frame->Action(k.terrain));
        EXPECT_EQ(frame->Action(k.level)->actionGroup()->checkedAction(), frame->Action(k.level));
    }

    // The pane keys are taken by actions of the window alone, in no menu, with no command
    // behind them; the clipboard's are the Edit menu's. Ctrl+C is no Clear.
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE}) {
        SCOPED_TRACE(id);
        const bool inMenu = id != ID_NEXT_PANE && id != ID_PREV_PANE;
        EXPECT_EQ(frame->Action(id) != nullptr, inMenu);
        std::vector<QAction*> taking;
        for (QAction* a : frame->actions())
            if (a->data().toUInt() == id)
                taking.push_back(a);
        ASSERT_EQ(taking.size(), 1u);
        if (!inMenu) {
            EXPECT_EQ(taking[0]->associatedObjects(), QList<QObject*>{frame});
        }
        EXPECT_FALSE(taking[0]->shortcuts().isEmpty());
    }
    const MapCell before = doc->GetBrush();
    press(Qt::Key_C, Qt::ControlModifier, "\x03");
    EXPECT_EQ(doc->GetBrush(), before);
}

// The menus show each action's first shortcut, the key their labels named before they lost
// their key text; the other keys still work. No key is the shortcut of two actions (or twice of
// one): Qt takes a press that two shortcuts match as ambiguous and carries out neither.
TEST_F(MainFrameTest, MenusShowTheFirstKeyOthersStillWorkAndNoKeyIsTakenTwice)
{
    const struct {
        unsigned id;
        const char* keys;  // the first is the one the menu shows
    } items[] = {
        {ID_FILE_NEW, "Ctrl+N"}, {ID_FILE_OPEN, "Ctrl+O"}, {ID_FILE_SAVE, "Ctrl+S"},
        {ID_FILE_SAVE_AS, "Ctrl+Shift+S"}, {ID_APP_QUIT, "Ctrl+Q"},
        {ID_EDIT_UNDO, "Ctrl+Z or Alt+Backspace"}, {ID_EDIT_REDO, "Ctrl+Y or Ctrl+Shift+Z"},
        {ID_EDIT_GO_TO_HEX, "Ctrl+G"}, {ID_VIEW_FULL_SCREEN, "F11"},
        {ID_VIEW_ZOOM_IN, "Ctrl++ or Ctrl+= or Ctrl+Shift++"}, {ID_VIEW_ZOOM_OUT, "Ctrl+-"},
        {ID_VIEW_ZOOM_RESET, "Ctrl+0"}, {ID_HELP_KEYS, "F1"},
        {ID_TERRAIN_CLEAR, "C or Space"}, {ID_TERRAIN_LIGHT_WOODS, "L or '"},
        {ID_TERRAIN_HEAVY_WOODS, "H or \""}, {ID_TERRAIN_MOUNTAIN, "M or ^"},
        {ID_TERRAIN_WATER, "W or ~"}, {ID_TERRAIN_ROUGH, "R or %"},
        {ID_TERRAIN_BUILDING, "B or @"}, {ID_TERRAIN_ROAD, "O or #"},
        {ID_TERRAIN_BRIDGE, "D or +"}, {ID_TERRAIN_WALL, "A or ="}, {ID_TERRAIN_FIRE, "F or &"},
        {ID_TERRAIN_SMOKE, "S or :"}, {ID_TERRAIN_ICE, "I or -"}, {ID_LEVEL_0, "0"},
        {ID_LEVEL_9, "9"}, {ID_TOOL_PENCIL, "P"}, {ID_TOOL_LINE, "N"}, {ID_TOOL_RECTANGLE, "T"},
        {ID_TOOL_FILL, "K"}, {ID_TOOL_PICK, "E"}, {ID_BRUSH_SMALLER, "["},
        {ID_BRUSH_LARGER, "]"}, {ID_PAINT_TERRAIN_ELEVATION, "Ctrl+1"},
        {ID_PAINT_ELEVATION_ONLY, "Ctrl+3"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.keys);
        const QAction* a = frame->Action(item.id);
        ASSERT_NE(a, nullptr);
        const QStringList keys = QString(item.keys).split(" or ");
        EXPECT_EQ(a->shortcut(), QKeySequence(keys.front(), QKeySequence::PortableText));
        for (const QString& key : keys)
            EXPECT_TRUE(a->shortcuts().contains(QKeySequence(key, QKeySequence::PortableText)))
                << key.toStdString();
    }
    for (QMenu* m : frame->Menus())
        for (QAction* a : m->actions())
            EXPECT_FALSE(a->text().contains('\t')) << a->text().toStdString();

    std::map<QKeySequence, unsigned> taken;
    for (QAction* a : frame->actions())
        for (const QKeySequence& key : a->shortcuts()) {
            const auto [it, first] = taken.emplace(key, a->data().toUInt());
            EXPECT_TRUE(first) << key.toString().toStdString() << " for " << it->second << " and "
                               << a->data().toUInt();
        }
}

TEST_F(MainFrameTest, ZoomComboChangesTheFont)
{
    const auto choose = [this](int index) {
        zoom()->setCurrentIndex(index);
        emit zoom()->activated(index);
        QApplication::processEvents();
        return view().HexPitch();
    };
    // 100% is 12.4 points, not quite the 12 points of start-up: on a scaled screen the two
    // can differ by a pixel.
    const int pitch = choose(4);
    EXPECT_LT(choose(0), pitch);
    EXPECT_EQ(choose(4), pitch);
}

// Switches each View item off and on, and compares the full list of checked items, so a command
// that also flips a neighbour's check is caught.
TEST_F(MainFrameTest, CoordinatesToolbarAndOverviewToggle)
{
    using Items = std::vector<std::string>;
    EXPECT_EQ(checkedItems(menu(2)), (Items{"&Toolbar", "&Overview"}));
    command(ID_VIEW_COORDINATES);
    EXPECT_EQ(view().GetShowCoords(), 1);
    EXPECT_EQ(checkedItems(menu(2)), (Items{"&Toolbar", "Coordinates", "&Overview"}));
    command(ID_VIEW_COORDINATES);
    EXPECT_EQ(view().GetShowCoords(), 0);

    // Asserted first, as the checks for a hidden combo would mean nothing if it had not been
    // visible.
    ASSERT_TRUE(zoom()->isVisible());
    command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(zoom()->isVisible());
    EXPECT_FALSE(elevation()->isVisible());
    EXPECT_EQ(checkedItems(menu(2)), (Items{"&Overview"}));
    command(ID_VIEW_TOOLBAR);
    QApplication::processEvents();  // the bar lays its controls out again
    EXPECT_TRUE(elevation()->isVisible());

    // The overview is a dock below the menu's entry, shown from the first run on, by a name
    // the window's saved state can keep.
    QDockWidget* dock = frame->findChild<QDockWidget*>("overview");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), "Overview");
    EXPECT_TRUE(dock->isVisible());
    command(ID_VIEW_OVERVIEW);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(checkedItems(menu(2)), (Items{"&Toolbar"}));
    command(ID_VIEW_OVERVIEW);
    EXPECT_TRUE(dock->isVisible());
    // Closed by its own button, the check mark follows.
    dock->close();
    EXPECT_EQ(checkedItems(menu(2)), (Items{"&Toolbar"}));
}

TEST_F(MainFrameTest, ToolKeysAndPaintModeKeysSelectAndTheirChecksFollow)
{
    const auto checkedIn = [](QActionGroup* group) {
        QAction* checked = group->checkedAction();
        return checked ? checked->data().toUInt() : 0u;
    };
    QActionGroup* tools = frame->Action(ID_TOOL_PENCIL)->actionGroup();
    QActionGroup* modes = frame->Action(ID_PAINT_TERRAIN_ELEVATION)->actionGroup();
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(tools->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_EQ(modes->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_EQ(tools->actions().size(), 6);
    EXPECT_EQ(modes->actions().size(), 3);
    // The defaults: the pencil, both terrain and elevation, radius 0.
    EXPECT_EQ(checkedIn(tools), ID_TOOL_PENCIL);
    EXPECT_EQ(checkedIn(modes), ID_PAINT_TERRAIN_ELEVATION);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(4), "Pencil, radius 0");

    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        EditTool tool;
        PaintMode mode;
        unsigned toolId, modeId;
        const char* pane;
    } rows[] = {
        {"N", Qt::Key_N, Qt::NoModifier, "n", EditTool::line, PaintMode::terrainAndElevation,
         ID_TOOL_LINE, ID_PAINT_TERRAIN_ELEVATION, "Line, radius 0"},
        {"T", Qt::Key_T, Qt::NoModifier, "t", EditTool::rectangle,
         PaintMode::terrainAndElevation, ID_TOOL_RECTANGLE, ID_PAINT_TERRAIN_ELEVATION,
         "Rectangle, radius 0"},
        {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, "2", EditTool::rectangle,
         PaintMode::terrainOnly, ID_TOOL_RECTANGLE, ID_PAINT_TERRAIN_ONLY,
         "Rectangle, radius 0"},
        {"K", Qt::Key_K, Qt::NoModifier, "k", EditTool::fill, PaintMode::terrainOnly,
         ID_TOOL_FILL, ID_PAINT_TERRAIN_ONLY, "Fill, radius 0"},
        {"Ctrl+3", Qt::Key_3, Qt::ControlModifier, "3", EditTool::fill, PaintMode::elevationOnly,
         ID_TOOL_FILL, ID_PAINT_ELEVATION_ONLY, "Fill, radius 0"},
        {"]", Qt::Key_BracketRight, Qt::NoModifier, "]", EditTool::fill,
         PaintMode::elevationOnly, ID_TOOL_FILL, ID_PAINT_ELEVATION_ONLY, "Fill, radius 1"},
        // The selection tools' commands do not follow the painting tools' numbers.
        {"Q", Qt::Key_Q, Qt::NoModifier, "q", EditTool::select, PaintMode::elevationOnly,
         ID_TOOL_SELECT, ID_PAINT_ELEVATION_ONLY, "Select, radius 1"},
        {"U", Qt::Key_U, Qt::NoModifier, "u", EditTool::selectSame, PaintMode::elevationOnly,
         ID_TOOL_SELECT_SAME, ID_PAINT_ELEVATION_ONLY, "Select Same, radius 1"},
        {"P", Qt::Key_P, Qt::NoModifier, "p", EditTool::pencil, PaintMode::elevationOnly,
         ID_TOOL_PENCIL, ID_PAINT_ELEVATION_ONLY, "Pencil, radius 1"},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1", EditTool::pencil,
         PaintMode::terrainAndElevation, ID_TOOL_PENCIL, ID_PAINT_TERRAIN_ELEVATION,
         "Pencil, radius 1"},
        {"[", Qt::Key_BracketLeft, Qt::NoModifier, "[", EditTool::pencil,
         PaintMode::terrainAndElevation, ID_TOOL_PENCIL, ID_PAINT_TERRAIN_ELEVATION,
         "Pencil, radius 0"},
        // Not below 0.
        {"[ at 0", Qt::Key_BracketLeft, Qt::NoModifier, "[", EditTool::pencil,
         PaintMode::terrainAndElevation, ID_TOOL_PENCIL, ID_PAINT_TERRAIN_ELEVATION,
         "Pencil, radius 0"},
    };
    const MapCell brush = doc->GetBrush();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        press(r.key, r.mods, r.text);
        EXPECT_EQ(doc->GetTool(), r.tool);
        EXPECT_EQ(doc->GetPaintMode(), r.mode);
        EXPECT_EQ(checkedIn(tools), r.toolId);
        EXPECT_EQ(checkedIn(modes), r.modeId);
        EXPECT_EQ(frame->GetStatusBar()->GetPaneText(4), r.pane);
        int pressed = 0;
        for (const MapToolBar::Slot& slot : frame->ToolBar()->Slots())
            if (slot.action && IsToolCommand(slot.id) && slot.action->isChecked()) {
                ++pressed;
                EXPECT_EQ(slot.id, r.toolId);
            }
        EXPECT_EQ(pressed, 1);
    }
    // No tool or mode key touches the brush, and the level keys stay the levels.
    EXPECT_EQ(doc->GetBrush(), brush);
    press(Qt::Key_2, Qt::NoModifier, "2");
    EXPECT_EQ(CellElevation(doc->GetBrush()), 2);
    EXPECT_EQ(doc->GetPaintMode(), PaintMode::terrainAndElevation);

    // The radius stops at 10; the menu items reach the same.
    for (int i = 0; i < 12; ++i)
        command(ID_BRUSH_LARGER);
    EXPECT_EQ(doc->GetBrushRadius(), 10);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(4), "Pencil, radius 10");
    command(ID_TOOL_LINE);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(4), "Line, radius 10");
}

TEST_F(MainFrameTest, EPicksTheHexUnderTheCursorIntoTheBrushMenusAndCombo)
{
    newMap(6, 4);
    doc->GetMapStore().SetCell(2, 1, ComposeCell(TERRAIN_MOUNTAIN, 13));
    command(ID_TOOL_RECTANGLE);
    view().MoveCursor(2, 1);
    press(Qt::Key_E, Qt::NoModifier, "e");
    RunUntilIdle();
    EXPECT_EQ(doc->GetBrush(), ComposeCell(TERRAIN_MOUNTAIN, 13));
    EXPECT_EQ(doc->GetTool(), EditTool::rectangle);
    EXPECT_TRUE(frame->Action(ID_TERRAIN_MOUNTAIN)->isChecked());
    EXPECT_TRUE(frame->Action(LevelCommand(13))->isChecked());
    EXPECT_EQ(elevation()->currentText(), "13");

    // A right click on the map picks the hex under the pointer.
    doc->GetMapStore().SetCell(4, 2, ComposeCell(TERRAIN_WATER, 1));
    BigScrollView& v = view();
    const int P = v.HexPitch();
    const int L = v.LineHeight();
    const qreal ratio = frame->ViewWidget()->mapArea()->devicePixelRatioF();
    const QPoint at((QPointF(P * 4 + P / 2, 2 * L * 2 + L + L / 2) / ratio).toPoint());
    QTest::mouseClick(frame->ViewWidget()->mapArea(), Qt::RightButton, {}, at);
    RunUntilIdle();
    EXPECT_EQ(doc->GetBrush(), ComposeCell(TERRAIN_WATER, 1));
    EXPECT_TRUE(frame->Action(ID_TERRAIN_WATER)->isChecked());
    EXPECT_EQ(elevation()->currentText(), "1");
}

TEST_F(MainFrameTest, ToolsDrawThroughTheWholeEditorAndNewMapsKeepTheTool)
{
    newMap(8, 6);
    command(ID_TERRAIN_WATER);
    command(ID_TOOL_RECTANGLE);
    view().MoveCursor(1, 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(frame->ViewWidget(), &down);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(frame->ViewWidget(), &up);
    int water = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            BYTE cell = 0;
            doc->GetMapStore().GetCell(x, y, cell);
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            EXPECT_EQ(cell, inside ? ComposeCell(TERRAIN_WATER, 0) : 0) << x << ", " << y;
            water += cell != 0;
        }
    EXPECT_EQ(water, 6);
    EXPECT_TRUE(doc->IsModified());
    // The fill tool's seam fills the clear sea around the rectangle, which stays as it is.
    EXPECT_TRUE(RunJob(*doc, [&] { return doc->FillAt(0, 0); }));
    BYTE corner = 0;
    doc->GetMapStore().GetCell(7, 5, corner);
    EXPECT_EQ(corner, ComposeCell(TERRAIN_WATER, 0));
}

}  // namespace

namespace {

// The map's cells, row by row, as the file writes them.
std::string Cells(CorvaneDoc& doc)
{
    std::string text;
    for (int y = 0; y < doc.GetHeight(); ++y)
        for (int x = 0; x < doc.GetWidth(); ++x)
            text += FormatCell(doc.GetMapStore(), x, y);
    return text;
}

TEST_F(MainFrameTest, UndoAndRedoTakeWholeStepsBackToTheSavePoint)
{
    dir.write("sea.txt", "4 2\n.0.0.0.0\n.0.0^3.0\n-1\n-1 -1 -1 -1\n");
    ASSERT_TRUE(open(path("sea.txt")));
    const std::string opened = Cells(*doc);
    QAction* undo = frame->Action(ID_EDIT_UNDO);
    QAction* redo = frame->Action(ID_EDIT_REDO);
    EXPECT_EQ(undo->text(), "&Undo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // One stroke of three hexes is one step.
    command(ID_TERRAIN_FIRE);
    view().MoveCursor(0, 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(frame->ViewWidget(), &down);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(frame->ViewWidget(), &up);
    const std::string painted = Cells(*doc);
    EXPECT_EQ(painted.substr(0, 8), "&0&0&0.0");
    EXPECT_EQ(undo->text(), "&Undo Paint");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(doc->IsModified());

    // A fill is the next step: from the last column the fire and the mountain fence off the
    // clear hexes of the second row, which stay as they are.
    command(ID_TERRAIN_WATER);
    command(ID_TOOL_FILL);
    EXPECT_TRUE(RunJob(*doc, [&] { return doc->FillAt(3, 0); }));
    EXPECT_EQ(Cells(*doc), "&0&0&0~0.0.0^3~0");
    EXPECT_EQ(undo->text(), "&Undo Fill");

    // Each of the keys takes a step back or does it again; the save point is the file opened.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        std::string cells;
        bool changed;
        const char* undoText;
        const char* redoText;
    } steps[] = {
        {Qt::Key_Z, Qt::ControlModifier, painted, true, "&Undo Paint",
         "&Redo Fill"},
        {Qt::Key_Backspace, Qt::AltModifier, opened, false, "&Undo",
         "&Redo Paint"},
        {Qt::Key_Y, Qt::ControlModifier, painted, true, "&Undo Paint",
         "&Redo Fill"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "&0&0&0~0.0.0^3~0", true,
         "&Undo Fill", "&Redo"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.undoText);
        press(s.key, s.mods);
        EXPECT_EQ(Cells(*doc), s.cells);
        EXPECT_EQ(doc->IsModified(), s.changed);
        EXPECT_EQ(shownTitle(), s.changed ? "sea.txt* - corvane" : "sea.txt - corvane");
        EXPECT_EQ(undo->text(), s.undoText);
        EXPECT_EQ(redo->text(), s.redoText);
    }

    // Saving moves the save point; undoing from there is a change again.
    ASSERT_TRUE(saveDocument());
    EXPECT_FALSE(doc->IsModified());
    command(ID_EDIT_UNDO);
    EXPECT_TRUE(doc->IsModified());
    command(ID_EDIT_REDO);
    EXPECT_FALSE(doc->IsModified());

    // A map opened again starts an empty history.
    ASSERT_TRUE(open(path("sea.txt")));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

}  // namespace
