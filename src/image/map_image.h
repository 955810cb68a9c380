// SPDX-License-Identifier: MIT
#pragma once
// A picture of a map: one pixel a hex, or one a block of N x N hexes taking the block's
// top-left hex, in the colours of MapPixelColour. Written as an 8-bit palette PNG in bands of
// rows, each band deflated on its own by a pool of threads while the next is read, so that a
// map of any size costs a few bands per thread of memory.

#include <array>
#include <functional>
#include <string>

#include "model/map_progress.h"
#include "base/types.h"

// Reads `count` cells of row y from column x on, as MapStore::GetRow does.
using MapRowReader = std::function<void(int x, int y, int count, BYTE* cells)>;

// The hexes a picture shows, and how many hexes a side one pixel stands for.
struct MapImageArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int hexesPerPixel = 1;

    // The picture's size: a block cut by the area's edge still gives a pixel.
    int PixelWidth() const { return (width + hexesPerPixel - 1) / hexesPerPixel; }
    int PixelHeight() const { return (height + hexesPerPixel - 1) / hexesPerPixel; }
    // Whether the area is a part of a mapWidth x mapHeight map and the block size is 1 or more.
    bool FitsMap(int mapWidth, int mapHeight) const;
};

// Writes the area's picture to `path` through SaveFile: on any error the target is left as it
// was and FileException names it and the reason. The progress counts pixel rows and may stop
// the work by throwing WorkCancelled. `readRow` and the progress are called on the calling
// thread only, rows in order. `threads` deflate the bands, 0 for MapImageThreads(); the file is
// the same byte for byte whatever their number.
void WriteMapImage(const std::string& path, const MapRowReader& readRow,
                   const MapImageArea& area, MapProgress* progress, int threads = 0);

// The processors this process may run on (its affinity, so that taskset is heeded), 1 or more.
int MapImageThreads();

// The palette entry of each cell value in the pictures WriteMapImage writes.
const std::array<BYTE, 256>& MapImagePaletteIndex();
