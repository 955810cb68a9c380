// SPDX-License-Identifier: MIT
#include "view/overview_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/selection.h"

namespace {

// The largest W' x H' of the map's aspect that fits into the box, at least 1 x 1.
Size FitSize(int mapWidth, int mapHeight, int boxWidth, int boxHeight)
{
    // The smaller ratio decides, so that both sides fit: a 1000 x 500 map in a 300 x 300 box has
    // ratios 0.3 and 0.6, and becomes 300 x 150.
    const double scale = std::min(static_cast<double>(boxWidth) / mapWidth,
                                  static_cast<double>(boxHeight) / mapHeight);
    const auto side = [scale](int n, int limit) {
        // A very long map would round its short side to 0: 5000 x 1 in 100 x 100 has scale 0.02,
        // and the clamp makes that side 1.
        return std::clamp(static_cast<int>(std::lround(n * scale)), 1, std::max(1, limit));
    };
    return {side(mapWidth, boxWidth), side(mapHeight, boxHeight)};
}

// The rectangle, in units of which a side holds sideW x sideH, on the target box.
Rect ScaleOnto(const Rect& target, const Rect& r, int sideW, int sideH)
{
    const auto edge = [](int n, int origin, int length, int side) {
        // The product is taken in 64 bits because n * length can pass the range of int. Each edge
        // is worked out from its own coordinate alone, so rectangles that share an edge in units
        // share it on the target too, without gap or overlap.
        return origin + static_cast<int>(static_cast<std::int64_t>(n) * length / side);
    };
    return {edge(r.left, target.left, target.Width(), sideW),
            edge(r.top, target.top, target.Height(), sideH),
            edge(r.right, target.left, target.Width(), sideW),
            edge(r.bottom, target.top, target.Height(), sideH)};
}

}  // namespace

OverviewLayout OverviewLayout::Fit(int mapWidth, int mapHeight, int boxWidth, int boxHeight)
{
    OverviewLayout layout;
    // The default layout, with sides of 0, is what IsEmpty recognises; returning it here also
    // keeps zero divisors out of FitSize.
    if (mapWidth <= 0 || mapHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return layout;
    layout.m_mapWidth = mapWidth;
    layout.m_mapHeight = mapHeight;
    // Never more pixels than hexes: a small map is stretched when drawn, not sampled twice.
    const Size size = FitSize(mapWidth, mapHeight, std::min(boxWidth, kOverviewMaxSide),
                               std::min(boxHeight, kOverviewMaxSide));
    // FitSize enlarges a small map to the box, so each side is cut back: a 40 x 30 map in a 400 x
    // 400 box fits as 400 x 300 but gets a 40 x 30 picture.
    layout.m_imageWidth = std::min(size.cx, mapWidth);
    layout.m_imageHeight = std::min(size.cy, mapHeight);
    return layout;
}

int OverviewLayout::FirstPixelFrom(int hex, int mapSide, int imageSide)
{
    if (hex <= 0)
        return 0;
    if (hex >= mapSide)
        return imageSide;
    // Division rounded up, the counterpart of Scale's rounding down. With 10 hexes on 4 pixels the
    // samples are 0, 2, 5 and 7; hex 3 gives (12 + 9) / 10 = 2, the pixel that samples hex 5.
    return static_cast<int>((static_cast<std::int64_t>(hex) * imageSide + mapSide - 1) / mapSide);
}

Rect OverviewLayout::PixelsOf(const Rect& hexes) const
{
    if (IsEmpty())
        return {};
    // An outer edge maps to the first pixel at or past it, which is again an outer edge. With the
    // samples 0, 2, 5 and 7, hexes 3 to 5 give pixels 2 to 2: nothing, as neither hex 3 nor 4 is
    // sampled.
    const Rect pixels(FirstPixelFrom(hexes.left, m_mapWidth, m_imageWidth),
                       FirstPixelFrom(hexes.top, m_mapHeight, m_imageHeight),
                       FirstPixelFrom(hexes.right, m_mapWidth, m_imageWidth),
                       FirstPixelFrom(hexes.bottom, m_mapHeight, m_imageHeight));
    return pixels.IsRectEmpty() ? Rect() : pixels;
}

Rect OverviewLayout::TargetIn(int boxWidth, int boxHeight) const
{
    if (IsEmpty() || boxWidth <= 0 || boxHeight <= 0)
        return {};
    const Size size = FitSize(m_mapWidth, m_mapHeight, boxWidth, boxHeight);
    // An odd pixel left over goes to the right or bottom margin.
    const int left = (boxWidth - size.cx) / 2;
    const int top = (boxHeight - size.cy) / 2;
    return {left, top, left + size.cx, top + size.cy};
}

Point OverviewLayout::HexAt(int boxWidth, int boxHeight, double dx, double dy) const
{
    const Rect target = TargetIn(boxWidth, boxHeight);
    if (target.IsRectEmpty())
        return {};
    const auto hex = [](double d, int origin, int length, int hexes) {
        // Clamped while still a double, so that a point far off the map cannot overflow the
        // conversion to int.
        const double at = std::floor((d - origin) * hexes / length);
        return static_cast<int>(std::clamp(at, 0.0, hexes - 1.0));
    };
    return {hex(dx, target.left, target.Width(), m_mapWidth),
            hex(dy, target.top, target.Height(), m_mapHeight)};
}

Rect OverviewLayout::HexesIn(int boxWidth, int boxHeight, const Rect& hexes) const
{
    const Rect target = TargetIn(boxWidth, boxHeight);
    if (target.IsRectEmpty())
        return {};
    // The hexes are not clipped to the map here, so a box reaching past it gives a rectangle
    // reaching past the target.
    Rect rect = ScaleOnto(target, hexes, m_mapWidth, m_mapHeight);
    // However small the part seen, it stays visible as at least a pixel.
    rect.right = std::max(rect.right, rect.left + 1);
    rect.bottom = std::max(rect.bottom, rect.top + 1);
    return rect;
}

Rect OverviewLayout::PicturePixelsIn(int boxWidth, int boxHeight,
                                       const Rect& pixels) const
{
    const Rect target = TargetIn(boxWidth, boxHeight);
    if (target.IsRectEmpty())
        return {};
    return ScaleOnto(target, pixels, m_imageWidth, m_imageHeight);
}

bool OverviewReader::Open(const std::string& path, const OverviewLayout& layout,
                           FileException* error)
{
    // Closed before the layout changes, so that a failed open cannot leave the old file paired
    // with the new columns.
    m_file.Close();
    m_layout = layout;
    m_columns.resize(static_cast<std::size_t>(std::max(0, layout.ImageWidth())));
    for (int px = 0; px < layout.ImageWidth(); ++px)
        m_columns[static_cast<std::size_t>(px)] = layout.SampleColumn(px);
    return m_file.Open(path, File::modeRead, error);
}

void OverviewReader::ReadPixels(int py, int px0, int px1, BYTE* pixels)
{
    if (px1 <= px0)
        return;
    const int y = m_layout.SampleRow(py);
    const int x0 = m_columns[static_cast<std::size_t>(px0)];
    // From the first sampled hex to the last, both included. With columns 0, 2, 5 and 7, pixels 1
    // to 4 read 7 - 2 + 1 = 6 cells and keep those at 0, 3 and 5 of the run.
    const int count = m_columns[static_cast<std::size_t>(px1 - 1)] - x0 + 1;
    const auto offset = static_cast<std::uint64_t>(y) * m_layout.MapWidth() + x0;
    // A whole pixel to a hex: the run is the pixels themselves.
    const bool direct = count == px1 - px0;
    BYTE* run = pixels;
    // The picture is never wider than the map, so sampled columns rise by at least one a pixel,
    // and equal counts mean that no hex is skipped.
    if (!direct) {
        m_run.resize(static_cast<std::size_t>(count));
        run = m_run.data();
    }
    const std::size_t got = m_file.ReadAt(offset, run, static_cast<std::size_t>(count));
    // The tail has to be cleared because m_run still holds cells of earlier reads.
    std::memset(run + got, 0, static_cast<std::size_t>(count) - got);
    if (direct)
        return;
    const int* columns = m_columns.data();
    for (int px = px0; px < px1; ++px)
        pixels[px - px0] = run[columns[px] - x0];
}

std::vector<PixelEdge> SelectionOutline(const OverviewLayout& layout, const Selection& selection)
{
    std::vector<PixelEdge> edges;
    if (layout.IsEmpty() || selection.IsEmpty())
        return edges;
    const int width = layout.ImageWidth();
    const int height = layout.ImageHeight();
    // Which pixels of a row show a selected hex; the rows above and below the picture none.
    std::vector<char> above(static_cast<std::size_t>(width), 0);
    std::vector<char> row(static_cast<std::size_t>(width), 0);
    std::vector<SelectionRun> runs;
    const auto read = [&](int py) {
        std::fill(row.begin(), row.end(), 0);
        // The row below the picture stays all zero, which closes the outline of pixels selected in
        // the last row.
        if (py >= height)
            return;
        selection.RowRuns(layout.SampleRow(py), runs);
        // Columns rise with px, so one cursor passes over the runs once; this needs them in order
        // from left to right. Runs 2 to 4 and 7 to 9 over columns 0, 2, 5 and 7 mark 0, 1, 0, 1.
        std::size_t next = 0;
        for (int px = 0; px < width; ++px) {
            const int x = layout.SampleColumn(px);
            while (next < runs.size() && runs[next].x1 <= x)
                ++next;
            row[static_cast<std::size_t>(px)] = next < runs.size() && runs[next].x0 <= x;
        }
    };
    // Goes one row past the picture, for the sides along its bottom.
    for (int py = 0; py <= height; ++py) {
        read(py);
        // Along the top of row py, joined while the change goes on.
        for (int px = 0; px < width;) {
            if (row[static_cast<std::size_t>(px)] == above[static_cast<std::size_t>(px)]) {
                ++px;
                continue;
            }
            const int first = px;
            // Any difference continues the side, whichever row is the selected one, so blocks
            // touching at a corner can share one edge.
            while (px < width &&
                   row[static_cast<std::size_t>(px)] != above[static_cast<std::size_t>(px)])
                ++px;
            edges.push_back({first, py, px, py});
        }
        // Between the pixels of row py.
        if (py < height) {
            char left = 0;
            // The extra step at px == width compares with 0 and closes a pixel selected at the
            // right border.
            for (int px = 0; px <= width; ++px) {
                const char here = px < width ? row[static_cast<std::size_t>(px)] : 0;
                if (here != left)
                    edges.push_back({px, py, px, py + 1});
                left = here;
            }
        }
        // The old contents left in row do no harm, as read clears it first.
        std::swap(above, row);
    }
    return edges;
}
