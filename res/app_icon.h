// SPDX-License-Identifier: MIT
#pragma once
// The application icon as a list of shapes in a 32 x 32 grid: the editor paints it (AppIcon,
// AppIconImage) and the build writes it out as the installed SVG and PNGs, so that the menu's
// icon and the window's are one picture.

#include <QColor>
#include <QPolygonF>
#include <QString>
#include <vector>

inline constexpr int kAppIconGrid = 32;
// The installed icon's name, also the desktop entry's and the metainfo's id (CMakeLists.txt).
inline constexpr const char* kAppId = CORVANE_APP_ID;
// The sizes of the installed PNGs, largest first.
inline constexpr int kAppIconSizes[] = {256, 128, 64, 48, 32, 16};

struct IconShape {
    QPolygonF outline;
    QColor fill;    // invalid: not filled
    QColor stroke;  // invalid: no outline
    qreal strokeWidth;
    bool clipped;  // drawn only inside the first shape
};

const std::vector<IconShape>& AppIconShapes();
// The same shapes as an SVG document of `size` x `size` pixels.
QString AppIconSvg(int size = 256);
