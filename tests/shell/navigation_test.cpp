// SPDX-License-Identifier: MIT
// Finding the way through the whole editor: Go to Hex, the zoom keys and Ctrl+wheel, the paging
// keys, the view kept across runs, files dropped on the window and --goto.

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

#include "ui/status_bar.h"
#include "shell/go_to_hex_dlg.h"
#include "shell_fixture.h"

namespace {

// Three columns, two rows.
const std::string kSmall = "3 2\n.0~2^A\n'3+1-0\n-1\n-1 -1 -1 -1\n";

// Runs the whole editor through start() or InitInstance(), sends it keys, wheel turns, drops and
// commands, and checks the cursor, the visible part of the map, the zoom box and the saved
// settings. Answers to dialogs are queued before the action that opens them, since the dialog is
// answered while that action runs; an empty `answers` afterwards shows that the dialog did appear.
// View positions are in units of three to a column and two to a row. Tests that follow settings
// across runs close the window first and then call restart(), which builds a new application.
class NavigationTest : public ShellTest {
protected:
    Point cursor() { return {view().CursorX(), view().CursorY()}; }
    // The next dialog is Go to Hex: types x and y and presses Enter.
    void thenGoTo(const QString& x, const QString& y)
    {
        // The lambda runs later, when the dialog opens, so it holds copies of x and y. On a
        // different dialog it records a failure and returns Rejected, so the test goes on instead
        // of waiting.
        answers.push_back([=](Dialog& dlg) {
            auto* go = dynamic_cast<GoToHexDlg*>(&dlg);
            if (!go) {
                ADD_FAILURE() << "expected Go to Hex";
                return QDialog::Rejected;
            }
            // Enter reaches the default button of a dialog on the screen.
            go->show();
            // Setting the text directly bypasses the checks made on typed keys, so a row such as
            // "-1" reaches the dialog's own range check.
            go->XEdit()->setText(x);
            go->YEdit()->setText(y);
            QTest::keyClick(go->YSpin(), Qt::Key_Return);
            return go->GetResult();
        });
    }
    // Turns the wheel over the map at a point of the map area, in Qt's pixels.
    void wheel(QPoint at, int angle, Qt::KeyboardModifiers mods)
    {
        // The event goes straight to the map area, with the position given both locally and on the
        // screen. An angle of 120 is one notch of a common wheel; positive turns away from the
        // user.
        QWidget* area = frame->ViewWidget()->mapArea();
        QWheelEvent event(at, area->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &event);
    }
    // The view's client point of a point of the map area.
    Point device(QPoint at)
    {
        // Qt's positions are in logical pixels, the view's in device pixels. At a ratio of 1.5, a
        // point at 21 becomes 31.5 and is floored to 31.
        const qreal ratio = frame->ViewWidget()->mapArea()->devicePixelRatioF();
        return {static_cast<int>(std::floor(at.x() * ratio)),
                static_cast<int>(std::floor(at.y() * ratio))};
    }
    void restart()
    {
        // Answers left from the earlier run must not reach the new one's dialogs. The new
        // application is constructed before the assignment destroys the old one.
        answers.clear();
        app = std::make_unique<CorvaneApp>();
        start();
    }
};

TEST(GoToHexDlg, OpensOnTheCursorWithXFocusedAndTabToY)
{
    // The arguments are the map's width and height, then the cursor's x and y.
    GoToHexDlg dlg(300, 200, 17, 42);
    dlg.show();
    // Keyboard focus and Tab need an active window, so the test waits for activation before it
    // looks at them.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.windowTitle(), "Go to Hex");
    EXPECT_EQ(dlg.XSpin()->text(), "17");
    EXPECT_EQ(dlg.YSpin()->text(), "42");
    EXPECT_EQ(dlg.focusWidget(), dlg.XSpin());
    EXPECT_EQ(dlg.XEdit()->selectedText(), "17");
    EXPECT_TRUE(dlg.OkButton()->isDefault());
    dlg.XSpin()->setFocus();
    QTest::keyClick(dlg.XSpin(), Qt::Key_Tab);
    EXPECT_EQ(dlg.focusWidget(), dlg.YSpin());
    EXPECT_EQ(dlg.YEdit()->selectedText(), "42");
    // Typing replaces what Tab came to.
    QTest::keyClicks(dlg.YSpin(), "7");
    EXPECT_EQ(dlg.YSpin()->text(), "7");
}

TEST_F(NavigationTest, GoToHexTakesHexesOnTheMapAndNamesTheRange)
{
    // The map is 30 by 20, so 29 and 19 are the last valid values and 30 and 20 the first refused.
    // An empty field gets a message of its own, different from the one for a number out of range.
    const struct {
        const char* x;
        const char* y;
        const char* box;  // null: accepted
    } rows[] = {
        {"0", "0", nullptr},
        {"29", "19", nullptr},
        {"12", "7", nullptr},
        {"30", "0", "Go to Hex: X must be a whole number from 0 to 29."},
        {"0", "20", "Go to Hex: Y must be a whole number from 0 to 19."},
        {"99999999999", "0", "Go to Hex: X must be a whole number from 0 to 29."},
        {"", "3", "Go to Hex: Enter a whole number for X."},
        {"3", "", "Go to Hex: Enter a whole number for Y."},
        {"-1", "3", "Go to Hex: X must be a whole number from 0 to 29."},
    };
    start();
    newMap(30, 20);
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.x) + "," + r.y);
        boxes.clear();
        // Puts the cursor on a known hex for this row, so that a refused entry can be seen to
        // leave it at 5,5.
        view().CentreOn(5, 5);
        thenGoTo(r.x, r.y);
        press(Qt::Key_G, Qt::ControlModifier);
        // The queued answer was used, so Ctrl+G did open the dialog.
        EXPECT_TRUE(answers.empty());
        if (r.box) {
            EXPECT_EQ(boxes, std::vector<std::string>{r.box});
            EXPECT_EQ(cursor(), (Point{5, 5}));
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        const Point hex{std::atoi(r.x), std::atoi(r.y)};
        EXPECT_EQ(cursor(), hex);
        EXPECT_TRUE(view().IsHexVisible(hex.x, hex.y));
    }
}

TEST_F(NavigationTest, GoToHexCentresTheViewOnAFarHex)
{
    start();
    newMap(2000, 1500);
    thenGoTo("1000", "700");
    command(ID_EDIT_GO_TO_HEX);
    EXPECT_EQ(cursor(), (Point{1000, 700}));
    // The hex's middle, cell 3002 and line 1401, is within a unit of the page's middle.
    const Rect units = view().GetVisibleUnits();
    // A column takes three units and a row two: 1000 * 3 + 2 is 3002 and 700 * 2 + 1 is 1401. The
    // tolerance of one allows for the integer halving and for pages of odd or even size.
    EXPECT_LE(std::abs((units.left + units.right) / 2 - 3002), 1);
    EXPECT_LE(std::abs((units.top + units.bottom) / 2 - 1401), 1);
    frame->ViewWidget()->RenderMarked();
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "X Pos: 1000");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(1), "Y Pos: 700");
}

TEST_F(NavigationTest, GoToHexIsGreyedWithoutAMap)
{
    start();
    EXPECT_FALSE(frame->Action(ID_EDIT_GO_TO_HEX)->isEnabled());
    // Both the command and its shortcut must do nothing. The count is checked before newMap(),
    // which shows a dialog of its own.
    command(ID_EDIT_GO_TO_HEX);
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(dialogsShown, 0);
    newMap(4, 4);
    EXPECT_TRUE(frame->Action(ID_EDIT_GO_TO_HEX)->isEnabled());
}

TEST_F(NavigationTest, ZoomKeysStepTheBoxAndPlusAndMinusStayBridgeAndIce)
{
    start();
    newMap(40, 30);
    ASSERT_EQ(zoom()->currentText(), "100%");
    // The rows build on each other: each starts from the zoom and brush the row before it left, so
    // their order matters. Ctrl with plus climbs from 100% to 180% and stays there; plain plus and
    // minus then change the brush and leave the zoom alone.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        const char* zoom;
        int terrain;  // the brush's after the key
    } rows[] = {
        {Qt::Key_Plus, Qt::ControlModifier, "+", "120%", TERRAIN_CLEAR},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", "140%", TERRAIN_CLEAR},
        {Qt::Key_Equal, Qt::ControlModifier, "=", "160%", TERRAIN_CLEAR},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", "180%", TERRAIN_CLEAR},
        {Qt::Key_Plus, Qt::ControlModifier, "+", "180%", TERRAIN_CLEAR},  // the last entry
        {Qt::Key_Plus, Qt::NoModifier, "+", "180%", TERRAIN_BRIDGE},
        {Qt::Key_Minus, Qt::ControlModifier, "-", "160%", TERRAIN_BRIDGE},
        {Qt::Key_Minus, Qt::NoModifier, "-", "160%", TERRAIN_ICE},
        {Qt::Key_0, Qt::ControlModifier, "0", "100%", TERRAIN_ICE},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "-", "80%", TERRAIN_ICE},
        // The keypad's digits are no commands, with Ctrl or without.
        {Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, "0", "80%", TERRAIN_ICE},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " to " + r.zoom);
        press(r.key, r.mods, r.text);
        EXPECT_EQ(zoom()->currentText(), r.zoom);
        EXPECT_EQ(CellTerrain(doc->GetBrush()), r.terrain);
        // "/  " is three characters, the width of one column, so the font in use and the column
        // width must agree after each key.
        EXPECT_EQ(view().GetFont()->GetTextExtent("/  ").cx, view().HexPitch());
    }
    // The font follows the box: back at 100% the hex is as wide as before.
    const int pitch80 = view().HexPitch();
    press(Qt::Key_0, Qt::ControlModifier, "0");
    const int pitch100 = view().HexPitch();
    EXPECT_GT(pitch100, pitch80);
    press(Qt::Key_Minus, Qt::ControlModifier, "-");
    EXPECT_EQ(view().HexPitch(), pitch80);
    // Twelve presses are more than the entries below 80%, so the later ones also show that the
    // zoom stops at the lowest entry.
    for (int i = 0; i < 12; ++i)
        press(Qt::Key_Minus, Qt::ControlModifier, "-");
    EXPECT_EQ(zoom()->currentText(), "20%");
    EXPECT_LT(view().HexPitch(), pitch100);
}

TEST_F(NavigationTest, CtrlWheelZoomsAboutThePointer)
{
    start();
    newMap(3000, 3000);
    // Starting in the middle of a large map leaves room on all sides, so the view can shift to
    // hold the hex under the pointer without meeting an edge.
    view().CentreOn(1500, 1500);
    const QSize area = frame->ViewWidget()->mapArea()->size();
    const QPoint pointers[] = {{area.width() / 5, area.height() / 3},
                               {area.width() * 4 / 5, area.height() / 2},
                               {area.width() / 2, area.height() - 20}};
    for (const QPoint at : pointers) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        // In notches these are +1, +1, -1, -3 and +2, which add up to nothing, so each pointer
        // position starts from the same zoom entry. -360 also checks that one event can carry
        // several notches.
        for (const int angle : {120, 120, -120, -360, 240}) {
            const int before = zoom()->currentIndex();
            int x = 0;
            int y = 0;
            // Finds the hex under the pointer before the turn. The same point must name the same
            // hex afterwards, which is what zooming about the pointer means.
            ASSERT_TRUE(view().HexAt(device(at), x, y));
            wheel(at, angle, Qt::ControlModifier);
            EXPECT_EQ(zoom()->currentIndex(), before + angle / 120);
            int afterX = 0;
            int afterY = 0;
            ASSERT_TRUE(view().HexAt(device(at), afterX, afterY));
            EXPECT_EQ(afterX, x);
            EXPECT_EQ(afterY, y);
        }
    }
    // Half notches add up; without Ctrl the wheel scrolls.
    const int index = zoom()->currentIndex();
    // 60 is half a notch: the first event leaves the zoom as it is, and the second brings the sum
    // to 120 and moves it by one entry.
    wheel(pointers[0], 60, Qt::ControlModifier);
    EXPECT_EQ(zoom()->currentIndex(), index);
    wheel(pointers[0], 60, Qt::ControlModifier);
    EXPECT_EQ(zoom()->currentIndex(), index + 1);
    const int top = view().GetVisibleUnits().top;
    // One notch towards the user scrolls down three units, that is one and a half rows, and the
    // zoom stays.
    wheel(pointers[0], -120, Qt::NoModifier);
    EXPECT_EQ(zoom()->currentIndex(), index + 1);
    EXPECT_EQ(view().GetVisibleUnits().top, top + 3);
}

TEST_F(NavigationTest, AZoomChosenInTheBoxKeepsTheCursorInView)
{
    start();
    newMap(500, 500);
    // The cursor near the bottom right of what is in sight.
    const Rect units = view().GetVisibleUnits();
    // Visible units are turned into a hex by dividing by three across and two down; one is taken
    // off so that the hex lies inside the edge.
    view().JumpCursor(units.right / 3 - 1, units.bottom / 2 - 1);
    const int sel = zoom()->findText("180%");
    zoom()->setCurrentIndex(sel);
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // the test emits it.
    emit zoom()->activated(sel);
    EXPECT_TRUE(view().IsHexVisible(cursor().x, cursor().y));
    // The larger hexes would push the cursor out of sight, so the view must have scrolled. This
    // makes sure the check above did not pass with the view standing still.
    EXPECT_NE(view().GetVisibleUnits().left, units.left);
}

TEST_F(NavigationTest, PagingKeysReachTheView)
{
    start();
    newMap(300, 200);
    view().CentreOn(150, 100);
    press(Qt::Key_End);
    // Home and End move along the row and keep y at 100; with Ctrl they go to the map's first and
    // last hex.
    EXPECT_EQ(cursor(), (Point{299, 100}));
    press(Qt::Key_Home);
    EXPECT_EQ(cursor(), (Point{0, 100}));
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(cursor(), (Point{299, 199}));
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(cursor(), (Point{0, 0}));
    const Rect units = view().GetVisibleUnits();
    press(Qt::Key_PageDown);
    EXPECT_GT(view().GetVisibleUnits().top, units.top);
    // The cursor moves with the page: its row is the top visible line halved, as a row takes two
    // lines.
    EXPECT_EQ(cursor().y, view().GetVisibleUnits().top / 2);
    press(Qt::Key_PageUp);
    EXPECT_EQ(view().GetVisibleUnits().top, 0);
}

TEST_F(NavigationTest, TheViewIsKeptAcrossRuns)
{
    start();
    newMap(40, 30);
    // Each setting is moved off its default, so a value that was not saved would show after the
    // restart. Two zoom steps give 140%, and four enlargements give radius 4.
    command(ID_VIEW_COORDINATES);
    command(ID_VIEW_ZOOM_IN);
    command(ID_VIEW_ZOOM_IN);
    command(ID_TOOL_LINE);
    command(ID_PAINT_TERRAIN_ONLY);
    command(ID_TERRAIN_WATER);
    command(LevelCommand(3));
    for (int i = 0; i < 4; ++i)
        command(ID_BRUSH_LARGER);
    command(ID_VIEW_TOOLBAR);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect place(screen->availableGeometry().topLeft() + QPoint(30, 40), QSize(600, 450));
    frame->setGeometry(place);
    // Read back instead of using `place`, because the window may not take exactly the size and
    // position asked for.
    const QRect saved = frame->geometry();
    // The new map counts as changed, so closing asks about saving; No lets the window close
    // without a file.
    thenNo();
    ASSERT_TRUE(closeWindow());

    restart();
    EXPECT_EQ(frame->geometry(), saved);
    EXPECT_EQ(zoom()->currentText(), "140%");
    EXPECT_EQ(view().HexPitch(), view().GetFont()->GetTextExtent("/  ").cx);
    EXPECT_EQ(view().GetShowCoords(), 1);
    EXPECT_TRUE(frame->Action(ID_VIEW_COORDINATES)->isChecked());
    EXPECT_TRUE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(frame->Action(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_EQ(doc->GetTool(), EditTool::line);
    EXPECT_EQ(doc->GetPaintMode(), PaintMode::terrainOnly);
    EXPECT_EQ(doc->GetBrush(), ComposeCell(TERRAIN_WATER, 3));
    EXPECT_EQ(doc->GetBrushRadius(), 4);
    // The toolbar's level box and the tool's check mark are read after the pending work has run,
    // unlike the document's values above.
    RunUntilIdle();
    EXPECT_EQ(frame->ToolBar()->ElevationBox()->currentIndex(), 3);
    EXPECT_TRUE(frame->Action(ID_TOOL_LINE)->isChecked());

    // Back as it was at first, and that is kept too.
    command(ID_VIEW_TOOLBAR);
    command(ID_VIEW_COORDINATES);
    // No answer is queued this time: no map was made after the restart, so there is nothing to ask
    // about.
    ASSERT_TRUE(closeWindow());
    restart();
    EXPECT_FALSE(frame->ToolBar()->isHidden());
    EXPECT_EQ(view().GetShowCoords(), 0);
}

TEST_F(NavigationTest, AWindowLeftOffEveryScreenComesBackOntoOne)
{
    start();
    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    // Lies 3000 by 2000 pixels beyond the corner of the area that the screens cover together, so
    // no part of the window is on any of them when it closes.
    frame->setGeometry(QRect(screens.bottomRight() + QPoint(3000, 2000), QSize(500, 400)));
    ASSERT_TRUE(closeWindow());
    restart();
    // Touching the usable area of one screen is enough; the exact place is left open.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen |= screen->availableGeometry().intersects(frame->geometry());
    EXPECT_TRUE(onScreen);
}

TEST_F(NavigationTest, SettingsOutsideWhatTheEditorOffersAreIgnored)
{
    {
        // The inner scope ends before start(), so the settings object is destroyed, and its values
        // written out, before the editor reads them.
        QSettings settings(kRegistryKey, kProfileName);
        settings.setValue("View/Zoom", 99);
        settings.setValue("Tools/Tool", -3);
        settings.setValue("Tools/Radius", "many");
        settings.setValue("Tools/Brush", 0x0F);  // no terrain 15
        settings.setValue("View/Geometry", QByteArray("not a geometry"));
    }
    start();
    // Each bad value falls back to its default by itself, and the window still opens despite the
    // unreadable geometry.
    EXPECT_EQ(zoom()->currentText(), "100%");
    EXPECT_EQ(doc->GetTool(), EditTool::pencil);
    EXPECT_EQ(doc->GetBrushRadius(), 0);
    EXPECT_EQ(doc->GetBrush(), 0);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(NavigationTest, ADroppedMapFileIsOpenedAfterTheChangedMapsQuestion)
{
    dir.write("dropped.txt", kSmall);
    const auto drop = [this](const QString& file) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        // The drop follows an accepted enter event, as in a real drag. RunUntilIdle() and
        // waitForJobs() then let the opening and its loading finish before the caller checks the
        // result.
        QApplication::sendEvent(frame, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(frame, &dropped);
        RunUntilIdle();
        waitForJobs();
    };
    start();
    newMap(10, 10);  // a new map counts as changed
    // Queued before the drop, since the question comes up while the drop is handled. Cancel keeps
    // the ten-column map, whose highest x is 9.
    thenPrompt(Reply::cancel);
    drop(path("dropped.txt"));
    EXPECT_EQ(dialogs.size(), 2u);  // Map Size, then the question
    EXPECT_EQ(view().MaxX(), 9);
    // No gives up the changed map and opens the file, which has three columns, so the highest x
    // becomes 2.
    thenNo();
    drop(path("dropped.txt"));
    EXPECT_EQ(dialogs.size(), 3u);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(doc->GetTitle(), "dropped.txt");
    EXPECT_EQ(view().MaxX(), 2);
    EXPECT_FALSE(doc->IsModified());

    // Anything but one local file is turned away at the door.
    QMimeData text;
    text.setText("3 2");
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(NavigationTest, GotoAtStartPutsTheCursorOnTheHex)
{
    dir.write("map.txt", kSmall);
    // 2,1 is the last hex of the three by two map. These tests call InitInstance() themselves to
    // pass the hex, so they must also set `frame`, which cursor() uses through view(), and let the
    // loading jobs finish first.
    ASSERT_TRUE(app->InitInstance({path("map.txt")}, QPoint(2, 1)));
    SettleJobs(*app->GetDocument());
    frame = app->GetMainWnd();
    EXPECT_EQ(cursor(), (Point{2, 1}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NavigationTest, GotoOffTheMapSaysWhereTheMapEnds)
{
    dir.write("map.txt", kSmall);
    // Column 3 is one past the last, as x ends at 2. The start still succeeds: the map opens, one
    // message gives the valid ranges and the cursor stays at 0,0.
    ASSERT_TRUE(app->InitInstance({path("map.txt")}, QPoint(3, 0)));
    SettleJobs(*app->GetDocument());
    frame = app->GetMainWnd();
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "corvane: Hex 3,0 is not on the map: X goes from 0 to 2, Y from 0 to 1."});
    EXPECT_EQ(cursor(), (Point{0, 0}));
}

TEST(GotoOption, ReadsXCommaY)
{
    // Parsing looks at the form alone and knows no map, so 44999,44999 is accepted here; whether
    // the hex exists is checked once a map is open. Spaces around the numbers are allowed, while a
    // sign, a third number, another separator or a value too large for an int gives no hex.
    const struct {
        const char* text;
        std::optional<QPoint> hex;
    } rows[] = {
        {"3,4", QPoint(3, 4)},        {"0,0", QPoint(0, 0)},   {" 12 , 7 ", QPoint(12, 7)},
        {"44999,44999", QPoint(44999, 44999)},
        {"3", std::nullopt},          {"3,4,5", std::nullopt}, {"-1,4", std::nullopt},
        {"a,b", std::nullopt},        {"", std::nullopt},      {"3;4", std::nullopt},
        {"99999999999,1", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(CorvaneApp::ParseHexOption(r.text), r.hex);
    }
}

}  // namespace
