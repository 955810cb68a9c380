#pragma once
// The "Overview" dock: the whole map in small beside the view. It follows the document (a map
// replaced is built again, changed hexes are redrawn) and the view (the part shown is
// outlined); a press or drag in it centres the view there and moves the cursor there.

#include <QDockWidget>

class CCorvaneDoc;
class CMapViewWidget;
class COverviewWidget;

class COverviewDock : public QDockWidget {
    Q_OBJECT

public:
    COverviewDock(CCorvaneDoc& doc, CMapViewWidget& view, QWidget* parent);

    COverviewWidget* Overview() const { return m_pOverview; }

private:
    // New, Open, recovery: the picture is built again from the map's file.
    void MapChanged();
    void ViewMoved();
    void HexChosen(int x, int y);

    CCorvaneDoc& m_doc;
    CMapViewWidget& m_view;
    COverviewWidget* m_pOverview = nullptr;
};
