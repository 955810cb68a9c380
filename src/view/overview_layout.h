// SPDX-License-Identifier: MIT
#pragma once
// The overview's geometry and its reading of the map, without Qt: the picture has at most one
// pixel a hex and at most kOverviewMaxSide pixels a side, and each pixel holds the cell of the
// hex at the top-left of the block of hexes it covers. So a pixel row shows one map row and a
// pixel column one map column: building reads only the sampled rows, each in one run, and a
// changed hex touches a pixel only when it is a sampled one.

#include <cstdint>
#include <vector>

#include "platform/file.h"
#include "base/geometry.h"
#include "base/types.h"

// About a large screen's dock at a high pixel ratio; the picture's bytes stay at 4 MiB.
inline constexpr int kOverviewMaxSide = 2048;

class OverviewLayout {
public:
    OverviewLayout() = default;
    // The picture of a W x H map fitted into a box of device pixels, keeping the map's aspect
    // ratio: never more pixels than hexes, nor than kOverviewMaxSide a side.
    static OverviewLayout Fit(int mapWidth, int mapHeight, int boxWidth, int boxHeight);

    bool IsEmpty() const { return m_imageWidth <= 0 || m_imageHeight <= 0; }
    int MapWidth() const { return m_mapWidth; }
    int MapHeight() const { return m_mapHeight; }
    int ImageWidth() const { return m_imageWidth; }
    int ImageHeight() const { return m_imageHeight; }

    // The hex whose cell pixel column px or pixel row py shows.
    int SampleColumn(int px) const { return Scale(px, m_mapWidth, m_imageWidth); }
    int SampleRow(int py) const { return Scale(py, m_mapHeight, m_imageHeight); }
    // The pixels that show a hex of the box (in hexes, right and bottom outside it); empty
    // when none of its hexes is sampled.
    Rect PixelsOf(const Rect& hexes) const;

    // Where the whole map is drawn in a box of device pixels: fitted, keeping the aspect ratio,
    // centred. The picture is stretched onto it (a small map's pixels grow into blocks).
    Rect TargetIn(int boxWidth, int boxHeight) const;
    // The hex under a device pixel of such a box; points beside the map are taken to its edge.
    Point HexAt(int boxWidth, int boxHeight, double dx, double dy) const;
    // The box of hexes (right and bottom outside) as a rectangle of device pixels of the box.
    Rect HexesIn(int boxWidth, int boxHeight, const Rect& hexes) const;
    // Where the picture's pixels of the box (right and bottom outside) begin and end on such a
    // box; empty when the box shows no map.
    Rect PicturePixelsIn(int boxWidth, int boxHeight, const Rect& pixels) const;

    bool operator==(const OverviewLayout&) const = default;

private:
    static int Scale(int n, int to, int from)
    {
        return static_cast<int>(static_cast<std::int64_t>(n) * to / from);
    }
    // The first pixel whose sample is at least `hex`.
    static int FirstPixelFrom(int hex, int mapSide, int imageSide);

    int m_mapWidth = 0;
    int m_mapHeight = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
};

class Selection;

// A side of the picture's pixels between one that shows a selected hex and one that does not
// (or the picture's edge), in pixels: from (x0, y0) to (x1, y1), along a row or a column.
struct PixelEdge {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool operator==(const PixelEdge&) const = default;
};

// The selection's outline at the picture's scale, each pixel standing for its sampled hex:
// one read of the selection's runs a pixel row, whatever its size; the sides along a row are
// joined. Nothing for an empty selection or layout. Throws FileException.
std::vector<PixelEdge> SelectionOutline(const OverviewLayout& layout, const Selection& selection);

// Reads the sampled cells of the map's pixel rows through a descriptor of its own, so that it
// may run on any thread beside the editor's store. A file shorter than the map (a load that
// stopped early) reads as cell 0 past its end, as the store does.
class OverviewReader {
public:
    // Opens the scratch (or map file) read-only; false, with the reason in `error`, if it
    // cannot be opened.
    bool Open(const std::string& path, const OverviewLayout& layout,
              FileException* error = nullptr);
    void Close() { m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }
    const OverviewLayout& Layout() const { return m_layout; }

    // Pixels [px0, px1) of pixel row py: one read of the row's run of hexes from the first
    // sampled one to the last. Only the sampled rows are read: reading the rows between in
    // bigger reads to save calls was measured slower, even for maps of modest width. Throws
    // FileException.
    void ReadPixels(int py, int px0, int px1, BYTE* pixels);

private:
    File m_file;
    OverviewLayout m_layout;
    std::vector<int> m_columns;  // the sampled column of each pixel column, worked out once
    std::vector<BYTE> m_run;
};
