// SPDX-License-Identifier: MIT
#pragma once
// The "Replace" dialog of Edit > Replace: which hexes to find (a terrain or any, any elevation,
// one or a range), what they become (the terrain kept or set, the elevation kept, set, raised or
// lowered, clamped to 0..15), and where (the selection or the whole map). It stays open beside
// the map: Find counts and selects the hexes and says how many here; Replace All replaces them
// and closes; Close, or Escape, closes it. The window runs the work (findRequested,
// replaceRequested) and tells the dialog how it stands (SetState, ShowFound). While the work
// runs, Close reads Stop and stops it.

#include "model/terrain.h"
#include "ui/dialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class ReplaceDlg : public Dialog {
    Q_OBJECT

public:
    explicit ReplaceDlg(QWidget* parent = nullptr);

    // What the fields say.
    CellMatch Match() const;
    CellChange Change() const;
    bool InSelection() const;

    // Whether there is a map and a selection, and whether work runs: the buttons and the
    // choice of the selection follow. Without a selection the whole map is chosen.
    void SetState(bool hasMap, bool hasSelection, bool busy);
    // What the last Find found; a negative count clears the line.
    void ShowFound(long long hexes);

protected:
    void showEvent(QShowEvent* event) override;

public:
    // Escape and Close: the dialog goes, or while work runs the work stops.
    void reject() override;

    // The fields and buttons, for tests to set and press.
    QComboBox* FindTerrain() const { return m_findTerrain; }
    QComboBox* FindElevation() const { return m_findElevation; }
    QSpinBox* FindLow() const { return m_findLow; }
    QSpinBox* FindHigh() const { return m_findHigh; }
    QComboBox* ToTerrain() const { return m_toTerrain; }
    QComboBox* ToElevation() const { return m_toElevation; }
    QSpinBox* ToValue() const { return m_toValue; }
    QRadioButton* InSelectionButton() const { return m_inSelection; }
    QRadioButton* WholeMapButton() const { return m_wholeMap; }
    QLabel* FoundLabel() const { return m_found; }
    QPushButton* FindButton() const { return m_find; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QPushButton* CloseButton() const { return m_close; }

    // The entries of the elevation boxes, in order.
    enum FindElevationEntry { anyLevel, oneLevel, levelRange };
    enum ToElevationEntry { keepLevel, setLevel, raiseLevel, lowerLevel };

signals:
    void findRequested();
    void replaceRequested();
    void stopRequested();

private:
    // Which spin boxes the elevation choices use.
    void FollowChoices();

    QComboBox* m_findTerrain;
    QComboBox* m_findElevation;
    QSpinBox* m_findLow;
    QSpinBox* m_findHigh;
    QComboBox* m_toTerrain;
    QComboBox* m_toElevation;
    QSpinBox* m_toValue;
    QRadioButton* m_inSelection;
    QRadioButton* m_wholeMap;
    QLabel* m_found;
    QPushButton* m_find;
    QPushButton* m_replace;
    QPushButton* m_close;
    bool m_hasSelection = false;
    bool m_busy = false;
};
