#include "framework/paint_guard.h"

#include <QApplication>
#include <QWidget>

bool PaintInProgress()
{
    // Qt marks a widget for the length of its paint event; a few dozen widgets are cheap to
    // look at, and the callers repaint only when what they show has changed.
    const QWidgetList widgets = QApplication::allWidgets();
    for (const QWidget* widget : widgets)
        if (widget->testAttribute(Qt::WA_WState_InPaintEvent))
            return true;
    return false;
}

void RepaintNow(QWidget* pWidget)
{
    if (PaintInProgress())
        pWidget->update();
    else
        pWidget->repaint();
}
