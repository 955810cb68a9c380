// SPDX-License-Identifier: MIT
#include "shell/overview_dock.h"

#include "doc/corvane_doc.h"
#include "view/qt/map_view_widget.h"
#include "view/qt/overview_widget.h"

// Keeps the small map in step with the document and the main view, and turns a hex chosen in it
// into a move of that view. Document signals rebuild, redraw or reselect in the widget, and the
// view's scroll signal moves its outline. The closing call to MapChanged gives the widget its
// first map, as a map that is already open sends no signal.
OverviewDock::OverviewDock(CorvaneDoc& doc, MapViewWidget& view, QWidget* parent)
    : QDockWidget(tr("Overview"), parent), m_doc(doc), m_view(view)
{
    // The name the window's saved state knows the dock by.
    setObjectName("overview");
    m_overview = new OverviewWidget(this);
    setWidget(m_overview);
    connect(&m_doc, &CorvaneDoc::mapChanged, this, &OverviewDock::MapChanged);
    connect(&m_doc, &CorvaneDoc::cellsChanged, this, [this](const QRect& hexes) {
        // Left plus width is the column after the last one: left 4 and width 3 give 7.
        m_overview->CellsChanged(Rect(hexes.left(), hexes.top(), hexes.left() + hexes.width(),
                                        hexes.top() + hexes.height()));
    });
    connect(&m_doc, &CorvaneDoc::selectionChanged, this,
            [this] { m_overview->SetSelection(m_doc.GetSelection()); });
    connect(&m_view, &MapViewWidget::scrollStateChanged, this, &OverviewDock::ViewMoved);
    connect(m_overview, &OverviewWidget::hexChosen, this, &OverviewDock::HexChosen);
    MapChanged();
}

void OverviewDock::MapChanged()
{
    MapStore& store = m_doc.GetMapStore();
    m_overview->SetMap(store.GetFilePath(), store.HasMap() ? store.Width() : 0,
                        store.HasMap() ? store.Height() : 0);
    // The new map needs its outline at once, without waiting for a scroll.
    ViewMoved();
}

void OverviewDock::ViewMoved()
{
    m_overview->SetVisibleHexes(m_view.view().GetVisibleHexes());
}

void OverviewDock::HexChosen(int x, int y)
{
    m_view.view().CentreOn(x, y);
}
