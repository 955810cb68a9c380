// SPDX-License-Identifier: MIT
#pragma once
// The main toolbar: file buttons, the zoom combo, the thirteen terrain buttons, the elevation
// combo and the About button. The buttons are the main window's own actions, the ones its
// menus show, so that check marks and greying follow by themselves.

#include <QToolBar>
#include <functional>
#include <vector>

class QAction;
class QComboBox;

class MapToolBar : public QToolBar {
    Q_OBJECT

public:
    // The action that carries out a command, or null when nothing does.
    using ActionOf = std::function<QAction*(unsigned id)>;

    explicit MapToolBar(QWidget* parent = nullptr);

    // Makes the bar, loads its buttons and puts the two combos into their slots.
    bool CreateEx(QWidget* parentWnd, const ActionOf& actionOf);
    // The buttons of a toolbar resource; false when there is no such resource.
    bool LoadToolBar(unsigned idResource, const ActionOf& actionOf);
    QRect GetItemRect(int index) const;

    // The action of each slot (null for separators) and the command it sends.
    struct Slot {
        unsigned id;
        QAction* action;
    };
    const std::vector<Slot>& Slots() const { return m_slots; }

    // The two combos, null until CreateEx has put them into their slots.
    QComboBox* ZoomBox() const { return m_zoom; }
    QComboBox* ElevationBox() const { return m_elevation; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Puts a combo for command id into slot slot in place of its placeholder button.
    QComboBox* CreateCombo(int slot, unsigned id, int listHeight);
    // Gives both combos the width the zoom combo's entries need in its font.
    void FitCombos();

    std::vector<Slot> m_slots;
    QComboBox* m_zoom = nullptr;
    QComboBox* m_elevation = nullptr;
};
