// SPDX-License-Identifier: MIT
#pragma once
// "Keyboard Shortcuts": every command of the window with its keys, and the map's own keys,
// narrowed as the user types into the filter above the list.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <vector>

#include "ui/dialog.h"

class QLineEdit;
class QMainWindow;
class QTreeWidget;

// What a key of the map view does, for the test that each listed key does it.
enum class MapKeyEffect { moveCursor, page, rowEnd, mapCorner, pen, escape, place };

// A key the map view handles itself rather than through an action.
struct MapKey {
    const char* what;  // English, marked for translation in the context "ShortcutsDlg"
    QList<QKeySequence> keys;
    MapKeyEffect effect;
};

// The map view's own keys: the arrows, paging, Home and End, Insert and Escape.
const std::vector<MapKey>& MapKeys();

struct ShortcutRow {
    QString command;  // without '&' or key text
    QString keys;     // each in the platform's own words, joined by ", "
};

// The menus' commands in their order with their actions' keys as they are now, then the map's
// own keys.
std::vector<ShortcutRow> ShortcutRows(const QMainWindow& window);

class ShortcutsDlg : public Dialog {
    Q_OBJECT

public:
    ShortcutsDlg(const std::vector<ShortcutRow>& rows, QWidget* parent = nullptr);

    QLineEdit* Filter() const { return m_filter; }
    QTreeWidget* List() const { return m_list; }
    // The rows the filter leaves, as "command: keys".
    QStringList ShownRows() const;

private:
    void ApplyFilter(const QString& text);

    QLineEdit* m_filter = nullptr;
    QTreeWidget* m_list = nullptr;
};
