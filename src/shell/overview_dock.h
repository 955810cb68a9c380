// SPDX-License-Identifier: MIT
#pragma once
// The "Overview" dock: the whole map in small beside the view. It follows the document (a map
// replaced is built again, changed hexes are redrawn) and the view (the part shown is
// outlined); a press or drag in it centres the view there and moves the cursor there.

#include <QDockWidget>

class CorvaneDoc;
class MapViewWidget;
class OverviewWidget;

class OverviewDock : public QDockWidget {
    Q_OBJECT

public:
    OverviewDock(CorvaneDoc& doc, MapViewWidget& view, QWidget* parent);

    OverviewWidget* Overview() const { return m_overview; }

private:
    // New, Open, recovery: the picture is built again from the map's file.
    void MapChanged();
    void ViewMoved();
    void HexChosen(int x, int y);

    CorvaneDoc& m_doc;
    MapViewWidget& m_view;
    OverviewWidget* m_overview = nullptr;
};
