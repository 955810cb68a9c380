// SPDX-License-Identifier: MIT
// Looks at what an X server shows: waits until the whole screen holds enough pixels of each
// colour asked for, and can keep the picture. The smoke test uses it to see the map drawn.
//
//   screen_probe [--timeout SECONDS] [--save FILE.png] RRGGBB:COUNT ...
//
// Exit status 0 when every colour is there, 1 when one is still missing at the timeout, 2 for
// wrong arguments or no screen.

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Wanted {
    QRgb colour;
    long long count;
};

std::map<QRgb, long long> Count(const QImage& image, const std::vector<Wanted>& wanted)
{
    std::map<QRgb, long long> counts;
    for (const Wanted& w : wanted)
        counts[w.colour] = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const auto it = counts.find(line[x] | 0xff000000u);
            if (it != counts.end())
                ++it->second;
        }
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int timeoutSeconds = 0;
    QString save;
    std::vector<Wanted> wanted;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--timeout" && i + 1 < args.size()) {
            timeoutSeconds = args[++i].toInt();
        } else if (args[i] == "--save" && i + 1 < args.size()) {
            save = args[++i];
        } else {
            const QStringList parts = args[i].split(':');
            bool okColour = false, okCount = false;
            const uint colour = parts.value(0).toUInt(&okColour, 16);
            const long long count = parts.value(1).toLongLong(&okCount);
            if (parts.size() != 2 || !okColour || !okCount) {
                std::fprintf(stderr, "screen_probe: bad argument %s\n", qPrintable(args[i]));
                return 2;
            }
            wanted.push_back({0xff000000u | colour, count});
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "screen_probe: no screen\n");
        return 2;
    }

    const QDeadlineTimer deadline(timeoutSeconds * 1000);
    for (;;) {
        const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const std::map<QRgb, long long> counts = Count(image, wanted);
        bool all = !image.isNull();
        for (const Wanted& w : wanted)
            all = all && counts.at(w.colour) >= w.count;
        if (all || deadline.hasExpired()) {
            if (!save.isEmpty())
                image.save(save);
            for (const Wanted& w : wanted)
                std::printf("%06x: %lld pixels (at least %lld wanted)\n", w.colour & 0xffffffu,
                            counts.at(w.colour), w.count);
            return all ? 0 : 1;
        }
        QThread::msleep(200);
    }
}
