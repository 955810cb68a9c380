#pragma once
// A text surface over a QImage of QImage::Format_RGB32: each character is its font's ready cell,
// copied row by row and clipped, so a piece of text costs a few memory copies.

#include <QImage>

#include "platform/text_surface.h"

class CImageTextSurface : public CTextSurface {
public:
    explicit CImageTextSurface(QImage* pImage = nullptr) : m_pImage(pImage) {}
    void SetImage(QImage* pImage) { m_pImage = pImage; }

    void FillSolidRect(const CRect& rect, COLORREF color) override;
    // The font must be a CViewFont.
    void DrawText(const CFont& font, std::string_view text, const CRect& rect,
                  COLORREF color) override;

private:
    CRect Bounds() const;

    QImage* m_pImage = nullptr;
};
