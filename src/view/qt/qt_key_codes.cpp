/*
 * A single stateless switch pairs each handled Qt key with its virtual key code, so callers can
 * test the result without knowing Qt.
 */
#include "view/qt/qt_key_codes.h"

#include "platform/key_codes.h"

UINT VirtualKeyFromQt(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    // 0 is free to mean unhandled, as no code above is 0.
    default:
        return 0;
    }
}
