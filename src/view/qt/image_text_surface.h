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

class CImageTextSurface : public CTextSurface {
public:
    // A part of the image stored rotated: the pixel the view calls (x, y) inside `area` lies at
    // (x + shift.x, y + shift.y), wrapped back into the area. A scroll of the area then only
    // changes the shift and moves no pixel; outside the area pixels lie where they are.
    struct CRing {
        CRect area;
        CPoint shift;  // 0 <= x < the area's width, 0 <= y < its height
    };
    // Where the view's pixels lie in the image: each piece's rectangle, in the view's pixels,
    // lies in the image moved by its shift. The pieces cover the image once.
    struct CPiece {
        CRect rect;
        CPoint shift;
    };
    using CPieces = std::array<CPiece, 8>;
    // Fills `pieces` for an image of the size given, and returns how many there are.
    static int RingPieces(const CRect& image, const CRing& ring, CPieces& pieces);

    explicit CImageTextSurface(QImage* pImage = nullptr) { SetImage(pImage); }
    // The surface keeps the image's pixel address: call again whenever the image is replaced,
    // and make no shallow copies of it that outlive a drawing. Takes away the clip.
    void SetImage(QImage* pImage);
    // Drawing shows only inside the rectangle (anywhere on the image when null).
    void SetClip(const CRect* pClip);
    // Every surface over the image must be given the same ring; none when its area is empty.
    // Drawing and the rectangles reported drawn are in the view's pixels, as without a ring.
    void SetRing(const CRing& ring);
    const CRing& GetRing() const { return m_ring; }
    // Moves the ring's pixels to where the view has them, the shift then 0: for whoever reads
    // the image itself.
    void StraightenRing();
    // Called after each drawing that wrote pixels, with the rectangle around them.
    void SetDrawnHandler(std::function<void(const CRect&)> handler)
    {
        m_drawnHandler = std::move(handler);
    }

    void FillSolidRect(const CRect& rect, COLORREF color) override;
    // The font must be a CViewFont.
    void DrawText(const CFont& font, std::string_view text, const CRect& rect,
                  COLORREF color) override;
    // A tile whose pieces cover their box is drawn once and then copied, row by row.
    void DrawTile(const CFont& font, unsigned nKey, const CTextPiece* pPieces, std::size_t nCount,
                  CPoint corner) override;
    CRect GetClipBox() const override { return m_clipBox; }

private:
    void Drawn(const CRect& rect) const
    {
        if (m_drawnHandler)
            m_drawnHandler(CRect(rect.left - m_shift.x, rect.top - m_shift.y,
                                 rect.right - m_shift.x, rect.bottom - m_shift.y));
    }
    // The pieces the clip box reaches, each bounded in the image's own pixels.
    void FindPieces();
    // Calls draw(shift) once for each piece the rectangle reaches, with m_bounds that piece's
    // part of the clip box in the image and m_shift its shift.
    template <class F>
    void ForEachPiece(const CRect& rect, F&& draw);
    void FillAt(const CRect& rect, COLORREF color);
    void DrawTextAt(const CFont& font, std::string_view text, const CRect& rect, COLORREF color);

    std::uint32_t* m_pBits = nullptr;
    std::size_t m_nStride = 0;  // in pixels
    CRect m_image;
    CRect m_clipBox;  // the image within the clip, in the view's pixels
    CRing m_ring;
    // The pieces within the clip box: their part of it, in the view's pixels, and their shift.
    CPieces m_pieces;
    std::array<CRect, 8> m_pieceBounds;  // the same in the image's pixels
    int m_nPieces = 0;
    // While drawing a piece: its part of the clip box in the image, and its shift.
    CRect m_bounds;
    CPoint m_shift;
    std::function<void(const CRect&)> m_drawnHandler;
};
