// SPDX-License-Identifier: MIT
// The overview's geometry: the picture's size, which hexes its pixels show, which pixels a
// changed box touches, and the hex under a point of the widget at several sizes and ratios.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/map_store.h"
#include "model/selection.h"
#include "support/temp_dir.h"
#include "view/overview_layout.h"

namespace {

TEST(OverviewLayout, PictureFitsTheBoxKeepingTheMapsAspect)
{
    const struct {
        int mapW, mapH, boxW, boxH, imageW, imageH;
    } cases[] = {
        {10000, 10000, 200, 300, 200, 200},      // square map, tall box
        {45000, 45000, 4000, 4000, 2048, 2048},  // never more than 2048 a side
        {45000, 1, 300, 300, 300, 1},            // a strip keeps one row
        {20000, 10000, 400, 400, 400, 200},
        {10000, 20000, 400, 400, 200, 400},
        {3, 2, 300, 300, 3, 2},  // never more pixels than hexes
        {4000, 3000, 200, 572, 200, 150},
        {1, 1, 5, 5, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mapW << "x" << c.mapH << " in " << c.boxW << "x" << c.boxH);
        const OverviewLayout layout = OverviewLayout::Fit(c.mapW, c.mapH, c.boxW, c.boxH);
        EXPECT_EQ(layout.ImageWidth(), c.imageW);
        EXPECT_EQ(layout.ImageHeight(), c.imageH);
    }
    EXPECT_TRUE(OverviewLayout::Fit(0, 0, 200, 200).IsEmpty());
    EXPECT_TRUE(OverviewLayout::Fit(100, 100, 0, 200).IsEmpty());
}

// Each pixel shows the top-left hex of its block, and a box touches exactly the pixels whose
// sampled hex it holds: checked against every hex of the map.
TEST(OverviewLayout, PixelsOfABoxAreThoseThatSampleOneOfItsHexes)
{
    for (const auto& [mapW, mapH, box] : std::vector<std::tuple<int, int, int>>{
             {37, 23, 10}, {100, 7, 13}, {5, 5, 40}, {64, 64, 32}}) {
        const OverviewLayout layout = OverviewLayout::Fit(mapW, mapH, box, box);
        ASSERT_FALSE(layout.IsEmpty());
        // Blocks: pixel p covers hexes [Sample(p), Sample(p + 1)).
        for (int px = 0; px < layout.ImageWidth(); ++px) {
            EXPECT_EQ(layout.SampleColumn(px),
                      static_cast<int>(std::floor(double(px) * mapW / layout.ImageWidth())));
        }
        const Rect boxes[] = {Rect(0, 0, 1, 1), Rect(3, 2, 4, 6), Rect(1, 1, mapW, 2),
                               Rect(0, 0, mapW, mapH), Rect(mapW - 1, mapH - 1, mapW, mapH)};
        for (const Rect& hexes : boxes) {
            const Rect pixels = layout.PixelsOf(hexes);
            for (int py = 0; py < layout.ImageHeight(); ++py)
                for (int px = 0; px < layout.ImageWidth(); ++px) {
                    const int x = layout.SampleColumn(px);
                    const int y = layout.SampleRow(py);
                    const bool shows =
                        x >= hexes.left && x < hexes.right && y >= hexes.top && y < hexes.bottom;
                    const bool touched = px >= pixels.left && px < pixels.right &&
                                         py >= pixels.top && py < pixels.bottom;
                    ASSERT_EQ(shows, touched)
                        << mapW << "x" << mapH << " pixel " << px << "," << py;
                }
        }
    }
}

// A click at a point of the widget (device-independent pixels) at a device pixel ratio: the
// picture is fitted into the widget's device pixels and centred.
TEST(OverviewLayout, HexUnderAPointAtSeveralSizesAndRatios)
{
    const struct {
        int mapW, mapH;
        double widgetW, widgetH, ratio;
        double px, py;  // the point, in the widget's own pixels
        int x, y;
    } cases[] = {
        // 200 x 200 widget, square map: the whole widget is the map.
        {1000, 1000, 200, 200, 1.0, 0, 0, 0, 0},
        {1000, 1000, 200, 200, 1.0, 100, 100, 500, 500},
        {1000, 1000, 200, 200, 1.0, 199.9, 199.9, 999, 999},
        {1000, 1000, 200, 200, 2.0, 100, 100, 500, 500},
        {1000, 1000, 200, 200, 2.0, 50.25, 150.75, 251, 753},
        {1000, 1000, 200, 200, 1.5, 100, 50, 500, 250},
        // A wide map in a square widget: centred with bands above and below; points in the
        // bands go to the map's edge rows.
        {2000, 1000, 200, 200, 1.0, 100, 100, 1000, 500},
        {2000, 1000, 200, 200, 1.0, 100, 10, 1000, 0},
        {2000, 1000, 200, 200, 1.0, 100, 190, 1000, 999},
        {2000, 1000, 200, 200, 2.0, 199.99, 149.99, 1999, 999},
        // The far corner of the largest map, and points beside the widget.
        {45000, 45000, 240, 240, 1.0, 239.999, 239.999, 44999, 44999},
        {45000, 45000, 240, 240, 2.0, 239.999, 239.999, 44999, 44999},
        {45000, 45000, 240, 240, 1.25, 500, -20, 44999, 0},
        // A map smaller than the widget: each hex a block of pixels.
        {4, 2, 100, 100, 1.0, 10, 30, 0, 0},
        {4, 2, 100, 100, 1.0, 60, 60, 2, 1},
        {4, 2, 100, 100, 2.0, 99, 74, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapW << "x" << c.mapH << " ratio " << c.ratio << " at "
                                        << c.px << "," << c.py);
        const int boxW = static_cast<int>(std::lround(c.widgetW * c.ratio));
        const int boxH = static_cast<int>(std::lround(c.widgetH * c.ratio));
        const OverviewLayout layout = OverviewLayout::Fit(c.mapW, c.mapH, boxW, boxH);
        const Point hex = layout.HexAt(boxW, boxH, c.px * c.ratio, c.py * c.ratio);
        EXPECT_EQ(hex.x, c.x);
        EXPECT_EQ(hex.y, c.y);
    }
}

// The outline of the part seen, and a click in it, agree: the hex under the outline's middle
// is the middle of the part seen.
TEST(OverviewLayout, OutlineOfThePartSeenLiesWhereItsHexesAre)
{
    const OverviewLayout layout = OverviewLayout::Fit(4000, 3000, 400, 400);
    const Rect seen(1000, 600, 1300, 720);
    const Rect outline = layout.HexesIn(400, 400, seen);
    EXPECT_EQ(outline, Rect(100, 110, 130, 122));
    const Point middle = layout.HexAt(400, 400, (outline.left + outline.right) / 2.0,
                                       (outline.top + outline.bottom) / 2.0);
    EXPECT_EQ(middle.x, 1150);
    EXPECT_EQ(middle.y, 660);
    // However small the part, a pixel of outline.
    EXPECT_EQ(layout.HexesIn(400, 400, Rect(0, 0, 1, 1)), Rect(0, 50, 1, 51));
}

// The reader takes the sampled cells of a pixel row in one run; past the end of a file that
// stopped early it reads cell 0, as the store does.
TEST(OverviewLayout, ReaderTakesTheSampledCellsAndZeroPastTheEnd)
{
    TempDir dir;
    const std::string path = dir.file("map.scratch");
    MapStore store;
    ASSERT_TRUE(store.Open(path, 6, 4));
    std::vector<BYTE> cells;
    for (int i = 0; i < 6 * 3; ++i)  // the last row missing
        cells.push_back(static_cast<BYTE>(i + 1));
    store.AppendBlock(cells.data(), static_cast<unsigned>(cells.size()));
    store.Flush();

    const OverviewLayout half = OverviewLayout::Fit(6, 4, 3, 2);
    ASSERT_EQ(half.ImageWidth(), 3);
    ASSERT_EQ(half.ImageHeight(), 2);
    OverviewReader reader;
    ASSERT_TRUE(reader.Open(path, half));
    BYTE row[3] = {};
    reader.ReadPixels(1, 0, 3, row);  // map row 2: cells 13 .. 18
    EXPECT_EQ(std::vector<BYTE>(row, row + 3), (std::vector<BYTE>{13, 15, 17}));
    reader.ReadPixels(0, 1, 3, row);
    EXPECT_EQ(std::vector<BYTE>(row, row + 2), (std::vector<BYTE>{3, 5}));

    const OverviewLayout whole = OverviewLayout::Fit(6, 4, 60, 40);
    ASSERT_TRUE(reader.Open(path, whole));
    BYTE last[6] = {9, 9, 9, 9, 9, 9};
    reader.ReadPixels(3, 0, 6, last);
    EXPECT_EQ(std::vector<BYTE>(last, last + 6), std::vector<BYTE>(6, 0));

    FileException error(FileException::none, 0, "", "");
    EXPECT_FALSE(reader.Open(dir.file("missing"), whole, &error));
    EXPECT_NE(error.GetCause(), FileException::none);
}

TEST(OverviewSelection, TheOutlineFollowsTheSampledHexesAtThePicturesScale)
{
    // One pixel a hex: columns 1 to 3 of rows 1 and 2, less hex (2, 2).
    const OverviewLayout small = OverviewLayout::Fit(6, 4, 60, 40);
    ASSERT_EQ(small.ImageWidth(), 6);
    const SelectionStorage storage;
    const Selection notched =
        Selection::Rectangle(6, 4, {1, 1}, {3, 2}).WithoutRectangle({2, 2}, {2, 2}, storage);
    EXPECT_EQ(SelectionOutline(small, notched),
              (std::vector<PixelEdge>{{1, 1, 4, 1},  // the top, joined
                                      {1, 1, 1, 2},
                                      {4, 1, 4, 2},
                                      {2, 2, 3, 2},  // the notch's top
                                      {1, 2, 1, 3},
                                      {2, 2, 2, 3},
                                      {3, 2, 3, 3},
                                      {4, 2, 4, 3},
                                      {1, 3, 2, 3},
                                      {3, 3, 4, 3}}));

    // A huge map seen small: a pixel row a sampled map row, the whole map its border.
    const OverviewLayout big = OverviewLayout::Fit(40000, 40000, 100, 100);
    ASSERT_EQ(big.ImageHeight(), 100);
    const std::vector<PixelEdge> all = SelectionOutline(big, Selection::All(40000, 40000));
    EXPECT_EQ(all.front(), (PixelEdge{0, 0, 100, 0}));
    EXPECT_EQ(all.back(), (PixelEdge{0, 100, 100, 100}));
    EXPECT_EQ(all.size(), 2u + 2 * 100);
    EXPECT_TRUE(SelectionOutline(big, Selection::None(40000, 40000)).empty());
}

}  // namespace
