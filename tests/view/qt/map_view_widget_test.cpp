// SPDX-License-Identifier: MIT
// The Qt host with real events: keys, mouse and wheel reach the view, and the backing image
// shows what the view drew.

#include "view/qt/map_view_widget.h"

#include <QApplication>
#include <QBackingStore>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontInfo>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <array>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "view/qt/view_font.h"
#include "../test_document.h"

namespace {

// Keeps the last text the view sent to each status pane, so that a test can read it back. The pane
// number indexes the array unchecked and so must be 0 to 3.
class Panes : public StatusPanes {
public:
    void SetPaneText(int pane, const std::string& text) override { texts[pane] = text; }
    std::string texts[4];
};

// A shown widget with a zero-filled map behind it, and the helpers to read what it drew. Tests
// send events to the area or the widget, call Settle() or Screen() to let the drawing happen, and
// then compare pixels, cells or the steps the document recorded. All pixel sizes taken from the
// view are device pixels; Qt's events and widget sizes are not.
struct WidgetRig {
    // The widget is a window of its own unless it is given one to sit in.
    explicit WidgetRig(int width = 20, int height = 10, QWidget* window = nullptr) : widget(window)
    {
        widget.SetDocument(&doc);
        widget.SetStatusPanes(&panes);
        widget.resize(640, 480);
        widget.show();
        widget.window()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.window()));
        // The store is filled only after the window is exposed, so the view may already have
        // painted without a map. SetMapSize and the whole invalidation that follow make it start
        // again from the real contents, and Settle() leaves nothing marked when the test takes
        // over.
        EXPECT_TRUE(doc.store.Open(doc.dir.file("dswap.$$$"), width, height));
        // The width is widened before the multiplication, so the product is computed in size_t and
        // not in int.
        const std::vector<BYTE> zeros(static_cast<std::size_t>(width) * height, 0);
        doc.store.AppendBlock(zeros.data(), static_cast<unsigned>(zeros.size()));
        view().SetMapSize(width, height);
        view().InvalidateRect();
        Settle();
    }
    BigScrollView& view() { return widget.view(); }
    QWidget* area() { return widget.mapArea(); }
    // Handles the pending events, then draws what is still marked. The second step makes the
    // backing image current even when no paint event came in this round. It does not wait for the
    // window to show the result; Screen() is for that.
    void Settle()
    {
        QCoreApplication::processEvents();
        widget.RenderMarked();
    }
    // Device pixels per Qt pixel, taken from the image that is drawn into, so that the conversions
    // here agree with what the tests compare.
    qreal Ratio() { return widget.backingImage().devicePixelRatio(); }
    // The centre of hex (x, y) in the unscrolled view, as the mouse gives it (Qt's
    // device-independent pixels).
    QPoint HexCenter(int x, int y)
    {
        // Even columns stand one line lower than odd ones, and a hex is two lines high. With a
        // pitch of 24 and a line height of 16, hex (3, 2) gives (84, 72) and hex (2, 2) gives (60,
        // 88); at a ratio of 2 the first becomes (42, 36). Neither a scroll offset nor the size of
        // the rulers is added.
        const int P = view().HexPitch();
        const int L = view().LineHeight();
        const QPointF device(P * x + P / 2, 2 * L * y + (x % 2 == 0 ? L : 0) + L / 2);
        return (device / Ratio()).toPoint();
    }
    // What the window shows once the event loop has painted: the window's backing store,
    // which the painting of every widget goes into and the screen is given from, in device
    // pixels; not the view's own image.
    QImage Screen()
    {
        // Painting is asked for by posted events, and handling one event may post another, so a
        // single round need not reach the paint.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // The cast works where the platform paints widgets into a QImage. Elsewhere it yields
        // null, which fails the test and returns an empty image instead of crashing.
        const auto* store = dynamic_cast<const QImage*>(widget.backingStore()->paintDevice());
        EXPECT_NE(store, nullptr);
        // A copy, because later painting goes into the same store and would change the picture a
        // caller keeps for comparison.
        return store ? store->copy() : QImage();
    }
    // Empty when the screen shows what a repaint of the whole view shows; otherwise which
    // parts differ.
    std::string ScreenDiffersFromAFullRepaint()
    {
        // The order matters: what is on the screen must be captured before the invalidation, which
        // wipes out the very leftovers the test looks for. As a side effect the screen is freshly
        // repainted afterwards, so each call checks only what happened since the one before.
        const QImage shown = Screen();
        view().InvalidateRect();
        const QImage full = Screen();
        if (shown == full)
            return "";
        // Without rulers both sizes are 0, the ruler rectangles come out empty and are skipped,
        // and the map part is the whole screen.
        const int rulerWidth = view().GetShowCoords() ? view().RulerWidth() : 0;
        const int rulerHeight = view().GetShowCoords() ? view().RulerHeight() : 0;
        std::string parts;
        // Right and bottom are exclusive here, while QRect wants a width and a height.
        const auto differs = [&](const char* part, int left, int top, int right, int bottom) {
            const QRect rect(left, top, right - left, bottom - top);
            if (!rect.isEmpty() && shown.copy(rect) != full.copy(rect))
                parts += std::string(parts.empty() ? "" : ", ") + part;
        };
        // These are the sizes of the whole window's store, so a difference in the scroll bars is
        // reported as part of the map.
        const int W = full.width();
        const int H = full.height();
        differs("the row ruler", 0, rulerHeight, rulerWidth, H);
        differs("the column ruler", rulerWidth, 0, W, rulerHeight);
        differs("the corner", 0, 0, rulerWidth, rulerHeight);
        differs("the map", rulerWidth, rulerHeight, W, H);
        // The images are already known to differ here, so the answer must not be empty even if
        // none of the parts does, or the callers would take it for a match.
        return parts.empty() ? "the screen" : parts;
    }
    // Whether the image as the view left it is what a full repaint draws.
    bool MatchesFullRepaint()
    {
        // The image is copied first because the repaint draws over it. Unlike the screen check,
        // this one looks only at the view's own image, and it too leaves the view fully repainted.
        const QImage partly = widget.backingImage().copy();
        view().InvalidateRect();
        Settle();
        return partly == widget.backingImage();
    }
    // Fills the map with every terrain and elevation in turn.
    void Patterned(int width, int height)
    {
        // One step right changes the terrain by one and the elevation too; one step down changes
        // the terrain by two. Pixels that end up a hex away from their place therefore do not
        // match. Counting before the wrap, hex (0, 0) gets terrain 0, (1, 0) terrain 1 at
        // elevation 1, and (0, 1) terrain 2 at elevation 0.
        std::vector<BYTE> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                row[static_cast<std::size_t>(x)] = ComposeCell((x + 2 * y) % TERRAIN_COUNT, x % 4);
            // Only the store is written. The view is not told, so a caller that wants the pattern
            // drawn has to have the view repainted.
            doc.store.SetRow(0, y, width, row.data());
        }
    }
    // The brightest pixel within the terrain pairs of hex (x, y), as far as they are visible.
    QColor BrightestInPair(int x, int y)
    {
        // A hex is three cells wide, and the first cell is left out: the search covers the second
        // and third cells over the two lines of the hex. With a pitch of 24 that is x from 8 to
        // 23, counted from the hex's origin.
        const int P = view().HexPitch();
        const int C = P / 3;
        const int L = view().LineHeight();
        int px = 0;
        int py = 0;
        // The origin does not include the line by which even columns stand lower, so it is added
        // below. Every user of GetHexOrigin in these tests has to allow for that.
        view().GetHexOrigin(x, y, px, py);
        if (x % 2 == 0)
            py += L;
        // Starts from black, so black is also the answer when the hex lies wholly outside the
        // image. The strict comparison keeps the first of equally bright pixels.
        QColor best(Qt::black);
        const QImage& image = widget.backingImage();
        for (int yy = std::max(py, 0); yy < std::min(py + 2 * L, image.height()); ++yy)
            for (int xx = px + C; xx < std::min(px + 3 * C, image.width()); ++xx) {
                const QColor c = image.pixelColor(xx, yy);
                if (c.red() + c.green() + c.blue() > best.red() + best.green() + best.blue())
                    best = c;
            }
        return best;
    }
    MapCell Cell(int x, int y)
    {
        BYTE cell = 0;
        doc.store.GetCell(x, y, cell);
        return cell;
    }

    // The order of these members matters. The widget is given pointers to the document and the
    // panes; declared last, it is built after them and destroyed before them.
    TestDocument doc;
    Panes panes;
    MapViewWidget widget;
};

// Used in failure messages. One rectangle of the region reads " (0, 448, 640 x 16)", and an empty
// region gives an empty text.
std::string ToString(const QRegion& region)
{
    std::string text;
    for (const QRect& r : region)
        text += " (" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " +
                std::to_string(r.width()) + " x " + std::to_string(r.height()) + ")";
    return text;
}

// Where a part of the bar lies, in the bar's coordinates.
QPoint BarPart(QScrollBar* bar, QStyle::SubControl part)
{
    // The option is filled by hand because QScrollBar's own initStyleOption is protected. The
    // style works out where the thumb and the page areas lie from the range, the page step and the
    // slider position, so leaving one out would put the click on another part of the bar.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

// Delivers the event straight to the widget and returns when it has been handled, so what the
// event did can be checked at once. The last argument is the state of the buttons after the event:
// the left button for a press or a drag, none for a release or a plain move.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void ClickBar(QScrollBar* bar, QStyle::SubControl part)
{
    // The point is worked out before the press, since the press may already move the thumb and so
    // change where the parts lie. The release follows at once, which keeps the bar from repeating
    // the action.
    const QPoint at = BarPart(bar, part);
    SendMouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void DragThumb(QScrollBar* bar, int distance)
{
    // The drag comes in two moves, both measured from the point of the press, so the view gets an
    // intermediate position as well as the last one. QPoint rounds when divided: a distance of 37
    // moves to 19 and then to 37.
    const QPoint from = BarPart(bar, QStyle::SC_ScrollBarSlider);
    const QPoint step = bar->orientation() == Qt::Horizontal ? QPoint(distance, 0)
                                                             : QPoint(0, distance);
    SendMouse(bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, from + step / 2, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, from + step, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, from + step, Qt::NoButton);
}

// Opens the bar's own context menu at the point and chooses the entry, as the user would.
bool ChooseFromBarMenu(QScrollBar* bar, QPoint at, const QString& entry)
{
    // The bar runs its menu in an event loop of its own, so sendEvent does not return until the
    // menu is closed. The timer fires inside that loop, finds the menu and presses the key that
    // closes it; it has to be started before the event is sent.
    bool chosen = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        // Stopped before any key is sent, so that the handler does not run a second time while the
        // menu is closing.
        timer.stop();
        for (QAction* action : menu->actions())
            if (action->text() == entry) {
                menu->setActiveAction(action);
                chosen = true;
            }
        // Return triggers the active entry. If no entry has the wanted text, Escape closes the
        // menu instead, because otherwise its loop would go on and the test would hang; the
        // function then returns false.
        QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    timer.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QCoreApplication::sendEvent(bar, &event);
    return chosen;
}

TEST(MapViewWidget, FontIsCourierNewMatchedWithWholePixelAdvances)
{
    WidgetRig rig;
    const auto* font = dynamic_cast<const ViewFont*>(rig.view().GetFont());
    ASSERT_NE(font, nullptr);
    // QFontInfo names the font that is really used, not the one asked for. The test therefore
    // needs a system where Courier New is matched by Liberation Mono, which has the same metrics.
    EXPECT_EQ(QFontInfo(font->qfont()).family(), "Liberation Mono");
    EXPECT_GT(rig.view().HexPitch(), 0);
    // The pitch is three character cells of whole pixels. The scrolling code and these tests
    // divide it by 3 to get the width of a cell, which is exact only if this holds.
    EXPECT_EQ(rig.view().HexPitch() % 3, 0);
    EXPECT_GT(rig.view().LineHeight(), 0);
    EXPECT_TRUE(rig.widget.focusPolicy() & Qt::StrongFocus);
}

TEST(MapViewWidget, MouseAndKeysPaintHexesThatTheImageShowsInTheirColour)
{
    WidgetRig rig;
    rig.doc.brush = ComposeCell(TERRAIN_WATER, 2);
    const QPoint hex = rig.HexCenter(3, 2);
    QTest::mouseMove(rig.area(), hex);
    QTest::mousePress(rig.area(), Qt::LeftButton, {}, hex);
    QTest::mouseRelease(rig.area(), Qt::LeftButton, {}, hex);
    // Given as a number and not through ComposeCell, so that this line also pins down how a cell
    // is packed into its byte.
    EXPECT_EQ(rig.Cell(3, 2), 0x24);
    EXPECT_EQ(rig.panes.texts[0], "X Pos: 3");
    EXPECT_EQ(rig.panes.texts[2], "Level 2 Water");

    // Drawn at once, before any repaint: deep water blue.
    const QColor water = rig.BrightestInPair(3, 2);
    EXPECT_EQ(water.red(), 0);
    EXPECT_EQ(water.green(), 0);
    EXPECT_GT(water.blue(), 100);

    rig.widget.setFocus();
    rig.doc.brush = ComposeCell(TERRAIN_FIRE, 0);
    // The pen is up, so the arrow only moves the cursor from (3, 2), where the click left it, to
    // (4, 2); it is Insert that paints there.
    QTest::keyClick(&rig.widget, Qt::Key_Right);
    QTest::keyPress(&rig.widget, Qt::Key_Insert);
    QTest::keyRelease(&rig.widget, Qt::Key_Insert);
    EXPECT_EQ(rig.Cell(4, 2), ComposeCell(TERRAIN_FIRE, 0));
    rig.Settle();  // and still there after a full repaint
    const QColor fire = rig.BrightestInPair(4, 2);
    EXPECT_GT(fire.red(), 100);
    EXPECT_EQ(fire.green(), 0);
    EXPECT_EQ(fire.blue(), 0);
    // Painting the neighbour must not have disturbed the hex painted before it.
    EXPECT_EQ(rig.BrightestInPair(3, 2).blue(), water.blue());
}

TEST(MapViewWidget, AHeldInsertKeyPaintsAtEachRepeatAndLiftsThePenOnlyWhenLetGo)
{
    WidgetRig rig;
    QTest::mouseMove(rig.area(), rig.HexCenter(1, 1));
    QTest::mousePress(rig.area(), Qt::LeftButton, {}, rig.HexCenter(1, 1));
    QTest::mouseRelease(rig.area(), Qt::LeftButton, {}, rig.HexCenter(1, 1));
    EXPECT_TRUE(rig.widget.hasFocus());  // a click on the map gives the view the keys

    rig.doc.brush = ComposeCell(TERRAIN_ICE, 1);
    // The events are built by hand because the test has to set the auto-repeat mark itself. A held
    // key is then the series: press, then pairs of marked release and marked press, then a release
    // without the mark.
    auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Insert, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&rig.widget, &event);
    };
    send(QEvent::KeyPress, false);
    EXPECT_EQ(rig.Cell(1, 1), ComposeCell(TERRAIN_ICE, 1));
    // A repeat comes as a release and a press, both marked: only the press counts.
    rig.doc.store.SetCell(1, 1, 0);
    send(QEvent::KeyRelease, true);
    EXPECT_TRUE(rig.view().IsPenDown());
    // The cell was set back to 0 behind the view, so finding the brush there again proves that the
    // repeated press painted, not just that the pen stayed down.
    send(QEvent::KeyPress, true);
    EXPECT_EQ(rig.Cell(1, 1), ComposeCell(TERRAIN_ICE, 1));
    send(QEvent::KeyRelease, false);
    EXPECT_FALSE(rig.view().IsPenDown());
}

TEST(MapViewWidget, CtrlIsReadFromTheKeyMessage)
{
    WidgetRig rig(200, 200);
    rig.widget.setFocus();
    // Ctrl is passed only in the event, not held on a real keyboard.
    QTest::keyClick(&rig.widget, Qt::Key_Right, Qt::ControlModifier);
    const int page = rig.widget.horizontalScrollBar()->pageStep();
    EXPECT_EQ(rig.view().GetVisibleUnits().left, page);
    EXPECT_EQ(rig.widget.horizontalScrollBar()->value(), page);
    // Horizontal positions count cells, three to a column, so a page of 72 cells would take the
    // cursor to column 24. The map of 200 columns has 600 cells, enough for a whole page to be
    // scrolled.
    EXPECT_EQ(rig.view().CursorX(), page / 3);

    QTest::keyClick(&rig.widget, Qt::Key_Down);  // Ctrl let go: one hex
    EXPECT_EQ(rig.view().CursorY(), 1);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 0);
}

TEST(MapViewWidget, ScrollingMovesThePixelsAndMarksOnlyWhatTheyUncover)
{
    // Wider and longer than the window at any ratio.
    WidgetRig rig(200, 200);
    // A reference to the widget's own image beside a copy of its contents. The reference lets the
    // test look at the pixels without calling backingImage() again, which would bring them into
    // order.
    const QImage& stored = rig.widget.backingImage();
    const QImage before = stored.copy();
    ASSERT_TRUE(rig.widget.MarkedRegion().isEmpty());
    const int L = rig.view().LineHeight();
    const int W = before.width();
    const int H = before.height();

    // A held key scrolls many times a frame: no scroll copies the screen's pixels, however
    // far it goes; they are moved in order only when the image itself is read.
    for (int i = 0; i < 5; ++i) {
        // Each pair cancels out, so after the single step that follows the view stands one line
        // down. The strips marked on the way must cancel as well: only the last one may remain.
        rig.view().OnScroll(Axis::vertical, ScrollAction::lineDown);
        rig.view().OnScroll(Axis::vertical, ScrollAction::lineUp);
    }
    rig.view().OnScroll(Axis::vertical, ScrollAction::lineDown);
    // Has to come before the next call of backingImage(), which carries out the postponed move.
    EXPECT_TRUE(stored == before) << "a scroll moved the pixels";
    const QImage& after = rig.widget.backingImage();
    // One line down uncovers the bottom line only: with 464 rows of pixels and a line height of
    // 16, the strip starts at 448. Every other row must show what stood 16 rows lower before,
    // which the loop samples at every seventh row.
    EXPECT_EQ(rig.widget.MarkedRegion(), QRegion(0, H - L, W, L));
    for (int y = 0; y + L < after.height(); y += 7)
        ASSERT_EQ(std::memcmp(after.constScanLine(y), before.constScanLine(y + L),
                              static_cast<std::size_t>(after.bytesPerLine())),
                  0)
            << "row " << y;

    rig.Settle();
    EXPECT_TRUE(rig.widget.MarkedRegion().isEmpty());

    // With rulers only the map area moves and uncovers its strip; both ruler bands wait for
    // the repaint, whole.
    rig.view().SetShowCoords(true);
    rig.Settle();
    const QImage ruled = rig.widget.backingImage().copy();
    const int width = rig.view().RulerWidth();
    const int top = rig.view().RulerHeight();
    const int C = rig.view().HexPitch() / 3;
    rig.view().OnScroll(Axis::horizontal, ScrollAction::lineDown);
    // A step sideways is one cell, so the uncovered strip is C wide at the right edge and starts
    // below the column ruler. QRegion takes a width and a height here, not right and bottom.
    QRegion expected(W - C, top, C, H - top);
    expected += QRegion(0, 0, width, H);
    expected += QRegion(0, 0, W, top);
    EXPECT_EQ(rig.widget.MarkedRegion(), expected);
    const QImage& moved = rig.widget.backingImage();
    // The row ruler must stay where it was, while the map beside it has moved left by one cell. In
    // the rows of the column ruler only the corner is compared.
    for (int y = 0; y < moved.height(); y += 5) {
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(moved.pixel(x, y), ruled.pixel(x, y)) << x << ", " << y;
        if (y < top)
            continue;
        for (int x = width; x + C < moved.width(); x += 3)
            ASSERT_EQ(moved.pixel(x, y), ruled.pixel(x + C, y)) << x << ", " << y;
    }
}

TEST(MapViewWidget, RepaintingMarkedRectanglesOnlyMatchesAFullRepaint)
{
    const struct {
        const char* name;
        int pointSize;  // in tenths
        bool rulers;
        int cellsRight, linesDown;  // column 0 partly under the left ruler, caps from above
        bool penDown;
    } rows[] = {
        {"plain", 120, false, 0, 0, false},
        {"scrolled", 120, false, 1, 1, false},
        {"rulers", 120, true, 0, 0, false},
        {"rulers, scrolled", 120, true, 1, 1, false},
        {"painting", 120, false, 0, 0, true},
        // Lines thinner than the bar that the page leaves out: more than a row shows below it.
        {"small font", 24, false, 0, 0, false},
    };
    // Meant for even columns: it adds the line by which they stand lower without asking which
    // column it is given. The calls below use column 12.
    const auto hexPixels = [](WidgetRig& rig, int x, int y) {
        int px = 0;
        int py = 0;
        rig.view().GetHexOrigin(x, y, px, py);
        const int L = rig.view().LineHeight();
        return rig.widget.backingImage().copy(px, py + L, rig.view().HexPitch(), 2 * L);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WidgetRig rig(20, 40);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 40; ++y)
                rig.doc.store.SetCell(x, y, ComposeCell((x + 2 * y) % TERRAIN_COUNT, x % 4));
        rig.view().SetZoomFont(row.pointSize);
        const int L = rig.view().LineHeight();
        // A page of 25 lines with most of a line to spare, where the odd columns draw the row
        // below the last one.
        const int bar = rig.widget.height() - rig.area()->height();
        rig.widget.resize(640, 2 * bar + 26 * L - 1);
        rig.Settle();
        rig.view().SetShowCoords(row.rulers);
        for (int i = 0; i < row.cellsRight; ++i)
            rig.view().OnScroll(Axis::horizontal, ScrollAction::lineDown);
        for (int i = 0; i < row.linesDown; ++i)
            rig.view().OnScroll(Axis::vertical, ScrollAction::lineDown);
        rig.doc.brush = ComposeCell(TERRAIN_FIRE, 3);
        // The pen then stays down for the rest of this row, so each step of the cursor below also
        // paints a hex.
        if (row.penDown)
            rig.view().OnKeyDown(ViewKey::insert);
        rig.view().InvalidateRect();
        rig.Settle();

        // Round hex (0, 0): along the top row and the first column.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}}) {
            rig.view().MoveCursor(dx, dy);
            rig.Settle();
            ASSERT_TRUE(rig.MatchesFullRepaint())
                << "after a step to " << rig.view().CursorX() << ", " << rig.view().CursorY();
        }
        // Rectangles that only the rulers reach, or the second line of a hex below the last row.
        const int W = rig.area()->width();
        const int H = rig.area()->height();
        int px = 0;
        int below = 0;
        // The bottom is counted in lines, two to a row, so this is the row after the last visible
        // one. Column 1 is odd and so stands higher, which is why part of that row can still show.
        rig.view().GetHexOrigin(1, rig.view().GetVisibleUnits().bottom / 2 + 1, px, below);
        // Rect takes left, top, right and bottom, unlike QRect.
        for (const Rect& rect : {Rect(0, 0, 1, H), Rect(0, 0, W, L), Rect(0, 0, W, 2 * L),
                                  Rect(0, below + L, W, H)}) {
            rig.view().InvalidateRect(&rect);
            rig.Settle();
            ASSERT_TRUE(rig.MatchesFullRepaint()) << rect.left << ", " << rect.top << ", "
                                              << rect.right << ", " << rect.bottom;
        }

        // A cell changed behind the view's back shows only after a full repaint.
        const QImage before = hexPixels(rig, 12, 6);
        // The pattern uses elevations 0 to 3 only, and 0 in column 12, so elevation 9 surely
        // differs from what is drawn. The cursor step afterwards makes the view repaint something,
        // but not this hex: if it came up to date, the view would be drawing more than it has
        // marked.
        rig.doc.store.SetCell(12, 6, ComposeCell(TERRAIN_WATER, 9));
        rig.view().MoveCursor(1, 0);
        rig.Settle();
        EXPECT_TRUE(hexPixels(rig, 12, 6) == before);
        rig.view().InvalidateRect();
        rig.Settle();
        EXPECT_FALSE(hexPixels(rig, 12, 6) == before);
    }
}

// pointSize in tenths: at small sizes the bar's thickness, which the pages leave out, holds
// several columns and lines past the edge column and the last row.
void CheckEveryKindOfScroll(int pointSize, int mapSize)
{
    using Action = std::function<void(WidgetRig&)>;
    // These helpers return actions that are stored in the tables and run later, so what they need
    // is captured by value.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [k, modifiers](WidgetRig& rig) { QTest::keyClick(&rig.widget, k, modifiers); };
    };
    // Index 0 is the horizontal bar and 1 the vertical one; the tables below use these numbers.
    const auto bars = [](WidgetRig& rig) {
        return std::array{rig.widget.horizontalScrollBar(), rig.widget.verticalScrollBar()};
    };
    const auto click = [bars](int bar, QStyle::SubControl part) {
        return [=](WidgetRig& rig) { ClickBar(bars(rig)[bar], part); };
    };
    const auto menu = [bars](int bar, const char* entry) {
        return [=](WidgetRig& rig) {
            QScrollBar* scrollBar = bars(rig)[bar];
            // "Scroll here" goes to the point where the menu was opened. Three quarters along the
            // bar lies well away from the start, and using the same fraction for both directions
            // keeps the point inside the bar whichever way it runs.
            const QPoint at(scrollBar->width() * 3 / 4, scrollBar->height() * 3 / 4);
            // The assertion leaves only this action. The caller then goes on with its own checks.
            ASSERT_TRUE(ChooseFromBarMenu(scrollBar, at, entry)) << entry;
        };
    };
    const auto wheel = [](int delta, Qt::KeyboardModifiers modifiers) {
        return [=](WidgetRig& rig) {
            const QPoint at = rig.HexCenter(2, 2);
            QWheelEvent event(at, rig.area()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(rig.area(), &event);
        };
    };
    // The cursor on the last visible column or row, then an arrow past it.
    const auto arrowAtTheEdge = [](bool horz) {
        return [horz](WidgetRig& rig) {
            const Rect units = rig.view().GetVisibleUnits();
            // The steps from the cursor to the edge. If the visible cells end at 74 and the cursor
            // is in column 1, that is 74 / 3 - 1 = 23 steps, which bring it to column 24.
            const int steps = horz ? units.right / 3 - rig.view().CursorX()
                                   : units.bottom / 2 - rig.view().CursorY();
            for (int i = 0; i < steps; ++i)
                rig.view().MoveCursor(horz ? 1 : 0, horz ? 0 : 1);
            // Paints what the steps marked, so that the arrow key starts from a settled screen and
            // its scroll is looked at alone.
            rig.Screen();
            QTest::keyClick(&rig.widget, horz ? Qt::Key_Right : Qt::Key_Down);
        };
    };
    // The order of the rows matters, because they share one view and each begins where the one
    // before stopped. Ctrl+Up and Ctrl+Left follow the pages they take back, and the jumps to the
    // right edge and the bottom come last, since nothing could scroll further after them.
    const struct {
        const char* name;
        Action action;
    } rows[] = {
        {"arrow at the right edge", arrowAtTheEdge(true)},
        {"arrow at the bottom edge", arrowAtTheEdge(false)},
        {"Ctrl+Right", key(Qt::Key_Right, Qt::ControlModifier)},
        {"Ctrl+Down", key(Qt::Key_Down, Qt::ControlModifier)},
        {"Ctrl+Up", key(Qt::Key_Up, Qt::ControlModifier)},
        {"Ctrl+Left", key(Qt::Key_Left, Qt::ControlModifier)},
        {"right arrow of the bar", click(0, QStyle::SC_ScrollBarAddLine)},
        {"down arrow of the bar", click(1, QStyle::SC_ScrollBarAddLine)},
        {"page right click", click(0, QStyle::SC_ScrollBarAddPage)},
        {"page down click", click(1, QStyle::SC_ScrollBarAddPage)},
        {"horizontal thumb drag",
         [](WidgetRig& rig) { DragThumb(rig.widget.horizontalScrollBar(), 37); }},
        {"vertical thumb drag",
         [](WidgetRig& rig) { DragThumb(rig.widget.verticalScrollBar(), 29); }},
        {"wheel", wheel(-120, Qt::NoModifier)},
        {"wheel with Shift", wheel(-120, Qt::ShiftModifier)},
        {"menu: Scroll here, horizontal", menu(0, "Scroll here")},
        {"menu: Scroll here, vertical", menu(1, "Scroll here")},
        {"menu: Page right", menu(0, "Page right")},
        {"menu: Page down", menu(1, "Page down")},
        {"menu: Scroll right", menu(0, "Scroll right")},
        {"menu: Scroll down", menu(1, "Scroll down")},
        {"menu: Right edge", menu(0, "Right edge")},
        {"menu: Bottom", menu(1, "Bottom")},
    };
    // The entries that go back, from a view scrolled to the middle.
    const struct {
        const char* name;
        Action action;
    } back[] = {
        {"menu: Left edge", menu(0, "Left edge")},
        {"menu: Top", menu(1, "Top")},
        {"menu: Page left", menu(0, "Page left")},
        {"menu: Page up", menu(1, "Page up")},
        {"menu: Scroll left", menu(0, "Scroll left")},
        {"menu: Scroll up", menu(1, "Scroll up")},
    };
    for (const bool rulers : {false, true}) {
        WidgetRig rig(mapSize, mapSize);
        rig.Patterned(mapSize, mapSize);
        rig.view().SetZoomFont(pointSize);
        rig.view().SetShowCoords(rulers);
        rig.widget.setFocus();
        // The cursor step and the first check come before the position is noted, so a scroll
        // caused by the step is not taken for the action's. The check also leaves a full repaint
        // on the screen, so the second check sees only what the action left behind.
        const auto run = [&](const char* name, const Action& action) {
            SCOPED_TRACE(testing::Message() << name << (rulers ? ", with rulers" : ""));
            rig.view().MoveCursor(1, 1);
            ASSERT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
            const Rect before = rig.view().GetVisibleUnits();
            action(rig);
            // Without this an action that missed its target, such as a click beside the arrow,
            // would pass, since an unchanged screen matches its repaint.
            EXPECT_NE(rig.view().GetVisibleUnits(), before) << "nothing scrolled";
            EXPECT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
        };
        for (const auto& row : rows)
            run(row.name, row.action);
        for (const auto& row : back) {
            // A page forward on both bars gives each of these actions room to go back, even after
            // the one before went to the very start.
            rig.widget.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            rig.widget.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            run(row.name, row.action);
        }
    }
}

TEST(MapViewWidget, EveryKindOfScrollLeavesOnScreenWhatAFullRepaintShows)
{
    // At the normal size of 12 points a map of 300 by 300 is much larger than the window, so the
    // series of scrolls has room.
    CheckEveryKindOfScroll(120, 300);
}

TEST(MapViewWidget, EveryKindOfScrollAtTwentyPercentLeavesWhatAFullRepaintShows)
{
    // 24 tenths of a point is 20 percent of the normal 120. More of the map fits into the window
    // at that size, hence the larger map.
    CheckEveryKindOfScroll(24, 1000);
}

TEST(MapViewWidget, AOneHexScrollDrawsOnlyTheStripItUncoversAndTheRulers)
{
    const struct {
        const char* name;
        Axis bar;
        ScrollAction action;
        int lines;  // one hex: two lines down or up, three cells across
    } moves[] = {
        {"down", Axis::vertical, ScrollAction::lineDown, 2},
        {"up", Axis::vertical, ScrollAction::lineUp, 2},
        {"right", Axis::horizontal, ScrollAction::lineDown, 3},
        {"left", Axis::horizontal, ScrollAction::lineUp, 3},
    };
    // The image is filled with this colour before the marked parts are drawn, so every pixel that
    // still has it afterwards was left alone.
    constexpr QRgb kPoison = qRgb(1, 2, 3);  // a colour the view never draws
    for (const int pointSize : {120, 24})
        for (const bool rulers : {false, true})
            for (const auto& move : moves) {
                SCOPED_TRACE(testing::Message() << move.name << " at " << pointSize
                                                << (rulers ? ", with rulers" : ""));
                WidgetRig rig(300, 300);
                rig.Patterned(300, 300);
                rig.view().SetZoomFont(pointSize);
                rig.view().SetShowCoords(rulers);
                // Away from the top and the left edge, so that the moves up and left have
                // somewhere to go too.
                rig.widget.horizontalScrollBar()->triggerAction(
                    QAbstractSlider::SliderPageStepAdd);
                rig.widget.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                rig.view().MoveCursor(1, 1);
                rig.Settle();

                // One hex takes several steps, and nothing is painted in between, so the marks of
                // the steps have to add up correctly as the pixels move.
                for (int i = 0; i < move.lines; ++i) {
                    if (move.bar == Axis::horizontal)
                        rig.view().OnScroll(Axis::horizontal, move.action);
                    else
                        rig.view().OnScroll(Axis::vertical, move.action);
                }
                // Taken before anything is drawn, as drawing clears the marks. The copy of the
                // image that follows shows the moved pixels as they stand before the repaint.
                const QRegion marked = rig.widget.MarkedRegion();
                const QImage moved = rig.widget.backingImage().copy();

                // Only the strip, the rulers and what lies past the edge column and the last
                // row (the bar's thickness and up to a hex more) are marked.
                const int W = moved.width();
                const int H = moved.height();
                const int P = rig.view().HexPitch();
                const int L = rig.view().LineHeight();
                // The style gives the thickness in Qt's pixels; the regions here are in device
                // pixels.
                const int bar = qRound(rig.widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent) *
                                       rig.Ratio());
                const int rulerWidth = rulers ? rig.view().RulerWidth() : 0;
                const int rulerHeight = rulers ? rig.view().RulerHeight() : 0;
                // One hex in pixels: with a pitch of 24, three cells are 24 pixels across; with a
                // line height of 16, two lines are 32 pixels down.
                const int distance =
                    move.bar == Axis::horizontal ? move.lines * (P / 3) : move.lines * L;
                QRegion allowed;
                // Going forward uncovers the far edge, going back the near one, where the strip
                // begins behind the ruler.
                const bool forward = move.action == ScrollAction::lineDown;  // also right
                if (move.bar == Axis::vertical)
                    allowed += QRect(0, forward ? H - distance : rulerHeight, W, distance);
                else
                    allowed += QRect(forward ? W - distance : rulerWidth, 0, distance, H);
                allowed += QRect(0, 0, rulerWidth, H);
                allowed += QRect(0, 0, W, rulerHeight);
                allowed += QRect(W - bar - 2 * P, 0, bar + 2 * P, H);
                allowed += QRect(0, H - bar - 4 * L, W, bar + 4 * L);
                // This sets only the upper limit of what may be marked. A pixel that should have
                // been marked and was not is found below, where the unmarked ones are compared
                // with a full repaint.
                EXPECT_TRUE(marked.subtracted(allowed).isEmpty())
                    << "marked beyond: " << ToString(marked.subtracted(allowed));

                // The repaint draws every marked pixel and nothing else.
                auto& image = const_cast<QImage&>(rig.widget.backingImage());
                const uchar* bits = image.constBits();
                image.fill(kPoison);
                // A QImage shares its data and takes new memory on writing if another one still
                // refers to it. The same address before and after shows that the fill went into
                // the memory the widget was using.
                ASSERT_EQ(image.constBits(), bits) << "the image was copied, not written";
                rig.widget.RenderMarked();
                // Copied before the full repaint, which draws over the same image.
                const QImage rendered = rig.widget.backingImage().copy();
                rig.view().InvalidateRect();
                rig.Settle();
                const QImage& full = rig.widget.backingImage();
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const bool inMarked = marked.contains(QPoint(x, y));
                        // A marked pixel must look as after a full repaint, any other must still
                        // have the filling colour. Together these show that drawing neither misses
                        // a marked pixel nor goes beyond the marks.
                        const QRgb expected = inMarked ? full.pixel(x, y) : kPoison;
                        ASSERT_EQ(rendered.pixel(x, y), expected)
                            << x << ", " << y << (inMarked ? " marked" : " not marked");
                        // The pixels moved and not marked show what a full repaint shows.
                        if (!inMarked) {
                            ASSERT_EQ(moved.pixel(x, y), full.pixel(x, y)) << x << ", " << y;
                        }
                    }
            }
}

TEST(MapViewWidget, InsertHeldWithCtrlArrowsPaintsEachNewPageAtOnce)
{
    for (const bool rulers : {false, true}) {
        SCOPED_TRACE(rulers ? "with rulers" : "without rulers");
        WidgetRig rig(120, 120);
        rig.Patterned(120, 120);
        rig.view().SetShowCoords(rulers);
        rig.widget.setFocus();
        rig.doc.brush = ComposeCell(TERRAIN_FIRE, 3);
        rig.view().MoveCursor(2, 2);
        // Insert is not let go until the end of all the pages, so the pen is down throughout and
        // each arrow below paints where the cursor arrives.
        QTest::keyPress(&rig.widget, Qt::Key_Insert);
        // Pages all the way and beyond the end, where a page moves only the cursor; after a
        // step inside the page each time, so that the cursor has somewhere to jump from.
        for (const Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up})
            for (int i = 0; i < 12; ++i) {
                SCOPED_TRACE(testing::Message() << "key " << k << ", page " << i);
                QTest::keyClick(&rig.widget, Qt::Key_Right);
                QTest::keyClick(&rig.widget, Qt::Key_Down);
                QTest::keyClick(&rig.widget, k, Qt::ControlModifier);
                const int x = rig.view().CursorX();
                const int y = rig.view().CursorY();
                // Called for its effect: it lets the event loop paint, so that the image is
                // current when the colours are read below.
                rig.Screen();
                EXPECT_EQ(rig.Cell(x, y), ComposeCell(TERRAIN_FIRE, 3));
                // A page up puts the cursor on a row that may lie below the window.
                int px = 0;
                int py = 0;
                rig.view().GetHexOrigin(x, y, px, py);
                const int L = rig.view().LineHeight();
                // Tests whether the whole hex is inside the image: its lower edge is 3 lines below
                // the origin in an even column and 2 in an odd one. With a line height of 16 and
                // an image 464 high, an origin of 432 is checked in an odd column (464) and
                // skipped in an even one (480). The stored cell is checked in either case.
                if (py + (x % 2 == 0 ? 3 : 2) * L <= rig.widget.backingImage().height()) {
                    const QColor fire = rig.BrightestInPair(x, y);
                    EXPECT_GT(fire.red(), 100) << x << ", " << y;
                    EXPECT_EQ(fire.green(), 0) << x << ", " << y;
                }
                ASSERT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
            }
        QTest::keyRelease(&rig.widget, Qt::Key_Insert);
    }
}

TEST(MapViewWidget, TheRulersShowNeitherTheCursorNorPartsOfHexes)
{
    WidgetRig rig(100, 100);
    rig.Patterned(100, 100);
    rig.view().SetShowCoords(true);
    rig.widget.setFocus();
    rig.doc.brush = ComposeCell(TERRAIN_WATER, 2);
    // Any pixel not grey is the cyan outline or terrain ink.
    const auto colouredInTheRulers = [&rig]() -> std::string {
        // The pixels come from the screen, but the loops run to the size of the view's image, so
        // the scroll bars are left out. The first coloured pixel found is returned as its
        // coordinates, and an empty text means there is none.
        const QImage shown = rig.Screen();
        const int width = rig.view().RulerWidth();
        const int height = rig.view().RulerHeight();
        for (int y = 0; y < rig.widget.backingImage().height(); ++y)
            for (int x = 0; x < rig.widget.backingImage().width(); ++x) {
                if (x >= width && y >= height)
                    continue;
                const QColor c = shown.pixelColor(x, y);
                if (c.red() != c.green() || c.green() != c.blue())
                    return std::to_string(x) + ", " + std::to_string(y);
            }
        return "";
    };
    // The first column one and two cells under the left ruler, the top line odd and even; the
    // cursor in the first column and in the first row, the pen up and down.
    for (int cells = 1; cells <= 3; ++cells) {
        rig.view().OnScroll(Axis::horizontal, ScrollAction::lineDown);
        for (int lines = 1; lines <= 2; ++lines) {
            rig.view().OnScroll(Axis::vertical, ScrollAction::lineDown);
            const Rect units = rig.view().GetVisibleUnits();
            for (const bool pen : {false, true})
                for (const auto& [x, y] : {std::pair{units.left / 3, units.top / 2 + 2},
                                           {units.left / 3 + 3, units.top / 2},
                                           {units.left / 3 + 4, units.top / 2},
                                           {units.left / 3, units.top / 2}}) {
                    SCOPED_TRACE(testing::Message() << "scrolled " << units.left << ", "
                                                    << units.top << ", cursor " << x << ", "
                                                    << y << (pen ? ", painting" : ""));
                    if (pen)
                        QTest::keyPress(&rig.widget, Qt::Key_Insert);
                    // MoveCursor takes a distance, so the difference brings the cursor to (x, y)
                    // itself.
                    rig.view().MoveCursor(x - rig.view().CursorX(), y - rig.view().CursorY());
                    // If the move had scrolled the hex into full view, nothing would reach under
                    // the rulers and the check would prove nothing.
                    ASSERT_EQ(rig.view().GetVisibleUnits(), units);
                    EXPECT_EQ(colouredInTheRulers(), "");
                    if (pen)
                        QTest::keyRelease(&rig.widget, Qt::Key_Insert);
                    // The first check covers what the cursor's own small repaint drew, this second
                    // one the drawing of the whole view.
                    rig.view().InvalidateRect();
                    EXPECT_EQ(colouredInTheRulers(), "") << "after a full repaint";
                }
        }
    }
}

TEST(MapViewWidget, DrawsInDevicePixelsAtTheScreensRatio)
{
    // Run also with QT_SCALE_FACTOR of 2 and 1.5, where each pixel of the view is a device
    // pixel and no longer one of Qt's device-independent ones.
    WidgetRig rig(200, 200);
    const qreal ratio = rig.area()->devicePixelRatioF();
    const QImage& image = rig.widget.backingImage();
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    EXPECT_EQ(image.size(), (QSizeF(rig.area()->size()) * ratio).toSize());

    // The font is made at the matching size: its cells are device pixels.
    const ViewFont atRatio(120, "Courier New", ratio);
    const ViewFont plain(120, "Courier New");
    EXPECT_EQ(rig.view().LineHeight(), atRatio.GetCellHeight());
    EXPECT_EQ(rig.view().HexPitch(), 3 * atRatio.GetCellWidth());
    // Cell sizes are whole pixels at both ratios, so the scaled sizes agree only to within the
    // rounding.
    EXPECT_NEAR(atRatio.GetCellHeight(), ratio * plain.GetCellHeight(), 2 * ratio);
    EXPECT_NEAR(atRatio.GetCellWidth(), ratio * plain.GetCellWidth(), ratio);

    // The screen shows the image pixel for pixel.
    const QImage shown = rig.Screen();
    // The window's store may have another pixel format than the view's image, and images of
    // different formats do not compare equal, so both sides are brought to one format.
    EXPECT_EQ(shown.copy(0, 0, image.width(), image.height()).convertToFormat(image.format()),
              image.copy().convertToFormat(image.format()));

    // A mouse point is a device pixel to the view: the hex under the pointer is painted.
    rig.doc.brush = ComposeCell(TERRAIN_FIRE, 1);
    // An odd column, an even one, and the next row in the even one, so that the half-row offset is
    // tried as well.
    for (const auto& [x, y] : {std::pair{7, 4}, {8, 4}, {8, 5}}) {
        const QPoint at = rig.HexCenter(x, y);
        QTest::mouseMove(rig.area(), at);
        QTest::mousePress(rig.area(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(rig.area(), Qt::LeftButton, {}, at);
        EXPECT_EQ(rig.Cell(x, y), ComposeCell(TERRAIN_FIRE, 1)) << x << ", " << y;
    }
    EXPECT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");

    // Scrolled, the image holds the map area turned as a ring: the screen shows it in order,
    // pixel for pixel, the rulers beside it too.
    for (const bool rulers : {false, true}) {
        SCOPED_TRACE(rulers ? "with rulers" : "without rulers");
        rig.view().SetShowCoords(rulers);
        for (int i = 0; i < 3; ++i) {
            rig.view().OnScroll(Axis::vertical, ScrollAction::lineDown);
            rig.view().OnScroll(Axis::horizontal, ScrollAction::lineDown);
            // The screen is captured before the image is read. Reading puts the pixels in order,
            // so the other way round the window would be painted from an image already
            // straightened.
            const QImage scrolled = rig.Screen();
            const QImage& straight = rig.widget.backingImage();
            EXPECT_EQ(scrolled.copy(0, 0, straight.width(), straight.height())
                          .convertToFormat(straight.format()),
                      straight.copy().convertToFormat(straight.format()));
        }
        EXPECT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
    }
}

TEST(MapViewWidget, WheelScrollsThreeLinesANotchAndSidewaysWithShift)
{
    WidgetRig rig(200, 200);
    const QPoint at = rig.HexCenter(1, 1);
    auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, rig.area()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(rig.area(), &event);
    };
    // One notch is 120 and stands for three lines. The top goes from 0 to 3, a further 40 makes it
    // 4, and a notch back makes it 1. With Shift, two notches move 6 cells sideways and leave the
    // top at 1.
    turn(-120, Qt::NoModifier);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 3);
    turn(-40, Qt::NoModifier);  // a third of a notch is one line
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 4);
    turn(120, Qt::NoModifier);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 1);
    turn(-240, Qt::ShiftModifier);
    EXPECT_EQ(rig.view().GetVisibleUnits().left, 6);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 1);
}

TEST(MapViewWidget, DraggedThumbsGoPastSixteenBits)
{
    WidgetRig rig(45000, 200);
    QScrollBar* horz = rig.widget.horizontalScrollBar();
    EXPECT_EQ(horz->maximum() + horz->pageStep() - 1, 134998);
    // 45000 columns have 135000 cells. A position of 100000 does not fit in 16 bits, where it
    // would become 34464.
    horz->setSliderPosition(100000);
    EXPECT_EQ(rig.view().GetVisibleUnits().left, 100000);
    EXPECT_EQ(horz->value(), 100000);
    EXPECT_EQ(rig.view().CursorX(), 0);  // a horizontal thumb leaves the cursor

    QScrollBar* vert = rig.widget.verticalScrollBar();
    vert->setSliderPosition(37);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 37);
    EXPECT_EQ(rig.view().CursorY(), 18);

    // Page clicks come to the view as page codes.
    vert->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 37 + vert->pageStep());
}

TEST(MapViewWidget, LosingTheInputMidStrokeLiftsThePenAndTheLateReleaseDoesNothing)
{
    enum class Way { menu, dialog, deactivated, disabled, hidden };
    // The first two ways take the focus from the view as well. The others run without the focus,
    // so the end of the stroke has to come from the window, the enabled state or the visibility.
    const struct {
        const char* name;
        Way way;
        bool focused;  // whether the view has the keyboard focus during the stroke
    } ways[] = {
        {"a menu pops up", Way::menu, true},
        {"a dialog opens", Way::dialog, true},
        // Without the focus, which would leave too, the view has only these to go by.
        {"the window is deactivated", Way::deactivated, false},
        {"the view is disabled", Way::disabled, false},
        {"the view is hidden", Way::hidden, false},
    };
    const MapCell fire = ComposeCell(TERRAIN_FIRE, 0);
    for (const auto& w : ways)
        for (const bool mouse : {true, false}) {
            SCOPED_TRACE(testing::Message() << w.name << (mouse ? ", by mouse" : ", by Insert"));
            // As in the main window: the view one widget of a larger window.
            QWidget window;
            window.resize(700, 520);
            WidgetRig rig(20, 10, &window);
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            if (w.focused)
                rig.widget.setFocus();
            else
                rig.widget.clearFocus();
            ASSERT_EQ(rig.widget.hasFocus(), w.focused);
            // Key events are sent one by one, as the test has to hold Insert down across the loss
            // of input and release it only at the end.
            const auto key = [&rig](QEvent::Type type, Qt::Key k) {
                QKeyEvent event(type, k, Qt::NoModifier);
                QCoreApplication::sendEvent(&rig.widget, &event);
            };
            const auto cells = [&rig] {
                std::vector<MapCell> all;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 20; ++x)
                        all.push_back(rig.Cell(x, y));
                return all;
            };

            // A stroke from (2, 2) to (3, 2), its release still to come.
            rig.doc.brush = fire;
            SendMouse(rig.area(), QEvent::MouseMove, rig.HexCenter(2, 2), Qt::NoButton);
            if (mouse) {
                SendMouse(rig.area(), QEvent::MouseButtonPress, rig.HexCenter(2, 2),
                          Qt::LeftButton);
                SendMouse(rig.area(), QEvent::MouseMove, rig.HexCenter(3, 2), Qt::LeftButton);
            } else {
                key(QEvent::KeyPress, Qt::Key_Insert);
                key(QEvent::KeyPress, Qt::Key_Right);
                key(QEvent::KeyRelease, Qt::Key_Right);
            }
            ASSERT_TRUE(rig.view().IsPenDown());
            ASSERT_EQ(rig.Cell(3, 2), fire);

            QMenu menu;
            QDialog dialog;
            switch (w.way) {
            case Way::menu:
                menu.addAction("Zoom In");
                menu.popup(rig.widget.mapToGlobal(QPoint(5, 5)));
                break;
            // Both open the same dialog and wait until the window is no longer active. They differ
            // only in whether the view had the focus, which the table sets.
            case Way::dialog:
            case Way::deactivated:
                dialog.show();
                ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.isActiveWindow(); }));
                break;
            case Way::disabled: rig.widget.setEnabled(false); break;
            case Way::hidden: rig.widget.hide(); break;
            }
            // The stroke is a whole step at once, ready to be undone.
            EXPECT_FALSE(rig.view().IsPenDown());
            EXPECT_EQ(rig.doc.steps, (std::vector<std::string>{"Paint", "end"}));
            EXPECT_FALSE(rig.doc.inStep);

            // Undoes whatever was done above, without asking which way it was; the calls that do
            // not apply change nothing that matters here.
            menu.close();
            dialog.close();
            rig.widget.setEnabled(true);
            rig.widget.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            // The button still held, or Insert's release gone to the dialog: moves paint
            // nothing, and neither does the release when it comes at last.
            const std::vector<MapCell> painted = cells();
            // The move puts the cursor on (5, 4) and the three arrows take it to column 8, so the
            // view still follows the input although it paints nothing. The mouse release is sent
            // at (8, 4) to leave it there.
            SendMouse(rig.area(), QEvent::MouseMove, rig.HexCenter(5, 4),
                      mouse ? Qt::LeftButton : Qt::NoButton);
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(&rig.widget, Qt::Key_Right);
            if (mouse)
                SendMouse(rig.area(), QEvent::MouseButtonRelease, rig.HexCenter(8, 4),
                          Qt::NoButton);
            else
                key(QEvent::KeyRelease, Qt::Key_Insert);
            EXPECT_EQ(rig.view().CursorX(), 8);
            EXPECT_FALSE(rig.view().IsPenDown());
            EXPECT_EQ(cells(), painted);
            // Still a single step: the late release must not end the stroke a second time.
            EXPECT_EQ(rig.doc.steps, (std::vector<std::string>{"Paint", "end"}));
        }
}

// The tools with real events: what the screen shows while and after a tool works is what a
// full repaint shows.
TEST(MapViewWidgetTools, AFastDragPaintsEveryHexOnTheWayAndTheScreenKeepsUp)
{
    for (const int radius : {0, 2}) {
        SCOPED_TRACE(radius);
        WidgetRig rig(40, 20);
        rig.doc.brush = ComposeCell(TERRAIN_WATER, 3);
        rig.doc.radius = radius;
        rig.Settle();
        const QPoint from = rig.HexCenter(3, 4);
        const QPoint to = rig.HexCenter(14, 9);
        SendMouse(rig.area(), QEvent::MouseMove, from, Qt::NoButton);
        SendMouse(rig.area(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        // One move covers eleven columns, as when the pointer is faster than the events. The view
        // has to fill in the hexes between the two points itself.
        SendMouse(rig.area(), QEvent::MouseMove, to, Qt::LeftButton);
        EXPECT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
        SendMouse(rig.area(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        // Each column between has its hexes: 1 on the line, 2r + 1 at least around it.
        for (int x = 3; x <= 14; ++x) {
            int painted = 0;
            for (int y = 0; y < 20; ++y)
                painted += rig.Cell(x, y) == rig.doc.brush;
            EXPECT_GE(painted, 2 * radius + 1) << "column " << x;
        }
        // The column just left of the brush's reach, 2 for radius 0 and 0 for radius 2, must still
        // be empty, so the stroke is not wider than asked.
        EXPECT_EQ(rig.Cell(3 - radius - 1, 4), 0);
        EXPECT_EQ(rig.doc.steps, (std::vector<std::string>{"Paint", "end"}));
        EXPECT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
    }
}

TEST(MapViewWidgetTools, LinesAndRectanglesPreviewWhatTheyWriteByMouseAndByKeys)
{
    const struct {
        const char* name;
        EditTool tool;
        int radius;
        bool keys;
        bool rulers;
    } rows[] = {
        {"line by mouse", EditTool::line, 0, false, false},
        {"thick line by keys", EditTool::line, 2, true, false},
        {"rectangle by mouse", EditTool::rectangle, 0, false, false},
        {"rectangle by keys, rulers", EditTool::rectangle, 0, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WidgetRig rig(30, 20);
        rig.Patterned(30, 20);
        rig.view().SetShowCoords(row.rulers);
        rig.doc.tool = row.tool;
        rig.doc.radius = row.radius;
        rig.doc.brush = ComposeCell(TERRAIN_FIRE, 9);
        rig.widget.setFocus();
        rig.view().InvalidateRect();
        rig.Settle();
        const QImage before = rig.Screen();
        if (row.keys) {
            rig.view().MoveCursor(2, 3);
            QTest::keyPress(&rig.widget, Qt::Key_Insert);
            // From (2, 3), five steps right, two down and one left end at (6, 5), the same hex
            // where the mouse version stops. The last step goes back, so the preview has to shrink
            // too.
            for (const Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right,
                                    Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
                QTest::keyClick(&rig.widget, k);
                ASSERT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
            }
        } else {
            const QPoint from = rig.HexCenter(2, 3);
            SendMouse(rig.area(), QEvent::MouseMove, from, Qt::NoButton);
            SendMouse(rig.area(), QEvent::MouseButtonPress, from, Qt::LeftButton);
            // The drag first goes far out and then comes back. The later previews are smaller, so
            // hexes of the earlier ones have to be restored to what the map holds.
            for (const Point hex : {Point{9, 8}, Point{4, 6}, Point{6, 5}}) {
                SendMouse(rig.area(), QEvent::MouseMove, rig.HexCenter(hex.x, hex.y),
                          Qt::LeftButton);
                ASSERT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
            }
        }
        ASSERT_EQ(rig.view().CursorX(), 6);
        ASSERT_EQ(rig.view().CursorY(), 5);
        // A preview lives only in the view: until the pen goes up the document has not been asked
        // for a step.
        EXPECT_TRUE(rig.doc.steps.empty());
        EXPECT_NE(rig.Screen(), before);
        const QImage preview = rig.Screen();
        // What the preview covers is what pen up writes, and nothing else changes.
        std::vector<MapCell> expected;
        // Worked out while the drag is still on, because the preview it asks about ends when the
        // pen goes up.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                expected.push_back(rig.view().InPreview(x, y) ? rig.doc.brush : rig.Cell(x, y));
        if (row.keys)
            QTest::keyRelease(&rig.widget, Qt::Key_Insert);
        else
            SendMouse(rig.area(), QEvent::MouseButtonRelease, rig.HexCenter(6, 5), Qt::NoButton);
        std::vector<MapCell> written;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                written.push_back(rig.Cell(x, y));
        EXPECT_EQ(written, expected);
        EXPECT_EQ(rig.Cell(2, 3), rig.doc.brush);
        EXPECT_EQ(rig.Cell(6, 5), rig.doc.brush);
        EXPECT_EQ(rig.doc.steps,
                  (std::vector<std::string>{ToolName(row.tool), "end"}));
        EXPECT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
        // Writing the shape must not change the picture: the preview already looked like the
        // result.
        EXPECT_EQ(rig.Screen(), preview);
    }
}

TEST(MapViewWidgetTools, EscapeTakesTheDraggedLineAwayAndWritesNothing)
{
    WidgetRig rig(30, 20);
    rig.Patterned(30, 20);
    rig.doc.tool = EditTool::line;
    rig.doc.radius = 1;
    rig.doc.brush = ComposeCell(TERRAIN_ICE, 4);
    // Filling the pattern wrote to the store, so the mark is cleared here; the check at the end
    // then speaks of the tool alone.
    rig.doc.store.SetDirty(false);
    rig.view().InvalidateRect();
    rig.Settle();
    const QPoint from = rig.HexCenter(2, 2);
    const QPoint to = rig.HexCenter(10, 7);
    SendMouse(rig.area(), QEvent::MouseMove, from, Qt::NoButton);
    SendMouse(rig.area(), QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(rig.area(), QEvent::MouseMove, to, Qt::LeftButton);
    const QImage dragged = rig.Screen();
    QTest::keyClick(&rig.widget, Qt::Key_Escape);
    EXPECT_FALSE(rig.view().IsDragging());
    // The line must be gone from the screen as well as from the view's state. The check after it
    // makes sure that the map underneath was restored completely.
    EXPECT_NE(rig.Screen(), dragged);
    EXPECT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
    // The button is still down after Escape, so a move and a release still arrive. They must
    // neither start the line again nor write it.
    SendMouse(rig.area(), QEvent::MouseMove, rig.HexCenter(12, 7), Qt::LeftButton);
    SendMouse(rig.area(), QEvent::MouseButtonRelease, rig.HexCenter(12, 7), Qt::NoButton);
    EXPECT_FALSE(rig.doc.store.IsDirty());
    EXPECT_TRUE(rig.doc.steps.empty());
    EXPECT_EQ(rig.ScreenDiffersFromAFullRepaint(), "");
}

TEST(MapViewWidgetTools, ARightClickPicksTheHexUnderThePointer)
{
    WidgetRig rig;
    rig.doc.store.SetCell(5, 3, ComposeCell(TERRAIN_BRIDGE, 11));
    // With a tool set that drags a shape, the click must still only pick: the pen stays up and no
    // step is recorded.
    rig.doc.tool = EditTool::rectangle;
    QTest::mouseClick(rig.area(), Qt::RightButton, {}, rig.HexCenter(5, 3));
    EXPECT_EQ(rig.doc.brush, ComposeCell(TERRAIN_BRIDGE, 11));
    EXPECT_EQ(rig.view().CursorX(), 5);
    EXPECT_EQ(rig.view().CursorY(), 3);
    EXPECT_FALSE(rig.view().IsPenDown());
    EXPECT_TRUE(rig.doc.steps.empty());
}

}  // namespace

namespace {

// A block without holes moves its pixels in the image: after each step by the keys or the
// mouse, with and without the rulers and at a small zoom, the image is what a full repaint
// draws. Return and the keypad's Enter set it down, Ctrl keeping the original.
TEST(MapViewWidget, AFloatingBlockStepsAsAFullRepaintWouldDrawIt)
{
    const struct {
        const char* name;
        int pointSize;  // in tenths
        bool rulers;
    } rows[] = {{"plain", 120, false}, {"rulers", 120, true}, {"small font", 24, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WidgetRig rig(60, 60);
        rig.Patterned(60, 60);
        rig.view().SetZoomFont(row.pointSize);
        rig.view().SetShowCoords(row.rulers);
        rig.view().MoveCursor(2, 2);
        // The block is shared, because the same one is floated a second time below. Its pattern
        // runs differently from the map's, three terrains per column and one per row, so block and
        // map can be told apart where they meet.
        auto block = std::make_shared<CellBlock>(12, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                block->SetCell(x, y, ComposeCell((3 * x + y) % TERRAIN_COUNT, y % 4));
        ASSERT_TRUE(rig.view().StartFloating(block));
        rig.view().InvalidateRect();
        rig.Settle();
        // These steps go in all four directions and add up to none, so the block ends where it
        // began and has both covered and uncovered the map on every side.
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left,
                                  Qt::Key_Up, Qt::Key_Left}) {
            QTest::keyClick(&rig.widget, key);
            rig.Settle();
            ASSERT_TRUE(rig.MatchesFullRepaint()) << "after key " << key;
        }
        for (const auto& [x, y] : {std::pair{3, 3}, {4, 3}, {4, 4}, {7, 6}}) {
            QTest::mouseMove(rig.area(), rig.HexCenter(x, y));
            rig.Settle();
            ASSERT_TRUE(rig.MatchesFullRepaint()) << "after the pointer to " << x << ", " << y;
        }
        QTest::keyClick(&rig.widget, Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(rig.doc.placed.size(), 1U);
        EXPECT_TRUE(rig.doc.placed[0].keepOriginal);
        // The block was set down by Ctrl+Return, so it has to be floated anew before the second
        // key can be tried.
        ASSERT_TRUE(rig.view().StartFloating(block));
        // The keypad's Enter is another key code than Return and comes with a modifier of its own,
        // which must not be mistaken for Ctrl.
        QTest::keyClick(&rig.widget, Qt::Key_Enter, Qt::KeypadModifier);
        ASSERT_EQ(rig.doc.placed.size(), 2U);
        EXPECT_FALSE(rig.doc.placed[1].keepOriginal);
        EXPECT_FALSE(rig.view().IsFloating());
    }
}

}  // namespace
