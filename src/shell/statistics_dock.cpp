// SPDX-License-Identifier: MIT
#include "shell/statistics_dock.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include "doc/corvane_doc.h"
#include "doc/map_statistics.h"
#include "res/menu_table.h"

namespace {

// Shows how many hexes of the whole map or the selection have each terrain and each elevation,
// with the scope and the state of the count above the two tables. MapStatistics counts and emits
// changed, and Show then rewrites the labels and the table rows that differ. m_shown holds the
// tally last put on screen, against which ShowCounts compares the new one. The dock's visibility
// switches the counting on and off.
constexpr int kElevations = 16;

// Rows follow the order of the names, so a row's number is also the terrain code or level, and the
// index into the tally.
QTableWidget* MakeTable(const QString& kind, const QStringList& names, QWidget* parent)
{
    auto* table = new QTableWidget(static_cast<int>(names.size()), 3, parent);
    table->setHorizontalHeaderLabels({kind, StatisticsDock::tr("Hexes"), StatisticsDock::tr("Share")});
    table->verticalHeader()->hide();
    // Rows as tight as the text: 29 of them share the dock with the overview.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    for (int row = 0; row < names.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(names[row]));
        for (int column = 1; column < 3; ++column) {
            // The number cells are created empty here, because SetText writes into existing items
            // and does not check for null.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    return table;
}

// Sets a cell's text only when it differs: most counts stay as they were after an edit.
void SetText(QTableWidget* table, int row, int column, const QString& text)
{
    QTableWidgetItem* item = table->item(row, column);
    if (item->text() != text)
        item->setText(text);
}

// Only the rows whose count or share moved: an edit changes a few of them.
void ShowCounts(QTableWidget* table, const long long* counts, long long total,
                const long long* shown, long long shownTotal)
{
    const QLocale locale;
    // Both arrays need at least as many entries as the table has rows.
    for (int row = 0; row < table->rowCount(); ++row) {
        // A changed total touches each row, even one whose count stayed: 5 hexes are 10.0% of 50
        // but 5.0% of 100.
        if (counts[row] == shown[row] && total == shownTotal)
            continue;
        SetText(table, row, 1, locale.toString(counts[row]));
        // With nothing counted there is no share to work out: the division is skipped and the cell
        // is left blank. One hex of three gives 33.3.
        const double share = total > 0 ? 100.0 * double(counts[row]) / double(total) : 0.0;
        SetText(table, row, 2, total > 0 ? locale.toString(share, 'f', 1) + locale.percent()
                                         : QString());
    }
}

}  // namespace

StatisticsDock::StatisticsDock(CorvaneDoc& doc, QWidget* parent)
    : QDockWidget(tr("Statistics"), parent)
{
    // The name the window's saved state knows the dock by.
    setObjectName("statistics");
    m_statistics = new MapStatistics(doc, this);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    m_scope = new QLabel(body);
    m_state = new QLabel(body);
    QStringList terrains;
    for (int code = 0; code < TERRAIN_COUNT; ++code)
        terrains << MenuText(TerrainMenuName(code));
    QStringList elevations;
    for (int level = 0; level < kElevations; ++level)
        elevations << tr("Level %1").arg(level);
    m_terrains = MakeTable(tr("Terrain"), terrains, body);
    m_terrains->setAccessibleName(tr("Hexes by terrain"));
    m_elevations = MakeTable(tr("Elevation"), elevations, body);
    m_elevations->setAccessibleName(tr("Hexes by elevation"));
    layout->addWidget(m_scope);
    layout->addWidget(m_state);
    // The stretch factors are the row counts of the two tables, so both get height in proportion
    // to their rows. They have to change along with the number of terrains or levels.
    layout->addWidget(m_terrains, 13);
    layout->addWidget(m_elevations, 16);
    setWidget(body);

    // Not the counts of any map: every row is shown at first.
    m_shown.total = -1;
    connect(m_statistics, &MapStatistics::changed, this, &StatisticsDock::Show);
    // Hidden (closed, or behind another dock's tab) it counts nothing.
    connect(this, &QDockWidget::visibilityChanged, m_statistics, &MapStatistics::SetActive);
    // Fills the labels and tables once, before any signal has come.
    Show();
}

void StatisticsDock::Show()
{
    const MapStatistics& statistics = *m_statistics;
    const QLocale locale;
    const QString hexes = locale.toString(static_cast<qulonglong>(statistics.Hexes()));
    // While counting is switched off the figures belong to no current scope, so none is named.
    if (!statistics.IsActive())
        m_scope->clear();
    else if (statistics.CountsSelection())
        m_scope->setText(tr("Selection: %1 hexes").arg(hexes));
    else
        m_scope->setText(tr("Whole map: %1 hexes").arg(hexes));

    // An error takes precedence over progress. The percentage needs a known number of rows, which
    // also keeps the division from zero: 30 of 120 rows show as 25. A count that has no row number
    // yet gets the bare text.
    if (!statistics.ErrorText().isEmpty())
        m_state->setText(tr("The map could not be read: %1").arg(statistics.ErrorText()));
    else if (statistics.RowsToCount() > 0)
        m_state->setText(tr("Counting... %1%2")
                             .arg(locale.toString(100 * statistics.RowsCounted() /
                                                  statistics.RowsToCount()))
                             .arg(locale.percent()));
    else if (statistics.IsCounting())
        m_state->setText(tr("Counting..."));
    else
        m_state->clear();
    // An empty label is hidden, so that it takes no height from the tables.
    m_state->setVisible(!m_state->text().isEmpty());

    const CellTally& totals = statistics.Totals();
    ShowCounts(m_terrains, totals.terrain.data(), totals.total, m_shown.terrain.data(),
               m_shown.total);
    ShowCounts(m_elevations, totals.elevation.data(), totals.total, m_shown.elevation.data(),
               m_shown.total);
    // This comes after both tables are done: copied earlier, the new tally would be compared with
    // itself and no row would be rewritten.
    m_shown = totals;
}
