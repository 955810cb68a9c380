// SPDX-License-Identifier: MIT
// What a screen reader hears of the editor: every menu item, toolbar button and dialog field by
// a name of its own, with no mnemonic mark and no key text in it (the keys are told apart), and
// the map by name, described by the cursor's hex as the cursor moves.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/about_dlg.h"
#include "shell/export_image_dlg.h"
#include "shell/go_to_hex_dlg.h"
#include "shell/map_size_dlg.h"
#include "shell/overview_dock.h"
#include "shell/recover_map_dlg.h"
#include "shell/save_changes_dlg.h"
#include "shell/shortcuts_dialog.h"
#include "shell_fixture.h"
#include "support/accessibility_events.h"
#include "ui/status_bar.h"

namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

std::string NameOf(QObject* object)
{
    return Accessible(object)->text(QAccessible::Name).toStdString();
}

// The keys of the command an element carries out: a menu item's action, a button's.
QList<QKeySequence> KeysOf(const QAccessibleInterface& element)
{
    if (auto* action = qobject_cast<QAction*>(element.object()))
        return action->shortcuts();
    if (auto* button = qobject_cast<QToolButton*>(element.object());
        button && button->defaultAction())
        return button->defaultAction()->shortcuts();
    return {};
}

// What is wrong with the name a screen reader says for the element; empty when nothing is.
std::string NameFault(const QAccessibleInterface& element)
{
    const QString name = element.text(QAccessible::Name);
    if (name.trimmed().isEmpty())
        return "no name";
    if (name.contains('\t'))
        return "a tab in \"" + name.toStdString() + "\"";
    // A mark before a letter; a plain "&" stands apart, as in "Light & Shade".
    static const QRegularExpression mnemonic("&\\w");
    if (name.contains(mnemonic))
        return "a mnemonic mark in \"" + name.toStdString() + "\"";
    // The key as a menu once put it after a tab, or as a tooltip does, "Water (W)". A key of one
    // character can end a name of its own ("Level 1" on 1).
    for (const QKeySequence& key : KeysOf(element))
        for (const auto format : {QKeySequence::NativeText, QKeySequence::PortableText}) {
            const QString text = key.toString(format);
            if (name.contains("(" + text + ")") || (text.size() > 1 && name.endsWith(text)))
                return "key text " + text.toStdString() + " in \"" + name.toStdString() + "\"";
        }
    return {};
}

// The keys the element tells a screen reader of, apart from its name: its action's key bindings
// where Qt gives them, else its accelerator.
QStringList ToldKeys(QAccessibleInterface& element)
{
    QStringList keys;
    if (QAccessibleActionInterface* actions = element.actionInterface())
        for (const QString& action : actions->actionNames())
            keys += actions->keyBindingsForAction(action);
    keys += element.text(QAccessible::Accelerator);
    return keys;
}

// Something the user works: a button, a box, a list; not a label, a picture or an entry of a
// list, whose text is the data shown.
bool IsControl(QAccessibleInterface& element)
{
    switch (element.role()) {
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Cell:
    case QAccessible::Row:
    case QAccessible::ColumnHeader:
    case QAccessible::RowHeader:
    case QAccessible::Separator: return false;
    default: break;
    }
    const QAccessibleActionInterface* actions = element.actionInterface();
    return element.state().focusable || (actions && !actions->actionNames().isEmpty());
}

// "where: fault" for each control under `element` (itself included) whose name is wrong.
void CollectFaults(QAccessibleInterface* element, const std::string& where,
                   std::vector<std::string>& faults)
{
    if (!element)
        return;
    const std::string here = where + "/" + element->text(QAccessible::Name).toStdString();
    if (IsControl(*element))
        if (const std::string fault = NameFault(*element); !fault.empty())
            faults.push_back(here + ": " + fault);
    for (int i = 0; i < element->childCount(); ++i)
        CollectFaults(element->child(i), here, faults);
}

class AccessibilityTest : public ShellTest {
protected:
    void SetUp() override { start(); }
    std::string description()
    {
        return Accessible(frame->ViewWidget())->text(QAccessible::Description).toStdString();
    }
};

TEST_F(AccessibilityTest, MenuItemsAreNamedWithoutKeyTextAndTellTheirKeysApart)
{
    // A recent file's item as well as the table's.
    dir.write("island.txt", "1 1\n.0\n");
    ASSERT_TRUE(open(path("island.txt")));
    emit frame->recentFilesShown();
    ASSERT_FALSE(frame->RecentFileActions().empty());

    // The bar's items, each with its popup under it.
    std::vector<std::string> faults;
    CollectFaults(Accessible(frame->menuBar()), "", faults);
    EXPECT_EQ(faults, std::vector<std::string>());
    for (QMenu* menu : frame->Menus()) {
        QAccessibleInterface* popup = Accessible(menu);
        EXPECT_EQ(NameOf(menu), menu->menuAction()->iconText().toStdString());
        for (int i = 0; i < popup->childCount(); ++i) {
            QAccessibleInterface* item = popup->child(i);
            const auto* action = qobject_cast<QAction*>(item->object());
            if (!action || action->shortcut().isEmpty())
                continue;
            SCOPED_TRACE(action->text().toStdString());
            EXPECT_TRUE(ToldKeys(*item).contains(action->shortcut().toString()))
                << ToldKeys(*item).join(" | ").toStdString();
        }
    }
}

TEST_F(AccessibilityTest, ToolbarButtonsAndBoxesAreNamedWithoutKeyText)
{
    std::vector<std::string> faults;
    QAccessibleInterface* toolbar = Accessible(frame->ToolBar());
    for (int i = 0; i < toolbar->childCount(); ++i) {
        QAccessibleInterface* child = toolbar->child(i);
        // Nothing but a separator goes without a name, and it is told as one.
        if (child->role() == QAccessible::Separator)
            continue;
        if (const std::string fault = NameFault(*child); !fault.empty())
            faults.push_back(std::to_string(i) + ": " + fault);
    }
    EXPECT_EQ(faults, std::vector<std::string>());

    // The buttons by their commands' names; the one that stands for About has no text of its own.
    const struct {
        unsigned id;
        const char* name;
    } buttons[] = {
        {ID_FILE_NEW, "New"}, {ID_TERRAIN_WATER, "Water"}, {ID_APP_ABOUT, "About corvane"}};
    for (const auto& b : buttons) {
        QWidget* button = nullptr;
        for (const MapToolBar::Slot& slot : frame->ToolBar()->Slots())
            if (slot.id == b.id)
                button = frame->ToolBar()->widgetForAction(slot.action);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(NameOf(button), b.name);
    }
    EXPECT_EQ(NameOf(frame->GetOverviewDock()->widget()), "Map Overview");

    // The status bar by name, and the work's bar by what it measures.
    StatusBar* status = frame->GetStatusBar();
    EXPECT_EQ(NameOf(status), "Status Bar");
    status->BeginProgress("Saving Map...", 0, 10);
    EXPECT_EQ(NameOf(status->ProgressBar()), "Saving Map...");
    status->EndProgress();
}

TEST_F(AccessibilityTest, DialogFieldsAndButtonsAreNamed)
{
    RecoverableMap lost;
    lost.width = 30;
    lost.height = 20;
    lost.mapPath = "/maps/lost.txt";
    const struct {
        const char* name;
        std::function<std::unique_ptr<Dialog>(MainFrame*)> make;
    } dialogs[] = {
        {"Map Size", [](MainFrame* w) { return std::make_unique<MapSizeDlg>(w); }},
        {"Go to Hex", [](MainFrame* w) { return std::make_unique<GoToHexDlg>(30, 20, 4, 5, w); }},
        {"Export Image",
         [](MainFrame* w) {
             return std::make_unique<ExportImageDlg>(30, 20, MapImageArea{2, 3, 10, 8}, w);
         }},
        {"Keyboard Shortcuts",
         [](MainFrame* w) { return std::make_unique<ShortcutsDlg>(ShortcutRows(*w), w); }},
        {"About", [](MainFrame* w) { return std::make_unique<AboutDlg>(w); }},
        {"close question", [](MainFrame* w) { return std::make_unique<SaveChangesDlg>(w); }},
        {"Recover Map",
         [&lost](MainFrame* w) { return std::make_unique<RecoverMapDlg>(lost, true, w); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<Dialog> dlg = d.make(frame);
        // The clear button of a box shows only once the box holds text.
        for (auto* box : dlg->findChildren<QLineEdit*>())
            if (box->isClearButtonEnabled())
                box->setText("x");
        dlg->show();
        std::vector<std::string> faults;
        CollectFaults(Accessible(dlg.get()), "", faults);
        EXPECT_EQ(faults, std::vector<std::string>());
    }
}

TEST_F(AccessibilityTest, TheFieldsAreHeardByTheirLabels)
{
    MapSizeDlg size(frame);
    EXPECT_EQ(NameOf(size.WidthEdit()->parent()), "Width (X)");
    EXPECT_EQ(NameOf(size.HeightEdit()->parent()), "Height (Y)");
    ShortcutsDlg keys(ShortcutRows(*frame), frame);
    EXPECT_EQ(NameOf(keys.Filter()), "Filter");
}

// The map is named, and its description says the cursor's hex in the status panes' words; a
// screen reader is told each time it changes, and only then.
TEST_F(AccessibilityTest, TheMapDescribesTheCursorsHexAsItMoves)
{
    EXPECT_EQ(NameOf(frame->ViewWidget()), "Map");
    dir.write("row.txt", "3 1\n.0~2^1\n");
    ASSERT_TRUE(open(path("row.txt")));
    frame->ViewWidget()->RenderMarked();
    EXPECT_EQ(description(), "X Pos: 0, Y Pos: 0, Clear");

    AccessibilityEvents events;
    const struct {
        int key;
        const char* said;
        int told;  // how many times the description changed, in all
    } steps[] = {
        {Qt::Key_Right, "X Pos: 1, Y Pos: 0, Level 2 Water", 1},
        {Qt::Key_Right, "X Pos: 2, Y Pos: 0, Level 1 Mountain", 2},
        {Qt::Key_Right, "X Pos: 2, Y Pos: 0, Level 1 Mountain", 2},  // the last column
        {Qt::Key_Home, "X Pos: 0, Y Pos: 0, Clear", 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.said);
        press(step.key);
        frame->ViewWidget()->RenderMarked();
        EXPECT_EQ(description(), step.said);
        EXPECT_EQ(events.Count(frame->ViewWidget(), QAccessible::DescriptionChanged), step.told);
    }
    // A repaint draws the cursor again and tells nothing new.
    view().InvalidateRect(nullptr);
    frame->ViewWidget()->RenderMarked();
    EXPECT_EQ(events.Count(frame->ViewWidget(), QAccessible::DescriptionChanged), 3);

    // Painting the hex under the cursor changes what it holds.
    command(ID_TERRAIN_ICE);
    press(Qt::Key_Insert);
    frame->ViewWidget()->RenderMarked();
    EXPECT_EQ(description(), "X Pos: 0, Y Pos: 0, Ice");
}

}  // namespace
