#include "res/images.h"

#include "res/app_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QScreen>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace {

// The sixteen standard colours.
const QColor kBlack(0, 0, 0), kMaroon(128, 0, 0), kGreen(0, 128, 0), kOlive(128, 128, 0),
    kNavy(0, 0, 128), kTeal(0, 128, 128), kGrey(128, 128, 128), kSilver(192, 192, 192),
    kRed(255, 0, 0), kLime(0, 255, 0), kYellow(255, 255, 0), kBlue(0, 0, 255), kAqua(0, 255, 255),
    kWhite(255, 255, 255);

void Pixels(QPainter& p, const QColor& c, std::initializer_list<QPoint> points)
{
    p.setPen(c);
    for (const QPoint& pt : points)
        p.drawPoint(pt);
}

void Page(QPainter& p)
{
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

void Folder(QPainter& p)
{
    p.setPen(kBlack);
    p.setBrush(kOlive);
    p.drawPolygon(QPolygon({{1, 3}, {5, 3}, {6, 4}, {11, 4}, {11, 13}, {1, 13}}));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{3, 7}, {15, 7}, {12, 13}, {1, 13}}));
    Pixels(p, kBlack, {{12, 1}, {13, 0}, {14, 1}, {15, 2}});
}

void Floppy(QPainter& p)
{
    p.setPen(kBlack);
    p.setBrush(kNavy);
    p.drawRect(1, 1, 13, 13);
    p.setBrush(kWhite);
    p.drawRect(3, 1, 9, 6);
    p.setBrush(kSilver);
    p.drawRect(4, 10, 7, 4);
    p.fillRect(5, 11, 2, 3, kNavy);
}

void Magnifier(QPainter& p)
{
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kAqua);
    p.drawEllipse(1, 1, 9, 9);
    p.setPen(QPen(kMaroon, 2));
    p.drawLine(9, 9, 14, 13);
}

void Hexagon(QPainter& p)
{
    p.setPen(kBlack);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygon({{4, 1}, {11, 1}, {15, 7}, {11, 13}, {4, 13}, {0, 7}}));
}

void Tree(QPainter& p, int x, int y, int h)
{
    p.setPen(kGreen);
    p.setBrush(kLime);
    p.drawPolygon(QPolygon({{x, y}, {x + h / 2, y + h}, {x - h / 2, y + h}}));
    p.fillRect(x, y + h + 1, 1, 2, kMaroon);
}

void Mountain(QPainter& p)
{
    p.setPen(kOlive);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{0, 13}, {6, 2}, {9, 7}, {11, 5}, {15, 13}}));
    Pixels(p, kWhite, {{6, 3}, {5, 4}, {6, 4}, {7, 4}});
}

void Water(QPainter& p)
{
    p.fillRect(0, 1, 16, 13, kBlue);
    p.setPen(kAqua);
    for (int y : {3, 7, 11})
        for (int x = 0; x < 16; x += 4) {
            p.drawPoint(x + 1, y);
            p.drawPoint(x + 2, y - 1);
            p.drawPoint(x + 3, y);
        }
}

void Rubble(QPainter& p)
{
    p.setPen(kOlive);
    p.setBrush(kYellow);
    p.drawEllipse(1, 9, 5, 4);
    p.drawEllipse(6, 8, 5, 5);
    p.drawEllipse(10, 10, 5, 3);
    p.drawEllipse(4, 5, 5, 4);
    p.drawEllipse(8, 3, 4, 4);
}

void Building(QPainter& p)
{
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawRect(2, 1, 11, 13);
    for (int y = 3; y < 12; y += 3)
        for (int x = 4; x < 12; x += 3)
            p.fillRect(x, y, 2, 2, kNavy);
}

void Road(QPainter& p)
{
    p.fillRect(0, 3, 16, 9, kBlack);
    for (int x = 1; x < 16; x += 4)
        p.fillRect(x, 7, 2, 1, kWhite);
}

void Bridge(QPainter& p)
{
    p.fillRect(0, 3, 16, 2, kBlack);
    QPainterPath arch;
    arch.moveTo(1, 14);
    arch.quadTo(8, 2, 15, 14);
    p.setPen(QPen(kBlack, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arch);
    p.setPen(kBlack);
    for (int x : {4, 8, 12})
        p.drawLine(x, 5, x, 8);
}

void Wall(QPainter& p)
{
    p.fillRect(0, 2, 16, 11, kRed);
    p.setPen(kMaroon);
    for (int y = 2; y <= 12; y += 3)
        p.drawLine(0, y, 15, y);
    for (int row = 0; row < 4; ++row)
        for (int x = (row % 2) * 3; x < 16; x += 6)
            p.drawLine(x, 2 + row * 3, x, 2 + row * 3 + 3);
}

void Flames(QPainter& p)
{
    p.setPen(kMaroon);
    p.setBrush(kRed);
    p.drawPolygon(
        QPolygon({{2, 14}, {1, 8}, {4, 10}, {5, 3}, {8, 8}, {10, 1}, {12, 9}, {14, 6}, {14, 14}}));
    p.setPen(kYellow);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{5, 14}, {5, 11}, {7, 12}, {9, 8}, {10, 12}, {11, 11}, {11, 14}}));
}

void Cloud(QPainter& p)
{
    p.setPen(kGrey);
    p.setBrush(kSilver);
    p.drawEllipse(1, 6, 6, 6);
    p.drawEllipse(4, 3, 7, 7);
    p.drawEllipse(9, 5, 6, 6);
    p.setPen(Qt::NoPen);
    p.drawRect(3, 8, 10, 4);
    p.setPen(kGrey);
    p.drawLine(3, 12, 12, 12);
}

void Snowflake(QPainter& p)
{
    p.setPen(kGrey);
    for (const QLine& l : {QLine(8, 0, 8, 14), QLine(2, 3, 14, 11), QLine(2, 11, 14, 3)})
        p.drawLine(l.translated(1, 1));
    p.setPen(kWhite);
    for (const QLine& l : {QLine(8, 0, 8, 14), QLine(2, 3, 14, 11), QLine(2, 11, 14, 3)})
        p.drawLine(l);
}

void Question(QPainter& p)
{
    p.setPen(kOlive);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{4, 4}, {5, 1}, {10, 1}, {12, 3}, {12, 6}, {9, 8}, {9, 10}, {6, 10},
                            {6, 7}, {9, 5}, {9, 4}, {7, 4}, {7, 5}}));
    p.drawRect(6, 12, 3, 2);
}

// The tools: a pencil, a line between two hexes' dots, a rectangle, a tipped paint pot.
void Pencil(QPainter& p)
{
    p.setPen(kOlive);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{4, 13}, {2, 11}, {11, 2}, {13, 4}}));
    p.setPen(kBlack);
    p.setBrush(kSilver);
    p.drawPolygon(QPolygon({{4, 13}, {2, 11}, {1, 14}}));
    p.fillRect(12, 1, 2, 2, kRed);
}

void Line(QPainter& p)
{
    p.setPen(QPen(kBlack, 2));
    p.drawLine(3, 12, 12, 3);
    p.setPen(kBlack);
    p.setBrush(kRed);
    p.drawRect(1, 10, 3, 3);
    p.drawRect(11, 1, 3, 3);
}

void Rectangle(QPainter& p)
{
    p.setPen(kBlack);
    p.setBrush(kAqua);
    p.drawRect(1, 3, 13, 9);
    p.fillRect(0, 2, 3, 3, kRed);
    p.fillRect(13, 11, 3, 3, kRed);
}

void Bucket(QPainter& p)
{
    p.setPen(kBlack);
    p.setBrush(kSilver);
    p.drawPolygon(QPolygon({{2, 6}, {8, 1}, {14, 7}, {8, 13}}));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygon({{2, 6}, {8, 9}, {14, 7}, {8, 13}}));
    p.fillRect(1, 7, 2, 5, kBlue);
    p.fillRect(1, 12, 3, 2, kBlue);
}

}  // namespace

QImage ToolbarImage(int index, qreal ratio)
{
    const QSize size(qCeil(kToolbarImageWidth * ratio), qCeil(kToolbarImageHeight * ratio));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // The painter works in the picture's own 16 x 15 grid whatever the ratio. At one device
    // pixel per point the pictures are pixel art; above it their edges are smoothed.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, ratio > 1);
    switch (index) {
    case 0: Page(p); break;
    case 1: Folder(p); break;
    case 2: Floppy(p); break;
    case 3: Magnifier(p); break;
    case 4: Hexagon(p); break;
    case 5: Tree(p, 7, 1, 9); break;
    case 6:
        Tree(p, 3, 4, 7);
        Tree(p, 12, 4, 7);
        Tree(p, 8, 1, 9);
        break;
    case 7: Mountain(p); break;
    case 8: Water(p); break;
    case 9: Rubble(p); break;
    case 10: Building(p); break;
    case 11: Road(p); break;
    case 12: Bridge(p); break;
    case 13: Wall(p); break;
    case 14: Flames(p); break;
    case 15: Cloud(p); break;
    case 16: Snowflake(p); break;
    case 18: Question(p); break;
    case 19: Pencil(p); break;
    case 20: Line(p); break;
    case 21: Rectangle(p); break;
    case 22: Bucket(p); break;
    default: break;  // 17: the elevation combo's slot, never shown
    }
    return image;
}

QImage AppIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size > 16);
    p.scale(size / qreal(kAppIconGrid), size / qreal(kAppIconGrid));
    const std::vector<IconShape>& shapes = AppIconShapes();
    QPainterPath inside;
    inside.addPolygon(shapes.front().outline);
    inside.closeSubpath();
    for (const IconShape& shape : shapes) {
        p.setClipPath(inside);
        p.setClipping(shape.clipped);
        p.setPen(shape.stroke.isValid()
                     ? QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine, Qt::FlatCap,
                            Qt::RoundJoin)
                     : QPen(Qt::NoPen));
        p.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
        p.drawPolygon(shape.outline);
    }
    return image;
}

QIcon ToolbarIcon(int index)
{
    // Pictures for the usual ratios and for every screen there is, so that the icon need not
    // blow up a smaller one; Qt picks the one that fits and makes the disabled look from it.
    std::vector<qreal> ratios = {1, 2, 3};
    for (const QScreen* screen : QGuiApplication::screens())
        if (std::none_of(ratios.begin(), ratios.end(),
                         [&](qreal r) { return qFuzzyCompare(r, screen->devicePixelRatio()); }))
            ratios.push_back(screen->devicePixelRatio());
    QIcon icon;
    for (qreal ratio : ratios)
        icon.addPixmap(QPixmap::fromImage(ToolbarImage(index, ratio)));
    return icon;
}

QIcon AppIcon()
{
    // The sizes the desktop has as files, so that the window shows what the menu shows.
    QIcon icon;
    for (int size : kAppIconSizes)
        icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}
