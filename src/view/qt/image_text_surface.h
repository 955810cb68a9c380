#pragma once
// A text surface over a QImage of QImage::Format_RGB32: each character is its font's ready cell,
// copied row by row and clipped, so a piece of text costs a few memory copies.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/text_surface.h"

class CImageTextSurface : public CTextSurface {
public:
    explicit CImageTextSurface(QImage* pImage = nullptr) { SetImage(pImage); }
    // The surface keeps the image's pixel address: call again whenever the image is replaced,
    // and make no shallow copies of it that outlive a drawing. Takes away the clip.
    void SetImage(QImage* pImage);
    // Drawing shows only inside the rectangle (anywhere on the image when null).
    void SetClip(const CRect* pClip);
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
    CRect GetClipBox() const override { return m_bounds; }

    // Moves the pixels inside the rectangle by dx, dy; those moved out of it are lost and those
    // left uncovered keep their old colour. The clip does not apply.
    void MovePixels(int dx, int dy, const CRect& rect);

private:
    void Drawn(const CRect& rect) const
    {
        if (m_drawnHandler)
            m_drawnHandler(rect);
    }

    std::uint32_t* m_pBits = nullptr;
    std::size_t m_nStride = 0;  // in pixels
    CRect m_image;
    CRect m_bounds;  // the image within the clip
    std::function<void(const CRect&)> m_drawnHandler;
};
