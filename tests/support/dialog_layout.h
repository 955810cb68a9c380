// SPDX-License-Identifier: MIT
#pragma once
// Whether a dialog is laid out at the font it has: at its size hint, nothing cut short or
// outside it, its buttons right below the rest, and no band of empty space. For dialogs whose
// buttons sit in a QDialogButtonBox.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <string>
#include <vector>

// The application font at `points` for as long as it lives; dialogs made meanwhile use it.
class ScopedAppFont {
public:
    explicit ScopedAppFont(int points) : m_old(QApplication::font())
    {
        QFont font = m_old;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~ScopedAppFont() { QApplication::setFont(m_old); }

private:
    QFont m_old;
};

// What is wrong with the dialog's layout, one line each; shows the dialog to lay it out.
inline std::vector<std::string> LayoutFaults(QDialog& dlg)
{
    std::vector<std::string> faults;
    const auto fault = [&faults](const QString& what) { faults.push_back(what.toStdString()); };
    dlg.show();
    const QSize hint = dlg.sizeHint();
    if (dlg.size() != hint)
        fault(QString("the dialog is %1 x %2, its size hint %3 x %4")
                  .arg(dlg.width())
                  .arg(dlg.height())
                  .arg(hint.width())
                  .arg(hint.height()));
    auto* buttons = dlg.findChild<QDialogButtonBox*>();
    if (!buttons || !buttons->isVisible()) {
        fault("no button box");
        return faults;
    }
    QRect rest;  // the dialog's other controls
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &dlg)
            continue;
        const QString name = w->metaObject()->className();
        const QRect place(w->mapTo(&dlg, QPoint(0, 0)), w->size());
        if (!dlg.rect().contains(place))
            fault(name + " reaches outside the dialog");
        // The parts of a control (a spin box's edit) are its own business.
        const bool placed = w->parentWidget() == &dlg || w->parentWidget() == buttons;
        const QSize least = w->minimumSizeHint();
        if (placed && least.isValid() &&
            (w->width() < least.width() || w->height() < least.height()))
            fault(name + " is cut short");
        if (w->parentWidget() == &dlg && w != buttons)
            rest |= place;
    }
    const QRect box(buttons->mapTo(&dlg, QPoint(0, 0)), buttons->size());
    // More than a line of text with nothing in it is a band.
    const int line = QFontMetrics(dlg.font()).height();
    if (rest.isEmpty())
        fault("nothing but buttons");
    else if (box.top() <= rest.bottom())
        fault("the buttons are not below the rest");
    else if (box.top() - rest.bottom() > line)
        fault(
            QString("an empty band of %1 pixels above the buttons").arg(box.top() - rest.bottom()));
    if (rest.top() > line)
        fault(QString("an empty band of %1 pixels at the top").arg(rest.top()));
    if (dlg.height() - box.bottom() > line)
        fault(QString("an empty band of %1 pixels below the buttons")
                  .arg(dlg.height() - box.bottom()));
    dlg.hide();
    return faults;
}
