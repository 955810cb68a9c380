/*
 * Fits a map into a box of pixels and reads the cells its picture shows. Fit fixes the picture's
 * size; the other methods convert between hexes, picture pixels and box pixels, and those given a
 * box share the centred target from TargetIn, so drawing and pointing agree. COverviewReader takes
 * the layout in Open, which must come before ReadPixels because it fills the column table used
 * there.
 */
#include "view/overview_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The largest W' x H' of the map's aspect that fits into the box, at least 1 x 1.
CSize FitSize(int nMapWidth, int nMapHeight, int nBoxWidth, int nBoxHeight)
{
    // The tighter side decides: a 200 x 100 map in a 100 x 100 box has ratios 0.5 and 1, so it
    // becomes 100 x 50.
    const double scale = std::min(static_cast<double>(nBoxWidth) / nMapWidth,
                                  static_cast<double>(nBoxHeight) / nMapHeight);
    const auto side = [scale](int n, int limit) {
        // A 1000 x 1 map in a 100 x 100 box would round to height 0; the lower bound keeps it at
        // 1. The inner max keeps the bounds in the order std::clamp requires.
        return std::clamp(static_cast<int>(std::lround(n * scale)), 1, std::max(1, limit));
    };
    return {side(nMapWidth, nBoxWidth), side(nMapHeight, nBoxHeight)};
}

// The rectangle, in units of which a side holds sideW x sideH, on the target box.
CRect ScaleOnto(const CRect& target, const CRect& r, int sideW, int sideH)
{
    const auto edge = [](int n, int origin, int length, int side) {
        // An edge depends on its own n alone, so rectangles that share an edge in hexes or pixels
        // still meet after rounding.
        return origin + static_cast<int>(static_cast<std::int64_t>(n) * length / side);
    };
    return {edge(r.left, target.left, target.Width(), sideW),
            edge(r.top, target.top, target.Height(), sideH),
            edge(r.right, target.left, target.Width(), sideW),
            edge(r.bottom, target.top, target.Height(), sideH)};
}

}  // namespace

COverviewLayout COverviewLayout::Fit(int nMapWidth, int nMapHeight, int nBoxWidth, int nBoxHeight)
{
    COverviewLayout layout;
    // Also keeps zero sides out of the divisions in FitSize.
    if (nMapWidth <= 0 || nMapHeight <= 0 || nBoxWidth <= 0 || nBoxHeight <= 0)
        return layout;
    layout.m_nMapWidth = nMapWidth;
    layout.m_nMapHeight = nMapHeight;
    // Never more pixels than hexes: a small map is stretched when drawn, not sampled twice.
    const CSize size = FitSize(nMapWidth, nMapHeight, std::min(nBoxWidth, kOverviewMaxSide),
                               std::min(nBoxHeight, kOverviewMaxSide));
    layout.m_nImageWidth = std::min(size.cx, nMapWidth);
    layout.m_nImageHeight = std::min(size.cy, nMapHeight);
    return layout;
}

int COverviewLayout::FirstPixelFrom(int hex, int mapSide, int imageSide)
{
    if (hex <= 0)
        return 0;
    if (hex >= mapSide)
        return imageSide;
    // Rounds hex * imageSide / mapSide up, the inverse of Scale's rounding down. With 10 hexes on
    // 4 pixels the samples are 0, 2, 5 and 7: hex 3 gives (12 + 9) / 10 = 2, the pixel that shows
    // hex 5.
    return static_cast<int>((static_cast<std::int64_t>(hex) * imageSide + mapSide - 1) / mapSide);
}

CRect COverviewLayout::PixelsOf(const CRect& hexes) const
{
    if (IsEmpty())
        return {};
    // The outside edges convert by the same rule: in that example hexes 3 to 5 give pixels 2 to 2,
    // which is empty, as neither hex 3 nor 4 is sampled.
    const CRect pixels(FirstPixelFrom(hexes.left, m_nMapWidth, m_nImageWidth),
                       FirstPixelFrom(hexes.top, m_nMapHeight, m_nImageHeight),
                       FirstPixelFrom(hexes.right, m_nMapWidth, m_nImageWidth),
                       FirstPixelFrom(hexes.bottom, m_nMapHeight, m_nImageHeight));
    return pixels.IsRectEmpty() ? CRect() : pixels;
}

CRect COverviewLayout::TargetIn(int nBoxWidth, int nBoxHeight) const
{
    if (IsEmpty() || nBoxWidth <= 0 || nBoxHeight <= 0)
        return {};
    // Fitted without the limits Fit applies, so the target may be larger than the picture.
    const CSize size = FitSize(m_nMapWidth, m_nMapHeight, nBoxWidth, nBoxHeight);
    const int left = (nBoxWidth - size.cx) / 2;
    const int top = (nBoxHeight - size.cy) / 2;
    return {left, top, left + size.cx, top + size.cy};
}

CPoint COverviewLayout::HexAt(int nBoxWidth, int nBoxHeight, double dx, double dy) const
{
    const CRect target = TargetIn(nBoxWidth, nBoxHeight);
    if (target.IsRectEmpty())
        return {};
    const auto hex = [](double d, int origin, int length, int hexes) {
        // Clamped while still a double, so a point far off the map cannot overflow the conversion
        // to int.
        const double at = std::floor((d - origin) * hexes / length);
        return static_cast<int>(std::clamp(at, 0.0, hexes - 1.0));
    };
    return {hex(dx, target.left, target.Width(), m_nMapWidth),
            hex(dy, target.top, target.Height(), m_nMapHeight)};
}

CRect COverviewLayout::HexesIn(int nBoxWidth, int nBoxHeight, const CRect& hexes) const
{
    const CRect target = TargetIn(nBoxWidth, nBoxHeight);
    if (target.IsRectEmpty())
        return {};
    CRect rect = ScaleOnto(target, hexes, m_nMapWidth, m_nMapHeight);
    // However small the part seen, it stays visible as at least a pixel.
    rect.right = std::max(rect.right, rect.left + 1);
    rect.bottom = std::max(rect.bottom, rect.top + 1);
    return rect;
}

CRect COverviewLayout::PicturePixelsIn(int nBoxWidth, int nBoxHeight,
                                       const CRect& pixels) const
{
    const CRect target = TargetIn(nBoxWidth, nBoxHeight);
    if (target.IsRectEmpty())
        return {};
    return ScaleOnto(target, pixels, m_nImageWidth, m_nImageHeight);
}

bool COverviewReader::Open(const std::string& path, const COverviewLayout& layout,
                           CFileException* error)
{
    m_file.Close();
    m_layout = layout;
    m_columns.resize(static_cast<std::size_t>(std::max(0, layout.ImageWidth())));
    for (int px = 0; px < layout.ImageWidth(); ++px)
        m_columns[static_cast<std::size_t>(px)] = layout.SampleColumn(px);
    return m_file.Open(path, CFile::modeRead, error);
}

void COverviewReader::ReadPixels(int py, int px0, int px1, BYTE* pixels)
{
    if (px1 <= px0)
        return;
    const int y = m_layout.SampleRow(py);
    const int x0 = m_columns[static_cast<std::size_t>(px0)];
    const int count = m_columns[static_cast<std::size_t>(px1 - 1)] - x0 + 1;
    // One byte a cell, row after row from the start of the file; 64 bits, as the product can
    // exceed an int.
    const auto offset = static_cast<std::uint64_t>(y) * m_layout.MapWidth() + x0;
    // A whole pixel to a hex: the run is the pixels themselves.
    const bool direct = count == px1 - px0;
    BYTE* run = pixels;
    // The picture is never wider than the map, so sampled columns strictly rise and the counts
    // match only when they are consecutive. Otherwise columns 2 and 5 need a run of 4 cells, of
    // which cells 0 and 3 are kept.
    if (!direct) {
        m_run.resize(static_cast<std::size_t>(count));
        run = m_run.data();
    }
    const std::size_t got = m_file.ReadAt(offset, run, static_cast<std::size_t>(count));
    std::memset(run + got, 0, static_cast<std::size_t>(count) - got);
    if (direct)
        return;
    const int* columns = m_columns.data();
    for (int px = px0; px < px1; ++px)
        pixels[px - px0] = run[columns[px] - x0];
}
