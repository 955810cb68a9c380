#include "shell/overview_dock.h"

#include "doc/corvane_doc.h"
#include "view/qt/map_view_widget.h"
#include "view/qt/overview_widget.h"

COverviewDock::COverviewDock(CCorvaneDoc& doc, CMapViewWidget& view, QWidget* parent)
    : QDockWidget(tr("Overview"), parent), m_doc(doc), m_view(view)
{
    // The name the window's saved state knows the dock by.
    setObjectName("overview");
    m_pOverview = new COverviewWidget(this);
    setWidget(m_pOverview);
    connect(&m_doc, &CCorvaneDoc::mapChanged, this, &COverviewDock::MapChanged);
    connect(&m_doc, &CCorvaneDoc::cellsChanged, this, [this](const QRect& hexes) {
        m_pOverview->CellsChanged(CRect(hexes.left(), hexes.top(), hexes.left() + hexes.width(),
                                        hexes.top() + hexes.height()));
    });
    connect(&m_view, &CMapViewWidget::scrollStateChanged, this, &COverviewDock::ViewMoved);
    connect(m_pOverview, &COverviewWidget::hexChosen, this, &COverviewDock::HexChosen);
    MapChanged();
}

void COverviewDock::MapChanged()
{
    CMapStore& store = m_doc.GetMapStore();
    m_pOverview->SetMap(store.GetFilePath(), store.HasMap() ? store.Width() : 0,
                        store.HasMap() ? store.Height() : 0);
    ViewMoved();
}

void COverviewDock::ViewMoved()
{
    m_pOverview->SetVisibleHexes(m_view.view().GetVisibleHexes());
}

void COverviewDock::HexChosen(int x, int y)
{
    m_view.view().CentreOn(x, y);
}
