#include "shell/accelerators.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

#include "res/accelerator_table.h"

namespace {
constexpr Qt::KeyboardModifiers kShiftCtrlAlt =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
}

UINT MatchAccelerator(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & kShiftCtrlAlt;
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    const QString text = event.text();
    for (const Accelerator& a : AcceleratorTable()) {
        if (a.kind == Accelerator::byKey) {
            // The digits count on the main keyboard only.
            const bool digit = a.key >= Qt::Key_0 && a.key <= Qt::Key_9;
            if (event.key() == a.key && mods == a.modifiers && !(digit && keypad))
                return a.id;
        } else if (text.size() == 1 && text[0] == QLatin1Char(a.character) &&
                   !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            return a.id;
        }
    }
    return 0;
}

CAcceleratorFilter::CAcceleratorFilter(QWidget* pWindow, std::function<QAction*(UINT)> actionOf)
    : QObject(pWindow), m_pWindow(pWindow), m_actionOf(std::move(actionOf))
{
}

bool CAcceleratorFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Only keys for the window's own controls: dialogs and pop-up lists keep theirs.
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_pWindow || QApplication::activeModalWidget())
        return false;
    // A menu bar walked with the keyboard takes letters as its menus' mnemonics.
    if (qobject_cast<QMenuBar*>(m_pWindow->focusWidget()))
        return false;
    const UINT id = MatchAccelerator(*static_cast<QKeyEvent*>(event));
    if (!id)
        return false;
    // A greyed action ignores the trigger, as its menu item would.
    if (QAction* action = m_actionOf(id))
        action->trigger();
    return true;
}
