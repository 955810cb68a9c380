#pragma once
// The overview's geometry and its reading of the map, without Qt: the picture has at most one
// pixel a hex and at most kOverviewMaxSide pixels a side, and each pixel holds the cell of the
// hex at the top-left of the block of hexes it covers. So a pixel row shows one map row and a
// pixel column one map column: building reads only the sampled rows, each in one run, and a
// changed hex touches a pixel only when it is a sampled one.

#include <cstdint>
#include <vector>

#include "platform/file.h"
#include "platform/geometry.h"
#include "platform/types.h"

// About a large screen's dock at a high pixel ratio; the picture's bytes stay at 4 MiB.
inline constexpr int kOverviewMaxSide = 2048;

class COverviewLayout {
public:
    COverviewLayout() = default;
    // The picture of a W x H map fitted into a box of device pixels, keeping the map's aspect
    // ratio: never more pixels than hexes, nor than kOverviewMaxSide a side.
    static COverviewLayout Fit(int nMapWidth, int nMapHeight, int nBoxWidth, int nBoxHeight);

    bool IsEmpty() const { return m_nImageWidth <= 0 || m_nImageHeight <= 0; }
    int MapWidth() const { return m_nMapWidth; }
    int MapHeight() const { return m_nMapHeight; }
    int ImageWidth() const { return m_nImageWidth; }
    int ImageHeight() const { return m_nImageHeight; }

    // The hex whose cell pixel column px or pixel row py shows.
    int SampleColumn(int px) const { return Scale(px, m_nMapWidth, m_nImageWidth); }
    int SampleRow(int py) const { return Scale(py, m_nMapHeight, m_nImageHeight); }
    // The pixels that show a hex of the box (in hexes, right and bottom outside it); empty
    // when none of its hexes is sampled.
    CRect PixelsOf(const CRect& hexes) const;

    // Where the whole map is drawn in a box of device pixels: fitted, keeping the aspect ratio,
    // centred. The picture is stretched onto it (a small map's pixels grow into blocks).
    CRect TargetIn(int nBoxWidth, int nBoxHeight) const;
    // The hex under a device pixel of such a box; points beside the map are taken to its edge.
    CPoint HexAt(int nBoxWidth, int nBoxHeight, double dx, double dy) const;
    // The box of hexes (right and bottom outside) as a rectangle of device pixels of the box.
    CRect HexesIn(int nBoxWidth, int nBoxHeight, const CRect& hexes) const;
    // Where the picture's pixels of the box (right and bottom outside) begin and end on such a
    // box; empty when the box shows no map.
    CRect PicturePixelsIn(int nBoxWidth, int nBoxHeight, const CRect& pixels) const;

    bool operator==(const COverviewLayout&) const = default;

private:
    static int Scale(int n, int to, int from)
    {
        return static_cast<int>(static_cast<std::int64_t>(n) * to / from);
    }
    // The first pixel whose sample is at least `hex`.
    static int FirstPixelFrom(int hex, int mapSide, int imageSide);

    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
};

// Reads the sampled cells of the map's pixel rows through a descriptor of its own, so that it
// may run on any thread beside the editor's store. A file shorter than the map (a load that
// stopped early) reads as cell 0 past its end, as the store does.
class COverviewReader {
public:
    // Opens the scratch (or map file) read-only; false, with the reason in `error`, if it
    // cannot be opened.
    bool Open(const std::string& path, const COverviewLayout& layout,
              CFileException* error = nullptr);
    void Close() { m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }
    const COverviewLayout& Layout() const { return m_layout; }

    // Pixels [px0, px1) of pixel row py: one read of the row's run of hexes from the first
    // sampled one to the last. Only the sampled rows are read: reading the rows between in
    // bigger reads to save calls was measured slower, even for maps of modest width. Throws
    // CFileException.
    void ReadPixels(int py, int px0, int px1, BYTE* pixels);

private:
    CFile m_file;
    COverviewLayout m_layout;
    std::vector<int> m_columns;  // the sampled column of each pixel column, worked out once
    std::vector<BYTE> m_run;
};
