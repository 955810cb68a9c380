#include "view/qt/image_text_surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "view/qt/view_font.h"

namespace {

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
void MakeTile(const CFont& font, CViewFont::Tile& tile, const CTextPiece* pieces, std::size_t count)
{
    tile.made = true;
    CRect box = count > 0 ? pieces[0].rect : CRect();
    for (std::size_t i = 1; i < count; ++i) {
        const CRect& r = pieces[i].rect;
        box = CRect(std::min(box.left, r.left), std::min(box.top, r.top),
                    std::max(box.right, r.right), std::max(box.bottom, r.bottom));
    }
    if (box.IsRectEmpty())
        return;
    tile.box = box;
    tile.pixels.assign(static_cast<std::size_t>(box.Width()) * box.Height(), 0u);
    QImage picture(reinterpret_cast<uchar*>(tile.pixels.data()), box.Width(), box.Height(),
                   box.Width() * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    CImageTextSurface surface(&picture);
    for (std::size_t i = 0; i < count; ++i) {
        const CRect& r = pieces[i].rect;
        surface.DrawText(font, pieces[i].text,
                         CRect(r.left - box.left, r.top - box.top, r.right - box.left,
                               r.bottom - box.top),
                         pieces[i].color);
    }
    tile.whole = std::all_of(tile.pixels.begin(), tile.pixels.end(),
                             [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
    if (!tile.whole)
        tile.pixels.clear();
}

CRect Moved(const CRect& r, CPoint by)
{
    return CRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

}  // namespace

int CImageTextSurface::RingPieces(const CRect& image, const CRing& ring, CPieces& pieces)
{
    const CRect area = ring.area.Intersect(image);
    if (area.IsRectEmpty() || ring.area != area || ring.shift == CPoint{}) {
        pieces[0] = {image, CPoint{}};
        return 1;
    }
    int count = 0;
    const auto add = [&](const CRect& rect, CPoint shift) {
        if (!rect.IsRectEmpty())
            pieces[static_cast<std::size_t>(count++)] = {rect, shift};
    };
    // Around the area: the bands above and below it, whole, and those beside it.
    add(CRect(image.left, image.top, image.right, area.top), CPoint{});
    add(CRect(image.left, area.bottom, image.right, image.bottom), CPoint{});
    add(CRect(image.left, area.top, area.left, area.bottom), CPoint{});
    add(CRect(area.right, area.top, image.right, area.bottom), CPoint{});
    // Inside it, up to four parts: those the shift leaves in the area, and those it wraps.
    const int splitX = area.right - ring.shift.x;
    const int splitY = area.bottom - ring.shift.y;
    const int w = area.Width();
    const int h = area.Height();
    for (const bool wrapY : {false, true})
        for (const bool wrapX : {false, true})
            add(CRect(wrapX ? splitX : area.left, wrapY ? splitY : area.top,
                      wrapX ? area.right : splitX, wrapY ? area.bottom : splitY),
                CPoint{ring.shift.x - (wrapX ? w : 0), ring.shift.y - (wrapY ? h : 0)});
    return count;
}

void CImageTextSurface::SetImage(QImage* pImage)
{
    m_ring = CRing();
    if (pImage == nullptr || pImage->isNull()) {
        m_pBits = nullptr;
        m_nStride = 0;
        m_image = m_clipBox = CRect();
    } else {
        m_pBits = reinterpret_cast<std::uint32_t*>(pImage->bits());
        m_nStride = static_cast<std::size_t>(pImage->bytesPerLine()) / sizeof(std::uint32_t);
        m_image = m_clipBox = CRect(0, 0, pImage->width(), pImage->height());
    }
    FindPieces();
}

void CImageTextSurface::SetClip(const CRect* pClip)
{
    m_clipBox = pClip ? pClip->Intersect(m_image) : m_image;
    FindPieces();
}

void CImageTextSurface::SetRing(const CRing& ring)
{
    m_ring = ring;
    FindPieces();
}

void CImageTextSurface::FindPieces()
{
    CPieces all;
    const int count = RingPieces(m_image, m_ring, all);
    m_nPieces = 0;
    for (int i = 0; i < count; ++i) {
        const CRect part = all[static_cast<std::size_t>(i)].rect.Intersect(m_clipBox);
        if (part.IsRectEmpty())
            continue;
        const CPoint shift = all[static_cast<std::size_t>(i)].shift;
        m_pieces[static_cast<std::size_t>(m_nPieces)] = {part, shift};
        m_pieceBounds[static_cast<std::size_t>(m_nPieces)] = Moved(part, shift);
        ++m_nPieces;
    }
}

template <class F>
void CImageTextSurface::ForEachPiece(const CRect& rect, F&& draw)
{
    if (m_nPieces == 1) {
        // No ring, or a clip within one piece: the common case, a test fewer for each piece.
        m_bounds = m_pieceBounds[0];
        m_shift = m_pieces[0].shift;
        draw(m_shift);
        m_shift = CPoint{};
        return;
    }
    for (int i = 0; i < m_nPieces; ++i) {
        const CPiece& piece = m_pieces[static_cast<std::size_t>(i)];
        if (rect.Intersect(piece.rect).IsRectEmpty())
            continue;
        m_bounds = m_pieceBounds[static_cast<std::size_t>(i)];
        m_shift = piece.shift;
        draw(piece.shift);
    }
    m_shift = CPoint{};
}

void CImageTextSurface::StraightenRing()
{
    const CRect area = m_ring.area;
    if (m_pBits == nullptr || area.IsRectEmpty() || m_ring.shift == CPoint{}) {
        m_ring.shift = CPoint{};
        FindPieces();
        return;
    }
    const std::size_t w = static_cast<std::size_t>(area.Width());
    const std::size_t h = static_cast<std::size_t>(area.Height());
    const std::size_t sx = static_cast<std::size_t>(m_ring.shift.x);
    const std::size_t sy = static_cast<std::size_t>(m_ring.shift.y);
    std::vector<std::uint32_t> copy(w * h);
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(copy.data() + y * w,
                    m_pBits + (static_cast<std::size_t>(area.top) + y) * m_nStride + area.left,
                    w * sizeof(std::uint32_t));
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint32_t* from = copy.data() + ((y + sy) % h) * w;
        std::uint32_t* to =
            m_pBits + (static_cast<std::size_t>(area.top) + y) * m_nStride + area.left;
        std::memcpy(to, from + sx, (w - sx) * sizeof(std::uint32_t));
        std::memcpy(to + (w - sx), from, sx * sizeof(std::uint32_t));
    }
    m_ring.shift = CPoint{};
    FindPieces();
}

void CImageTextSurface::FillSolidRect(const CRect& rect, COLORREF color)
{
    ForEachPiece(rect, [&](CPoint shift) { FillAt(Moved(rect, shift), color); });
}

void CImageTextSurface::FillAt(const CRect& rect, COLORREF color)
{
    const CRect area = rect.Intersect(m_bounds);
    if (area.IsRectEmpty())
        return;
    const std::uint32_t pixel = ToPixel(color);
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = m_pBits + static_cast<std::size_t>(y) * m_nStride;
        std::fill(row + area.left, row + area.right, pixel);
    }
    Drawn(area);
}

void CImageTextSurface::DrawText(const CFont& font, std::string_view text, const CRect& rect,
                                 COLORREF color)
{
    ForEachPiece(rect, [&](CPoint shift) { DrawTextAt(font, text, Moved(rect, shift), color); });
}

void CImageTextSurface::DrawTextAt(const CFont& font, std::string_view text, const CRect& rect,
                                   COLORREF color)
{
    const auto& viewFont = static_cast<const CViewFont&>(font);
    const int width = viewFont.GetCellWidth();
    const int height = viewFont.GetCellHeight();
    const CRect clip = rect.Intersect(m_bounds);
    if (clip.IsRectEmpty() || width <= 0 || height <= 0)
        return;

    const int top = std::max(rect.top, clip.top);
    const int bottom = std::min(rect.top + height, clip.bottom);
    if (top >= bottom)
        return;
    const CViewFont::GlyphTable& glyphs = viewFont.GetGlyphs(color);

    CRect drawn(clip.right, top, clip.left, bottom);  // empty until a cell is copied
    ForEachShownChar(text, [&](int index, char ch) {
        const int cellLeft = rect.left + index * width;
        const int left = std::max(cellLeft, clip.left);
        const int right = std::min(cellLeft + width, clip.right);
        if (left >= right)
            return;
        const std::uint32_t* from = viewFont.GetGlyphCell(glyphs, static_cast<unsigned char>(ch)) +
                                    static_cast<std::size_t>(top - rect.top) * width +
                                    (left - cellLeft);
        std::uint32_t* to = m_pBits + static_cast<std::size_t>(top) * m_nStride + left;
        // Rows of a handful of pixels: a plain loop beats a call to memcpy.
        const int count = right - left;
        for (int y = top; y < bottom; ++y, from += width, to += m_nStride)
            for (int x = 0; x < count; ++x)
                to[x] = from[x];
        drawn.left = std::min(drawn.left, left);
        drawn.right = std::max(drawn.right, right);
    });
    if (!drawn.IsRectEmpty())
        Drawn(drawn);
}

void CImageTextSurface::DrawTile(const CFont& font, unsigned nKey, const CTextPiece* pPieces,
                                 std::size_t nCount, CPoint corner)
{
    CViewFont::Tile* tile = static_cast<const CViewFont&>(font).GetTile(nKey);
    if (tile != nullptr && !tile->made)
        MakeTile(font, *tile, pPieces, nCount);
    if (tile == nullptr || !tile->whole) {
        CTextSurface::DrawTile(font, nKey, pPieces, nCount, corner);
        return;
    }

    const CRect& box = tile->box;
    ForEachPiece(Moved(box, corner), [&](CPoint shift) {
        const CRect rect = Moved(Moved(box, corner), shift);
        const CRect clip = rect.Intersect(m_bounds);
        if (clip.IsRectEmpty())
            return;
        const std::size_t width = static_cast<std::size_t>(box.Width());
        const std::uint32_t* from = tile->pixels.data() +
                                    static_cast<std::size_t>(clip.top - rect.top) * width +
                                    (clip.left - rect.left);
        std::uint32_t* to = m_pBits + static_cast<std::size_t>(clip.top) * m_nStride + clip.left;
        const int count = clip.Width();
        for (int y = clip.top; y < clip.bottom; ++y, from += width, to += m_nStride)
            CopyRow(to, from, count);
        Drawn(clip);
    });
}

