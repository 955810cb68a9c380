// SPDX-License-Identifier: MIT
#pragma once
// A text surface over a QImage of QImage::Format_RGB32: each character is its font's ready cell,
// copied row by row and clipped, so a piece of text costs a few memory copies.

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "view/text_surface.h"

class ImageTextSurface : public TextSurface {
public:
    // A part of the image stored rotated: the pixel the view calls (x, y) inside `area` lies at
    // (x + shift.x, y + shift.y), wrapped back into the area. A scroll of the area then only
    // changes the shift and moves no pixel; outside the area pixels lie where they are.
    struct Ring {
        Rect area;
        Point shift;  // 0 <= x < the area's width, 0 <= y < its height
    };
    // Where the view's pixels lie in the image: each piece's rectangle, in the view's pixels,
    // lies in the image moved by its shift. The pieces cover the image once.
    struct Piece {
        Rect rect;
        Point shift;
    };
    using Pieces = std::array<Piece, 8>;
    // Fills `pieces` for an image of the size given, and returns how many there are.
    static int RingPieces(const Rect& image, const Ring& ring, Pieces& pieces);

    explicit ImageTextSurface(QImage* image = nullptr) { SetImage(image); }
    // The surface keeps the image's pixel address: call again whenever the image is replaced,
    // and make no shallow copies of it that outlive a drawing. Takes away the clip.
    void SetImage(QImage* image);
    // Drawing shows only inside the rectangle (anywhere on the image when null).
    void SetClip(const Rect* clipRect);
    // Every surface over the image must be given the same ring; none when its area is empty.
    // Drawing and the rectangles reported drawn are in the view's pixels, as without a ring.
    void SetRing(const Ring& ring);
    const Ring& GetRing() const { return m_ring; }
    // Moves the ring's pixels to where the view has them, the shift then 0: for whoever reads
    // the image itself.
    void StraightenRing();
    // Called after each drawing that wrote pixels, with the rectangle around them.
    void SetDrawnHandler(std::function<void(const Rect&)> handler)
    {
        m_drawnHandler = std::move(handler);
    }

    void FillSolidRect(const Rect& rect, COLORREF color) override;
    // The font must be a ViewFont.
    void DrawText(const Font& font, std::string_view text, const Rect& rect,
                  COLORREF color) override;
    // A tile whose pieces cover their box is drawn once and then copied, row by row.
    void DrawTile(const Font& font, unsigned key, const TextPiece* pieces, std::size_t pieceCount,
                  Point corner) override;
    Rect GetClipBox() const override { return m_clipBox; }

private:
    void Drawn(const Rect& rect) const
    {
        if (m_drawnHandler)
            m_drawnHandler(Rect(rect.left - m_shift.x, rect.top - m_shift.y,
                                 rect.right - m_shift.x, rect.bottom - m_shift.y));
    }
    // The pieces the clip box reaches, each bounded in the image's own pixels.
    void FindPieces();
    // Calls draw(shift) once for each piece the rectangle reaches, with m_bounds that piece's
    // part of the clip box in the image and m_shift its shift.
    template <class F>
    void ForEachPiece(const Rect& rect, F&& draw);
    void FillAt(const Rect& rect, COLORREF color);
    void DrawTextAt(const Font& font, std::string_view text, const Rect& rect, COLORREF color);

    std::uint32_t* m_bits = nullptr;
    std::size_t m_stride = 0;  // in pixels
    Rect m_image;
    Rect m_clipBox;  // the image within the clip, in the view's pixels
    Ring m_ring;
    // The pieces within the clip box: their part of it, in the view's pixels, and their shift.
    Pieces m_pieces;
    std::array<Rect, 8> m_pieceBounds;  // the same in the image's pixels
    int m_pieceCount = 0;
    // While drawing a piece: its part of the clip box in the image, and its shift.
    Rect m_bounds;
    Point m_shift;
    std::function<void(const Rect&)> m_drawnHandler;
};
