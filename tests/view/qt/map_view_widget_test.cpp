// The Qt host with real events: keys, mouse and wheel reach the view, and the backing image
// shows what the view drew.

#include "view/qt/map_view_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "support/temp_dir.h"
#include "view/qt/view_font.h"

namespace {

class CDocument : public IViewDocument {
public:
    CMapStore& GetMapStore() override { return store; }
    MapCell GetBrush() const override { return brush; }
    TempDir dir;
    CMapStore store;
    MapCell brush = 0;
};

class CPanes : public IStatusPanes {
public:
    void SetPaneText(int nPane, const std::string& text) override { texts[nPane] = text; }
    std::string texts[4];
};

struct WidgetRig {
    explicit WidgetRig(int width = 20, int height = 10)
    {
        widget.SetDocument(&doc);
        widget.SetStatusPanes(&panes);
        widget.resize(640, 480);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        EXPECT_TRUE(doc.store.Open(doc.dir.file("dswap.$$$"), width, height));
        const std::vector<BYTE> zeros(static_cast<std::size_t>(width) * height, 0);
        doc.store.AppendBlock(zeros.data(), static_cast<UINT>(zeros.size()));
        view().SetMapSize(width, height);
        view().InvalidateRect();
        Settle();
    }
    CBigScrollView& view() { return widget.view(); }
    QWidget* area() { return widget.mapArea(); }
    void Settle()
    {
        QCoreApplication::processEvents();
        widget.RenderMarked();
    }
    qreal Ratio() { return widget.backingImage().devicePixelRatio(); }
    // The centre of hex (x, y) in the unscrolled view, as the mouse gives it (Qt's
    // device-independent pixels).
    QPoint HexCenter(int x, int y)
    {
        const int P = view().m_nHexPitch;
        const int L = view().m_nLineHeight;
        const QPointF device(P * x + P / 2, 2 * L * y + (x % 2 == 0 ? L : 0) + L / 2);
        return (device / Ratio()).toPoint();
    }
    // What the window shows once the event loop has painted: the screen's copy, in device
    // pixels, not the backing image.
    QImage Screen()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return widget.screen()->grabWindow(widget.winId()).toImage();
    }
    // Empty when the screen shows what a repaint of the whole view shows; otherwise which
    // parts differ.
    std::string ScreenDiffersFromAFullRepaint()
    {
        const QImage shown = Screen();
        view().InvalidateRect();
        const QImage full = Screen();
        if (shown == full)
            return "";
        const int rulerWidth = view().m_bShowCoords ? view().m_nRulerWidth : 0;
        const int rulerHeight = view().m_bShowCoords ? view().m_nRulerHeight : 0;
        std::string parts;
        const auto differs = [&](const char* part, int left, int top, int right, int bottom) {
            const QRect rect(left, top, right - left, bottom - top);
            if (!rect.isEmpty() && shown.copy(rect) != full.copy(rect))
                parts += std::string(parts.empty() ? "" : ", ") + part;
        };
        const int W = full.width();
        const int H = full.height();
        differs("the row ruler", 0, rulerHeight, rulerWidth, H);
        differs("the column ruler", rulerWidth, 0, W, rulerHeight);
        differs("the corner", 0, 0, rulerWidth, rulerHeight);
        differs("the map", rulerWidth, rulerHeight, W, H);
        return parts.empty() ? "the screen" : parts;
    }
    // Fills the map with every terrain and elevation in turn.
    void Patterned(int width, int height)
    {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                doc.store.SetCell(x, y, ComposeCell((x + 2 * y) % TERRAIN_COUNT, x % 4));
    }
    // The brightest pixel within the upper terrain pair of hex (x, y).
    QColor BrightestInPair(int x, int y)
    {
        const int P = view().m_nHexPitch;
        const int C = P / 3;
        const int L = view().m_nLineHeight;
        int px = 0;
        int py = 0;
        view().GetHexOrigin(x, y, px, py);
        if (x % 2 == 0)
            py += L;
        QColor best(Qt::black);
        const QImage& image = widget.backingImage();
        for (int yy = py; yy < py + L; ++yy)
            for (int xx = px + C; xx < px + 3 * C; ++xx) {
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

    CDocument doc;
    CPanes panes;
    CMapViewWidget widget;
};

TEST(MapViewWidget, FontIsCourierNewMatchedWithWholePixelAdvances)
{
    WidgetRig rig;
    const auto* font = dynamic_cast<const CViewFont*>(rig.view().m_pFont.get());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(QFontInfo(font->qfont()).family(), "Liberation Mono");
    EXPECT_GT(rig.view().m_nHexPitch, 0);
    EXPECT_EQ(rig.view().m_nHexPitch % 3, 0);
    EXPECT_GT(rig.view().m_nLineHeight, 0);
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
    QTest::keyClick(&rig.widget, Qt::Key_Right);
    QTest::keyPress(&rig.widget, Qt::Key_Insert);
    QTest::keyRelease(&rig.widget, Qt::Key_Insert);
    EXPECT_EQ(rig.Cell(4, 2), ComposeCell(TERRAIN_FIRE, 0));
    rig.Settle();  // and still there after a full repaint
    const QColor fire = rig.BrightestInPair(4, 2);
    EXPECT_GT(fire.red(), 100);
    EXPECT_EQ(fire.green(), 0);
    EXPECT_EQ(fire.blue(), 0);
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
    auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Insert, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&rig.widget, &event);
    };
    send(QEvent::KeyPress, false);
    EXPECT_EQ(rig.Cell(1, 1), ComposeCell(TERRAIN_ICE, 1));
    // A repeat comes as a release and a press, both marked: only the press counts.
    rig.doc.store.SetCell(1, 1, 0);
    send(QEvent::KeyRelease, true);
    EXPECT_TRUE(rig.view().m_bPenDown);
    send(QEvent::KeyPress, true);
    EXPECT_EQ(rig.Cell(1, 1), ComposeCell(TERRAIN_ICE, 1));
    send(QEvent::KeyRelease, false);
    EXPECT_FALSE(rig.view().m_bPenDown);
}

TEST(MapViewWidget, CtrlIsReadFromTheKeyMessage)
{
    WidgetRig rig(200, 200);
    rig.widget.setFocus();
    QTest::keyClick(&rig.widget, Qt::Key_Right, Qt::ControlModifier);
    const int page = rig.widget.horizontalScrollBar()->pageStep();
    EXPECT_EQ(rig.view().GetVisibleUnits().left, page);
    EXPECT_EQ(rig.widget.horizontalScrollBar()->value(), page);
    EXPECT_EQ(rig.view().m_nCursorX, page / 3);

    QTest::keyClick(&rig.widget, Qt::Key_Down);  // Ctrl let go: one hex
    EXPECT_EQ(rig.view().m_nCursorY, 1);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 0);
}

TEST(MapViewWidget, ScrollingMovesThePixelsAndMarksOnlyWhatTheyUncover)
{
    // Wider and longer than the window at any ratio.
    WidgetRig rig(200, 200);
    const QImage before = rig.widget.backingImage().copy();
    ASSERT_TRUE(rig.widget.MarkedRegion().isEmpty());
    const int L = rig.view().m_nLineHeight;
    const int W = before.width();
    const int H = before.height();

    rig.view().OnVScroll(SB_LINEDOWN, 0, nullptr);
    const QImage& after = rig.widget.backingImage();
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
    rig.view().SetShowCoords(TRUE);
    rig.Settle();
    const QImage ruled = rig.widget.backingImage().copy();
    const int width = rig.view().m_nRulerWidth;
    const int top = rig.view().m_nRulerHeight;
    const int C = rig.view().m_nHexPitch / 3;
    rig.view().OnHScroll(SB_LINERIGHT, 0, nullptr);
    QRegion expected(W - C, top, C, H - top);
    expected += QRegion(0, 0, width, H);
    expected += QRegion(0, 0, W, top);
    EXPECT_EQ(rig.widget.MarkedRegion(), expected);
    const QImage& moved = rig.widget.backingImage();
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
    const auto hexPixels = [](WidgetRig& rig, int x, int y) {
        int px = 0;
        int py = 0;
        rig.view().GetHexOrigin(x, y, px, py);
        const int L = rig.view().m_nLineHeight;
        return rig.widget.backingImage().copy(px, py + L, rig.view().m_nHexPitch, 2 * L);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WidgetRig rig(20, 40);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 40; ++y)
                rig.doc.store.SetCell(x, y, ComposeCell((x + 2 * y) % TERRAIN_COUNT, x % 4));
        rig.view().SetZoomFont(row.pointSize);
        const int L = rig.view().m_nLineHeight;
        // A page of 25 lines with most of a line to spare, where the odd columns draw the row
        // below the last one.
        const int bar = rig.widget.height() - rig.area()->height();
        rig.widget.resize(640, 2 * bar + 26 * L - 1);
        rig.Settle();
        rig.view().SetShowCoords(row.rulers ? TRUE : FALSE);
        for (int i = 0; i < row.cellsRight; ++i)
            rig.view().OnHScroll(SB_LINERIGHT, 0, nullptr);
        for (int i = 0; i < row.linesDown; ++i)
            rig.view().OnVScroll(SB_LINEDOWN, 0, nullptr);
        rig.doc.brush = ComposeCell(TERRAIN_FIRE, 3);
        if (row.penDown)
            rig.view().OnKeyDown(VK_INSERT, 1, 0);
        rig.view().InvalidateRect();
        rig.Settle();
        const auto matchesFullRepaint = [&rig] {
            const QImage partly = rig.widget.backingImage().copy();
            rig.view().InvalidateRect();
            rig.Settle();
            return partly == rig.widget.backingImage();
        };

        // Round hex (0, 0): along the top row and the first column.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}}) {
            rig.view().MoveCursor(dx, dy);
            rig.Settle();
            ASSERT_TRUE(matchesFullRepaint())
                << "after a step to " << rig.view().m_nCursorX << ", " << rig.view().m_nCursorY;
        }
        // Rectangles that only the rulers reach, or the second line of a hex below the last row.
        const int W = rig.area()->width();
        const int H = rig.area()->height();
        int px = 0;
        int below = 0;
        rig.view().GetHexOrigin(1, rig.view().GetVisibleUnits().bottom / 2 + 1, px, below);
        for (const CRect& rect : {CRect(0, 0, 1, H), CRect(0, 0, W, L), CRect(0, 0, W, 2 * L),
                                  CRect(0, below + L, W, H)}) {
            rig.view().InvalidateRect(&rect);
            rig.Settle();
            ASSERT_TRUE(matchesFullRepaint()) << rect.left << ", " << rect.top << ", "
                                              << rect.right << ", " << rect.bottom;
        }

        // A cell changed behind the view's back shows only after a full repaint.
        const QImage before = hexPixels(rig, 12, 6);
        rig.doc.store.SetCell(12, 6, ComposeCell(TERRAIN_WATER, 9));
        rig.view().MoveCursor(1, 0);
        rig.Settle();
        EXPECT_TRUE(hexPixels(rig, 12, 6) == before);
        rig.view().InvalidateRect();
        rig.Settle();
        EXPECT_FALSE(hexPixels(rig, 12, 6) == before);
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
    horz->setSliderPosition(100000);
    EXPECT_EQ(rig.view().GetVisibleUnits().left, 100000);
    EXPECT_EQ(horz->value(), 100000);
    EXPECT_EQ(rig.view().m_nCursorX, 0);  // a horizontal thumb leaves the cursor

    QScrollBar* vert = rig.widget.verticalScrollBar();
    vert->setSliderPosition(37);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 37);
    EXPECT_EQ(rig.view().m_nCursorY, 18);

    // Page clicks come to the view as page codes.
    vert->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(rig.view().GetVisibleUnits().top, 37 + vert->pageStep());
}

}  // namespace
