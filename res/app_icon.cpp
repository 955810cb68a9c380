// SPDX-License-Identifier: MIT
#include "res/app_icon.h"

#include <QTextStream>

namespace {

// Holds the icon as one list of filled and stroked polygons, built on first use, and turns that
// list into SVG text. AppIconSvg walks it in order, so later shapes cover earlier ones, and takes
// the clip path from the first.
QPolygonF Points(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

QString SvgPoints(const QPolygonF& polygon)
{
    QStringList points;
    // {8, 2}, {24, 2} becomes "8,2 24,2".
    for (const QPointF& pt : polygon)
        points << QString("%1,%2").arg(pt.x()).arg(pt.y());
    return points.join(' ');
}

// An unfilled shape must say fill="none", since SVG fills with black by default; a missing stroke
// can be left out, since its default is none.
QString SvgPaint(const IconShape& shape)
{
    QString paint = QString("fill=\"%1\"").arg(shape.fill.isValid() ? shape.fill.name() : "none");
    if (shape.stroke.isValid())
        paint += QString(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
                     .arg(shape.stroke.name())
                     .arg(shape.strokeWidth);
    return paint;
}

}  // namespace

// The hex must stay first, as it is the clip outline here and in AppIconImage. The frame comes
// last and unclipped: its 2-unit stroke straddles the outline, and clipping would cut away the
// outer half.
const std::vector<IconShape>& AppIconShapes()
{
    // A hex of the map seen from the side: shallow and deep water under a wooded hill and a
    // snow-capped mountain, in the colours the map draws them in, inside a light frame.
    static const std::vector<IconShape> shapes = {
        {Points({{8, 2}, {24, 2}, {31, 16}, {24, 30}, {8, 30}, {1, 16}}),
         QColor(0, 0, 0),
         {},
         0,
         false},
        {Points({{0, 20}, {32, 20}, {32, 32}, {0, 32}}), QColor(0, 255, 255), {}, 0, true},
        {Points({{0, 24}, {32, 24}, {32, 32}, {0, 32}}), QColor(0, 0, 200), {}, 0, true},
        {Points({{0, 21}, {10, 13}, {20, 21}}), QColor(0, 150, 0), {}, 0, true},
        {Points({{9, 21}, {18, 6}, {28, 21}}), QColor(150, 150, 0), {}, 0, true},
        {Points({{15, 11}, {18, 6}, {21, 11}, {19.5, 10}, {18, 11.5}, {16.5, 10}}),
         QColor(255, 255, 255),
         {},
         0,
         true},
        {Points({{8, 2}, {24, 2}, {31, 16}, {24, 30}, {8, 30}, {1, 16}}),
         {},
         QColor(192, 192, 192),
         2,
         false},
    };
    return shapes;
}

QString AppIconSvg(int size)
{
    const std::vector<IconShape>& shapes = AppIconShapes();
    QString svg;
    QTextStream out(&svg);
    // `size` sets only width and height; the viewBox stays 32 units, so 256 gives 8 pixels a unit.
    // MimeIconSvg in make_icons finds and replaces this exact "<svg xmlns=..." opening, so keep
    // xmlns first.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << QString(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
               "viewBox=\"0 0 %2 %2\">\n")
               .arg(size)
               .arg(kAppIconGrid)
        << "  <defs>\n    <clipPath id=\"inside\">\n"
        << "      <polygon points=\"" << SvgPoints(shapes.front().outline) << "\"/>\n"
        << "    </clipPath>\n  </defs>\n";
    for (const IconShape& shape : shapes) {
        out << "  <polygon points=\"" << SvgPoints(shape.outline) << "\" " << SvgPaint(shape);
        if (shape.clipped)
            out << " clip-path=\"url(#inside)\"";
        out << "/>\n";
    }
    out << "</svg>\n";
    return svg;
}
