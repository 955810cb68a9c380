#pragma once
// A status bar of fixed-width text panes, laid out from the left. It shows no command prompts
// or temporary messages: the panes are all there is.

#include <QStatusBar>
#include <QString>
#include <vector>

#include "platform/types.h"

class QLabel;

inline constexpr UINT SBPS_NOBORDERS = 0x0100;

class CStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit CStatusBar(QWidget* parent = nullptr);

    // One pane per identifier, each showing its string-table text.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    // With bUpdate the pane's repaint is scheduled for the event loop. Never at once: the
    // cursor's panes are set from inside the map's paint.
    BOOL SetPaneText(int nIndex, const QString& text, BOOL bUpdate = TRUE);
    QString GetPaneText(int nIndex) const;
    // The pane's rectangle in the status bar's coordinates.
    void GetItemRect(int nIndex, QRect* lpRect) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // Repaints the whole bar at once, for work that holds the UI thread; from inside a paint
    // only later.
    void RedrawNow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Pane {
        int cxWidth;
        QLabel* pLabel;
    };
    void LayoutPanes();

    std::vector<Pane> m_panes;
};
