// SPDX-License-Identifier: MIT
#include "res/images.h"

#include "res/app_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygon>

namespace {

// The colours the icons are drawn in, all from the sixteen standard ones.
const QColor kBlack(0, 0, 0), kMaroon(128, 0, 0), kOlive(128, 128, 0), kNavy(0, 0, 128),
    kSilver(192, 192, 192), kRed(255, 0, 0), kYellow(255, 255, 0), kBlue(0, 0, 255),
    kAqua(0, 255, 255), kWhite(255, 255, 255);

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

// The terrain pictures: each in `ink`, the colour the map draws its terrain in, on the map's
// own black, so that the button shows what painting with it looks like and no light colour
// fades into a light toolbar.
void Ground(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlack);
    p.drawRoundedRect(QRectF(0, 0, kToolbarImageWidth, kToolbarImageHeight), 2, 2);
}

void Hexagon(QPainter& p, const QColor& ink)
{
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygon({{5, 2}, {10, 2}, {13, 7}, {10, 12}, {5, 12}, {2, 7}}));
}

void Tree(QPainter& p, const QColor& ink, int x, int y, int h)
{
    // A black edge keeps trees that overlap apart.
    p.setPen(kBlack);
    p.setBrush(ink);
    p.drawPolygon(QPolygon({{x, y}, {x + h / 2 + 1, y + h}, {x - h / 2 - 1, y + h}}));
    p.fillRect(x, y + h, 1, 2, ink);
}

void Mountain(QPainter& p, const QColor& ink)
{
    p.setPen(ink);
    p.setBrush(ink);
    p.drawPolygon(QPolygon({{1, 13}, {6, 2}, {9, 7}, {11, 5}, {15, 13}}));
    p.setPen(kBlack);
    p.drawLine(9, 7, 7, 11);
    Pixels(p, kWhite, {{6, 3}, {5, 4}, {6, 4}, {7, 4}});
}

void Water(QPainter& p, const QColor& ink)
{
    p.fillRect(1, 2, 14, 11, ink);
    p.setPen(kBlack);
    for (int y : {5, 9})
        for (int x = 1; x < 15; x += 4) {
            p.drawPoint(x + 1, y);
            p.drawPoint(x + 2, y - 1);
            p.drawPoint(x + 3, y);
        }
}

void Rubble(QPainter& p, const QColor& ink)
{
    p.setPen(kBlack);
    p.setBrush(ink);
    p.drawEllipse(1, 8, 6, 5);
    p.drawEllipse(6, 7, 6, 6);
    p.drawEllipse(10, 9, 5, 4);
    p.drawEllipse(3, 3, 6, 5);
    p.drawEllipse(8, 2, 5, 5);
}

void Building(QPainter& p, const QColor& ink)
{
    p.fillRect(3, 1, 10, 13, ink);
    for (int y = 3; y < 12; y += 3)
        for (int x = 5; x < 12; x += 3)
            p.fillRect(x, y, 2, 2, kBlack);
}

void Road(QPainter& p, const QColor& ink)
{
    p.fillRect(0, 3, 16, 9, ink);
    for (int x = 1; x < 16; x += 5)
        p.fillRect(x, 7, 3, 1, kBlack);
}

void Bridge(QPainter& p, const QColor& ink)
{
    p.fillRect(1, 3, 14, 2, ink);
    QPainterPath arch;
    arch.moveTo(1, 13);
    arch.quadTo(8, 1, 15, 13);
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arch);
    p.setPen(ink);
    for (int x : {4, 8, 12})
        p.drawLine(x, 5, x, 8);
}

void Wall(QPainter& p, const QColor& ink)
{
    p.fillRect(1, 2, 14, 11, ink);
    p.setPen(kBlack);
    for (int y = 5; y <= 11; y += 3)
        p.drawLine(1, y, 14, y);
    for (int row = 0; row < 4; ++row)
        for (int x = 4 + (row % 2) * 3; x < 15; x += 6)
            p.drawLine(x, 2 + row * 3, x, 2 + row * 3 + 2);
}

void Flames(QPainter& p, const QColor& ink)
{
    p.setPen(ink);
    p.setBrush(ink);
    p.drawPolygon(
        QPolygon({{2, 13}, {1, 8}, {4, 10}, {5, 3}, {8, 8}, {10, 1}, {12, 9}, {14, 6}, {14, 13}}));
    p.setPen(kBlack);
    p.setBrush(kBlack);
    p.drawPolygon(QPolygon({{6, 13}, {6, 11}, {8, 12}, {9, 9}, {10, 12}, {10, 13}}));
}

void Cloud(QPainter& p, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(1, 6, 6, 6);
    p.drawEllipse(4, 2, 7, 8);
    p.drawEllipse(9, 4, 6, 7);
    p.drawRect(3, 8, 10, 4);
}

void Snowflake(QPainter& p, const QColor& ink)
{
    p.setPen(ink);
    for (const QLine& l : {QLine(8, 1, 8, 13), QLine(3, 4, 13, 10), QLine(3, 10, 13, 4)})
        p.drawLine(l);
    // The tips of each arm, which make a star a snowflake.
    for (const QLine& l : {QLine(6, 2, 10, 2), QLine(6, 12, 10, 12), QLine(2, 6, 4, 3),
                           QLine(12, 3, 14, 6), QLine(2, 8, 4, 11), QLine(12, 11, 14, 8)})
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

// The painting tools: a pencil, a line between two hexes' dots, a rectangle, a tipped paint pot.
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

// The selection tools: a dashed frame, and a wand whose star picks a region.
void Marquee(QPainter& p)
{
    for (int i = 0; i < 14; i += 4) {
        p.fillRect(1 + i, 2, 2, 1, kBlack);
        p.fillRect(1 + i, 12, 2, 1, kBlack);
    }
    for (int i = 0; i < 10; i += 4) {
        p.fillRect(1, 2 + i, 1, 2, kBlack);
        p.fillRect(14, 2 + i, 1, 2, kBlack);
    }
}

void Wand(QPainter& p)
{
    p.setPen(QPen(kBlack, 2));
    p.drawLine(2, 13, 9, 6);
    p.setPen(kOlive);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{11, 0}, {12, 3}, {15, 4}, {12, 5}, {11, 8}, {10, 5}, {7, 4},
                            {10, 3}}));
}

// The picture drawn into an image of `size` device pixels, `ratio` of them a point.
QImage DrawToolbarImage(int index, const QSize& size, qreal ratio, const QColor& ink)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // The painter works in the picture's own 16 x 15 grid whatever the ratio. At one device
    // pixel per point the pictures are pixel art; above it their edges are smoothed.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, ratio != 1);
    // Fills the whole image when the ratio does not give whole pixels.
    p.scale(size.width() / (kToolbarImageWidth * ratio),
            size.height() / (kToolbarImageHeight * ratio));
    if (IsTerrainImage(index))
        Ground(p);
    const QColor colour = ink.isValid() ? ink : kWhite;
    switch (index) {
    case 0: Page(p); break;
    case 1: Folder(p); break;
    case 2: Floppy(p); break;
    case 3: Magnifier(p); break;
    case 4: Hexagon(p, colour); break;
    case 5: Tree(p, colour, 8, 1, 10); break;
    case 6:
        Tree(p, colour, 3, 5, 6);
        Tree(p, colour, 12, 5, 6);
        Tree(p, colour, 8, 1, 9);
        break;
    case 7: Mountain(p, colour); break;
    case 8: Water(p, colour); break;
    case 9: Rubble(p, colour); break;
    case 10: Building(p, colour); break;
    case 11: Road(p, colour); break;
    case 12: Bridge(p, colour); break;
    case 13: Wall(p, colour); break;
    case 14: Flames(p, colour); break;
    case 15: Cloud(p, colour); break;
    case 16: Snowflake(p, colour); break;
    case 18: Question(p); break;
    case 19: Pencil(p); break;
    case 20: Line(p); break;
    case 21: Rectangle(p); break;
    case 22: Bucket(p); break;
    case 23: Marquee(p); break;
    case 24: Wand(p); break;
    default: break;  // 17: the elevation combo's slot, never shown
    }
    return image;
}

// Each button's icon draws its picture at whatever size and scale it is asked for, so that it
// is sharp on every screen, also one at a ratio of its own plugged in later.
class ToolbarIconEngine : public QIconEngine {
public:
    ToolbarIconEngine(int index, const QColor& ink) : m_index(index), m_ink(ink) {}

    QIconEngine* clone() const override { return new ToolbarIconEngine(m_index, m_ink); }

    // The size asked, when it is the picture's own shape but for rounding (QIcon rounds the
    // size times the ratio); else the largest of the picture's shape that fits.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QSize fit =
            QSize(kToolbarImageWidth, kToolbarImageHeight).scaled(size, Qt::KeepAspectRatio);
        const QSize slack = size - fit;
        return slack.width() <= 1 && slack.height() <= 1 ? size : fit;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(kToolbarImageWidth, kToolbarImageHeight)};
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        QRect target(QPoint(), picture.deviceIndependentSize().toSize());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, picture);
    }

    // `size` in device pixels: QIcon asks for the logical size times the screen's ratio, and
    // gives the picture that ratio itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize shown = actualSize(size, mode, state);
        const QString key = QString("corvane-toolbar-%1-%2-%3x%4-%5")
                                .arg(m_index)
                                .arg(m_ink.rgba())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(mode == QIcon::Disabled);
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        QImage image =
            DrawToolbarImage(m_index, shown, qreal(shown.width()) / kToolbarImageWidth, m_ink);
        if (mode == QIcon::Disabled)
            image = Greyed(image);
        image.setDevicePixelRatio(1);
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

private:
    // The disabled look: the picture in pale greys, its shapes still told apart.
    static QImage Greyed(const QImage& picture)
    {
        QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grey = 128 + qGray(line[x]) / 2;
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 3);
            }
        }
        return image;
    }

    int m_index;
    QColor m_ink;
};

}  // namespace

QImage ToolbarImage(int index, qreal ratio, const QColor& ink)
{
    return DrawToolbarImage(
        index, QSize(qRound(kToolbarImageWidth * ratio), qRound(kToolbarImageHeight * ratio)),
        ratio, ink);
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

QIcon ToolbarIcon(int index, const QColor& ink)
{
    return QIcon(new ToolbarIconEngine(index, ink));
}

QIcon AppIcon()
{
    // The sizes the desktop has as files, so that the window shows what the menu shows.
    QIcon icon;
    for (int size : kAppIconSizes)
        icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}
