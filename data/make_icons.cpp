// Writes the application icon into an icon theme folder, as the SVG and as a PNG at each size
// the desktop looks for: <folder>/scalable/apps/<id>.svg and <folder>/<N>x<N>/apps/<id>.png.
// Run by the build, so the installed files are the picture the editor paints.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdio>

#include "res/app_icon.h"
#include "res/images.h"

namespace {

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: make_icons FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString(kAppId);
    if (!Write(folder + "/scalable/apps/" + name + ".svg", AppIconSvg().toUtf8()))
        return 1;
    for (int size : kAppIconSizes) {
        const QString path = QString("%1/%2x%2/apps/%3.png").arg(folder).arg(size).arg(name);
        if (!QDir().mkpath(QFileInfo(path).path()) || !AppIconImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
