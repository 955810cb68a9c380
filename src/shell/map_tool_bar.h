#pragma once
// The main toolbar: file buttons, the zoom combo, the thirteen terrain buttons, the elevation
// combo and the About button. A selection in a combo is posted to the main window as a command
// that carries the combo.

#include <QToolBar>
#include <vector>

#include "platform/types.h"

class QAction;
class QComboBox;

// Styles of the bar and of its buttons.
inline constexpr UINT TBSTYLE_FLAT = 0x0800;
inline constexpr UINT WS_CHILD = 0x40000000;
inline constexpr UINT WS_VISIBLE = 0x10000000;
inline constexpr UINT CBRS_TOP = 0x2000;
inline constexpr UINT CBRS_GRIPPER = 0x00400000;
inline constexpr UINT CBRS_TOOLTIPS = 0x0010;
inline constexpr UINT CBRS_FLYBY = 0x0020;
inline constexpr UINT CBRS_SIZE_DYNAMIC = 0x0080;

class CMapToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CMapToolBar(QWidget* parent = nullptr);

    // Makes the bar, loads its buttons and puts the two combos into their slots.
    BOOL CreateEx(QWidget* pParentWnd, UINT dwCtrlStyle, UINT dwStyle);
    // The buttons of a toolbar resource; FALSE when there is no such resource.
    BOOL LoadToolBar(UINT nIDResource);
    // Turns a slot into a separator nWidth pixels wide that carries nID.
    void SetButtonInfo(int nIndex, UINT nID, int nWidth);
    QRect GetItemRect(int nIndex) const;

    void OnSelChangeZoom();
    void OnSelChangeElevation();

    // The action of each slot (null for separators) and the command it sends.
    struct Slot {
        UINT id;
        QAction* action;
    };
    const std::vector<Slot>& Slots() const { return m_slots; }

    QComboBox* m_wndZoom = nullptr;
    QComboBox* m_wndElevation = nullptr;

signals:
    // A button was pressed.
    void command(UINT nID);

protected:
    void changeEvent(QEvent* event) override;

private:
    QComboBox* CreateCombo(int nSlot, UINT nID, int nListHeight);
    // Gives both combos the width the zoom combo's entries need in its font.
    void FitCombos();

    std::vector<Slot> m_slots;
    QWidget* m_pOwner = nullptr;  // the main window, where the combos' commands go
};
