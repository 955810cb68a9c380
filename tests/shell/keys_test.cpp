// SPDX-License-Identifier: MIT
// The keys every desktop program has: the desktop's standard keys on the commands beside the
// editor's own, Save As, Quit, full screen, and the "Keyboard Shortcuts" list with its filter.

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "model/cell_block.h"
#include "res/accelerator_table.h"
#include "shell/command_keys.h"
#include "shell/shortcuts_dialog.h"
#include "shell_fixture.h"
#include "support/dialog_layout.h"

namespace {

class KeysTest : public ShellTest {
protected:
    void SetUp() override { start(); }
    // The one action of the window that carries command id, in a menu or not.
    QAction* windowAction(unsigned id)
    {
        for (QAction* a : frame->actions())
            if (a->data().toUInt() == id)
                return a;
        return nullptr;
    }
    Point cursor() { return {view().CursorX(), view().CursorY()}; }
    // The next dialog is the key list: `look` sees it, then it is closed with Escape.
    void thenShortcuts(std::function<void(ShortcutsDlg&)> look)
    {
        answers.push_back([look](Dialog& dlg) {
            auto* list = dynamic_cast<ShortcutsDlg*>(&dlg);
            if (!list) {
                ADD_FAILURE() << "expected the key list";
                return QDialog::Rejected;
            }
            look(*list);
            QTest::keyClick(list->Filter(), Qt::Key_Escape);
            return list->GetResult();
        });
    }
};

QKeySequence Key(const char* text)
{
    return QKeySequence(text, QKeySequence::PortableText);
}

// Each command keeps the keys it had and takes the desktop's standard ones as well, whichever
// they are on this platform; the ones the editor names itself come first, on every desktop.
TEST_F(KeysTest, CommandsTakeTheirOwnKeysFirstAndTheDesktopsStandardOnes)
{
    const struct {
        unsigned id;
        QKeySequence::StandardKey standard;
        std::vector<const char*> own;
    } commands[] = {
        {ID_FILE_NEW, QKeySequence::New, {"Ctrl+N"}},
        {ID_FILE_OPEN, QKeySequence::Open, {"Ctrl+O"}},
        {ID_FILE_SAVE, QKeySequence::Save, {"Ctrl+S"}},
        {ID_FILE_SAVE_AS, QKeySequence::SaveAs, {"Ctrl+Shift+S"}},
        {ID_APP_QUIT, QKeySequence::Quit, {"Ctrl+Q"}},
        {ID_EDIT_UNDO, QKeySequence::Undo, {"Ctrl+Z", "Alt+Backspace"}},
        {ID_EDIT_REDO, QKeySequence::Redo, {"Ctrl+Y", "Ctrl+Shift+Z"}},
        {ID_VIEW_ZOOM_IN, QKeySequence::ZoomIn, {"Ctrl++", "Ctrl+Shift++", "Ctrl+="}},
        {ID_VIEW_ZOOM_OUT, QKeySequence::ZoomOut, {"Ctrl+-"}},
        {ID_HELP_KEYS, QKeySequence::HelpContents, {"F1"}},
        {ID_VIEW_FULL_SCREEN, QKeySequence::FullScreen, {"F11"}},
        {ID_EDIT_COPY, QKeySequence::Copy, {"Ctrl+C", "Ctrl+Ins"}},
        {ID_EDIT_CUT, QKeySequence::Cut, {"Ctrl+X", "Shift+Del"}},
        {ID_EDIT_PASTE, QKeySequence::Paste, {"Ctrl+V", "Shift+Ins"}},
    };
    int standard = 0;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.own.front());
        const QAction* a = windowAction(c.id);
        ASSERT_NE(a, nullptr);
        const QList<QKeySequence> keys = a->shortcuts();
        for (std::size_t i = 0; i < c.own.size(); ++i)
            EXPECT_EQ(keys.value(static_cast<qsizetype>(i)), Key(c.own[i]));
        for (const QKeySequence& key : QKeySequence::keyBindings(c.standard)) {
            EXPECT_TRUE(keys.contains(key)) << key.toString().toStdString();
            ++standard;
        }
        EXPECT_EQ(std::set<QKeySequence>(keys.begin(), keys.end()).size(),
                  static_cast<std::size_t>(keys.size()));
    }
    // Offscreen, Qt's desktop-less defaults: the standard keys are there to be taken.
    EXPECT_GT(standard, 10);
}

// A desktop may bind a standard key to what another command takes already, or twice: the key
// stays with the first, so that it never matches two shortcuts and does nothing.
TEST(CommandKeys, ADesktopsKeyThatIsTakenAlreadyStaysWithItsCommand)
{
    const std::vector<CommandKeys> table = {
        {ID_EDIT_UNDO, {Key("Ctrl+Z")}, QKeySequence::Undo},
        {ID_EDIT_REDO, {Key("Ctrl+Y")}, QKeySequence::Redo},
        {ID_TERRAIN_FIRE, {Key("F")}},
        {ID_VIEW_FULL_SCREEN, {Key("F11")}, QKeySequence::FullScreen},
    };
    const auto desktop = [](QKeySequence::StandardKey key) -> QList<QKeySequence> {
        switch (key) {
        case QKeySequence::Undo: return {Key("Ctrl+Z"), Key("Ctrl+Y"), Key("F14")};
        case QKeySequence::Redo: return {Key("F14"), Key("Ctrl+Shift+Z"), Key("Ctrl+Shift+Z")};
        case QKeySequence::FullScreen: return {Key("F"), Key("Ctrl+F11"), QKeySequence()};
        default: return {};
        }
    };
    const std::vector<CommandKeys> resolved = ResolveCommandKeys(table, desktop);
    ASSERT_EQ(resolved.size(), 4u);
    EXPECT_EQ(resolved[0].keys, (QList<QKeySequence>{Key("Ctrl+Z"), Key("F14")}));
    EXPECT_EQ(resolved[1].keys, (QList<QKeySequence>{Key("Ctrl+Y"), Key("Ctrl+Shift+Z")}));
    EXPECT_EQ(resolved[2].keys, (QList<QKeySequence>{Key("F")}));
    EXPECT_EQ(resolved[3].keys, (QList<QKeySequence>{Key("F11"), Key("Ctrl+F11")}));
}

TEST_F(KeysTest, CtrlShiftSSavesUnderANewName)
{
    newMap(4, 4);
    fileAnswers << path("first.map");
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(fileAnswers.isEmpty());
    fileAnswers << path("second.map");
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(fileAnswers.isEmpty());
    EXPECT_EQ(doc->GetTitle(), "second.map");
    EXPECT_TRUE(QFileInfo::exists(path("second.map")));
}

// F11 and View > Full Screen go full screen and back; the check mark follows the window however
// its state changed, and the next run opens in the normal place, not full screen.
TEST_F(KeysTest, FullScreenGoesAndComesBackAndTheNormalPlaceIsKept)
{
    QAction* fullScreen = frame->Action(ID_VIEW_FULL_SCREEN);
    frame->setGeometry(40, 50, 700, 500);
    const QRect normal = frame->geometry();
    press(Qt::Key_F11);
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_TRUE(fullScreen->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), frame->ViewWidget());
    press(Qt::Key_F11);
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_FALSE(fullScreen->isChecked());
    EXPECT_EQ(frame->geometry(), normal);

    frame->showFullScreen();  // the window manager's own way
    EXPECT_TRUE(fullScreen->isChecked());
    command(ID_VIEW_FULL_SCREEN);
    EXPECT_FALSE(frame->isFullScreen());
    frame->showMaximized();
    EXPECT_FALSE(fullScreen->isChecked());
    frame->showNormal();

    // Closed while full screen, the window opens at the next start as it was before it went
    // full screen: in its normal place and size, or maximized over them.
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        if (maximized)
            frame->showMaximized();
        command(ID_VIEW_FULL_SCREEN);
        ASSERT_TRUE(frame->isFullScreen());
        ASSERT_TRUE(closeWindow());
        app = std::make_unique<CorvaneApp>();
        start();
        RunUntilIdle();
        EXPECT_FALSE(frame->isFullScreen());
        EXPECT_FALSE(frame->Action(ID_VIEW_FULL_SCREEN)->isChecked());
        EXPECT_EQ(frame->isMaximized(), maximized);
        EXPECT_EQ(frame->normalGeometry(), normal);
        if (!maximized) {
            EXPECT_EQ(frame->geometry(), normal);
        }
    }
}

// F1 lists every command of the menus with its keys as they are when it opens, and the map's
// own keys; the filter narrows the list by command or key, in either case.
TEST_F(KeysTest, F1ListsTheCommandsAndTheMapsKeysAndTheFilterNarrowsIt)
{
    newMap(6, 6);
    doc->Editing().SetBrush(0x24);
    press(Qt::Key_Insert);
    std::vector<std::string> all;
    QStringList zoom, ctrlShift, f11, none;
    thenShortcuts([&](ShortcutsDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Keyboard Shortcuts");
        for (const QString& row : dlg.ShownRows())
            all.push_back(row.toStdString());
        QTest::keyClicks(dlg.Filter(), "ZOOM");
        zoom = dlg.ShownRows();
        dlg.Filter()->clear();
        QTest::keyClicks(dlg.Filter(), "ctrl+shift");
        ctrlShift = dlg.ShownRows();
        dlg.Filter()->setText("f11");
        f11 = dlg.ShownRows();
        dlg.Filter()->setText("no such command");
        none = dlg.ShownRows();
    });
    press(Qt::Key_F1);
    ASSERT_EQ(dialogs, (std::vector<std::string>{"Map Size", "Keyboard Shortcuts"}));

    const auto listed = [&](const std::string& row) {
        return std::find(all.begin(), all.end(), row) != all.end();
    };
    const auto keys = [](unsigned id, const MainFrame& f) {
        QStringList texts;
        for (const QKeySequence& k : f.Action(id)->shortcuts())
            texts << k.toString(QKeySequence::NativeText);
        return texts.join(", ").toStdString();
    };
    const std::vector<std::string> expected = {
        "New: Ctrl+N",
        "Save As...: " + keys(ID_FILE_SAVE_AS, *frame),
        "Undo Paint: " + keys(ID_EDIT_UNDO, *frame),
        "Replace...: Ctrl+H",
        "Fire: F, &, Shift+&",
        "Full Screen: " + keys(ID_VIEW_FULL_SCREEN, *frame),
        "Export Image...: ",
        "Statistics: ",
        "Keyboard Shortcuts: F1",
        "Move Selection: Ctrl+M",
        "Move the cursor, or a floating block: Left, Right, Up, Down",
        "First and last hex of the map: Ctrl+Home, Ctrl+End",
        "Paint while held, as the pen: Ins",
    };
    for (const std::string& row : expected)
        EXPECT_TRUE(listed(row)) << row;
    EXPECT_EQ(all.size(), 76u + MapKeys().size());
    EXPECT_EQ(zoom,
              (QStringList{"Zoom In: " + QString::fromStdString(keys(ID_VIEW_ZOOM_IN, *frame)),
                           "Zoom Out: " + QString::fromStdString(keys(ID_VIEW_ZOOM_OUT, *frame))}));
    for (const QString& row : ctrlShift)
        EXPECT_TRUE(row.contains("Ctrl+Shift")) << row.toStdString();
    EXPECT_GE(ctrlShift.size(), 3);  // Save As, Redo, Zoom In
    ASSERT_FALSE(f11.isEmpty());
    EXPECT_TRUE(f11.front().startsWith("Full Screen: "));
    EXPECT_TRUE(none.isEmpty());

    // Closed with Escape, the map has its keys back.
    EXPECT_EQ(QApplication::focusWidget(), frame->ViewWidget());
    press(Qt::Key_Right);
    EXPECT_EQ(cursor(), (Point{1, 0}));
}

// The manual page names every key the Keyboard Shortcuts list shows: the commands' and the
// map's own. Single characters are the terrain table's and the digits' (and Shift with a
// character is that character typed with Shift); the rest must each be there whole.
TEST_F(KeysTest, TheManualPageNamesEveryListedKey)
{
    QFile file(CORVANE_MAN_PAGE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << CORVANE_MAN_PAGE;
    // The page's text as a reader sees keys: roff's hyphens plain, its font changes gone.
    const QString page = QString::fromUtf8(file.readAll())
                             .replace("\\-", "-")
                             .remove(QRegularExpression(R"(\\f[BIRP]|\\&)"));
    // The words Qt shortens.
    const std::map<QString, QString> words = {
        {"Ins", "Insert"}, {"Del", "Delete"}, {"Esc", "Escape"}, {"PgUp", "Page Up"}, {"PgDown", "Page Down"}};
    QList<QKeySequence> keys;
    for (const QAction* top : frame->menuBar()->actions())
        if (top->menu())
            for (const QAction* action : top->menu()->actions())
                keys += action->shortcuts();
    for (const MapKey& key : MapKeys())
        keys += key.keys;
    int checked = 0;
    for (const QKeySequence& key : keys) {
        QString text = key.toString(QKeySequence::PortableText);
        if (const auto word = words.find(text); word != words.end())
            text = word->second;
        if (text.size() == 1 || (text.startsWith("Shift+") && text.size() == 7))
            continue;
        ++checked;
        const QRegularExpression whole(R"((^|[\s,|"(]))" + QRegularExpression::escape(text) +
                                       R"(($|[\s,|")]))");
        EXPECT_TRUE(page.contains(whole)) << text.toStdString();
    }
    EXPECT_GT(checked, 0);
}

// Each of the map's own keys the list names does what it says there.
TEST_F(KeysTest, TheMapsListedKeysDoWhatTheListSays)
{
    newMap(300, 200);
    const Point middle{150, 100};
    for (const MapKey& entry : MapKeys())
        for (const QKeySequence& key : entry.keys) {
            SCOPED_TRACE(key.toString().toStdString());
            view().CentreOn(middle.x, middle.y);
            const Rect units = view().GetVisibleUnits();
            const int code = key[0].key();
            const Qt::KeyboardModifiers mods = key[0].keyboardModifiers();
            switch (entry.effect) {
            case MapKeyEffect::moveCursor:
                press(code, mods);
                EXPECT_EQ(std::abs(cursor().x - middle.x) + std::abs(cursor().y - middle.y), 1);
                break;
            case MapKeyEffect::page:
                press(code, mods);
                EXPECT_NE(view().GetVisibleUnits(), units);
                break;
            case MapKeyEffect::rowEnd:
                press(code, mods);
                EXPECT_EQ(cursor().y, middle.y);
                EXPECT_TRUE(cursor().x == 0 || cursor().x == 299);
                break;
            case MapKeyEffect::mapCorner:
                press(code, mods);
                EXPECT_TRUE(cursor() == (Point{0, 0}) || cursor() == (Point{299, 199}));
                break;
            case MapKeyEffect::pen: {
                QKeyEvent down(QEvent::KeyPress, code, mods);
                QApplication::sendEvent(frame->ViewWidget(), &down);
                EXPECT_TRUE(view().IsPenDown());
                QKeyEvent up(QEvent::KeyRelease, code, mods);
                QApplication::sendEvent(frame->ViewWidget(), &up);
                EXPECT_FALSE(view().IsPenDown());
                command(ID_EDIT_UNDO);
                break;
            }
            case MapKeyEffect::escape: {
                // A rectangle dragged with Insert is dropped: nothing is painted.
                command(ID_TOOL_RECTANGLE);
                doc->Editing().SetBrush(0x24);
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
                QApplication::sendEvent(frame->ViewWidget(), &down);
                press(Qt::Key_Right);
                press(code, mods);
                QKeyEvent up(QEvent::KeyRelease, Qt::Key_Insert, Qt::NoModifier);
                QApplication::sendEvent(frame->ViewWidget(), &up);
                waitForJobs();
                EXPECT_FALSE(doc->CanUndo());
                command(ID_TOOL_PENCIL);
                break;
            }
            case MapKeyEffect::place: {
                // A pasted block floats until the key sets it down as one step.
                ASSERT_TRUE(view().StartFloating(
                    std::make_shared<const CellBlock>(2, 2, ComposeCell(TERRAIN_WATER, 3))));
                press(code, mods);
                waitForJobs();
                EXPECT_FALSE(view().IsFloating());
                EXPECT_EQ(doc->UndoName(), QString("Paste"));
                command(ID_EDIT_UNDO);
                waitForJobs();
                break;
            }
            }
        }
}

}  // namespace

namespace {

// The list opens wide enough for its longest command and its longest keys; at a font too large
// for that, as wide as the screen has room for.
TEST_F(KeysTest, TheListShowsEveryLineWhole)
{
    const int room = (frame->screen()->availableGeometry().size() * 9 / 10).width();
    for (const int points : {8, 20}) {
        SCOPED_TRACE(points);
        ScopedAppFont font(points);
        ShortcutsDlg dlg(ShortcutRows(*frame), frame);
        dlg.show();
        QTreeWidget* list = dlg.List();
        // A small or scaled screen holds less.
        if (list->header()->length() > list->viewport()->width()) {
            EXPECT_EQ(dlg.width(), room);
            continue;
        }
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int column : {0, 1})
                EXPECT_LE(metrics.horizontalAdvance(list->topLevelItem(i)->text(column)),
                          list->columnWidth(column))
                    << list->topLevelItem(i)->text(column).toStdString();
    }
}

}  // namespace
