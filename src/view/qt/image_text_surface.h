#pragma once
// A text surface over a QImage of QImage::Format_RGB32: each character is its font's ready cell,
// copied row by row and clipped, so a piece of text costs a few memory copies.

#include <QImage>

#include <cstddef>
#include <cstdint>

#include "platform/text_surface.h"

class CImageTextSurface : public CTextSurface {
public:
    explicit CImageTextSurface(QImage* pImage = nullptr) { SetImage(pImage); }
    // The surface keeps the image's pixel address: call again whenever the image is replaced,
    // and make no shallow copies of it that outlive a drawing.
    void SetImage(QImage* pImage);

    void FillSolidRect(const CRect& rect, COLORREF color) override;
    // The font must be a CViewFont.
    void DrawText(const CFont& font, std::string_view text, const CRect& rect,
                  COLORREF color) override;

private:
    std::uint32_t* m_pBits = nullptr;
    std::size_t m_nStride = 0;  // in pixels
    CRect m_bounds;
};
