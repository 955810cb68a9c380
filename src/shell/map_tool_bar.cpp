#include "shell/map_tool_bar.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

#include "framework/cmd_target.h"
#include "res/images.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "res/toolbar_table.h"

namespace {
constexpr int kZoomSlot = 4;
constexpr int kElevationSlot = 20;
}  // namespace

CMapToolBar::CMapToolBar(QWidget* parent) : QToolBar(parent) {}

BOOL CMapToolBar::CreateEx(QWidget* pParentWnd, UINT dwCtrlStyle, UINT dwStyle)
{
    setParent(pParentWnd);
    m_pOwner = pParentWnd;
    setObjectName("toolbar");
    setWindowTitle("Toolbar");
    setIconSize(QSize(kToolbarImageWidth, kToolbarImageHeight));
    setMovable((dwStyle & CBRS_GRIPPER) != 0);
    setFloatable(true);
    setAllowedAreas(Qt::AllToolBarAreas);
    (void)dwCtrlStyle;  // the buttons of a toolbar are flat here anyway
    if (!LoadToolBar(IDR_MAINFRAME))
        return FALSE;

    // The drop-down lists are twelve lines high.
    const int lines = 12;
    m_wndZoom = CreateCombo(kZoomSlot, ID_MAP_ZOOM, lines);
    for (int percent = 20; percent <= 180; percent += 20)
        m_wndZoom->addItem(QString("%1%").arg(percent));
    m_wndZoom->setCurrentIndex(4);
    connect(m_wndZoom, &QComboBox::activated, this, &CMapToolBar::OnSelChangeZoom);

    m_wndElevation = CreateCombo(kElevationSlot, ID_ELEVATION, lines);
    for (int level = 0; level <= 9; ++level)
        m_wndElevation->addItem(QString::number(level));
    m_wndElevation->setCurrentIndex(0);
    connect(m_wndElevation, &QComboBox::activated, this, &CMapToolBar::OnSelChangeElevation);
    FitCombos();
    return TRUE;
}

void CMapToolBar::FitCombos()
{
    if (!m_wndZoom || !m_wndElevation)
        return;
    // Both combos are as wide as the zoom combo needs for its widest entry in its font and
    // style, so that a larger font or another style never clips "100%".
    const int width = m_wndZoom->sizeHint().width();
    m_wndZoom->setFixedWidth(width);
    m_wndElevation->setFixedWidth(width);
}

void CMapToolBar::changeEvent(QEvent* event)
{
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitCombos();
}

BOOL CMapToolBar::LoadToolBar(UINT nIDResource)
{
    const std::vector<ToolbarSlot>& resource = ToolbarResource(nIDResource);
    if (resource.empty())
        return FALSE;
    clear();
    m_slots.clear();
    for (const ToolbarSlot& slot : resource) {
        if (slot.id == 0) {
            m_slots.push_back({0, nullptr});
            addSeparator();
            continue;
        }
        QAction* action = addAction(ToolbarIcon(slot.image), QString());
        // A command without a tooltip string (About) shows none.
        action->setToolTip(QString::fromStdString(TooltipOf(slot.id)));
        action->setData(slot.id);
        const UINT id = slot.id;
        connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
        m_slots.push_back({slot.id, action});
    }
    return TRUE;
}

void CMapToolBar::SetButtonInfo(int nIndex, UINT nID, int nWidth)
{
    (void)nWidth;  // the slot takes the width of the control put into it
    if (nIndex < 0 || nIndex >= static_cast<int>(m_slots.size()) || !m_slots[nIndex].action)
        return;
    m_slots[nIndex].action->setVisible(false);
    m_slots[nIndex].id = nID;
}

QRect CMapToolBar::GetItemRect(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_slots.size()) || !m_slots[nIndex].action)
        return {};
    QWidget* widget = widgetForAction(m_slots[nIndex].action);
    return widget ? widget->geometry() : QRect();
}

QComboBox* CMapToolBar::CreateCombo(int nSlot, UINT nID, int nListHeight)
{
    SetButtonInfo(nSlot, nID, 0);
    auto* combo = new QComboBox(this);
    combo->setObjectName(nID == ID_MAP_ZOOM ? "zoom" : "elevation");
    // The size hint follows the entries and the font, also after a change of either.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMaxVisibleItems(nListHeight);
    combo->setToolTip(QString::fromStdString(TooltipOf(nID)));
    // The keyboard stays with the map; the combos are for the mouse and Tab.
    combo->setFocusPolicy(Qt::TabFocus);
    QAction* placeholder = m_slots[nSlot].action;
    QAction* widgetAction = insertWidget(placeholder, combo);
    removeAction(placeholder);
    delete placeholder;
    m_slots[nSlot].action = widgetAction;
    return combo;
}

void CMapToolBar::OnSelChangeZoom()
{
    QCoreApplication::postEvent(m_pOwner, new CCommandEvent(ID_MAP_ZOOM, m_wndZoom));
}

void CMapToolBar::OnSelChangeElevation()
{
    QCoreApplication::postEvent(m_pOwner, new CCommandEvent(ID_ELEVATION, m_wndElevation));
}
