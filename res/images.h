#pragma once
// The toolbar's pictures and the application icon, drawn by code in the sixteen standard
// colours: no image files to keep in step.

#include <QIcon>
#include <QImage>

inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;

// The image of toolbar button `index`, counting the buttons (not the separators) in slot order,
// drawn at `ratio` device pixels per point.
QImage ToolbarImage(int index, qreal ratio = 1);
// The button's icon, with pictures drawn at the device pixel ratios of the screens.
QIcon ToolbarIcon(int index);
// The application icon (res/app_icon.h), at each size the desktop has it in; the document
// icon shows the same picture.
QIcon AppIcon();
QImage AppIconImage(int size);
