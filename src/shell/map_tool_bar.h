#pragma once
// The main toolbar: file buttons, the zoom combo, the thirteen terrain buttons, the elevation
// combo and the About button. The buttons are the main window's own actions, the ones its
// menus show, so that check marks and greying follow by themselves.

#include <QToolBar>
#include <functional>
#include <vector>

class QAction;
class QComboBox;

class CMapToolBar : public QToolBar {
    Q_OBJECT

public:
    // The action that carries out a command, or null when nothing does.
    using ActionOf = std::function<QAction*(unsigned nID)>;

    explicit CMapToolBar(QWidget* parent = nullptr);

    // Makes the bar, loads its buttons and puts the two combos into their slots.
    bool CreateEx(QWidget* pParentWnd, const ActionOf& actionOf);
    // The buttons of a toolbar resource; false when there is no such resource.
    bool LoadToolBar(unsigned nIDResource, const ActionOf& actionOf);
    QRect GetItemRect(int nIndex) const;

    // The action of each slot (null for separators) and the command it sends.
    struct Slot {
        unsigned id;
        QAction* action;
    };
    const std::vector<Slot>& Slots() const { return m_slots; }

    // The two combos, null until CreateEx has put them into their slots.
    QComboBox* ZoomBox() const { return m_wndZoom; }
    QComboBox* ElevationBox() const { return m_wndElevation; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Puts a combo for command nID into slot nSlot in place of its placeholder button.
    QComboBox* CreateCombo(int nSlot, unsigned nID, int nListHeight);
    // Gives both combos the width the zoom combo's entries need in its font.
    void FitCombos();

    std::vector<Slot> m_slots;
    QComboBox* m_wndZoom = nullptr;
    QComboBox* m_wndElevation = nullptr;
};
