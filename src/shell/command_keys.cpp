// SPDX-License-Identifier: MIT
#include "shell/command_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>
#include <set>

#include "res/accelerator_table.h"

namespace {

// The shortcut map looks a keypad key up without its keypad modifier, so the keypad's digits
// would choose levels as the main keyboard's do. The window claims them before the map is asked,
// as a control claims the keys it types with: they reach the focused control as plain keys.
class KeypadDigitGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & Qt::KeypadModifier) && key->key() >= Qt::Key_0 &&
                key->key() <= Qt::Key_9) {
                key->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A menu closed with Escape leaves the menu bar walked with the keyboard, holding the focus, and
// it would take the keys that follow (Insert, the arrows) for itself. A command's key ends the
// walk first, as a second Escape would, so the focus goes back where it was before the menu.
class MenuWalkEnder : public QObject {
public:
    explicit MenuWalkEnder(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            if (auto* bar = qobject_cast<QMenuBar*>(m_window->focusWidget())) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &escape);
            }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
};

}  // namespace

std::vector<CommandKeys> ResolveCommandKeys(const std::vector<CommandKeys>& table,
                                            const StandardBindings& bindings)
{
    std::set<QKeySequence> taken;
    for (const CommandKeys& command : table)
        taken.insert(command.keys.begin(), command.keys.end());
    std::vector<CommandKeys> resolved = table;
    for (CommandKeys& command : resolved) {
        if (command.standard == QKeySequence::UnknownKey)
            continue;
        for (const QKeySequence& key : bindings(command.standard))
            if (!key.isEmpty() && taken.insert(key).second)
                command.keys.push_back(key);
    }
    return resolved;
}

void AssignCommandKeys(QWidget* window, const std::function<QAction*(unsigned id)>& actionOf)
{
    auto* walkEnder = new MenuWalkEnder(window);
    const std::vector<CommandKeys> table =
        ResolveCommandKeys(AcceleratorTable(), [](QKeySequence::StandardKey key) {
            return QKeySequence::keyBindings(key);
        });
    for (const CommandKeys& command : table) {
        QAction* action = actionOf(command.id);
        if (!action) {
            action = new QAction(window);
            action->setData(command.id);
        }
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        action->installEventFilter(walkEnder);
    }
    // The override reaches the window from whichever of its controls has the focus.
    window->installEventFilter(new KeypadDigitGuard(window));
}
