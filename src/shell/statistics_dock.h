// SPDX-License-Identifier: MIT
#pragma once
// The "Statistics" dock: how many hexes of the selection (or of the whole map without one)
// are of each terrain and each elevation, with their shares, in the user's locale. The counts
// are the document's MapStatistics, which counts only while the dock is shown.

#include <QDockWidget>

#include "model/terrain.h"

class CorvaneDoc;
class MapStatistics;
class QLabel;
class QTableWidget;

class StatisticsDock : public QDockWidget {
    Q_OBJECT

public:
    StatisticsDock(CorvaneDoc& doc, QWidget* parent);

    MapStatistics& Statistics() const { return *m_statistics; }
    // "Selection: ..." or "Whole map: ..."; "Counting..." while a count runs.
    QLabel* ScopeLabel() const { return m_scope; }
    QLabel* StateLabel() const { return m_state; }
    // A row for each terrain of the Terrain menu, and for each elevation 0..15: the name, the
    // hexes, the share.
    QTableWidget* TerrainTable() const { return m_terrains; }
    QTableWidget* ElevationTable() const { return m_elevations; }

private:
    // The labels and tables show the counts as they stand.
    void Show();

    MapStatistics* m_statistics = nullptr;
    QLabel* m_scope = nullptr;
    QLabel* m_state = nullptr;
    QTableWidget* m_terrains = nullptr;
    QTableWidget* m_elevations = nullptr;
    CellTally m_shown;  // what the tables show
};
