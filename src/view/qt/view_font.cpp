// SPDX-License-Identifier: MIT
#include "view/qt/view_font.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ViewFont::ViewFont(int pointSize, const QString& faceName, qreal devicePixelRatio)
    : m_font(faceName)
{
    m_font.setStyleHint(QFont::TypeWriter);
    // Only full hinting rounds the advances to whole pixels, which the text grid relies on.
    m_font.setHintingPreference(QFont::PreferFullHinting);
    // A size of 0 or less keeps Qt's default size, as a font request of height 0 would.
    const qreal points = pointSize > 0 ? pointSize / 10.0 : m_font.pointSizeF();
    // Measured and drawn on images of ratio 1: a point size scaled to the device gives the
    // device's pixels.
    if (points > 0)
        m_font.setPointSizeF(points * (devicePixelRatio > 0 ? devicePixelRatio : 1.0));

    const QFontMetrics metrics(m_font);
    m_ascent = metrics.ascent();
    const Size extent = GetTextExtent("/  ");
    m_cellWidth = extent.cx / 3;
    m_cellHeight = extent.cy;
}

Size ViewFont::GetTextExtent(std::string_view text) const
{
    const QFontMetrics metrics(m_font);
    return Size{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

const ViewFont::GlyphTable& ViewFont::GetGlyphs(COLORREF color) const
{
    for (const auto& table : m_tables)
        if (table->color == color)
            return *table;
    m_tables.push_back(std::make_unique<GlyphTable>());
    m_tables.back()->color = color;
    return *m_tables.back();
}

ViewFont::Tile* ViewFont::GetTile(unsigned key) const
{
    // The view's keys are a cell byte and a few more; a larger key is drawn piece by piece.
    constexpr unsigned kMaxKeys = 4096;
    if (key >= kMaxKeys)
        return nullptr;
    if (key >= m_tiles.size())
        m_tiles.resize(key + 1);
    return &m_tiles[key];
}

void ViewFont::DrawGlyph(GlyphTable& table, unsigned char ch) const
{
    std::vector<std::uint32_t>& cell = table.cells[ch];
    const int width = m_cellWidth;
    const int height = m_cellHeight;
    cell.assign(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0)), 0xFF000000u);
    if (width <= 0 || height <= 0)
        return;

    // Ink that reaches beyond the cell is cut off, so that each cell shows only its character.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setFont(m_font);
        painter.setPen(QColor(GetRValue(table.color), GetGValue(table.color),
                              GetBValue(table.color)));
        painter.drawText(0, m_ascent, QString(QChar(ch)));
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(cell.data() + static_cast<std::size_t>(y) * width, image.constScanLine(y),
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
}
