// SPDX-License-Identifier: MIT
#pragma once
// The toolbar's pictures and the application icon, drawn by code in the sixteen standard
// colours: no image files to keep in step.

#include <QColor>
#include <QIcon>
#include <QImage>

inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;

// The thirteen terrain pictures, in the order of the terrain codes.
inline constexpr int kFirstTerrainImage = 4;
inline constexpr int kTerrainImageCount = 13;
constexpr bool IsTerrainImage(int index)
{
    return index >= kFirstTerrainImage && index < kFirstTerrainImage + kTerrainImageCount;
}

// The image of toolbar button `index`, counting the buttons (not the separators) in slot order,
// drawn at `ratio` device pixels per point. A terrain picture shows `ink`, the colour the map
// draws that terrain in, on the map's black (white when no colour is given).
QImage ToolbarImage(int index, qreal ratio = 1, const QColor& ink = QColor());
// The button's icon: the same picture, drawn afresh for each size and device pixel ratio asked.
QIcon ToolbarIcon(int index, const QColor& ink = QColor());
// The application icon (res/app_icon.h), at each size the desktop has it in; the document
// icon shows the same picture.
QIcon AppIcon();
QImage AppIconImage(int size);
