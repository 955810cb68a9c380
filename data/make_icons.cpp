// SPDX-License-Identifier: MIT
// Writes the application icon and the map file type's icon into an icon theme folder, as SVGs
// and as a PNG at each size the desktop looks for: <folder>/scalable/apps/<id>.svg,
// <folder>/<N>x<N>/apps/<id>.png, and the same under mimetypes/ for the file type.
// Run by the build, so the installed files are the picture the editor paints.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "res/app_icon.h"
#include "res/images.h"

namespace {

// The file type's icon is a sheet of paper with a folded corner and the application's hex on
// it, in the same 32 x 32 grid as the application icon.
const QPolygonF kSheet({{5, 1}, {21, 1}, {28, 8}, {28, 31}, {5, 31}});
const QPolygonF kFold({{21, 1}, {21, 8}, {28, 8}});
const QRectF kHexOnSheet(6.5, 10, 20, 20);
const QColor kPaper(250, 250, 250);
const QColor kPaperEdge(128, 128, 128);
const char* const kMimeIconName = "application-x-corvane-map";

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WritePng(const QString& path, const QImage& image)
{
    if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QString SvgPoints(const QPolygonF& polygon)
{
    QStringList points;
    for (const QPointF& pt : polygon)
        points << QString("%1,%2").arg(pt.x()).arg(pt.y());
    return points.join(' ');
}

QString MimeIconSvg()
{
    // The application's SVG nested in place: its root element becomes a positioned <svg>.
    QString hex = AppIconSvg(int(kHexOnSheet.width()));
    hex.remove(0, hex.indexOf("<svg"));
    hex.replace("<svg xmlns=\"http://www.w3.org/2000/svg\"",
                QString("<svg x=\"%1\" y=\"%2\"").arg(kHexOnSheet.x()).arg(kHexOnSheet.y()));
    const QString sheet =
        QString("  <polygon points=\"%1\" fill=\"%2\" stroke=\"%3\" stroke-width=\"1\" "
                "stroke-linejoin=\"round\"/>\n"
                "  <polygon points=\"%4\" fill=\"%3\"/>\n")
            .arg(SvgPoints(kSheet), kPaper.name(), kPaperEdge.name(), SvgPoints(kFold));
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                   "viewBox=\"0 0 %1 %1\">\n")
               .arg(kAppIconGrid) +
           sheet + hex + "</svg>\n";
}

QImage MimeIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size > 16);
    const qreal scale = size / qreal(kAppIconGrid);
    p.scale(scale, scale);
    p.setPen(QPen(kPaperEdge, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(kPaper);
    p.drawPolygon(kSheet);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaperEdge);
    p.drawPolygon(kFold);
    // Drawn at the pixel size it lands on, so the small sizes stay sharp.
    p.resetTransform();
    const QRect hex(qRound(kHexOnSheet.x() * scale), qRound(kHexOnSheet.y() * scale),
                    qRound(kHexOnSheet.width() * scale), qRound(kHexOnSheet.height() * scale));
    p.drawImage(hex.topLeft(), AppIconImage(hex.width()));
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: make_icons FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString app = QString(kAppId);
    const QString mime = QString(kMimeIconName);
    if (!Write(folder + "/scalable/apps/" + app + ".svg", AppIconSvg().toUtf8()) ||
        !Write(folder + "/scalable/mimetypes/" + mime + ".svg", MimeIconSvg().toUtf8()))
        return 1;
    for (int size : kAppIconSizes) {
        const QString sized = QString("%1/%2x%2/").arg(folder).arg(size);
        if (!WritePng(sized + "apps/" + app + ".png", AppIconImage(size)) ||
            !WritePng(sized + "mimetypes/" + mime + ".png", MimeIconImage(size)))
            return 1;
    }
    return 0;
}
