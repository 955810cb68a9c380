// SPDX-License-Identifier: MIT
#include "view/qt/qt_key_codes.h"

// Translates key numbers through one stateless switch. The switch is over an int and its default
// takes whatever has no case, so a key added to ViewKey is silently never reported until it gets a
// case here.
ViewKey ViewKeyFromQt(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return ViewKey::left;
    case Qt::Key_Up: return ViewKey::up;
    case Qt::Key_Right: return ViewKey::right;
    case Qt::Key_Down: return ViewKey::down;
    case Qt::Key_PageUp: return ViewKey::pageUp;
    case Qt::Key_PageDown: return ViewKey::pageDown;
    case Qt::Key_Home: return ViewKey::home;
    case Qt::Key_End: return ViewKey::end;
    case Qt::Key_Insert: return ViewKey::insert;
    case Qt::Key_Escape: return ViewKey::escape;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ViewKey::enter;
    case Qt::Key_Control: return ViewKey::control;
    default: return ViewKey::other;
    }
}
