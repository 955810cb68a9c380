#include "view/qt/image_text_surface.h"

#include <algorithm>
#include <cstring>

#include "view/qt/view_font.h"

namespace {

std::uint32_t ToPixel(COLORREF color)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
           static_cast<std::uint32_t>(GetBValue(color));
}

}  // namespace

CRect CImageTextSurface::Bounds() const
{
    if (m_pImage == nullptr || m_pImage->isNull())
        return CRect();
    return CRect(0, 0, m_pImage->width(), m_pImage->height());
}

void CImageTextSurface::FillSolidRect(const CRect& rect, COLORREF color)
{
    const CRect area = rect.Intersect(Bounds());
    if (area.IsRectEmpty())
        return;
    const std::uint32_t pixel = ToPixel(color);
    if (area == Bounds()) {
        m_pImage->fill(pixel);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(m_pImage->scanLine(y));
        std::fill(row + area.left, row + area.right, pixel);
    }
}

void CImageTextSurface::DrawText(const CFont& font, std::string_view text, const CRect& rect,
                                 COLORREF color)
{
    const auto& viewFont = static_cast<const CViewFont&>(font);
    const int width = viewFont.GetCellWidth();
    const int height = viewFont.GetCellHeight();
    const CRect clip = rect.Intersect(Bounds());
    if (clip.IsRectEmpty() || width <= 0 || height <= 0)
        return;

    const int top = std::max(rect.top, clip.top);
    const int bottom = std::min(rect.top + height, clip.bottom);
    if (top >= bottom)
        return;
    auto* const bits = reinterpret_cast<std::uint32_t*>(m_pImage->bits());
    const std::size_t stride = static_cast<std::size_t>(m_pImage->bytesPerLine()) / 4;

    ForEachShownChar(text, [&](int index, char ch) {
        const int cellLeft = rect.left + index * width;
        const int left = std::max(cellLeft, clip.left);
        const int right = std::min(cellLeft + width, clip.right);
        if (left >= right)
            return;
        const std::uint32_t* glyph =
            viewFont.GetGlyphCell(static_cast<unsigned char>(ch), color);
        const std::size_t count = static_cast<std::size_t>(right - left) * 4;
        for (int y = top; y < bottom; ++y)
            std::memcpy(bits + static_cast<std::size_t>(y) * stride + left,
                        glyph + static_cast<std::size_t>(y - rect.top) * width + (left - cellLeft),
                        count);
    });
}
