#pragma once
// A status bar of fixed-width text panes, from the left. It shows no command prompts or
// temporary messages: the panes are all there is.

#include <QStatusBar>
#include <QString>
#include <vector>

#include "platform/types.h"

class QLabel;
class QPushButton;

class CStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit CStatusBar(QWidget* parent = nullptr);

    // One pane per identifier, each showing its string-table text first.
    void SetIndicators(const unsigned* lpIDArray, int nIDCount);
    void SetPaneWidth(int nIndex, int cxWidth);
    // The label repaints later, from the event loop: the cursor's panes are set from inside
    // the map's paint. A held pane keeps its text.
    void SetPaneText(int nIndex, const QString& text);
    // While a progress bar sits in pane nIndex its text is the progress's: the view, which
    // paints while work runs, does not write over it until ReleasePane.
    void HoldPane(int nIndex) { m_nHeldPane = nIndex; }
    void ReleasePane() { m_nHeldPane = -1; }
    QString GetPaneText(int nIndex) const;
    // The pane's rectangle in the status bar's coordinates.
    void GetItemRect(int nIndex, QRect* lpRect) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // Repaints the whole bar at once, for work that holds the UI thread; from inside a paint
    // only later.
    void RedrawNow();
    // The "Cancel" button right of the panes, shown while long work runs; clicking it emits
    // cancelClicked.
    void ShowCancel(bool bShow);
    QPushButton* CancelButton() const { return m_pCancel; }

signals:
    void cancelClicked();

private:
    std::vector<QLabel*> m_panes;
    QWidget* m_pFiller = nullptr;  // takes the room right of the panes
    QPushButton* m_pCancel = nullptr;
    int m_nHeldPane = -1;
};
