// SPDX-License-Identifier: MIT
#include "view/qt/image_text_surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "view/qt/view_font.h"

namespace {

// Draws solid rectangles, text and ready-made tiles straight into the 32-bit pixels of a QImage.
// Part of the picture may be a ring, an area whose pixels are stored rotated by a shift, so the
// picture is cut into pieces that each have one shift. Setting the image, clip or ring rebuilds
// that list; setting the image also drops the other two, so it comes first. ForEachPiece then runs
// a drawing step per piece, with coordinates moved to where the pixels are stored and m_bounds
// limiting what may be written. Tiles are drawn once, through a surface on their own memory, and
// copied from then on if fully covered.
std::uint32_t ToPixel(COLORREF color)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
           static_cast<std::uint32_t>(GetBValue(color));
}

// A tile's row: at small sizes a handful of pixels, which copies of a fixed size move without
// a call to memcpy.
void CopyRow(std::uint32_t* to, const std::uint32_t* from, int count)
{
    constexpr int kChunk = 4;
    int x = 0;
    for (; x + kChunk <= count; x += kChunk)
        std::memcpy(to + x, from + x, kChunk * sizeof(std::uint32_t));
    // At most three pixels remain. For a count of 7 the loop moves 0 to 3, case 3 moves pixel 6,
    // and the fall through moves 4 and 5.
    switch (count - x) {
    case 3:
        to[x + 2] = from[x + 2];
        [[fallthrough]];
    case 2:
        std::memcpy(to + x, from + x, 2 * sizeof(std::uint32_t));
        break;
    case 1:
        to[x] = from[x];
        break;
    default:
        break;
    }
}

// Draws the pieces onto a picture of their box and finds whether they cover all of it: the
// picture starts with alpha 0, which no glyph pixel has.
void MakeTile(const Font& font, ViewFont::Tile& tile, const TextPiece* pieces, std::size_t count)
{
    // Set before anything can return, so that a tile with an empty box is not worked out again on
    // each draw.
    tile.made = true;
    Rect box = count > 0 ? pieces[0].rect : Rect();
    for (std::size_t i = 1; i < count; ++i) {
        const Rect& r = pieces[i].rect;
        box = Rect(std::min(box.left, r.left), std::min(box.top, r.top),
                    std::max(box.right, r.right), std::max(box.bottom, r.bottom));
    }
    if (box.IsRectEmpty())
        return;
    tile.box = box;
    tile.pixels.assign(static_cast<std::size_t>(box.Width()) * box.Height(), 0u);
    // The QImage uses the tile's vector as its memory without copying it, so the vector must not
    // be resized while the picture and its surface are drawing.
    QImage picture(reinterpret_cast<uchar*>(tile.pixels.data()), box.Width(), box.Height(),
                   box.Width() * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    ImageTextSurface surface(&picture);
    for (std::size_t i = 0; i < count; ++i) {
        const Rect& r = pieces[i].rect;
        // Pieces are moved so that the corner of their common box falls on pixel (0, 0).
        surface.DrawText(font, pieces[i].text,
                         Rect(r.left - box.left, r.top - box.top, r.right - box.left,
                               r.bottom - box.top),
                         pieces[i].color);
    }
    tile.whole = std::all_of(tile.pixels.begin(), tile.pixels.end(),
                             [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
    // Pixels with gaps are of no use, since copying them would overwrite what lies beneath;
    // DrawTile sees whole unset and draws the pieces instead.
    if (!tile.whole)
        tile.pixels.clear();
}

Rect Moved(const Rect& r, Point by)
{
    return Rect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

}  // namespace

// Cuts the picture into at most eight pieces: four around the ring's area and four within it. They
// don't overlap and together cover the picture, so each pixel is drawn under exactly one shift.
// Expects a shift of at least 0 and less than the area's side in each direction.
int ImageTextSurface::RingPieces(const Rect& image, const Ring& ring, Pieces& pieces)
{
    const Rect area = ring.area.Intersect(image);
    // A ring that is empty, unshifted or partly outside the picture is ignored, and the whole
    // picture is one unshifted piece.
    if (area.IsRectEmpty() || ring.area != area || ring.shift == Point{}) {
        pieces[0] = {image, Point{}};
        return 1;
    }
    int count = 0;
    const auto add = [&](const Rect& rect, Point shift) {
        if (!rect.IsRectEmpty())
            pieces[static_cast<std::size_t>(count++)] = {rect, shift};
    };
    // Around the area: the bands above and below it, whole, and those beside it.
    add(Rect(image.left, image.top, image.right, area.top), Point{});
    add(Rect(image.left, area.bottom, image.right, image.bottom), Point{});
    add(Rect(image.left, area.top, area.left, area.bottom), Point{});
    add(Rect(area.right, area.top, image.right, area.bottom), Point{});
    // Inside it, up to four parts: those the shift leaves in the area, and those it wraps.
    const int splitX = area.right - ring.shift.x;
    const int splitY = area.bottom - ring.shift.y;
    const int w = area.Width();
    const int h = area.Height();
    for (const bool wrapY : {false, true})
        for (const bool wrapX : {false, true})
            add(Rect(wrapX ? splitX : area.left, wrapY ? splitY : area.top,
                      wrapX ? area.right : splitX, wrapY ? area.bottom : splitY),
                Point{ring.shift.x - (wrapX ? w : 0), ring.shift.y - (wrapY ? h : 0)});
    return count;
}

void ImageTextSurface::SetImage(QImage* image)
{
    m_ring = Ring();
    if (image == nullptr || image->isNull()) {
        m_bits = nullptr;
        m_stride = 0;
        m_image = m_clipBox = Rect();
    } else {
        m_bits = reinterpret_cast<std::uint32_t*>(image->bits());
        // The stride counts pixels, not bytes, so the image must have 32 bits a pixel. The pointer
        // is kept, so the image's memory has to outlive the drawing.
        m_stride = static_cast<std::size_t>(image->bytesPerLine()) / sizeof(std::uint32_t);
        m_image = m_clipBox = Rect(0, 0, image->width(), image->height());
    }
    FindPieces();
}

void ImageTextSurface::SetClip(const Rect* clipRect)
{
    // The clip is given in picture coordinates, before any ring shift; null means the whole image.
    m_clipBox = clipRect ? clipRect->Intersect(m_image) : m_image;
    FindPieces();
}

void ImageTextSurface::SetRing(const Ring& ring)
{
    m_ring = ring;
    FindPieces();
}

void ImageTextSurface::FindPieces()
{
    Pieces all;
    const int count = RingPieces(m_image, m_ring, all);
    m_pieceCount = 0;
    for (int i = 0; i < count; ++i) {
        // Clipped before it is moved, as the clip knows nothing of the shift. The bounds are the
        // same part at its stored place. Empty parts are left out, so with an empty clip no pieces
        // remain and nothing is drawn.
        const Rect part = all[static_cast<std::size_t>(i)].rect.Intersect(m_clipBox);
        if (part.IsRectEmpty())
            continue;
        const Point shift = all[static_cast<std::size_t>(i)].shift;
        m_pieces[static_cast<std::size_t>(m_pieceCount)] = {part, shift};
        m_pieceBounds[static_cast<std::size_t>(m_pieceCount)] = Moved(part, shift);
        ++m_pieceCount;
    }
}

// Calls draw once for each piece the rectangle meets, passing the piece's shift. m_bounds and
// m_shift are valid for that call, and draw must clip to m_bounds itself: the moved rectangle
// still has its full size and may reach over pixels of other pieces.
template <class F>
void ImageTextSurface::ForEachPiece(const Rect& rect, F&& draw)
{
    // The overlap test can be left out here because draw finds an empty intersection with m_bounds
    // on its own.
    if (m_pieceCount == 1) {
        // No ring, or a clip within one piece: the common case, a test fewer for each piece.
        m_bounds = m_pieceBounds[0];
        m_shift = m_pieces[0].shift;
        draw(m_shift);
        m_shift = Point{};
        return;
    }
    for (int i = 0; i < m_pieceCount; ++i) {
        const Piece& piece = m_pieces[static_cast<std::size_t>(i)];
        if (rect.Intersect(piece.rect).IsRectEmpty())
            continue;
        m_bounds = m_pieceBounds[static_cast<std::size_t>(i)];
        m_shift = piece.shift;
        draw(piece.shift);
    }
    m_shift = Point{};
}

// Rotates the area's stored pixels back to their plain places and drops the shift, so the picture
// can be read without knowing of the ring.
void ImageTextSurface::StraightenRing()
{
    const Rect area = m_ring.area;
    if (m_bits == nullptr || area.IsRectEmpty() || m_ring.shift == Point{}) {
        m_ring.shift = Point{};
        FindPieces();
        return;
    }
    const std::size_t w = static_cast<std::size_t>(area.Width());
    const std::size_t h = static_cast<std::size_t>(area.Height());
    const std::size_t sx = static_cast<std::size_t>(m_ring.shift.x);
    const std::size_t sy = static_cast<std::size_t>(m_ring.shift.y);
    // A full copy is needed, since rows written early would overwrite pixels that later rows still
    // have to read.
    std::vector<std::uint32_t> copy(w * h);
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(copy.data() + y * w,
                    m_bits + (static_cast<std::size_t>(area.top) + y) * m_stride + area.left,
                    w * sizeof(std::uint32_t));
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint32_t* from = copy.data() + ((y + sy) % h) * w;
        std::uint32_t* to =
            m_bits + (static_cast<std::size_t>(area.top) + y) * m_stride + area.left;
        // Each row is joined from two parts. With a width of 5 and a shift of 2, a stored row D E
        // A B C first gives A B C from position 2, then D E from the start.
        std::memcpy(to, from + sx, (w - sx) * sizeof(std::uint32_t));
        std::memcpy(to + (w - sx), from, sx * sizeof(std::uint32_t));
    }
    m_ring.shift = Point{};
    // The pieces still carry the old shift until they are found again.
    FindPieces();
}

void ImageTextSurface::FillSolidRect(const Rect& rect, COLORREF color)
{
    ForEachPiece(rect, [&](Point shift) { FillAt(Moved(rect, shift), color); });
}

void ImageTextSurface::FillAt(const Rect& rect, COLORREF color)
{
    // Keeps a rectangle that crosses a split within this piece; the rest is filled on the calls
    // for the other pieces.
    const Rect area = rect.Intersect(m_bounds);
    if (area.IsRectEmpty())
        return;
    const std::uint32_t pixel = ToPixel(color);
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = m_bits + static_cast<std::size_t>(y) * m_stride;
        std::fill(row + area.left, row + area.right, pixel);
    }
    Drawn(area);
}

void ImageTextSurface::DrawText(const Font& font, std::string_view text, const Rect& rect,
                                 COLORREF color)
{
    ForEachPiece(rect, [&](Point shift) { DrawTextAt(font, text, Moved(rect, shift), color); });
}

void ImageTextSurface::DrawTextAt(const Font& font, std::string_view text, const Rect& rect,
                                   COLORREF color)
{
    // The cast is unchecked, so the font has to be a ViewFont.
    const auto& viewFont = static_cast<const ViewFont&>(font);
    const int width = viewFont.GetCellWidth();
    const int height = viewFont.GetCellHeight();
    const Rect clip = rect.Intersect(m_bounds);
    if (clip.IsRectEmpty() || width <= 0 || height <= 0)
        return;

    const int top = std::max(rect.top, clip.top);
    // One line of text is drawn, at most a cell high, even if the rectangle is taller; the space
    // below is left as it was.
    const int bottom = std::min(rect.top + height, clip.bottom);
    if (top >= bottom)
        return;
    // The glyphs come already in this colour, so drawing is plain copying, without blending, and
    // replaces the background as well.
    const ViewFont::GlyphTable& glyphs = viewFont.GetGlyphs(color);

    Rect drawn(clip.right, top, clip.left, bottom);  // empty until a cell is copied
    ForEachShownChar(text, [&](int index, char ch) {
        const int cellLeft = rect.left + index * width;
        const int left = std::max(cellLeft, clip.left);
        const int right = std::min(cellLeft + width, clip.right);
        if (left >= right)
            return;
        // Starts past the part of the cell that is clipped off. With cells 8 wide from 10 and a
        // clip from 20, the first cell ends at 18 and is skipped, and the second, from 18, is
        // copied from its column 2.
        const std::uint32_t* from = viewFont.GetGlyphCell(glyphs, static_cast<unsigned char>(ch)) +
                                    static_cast<std::size_t>(top - rect.top) * width +
                                    (left - cellLeft);
        std::uint32_t* to = m_bits + static_cast<std::size_t>(top) * m_stride + left;
        // Rows of a handful of pixels: a plain loop beats a call to memcpy.
        const int count = right - left;
        for (int y = top; y < bottom; ++y, from += width, to += m_stride)
            for (int x = 0; x < count; ++x)
                to[x] = from[x];
        drawn.left = std::min(drawn.left, left);
        drawn.right = std::max(drawn.right, right);
    });
    if (!drawn.IsRectEmpty())
        Drawn(drawn);
}

// The pieces are not compared with those the tile was made from, so a key must stand for the same
// pieces each time with a given font; otherwise the earlier picture is drawn.
void ImageTextSurface::DrawTile(const Font& font, unsigned key, const TextPiece* pieces,
                                 std::size_t pieceCount, Point corner)
{
    ViewFont::Tile* tile = static_cast<const ViewFont&>(font).GetTile(key);
    if (tile != nullptr && !tile->made)
        MakeTile(font, *tile, pieces, pieceCount);
    // Without a tile, or with one that has gaps, the base class takes over with the pieces
    // themselves.
    if (tile == nullptr || !tile->whole) {
        TextSurface::DrawTile(font, key, pieces, pieceCount, corner);
        return;
    }

    const Rect& box = tile->box;
    // The box need not begin at (0, 0), so it is moved first to the corner, then by the piece's
    // shift.
    ForEachPiece(Moved(box, corner), [&](Point shift) {
        const Rect rect = Moved(Moved(box, corner), shift);
        const Rect clip = rect.Intersect(m_bounds);
        if (clip.IsRectEmpty())
            return;
        const std::size_t width = static_cast<std::size_t>(box.Width());
        // Skips the rows and columns clipped off at the top and left. The source then advances by
        // the tile's full width, not the clipped one, to stay in the same column.
        const std::uint32_t* from = tile->pixels.data() +
                                    static_cast<std::size_t>(clip.top - rect.top) * width +
                                    (clip.left - rect.left);
        std::uint32_t* to = m_bits + static_cast<std::size_t>(clip.top) * m_stride + clip.left;
        const int count = clip.Width();
        for (int y = clip.top; y < clip.bottom; ++y, from += width, to += m_stride)
            CopyRow(to, from, count);
        Drawn(clip);
    });
}

