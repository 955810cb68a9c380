// SPDX-License-Identifier: MIT
// The overview widget on real map files: its pixels for every terrain, the top-left hex of
// each block, changes made while it builds or refreshes, large changes read off the widget's
// thread, and a click that names the hex under it.

#include "view/qt/overview_widget.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "model/map_store.h"
#include "support/temp_dir.h"

namespace {

// The colour every hex of a terrain shows at elevations 0, 1 and 2 (water turns deep at 2);
// clear, whose characters are blank, is black.
struct Golden {
    int terrain;
    QRgb level0, level1, level2;
};
const Golden kGolden[] = {
    {TERRAIN_CLEAR, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
    {TERRAIN_LIGHT_WOODS, qRgb(0, 200, 0), qRgb(0, 200, 0), qRgb(0, 200, 0)},
    {TERRAIN_HEAVY_WOODS, qRgb(0, 150, 0), qRgb(0, 150, 0), qRgb(0, 150, 0)},
    {TERRAIN_MOUNTAIN, qRgb(150, 150, 0), qRgb(150, 150, 0), qRgb(150, 150, 0)},
    {TERRAIN_WATER, qRgb(0, 255, 255), qRgb(0, 255, 255), qRgb(0, 0, 200)},
    {TERRAIN_ROUGH, qRgb(255, 255, 0), qRgb(255, 255, 0), qRgb(255, 255, 0)},
    {TERRAIN_BUILDING, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {TERRAIN_ROAD, qRgb(200, 200, 200), qRgb(200, 200, 200), qRgb(200, 200, 200)},
    {TERRAIN_BRIDGE, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {TERRAIN_WALL, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {TERRAIN_FIRE, qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(255, 0, 0)},
    {TERRAIN_SMOKE, qRgb(150, 150, 150), qRgb(150, 150, 150), qRgb(150, 150, 150)},
    {TERRAIN_ICE, qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)},
};

QRgb GoldenColour(int terrain, int level)
{
    const Golden& g = kGolden[terrain];
    return level == 0 ? g.level0 : level == 1 ? g.level1 : g.level2;
}

class OverviewWidgetTest : public testing::Test {
protected:
    // A W x H map file whose cells `cell(x, y)` gives.
    template <class CellOf>
    void WriteMap(int width, int height, CellOf cell)
    {
        path = dir.file("map.scratch");
        ASSERT_TRUE(store.Open(path, width, height));
        std::vector<BYTE> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                row[static_cast<std::size_t>(x)] = cell(x, y);
            store.AppendBlock(row.data(), static_cast<unsigned>(width));
        }
        store.Flush();
    }
    // Builds the overview in a widget of the given size and waits for the whole picture.
    void Build(int boxWidth, int boxHeight)
    {
        widget.resize(boxWidth, boxHeight);
        QSignalSpy built(&widget, &OverviewWidget::built);
        widget.SetMap(path, store.Width(), store.Height());
        ASSERT_TRUE(built.wait(10000));
        ASSERT_TRUE(widget.ErrorText().isEmpty()) << widget.ErrorText().toStdString();
        ASSERT_FALSE(widget.IsBuilding());
    }
    // Waits until no build or refresh is on its way.
    void WaitRead()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !widget.IsReading(); }, 10000));
    }
    // The picture a fresh build of the map gives in a widget of this one's size.
    QImage FreshBuild()
    {
        OverviewWidget fresh;
        fresh.resize(widget.size());
        QSignalSpy built(&fresh, &OverviewWidget::built);
        fresh.SetMap(path, store.Width(), store.Height());
        if (!built.wait(10000))
            ADD_FAILURE() << "the fresh build did not end";
        return fresh.image();
    }
    // Writes the box of hexes with `cell(x, y)`, as the document does, and tells the widget.
    template <class CellOf>
    void Change(const Rect& box, CellOf cell)
    {
        std::vector<BYTE> run(static_cast<std::size_t>(box.Width()));
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x)
                run[static_cast<std::size_t>(x - box.left)] = cell(x, y);
            store.SetRow(box.left, y, box.Width(), run.data());
        }
        widget.CellsChanged(box);
    }
    // The colours of the picture, row by row.
    static std::vector<std::vector<QRgb>> Pixels(const QImage& image)
    {
        std::vector<std::vector<QRgb>> rows;
        for (int y = 0; y < image.height(); ++y) {
            rows.emplace_back();
            for (int x = 0; x < image.width(); ++x)
                rows.back().push_back(image.pixel(x, y) | 0xFF000000u);
        }
        return rows;
    }

    TempDir dir;
    std::string path;
    MapStore store;
    OverviewWidget widget;
};

// One column per terrain, one row per elevation 0, 1, 2: a pixel a hex.
TEST_F(OverviewWidgetTest, EveryTerrainShowsItsGoldenColour)
{
    WriteMap(TERRAIN_COUNT, 3, [](int x, int y) { return ComposeCell(x, y); });
    Build(130, 130);
    const QImage& image = widget.image();
    ASSERT_EQ(image.size(), QSize(TERRAIN_COUNT, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < TERRAIN_COUNT; ++x)
            EXPECT_EQ(image.pixel(x, y) | 0xFF000000u, GoldenColour(x, y))
                << "terrain " << x << " elevation " << y;
}

// A map of twice the picture's size: each pixel is a block of 2 x 2 hexes and shows the top-left
// one; the other three hold fire, which no pixel shows. The widget is 240 device pixels wide at
// any of the test screens' ratios.
TEST_F(OverviewWidgetTest, EachPixelShowsTheTopLeftHexOfItsBlock)
{
    const auto terrainAt = [](int px, int py) {
        const int terrain = (px + 2 * py) % TERRAIN_COUNT;
        return terrain == TERRAIN_FIRE ? TERRAIN_ICE : terrain;
    };
    WriteMap(480, 360, [&](int x, int y) -> BYTE {
        if (x % 2 != 0 || y % 2 != 0)
            return ComposeCell(TERRAIN_FIRE, 0);
        return ComposeCell(terrainAt(x / 2, y / 2), (x / 2) % 3);
    });
    const qreal ratio = widget.devicePixelRatioF();
    const int side = qRound(240 / ratio);
    ASSERT_EQ(qRound(side * ratio), 240) << "ratio " << ratio;
    Build(side, side);
    const QImage& image = widget.image();
    ASSERT_EQ(image.size(), QSize(240, 180));
    for (int py = 0; py < 180; ++py)
        for (int px = 0; px < 240; ++px)
            ASSERT_EQ(image.pixel(px, py) | 0xFF000000u, GoldenColour(terrainAt(px, py), px % 3))
                << px << "," << py;
}

// Hexes changed after the build read their rows, before those rows reached the picture: the
// picture must end with the change, not with what the build read.
TEST_F(OverviewWidgetTest, ChangesWhileItBuildsEndOnThePicture)
{
    WriteMap(300, 300, [](int, int) { return ComposeCell(TERRAIN_CLEAR, 0); });
    widget.resize(300, 300);
    QSignalSpy built(&widget, &OverviewWidget::built);
    widget.SetMap(path, 300, 300);
    // Let the build read everything while no row is taken in yet.
    QThread::msleep(300);
    const BYTE water = ComposeCell(TERRAIN_WATER, 2);
    const std::vector<BYTE> run(50, water);
    for (int y = 100; y < 120; ++y)
        store.SetRow(40, y, 50, run.data());
    widget.CellsChanged(Rect(40, 100, 90, 120));
    store.SetCell(299, 299, water);
    widget.CellsChanged(Rect(299, 299, 300, 300));
    ASSERT_TRUE(built.wait(10000));

    const QImage& image = widget.image();
    ASSERT_EQ(image.size(), QSize(300, 300));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool wet = (x >= 40 && x < 90 && y >= 100 && y < 120) || (x == 299 && y == 299);
            ASSERT_EQ(image.pixel(x, y) | 0xFF000000u, wet ? qRgb(0, 0, 200) : qRgb(0, 0, 0))
                << x << "," << y;
        }

    // A change once built redraws at once.
    store.SetCell(0, 0, ComposeCell(TERRAIN_FIRE, 0));
    widget.CellsChanged(Rect(0, 0, 1, 1));
    EXPECT_EQ(widget.image().pixel(0, 0) | 0xFF000000u, qRgb(255, 0, 0));
}

// Terrain that differs from hex to hex, so that a pixel read from the wrong hex or left as it
// was shows.
BYTE Pattern(int x, int y, int seed)
{
    return ComposeCell((x / 7 + y / 5 + seed) % TERRAIN_COUNT, (x + seed) % 3);
}

// A whole-map fill or undo, a band of rows or of columns: too much to read on the widget's
// thread, which reads none of it, while a refresh reads it; the picture ends as a fresh build's.
// A change noted while the build runs waits for the build, then is read the same way.
TEST_F(OverviewWidgetTest, LargeChangesAreReadOffTheWidgetsThreadAndEndAsAFreshBuild)
{
    constexpr int kWidth = 3000;
    constexpr int kHeight = 2000;
    WriteMap(kWidth, kHeight, [](int x, int y) { return Pattern(x, y, 0); });
    widget.resize(300, 300);
    widget.SetMap(path, kWidth, kHeight);
    ASSERT_TRUE(widget.IsBuilding());
    ASSERT_GT(widget.layout().ImageHeight() * std::int64_t(kWidth),
              20 * OverviewWidget::kInlineReadBytes);

    const struct {
        const char* name;
        Rect box;
    } changes[] = {
        {"whole map while it builds", {0, 0, kWidth, kHeight}},
        {"whole map", {0, 0, kWidth, kHeight}},
        {"band of rows", {0, 500, kWidth, 1300}},
        {"band of columns", {1000, 0, 1500, kHeight}},
    };
    int seed = 1;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const std::int64_t before = widget.InlineBytesRead();
        Change(change.box, [seed](int x, int y) { return Pattern(x, y, seed); });
        ++seed;
        EXPECT_TRUE(widget.IsReading());
        WaitRead();
        EXPECT_LE(widget.InlineBytesRead() - before, OverviewWidget::kInlineReadBytes);
        ASSERT_EQ(widget.image(), FreshBuild());
    }

    // A stroke's few hexes show at once.
    Change({0, 0, 3, 3}, [](int, int) { return ComposeCell(TERRAIN_FIRE, 0); });
    EXPECT_FALSE(widget.IsReading());
    EXPECT_EQ(widget.image().pixel(0, 0) | 0xFF000000u, qRgb(255, 0, 0));
}

// Changes noted while a refresh runs, which may have read their rows before them: a band it
// reads again and a single hex on a row it has on its way both end on the picture.
TEST_F(OverviewWidgetTest, ChangesWhileARefreshRunsEndOnThePicture)
{
    constexpr int kSide = 2000;
    WriteMap(kSide, kSide, [](int x, int y) { return Pattern(x, y, 0); });
    Build(200, 200);
    const std::int64_t before = widget.InlineBytesRead();
    Change({0, 0, kSide, kSide}, [](int x, int y) { return Pattern(x, y, 1); });
    ASSERT_TRUE(widget.IsReading());
    // Let the refresh read its rows before the next changes are written.
    QThread::msleep(100);
    Change({0, 0, 1, 1}, [](int, int) { return ComposeCell(TERRAIN_FIRE, 0); });
    Change({0, 300, kSide, 900}, [](int x, int y) { return Pattern(x, y, 2); });
    WaitRead();
    EXPECT_LE(widget.InlineBytesRead() - before, OverviewWidget::kInlineReadBytes);
    EXPECT_EQ(widget.image().pixel(0, 0) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(widget.image(), FreshBuild());
}

// A new map replaces the picture; rows of the build it stopped do not reach the new one.
TEST_F(OverviewWidgetTest, ANewMapStopsTheBuildUnderWay)
{
    WriteMap(2000, 2000, [](int, int) { return ComposeCell(TERRAIN_FIRE, 0); });
    widget.resize(200, 200);
    widget.SetMap(path, 2000, 2000);
    MapStore second;
    const std::string secondPath = dir.file("second.scratch");
    ASSERT_TRUE(second.Open(secondPath, 20, 10));
    const std::vector<BYTE> row(20, ComposeCell(TERRAIN_LIGHT_WOODS, 0));
    for (int y = 0; y < 10; ++y)
        second.AppendBlock(row.data(), 20);
    second.Flush();
    QSignalSpy built(&widget, &OverviewWidget::built);
    widget.SetMap(secondPath, 20, 10);
    ASSERT_TRUE(built.wait(10000));
    QTest::qWait(50);  // anything of the first build still queued
    ASSERT_EQ(widget.image().size(), QSize(20, 10));
    for (const auto& pixels : Pixels(widget.image()))
        for (QRgb pixel : pixels)
            ASSERT_EQ(pixel, qRgb(0, 200, 0));
}

// A file that cannot be read says so in place of the picture.
TEST_F(OverviewWidgetTest, AMissingFileIsReported)
{
    widget.resize(100, 100);
    widget.SetMap(dir.file("gone"), 10, 10);
    EXPECT_FALSE(widget.ErrorText().isEmpty());
    EXPECT_FALSE(widget.IsBuilding());
}

// A press and a drag name the hex under the pointer; the widget is fitted around a wide map.
TEST_F(OverviewWidgetTest, PressAndDragNameTheHexUnderThePointer)
{
    WriteMap(400, 200, [](int, int) { return ComposeCell(TERRAIN_CLEAR, 0); });
    Build(200, 200);
    QSignalSpy chosen(&widget, &OverviewWidget::hexChosen);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(&widget, QPoint(199, 149));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(199, 149));
    ASSERT_GE(chosen.size(), 1);
    EXPECT_EQ(chosen.front().at(0).toInt(), 200);
    EXPECT_EQ(chosen.front().at(1).toInt(), 100);
    const Point corner = widget.HexAtPoint(QPointF(199.9, 149.9));
    EXPECT_EQ(corner.x, 399);
    EXPECT_EQ(corner.y, 199);
}

}  // namespace
