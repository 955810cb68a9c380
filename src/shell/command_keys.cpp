#include "shell/command_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

#include "res/accelerator_table.h"

namespace {

// The shortcut map looks a keypad key up without its keypad modifier, so the keypad's digits
// would choose levels as the main keyboard's do. The window claims them before the map is asked,
// as a control claims the keys it types with: they reach the focused control as plain keys.
class CKeypadDigitGuard : public QObject {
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

}  // namespace

void AssignCommandKeys(QWidget* pWindow, const std::function<QAction*(UINT nID)>& actionOf)
{
    for (const CommandKeys& command : AcceleratorTable()) {
        QAction* action = actionOf(command.id);
        if (!action) {
            action = new QAction(pWindow);
            action->setData(command.id);
        }
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        pWindow->addAction(action);
    }
    // The override reaches the window from whichever of its controls has the focus.
    pWindow->installEventFilter(new CKeypadDigitGuard(pWindow));
}
