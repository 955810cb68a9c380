#include "shell/main_frame.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "doc/corvane_doc.h"
#include "framework/status_bar.h"
#include "res/menu_table.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "shell/accelerators.h"
#include "shell/map_tool_bar.h"
#include "shell/save_changes_dlg.h"
#include "view/qt/map_view_widget.h"

namespace {

const UINT kIndicators[] = {ID_INDICATOR_XPOS, ID_INDICATOR_YPOS, ID_INDICATOR_TERRAIN,
                            ID_INDICATOR_MAPSIZE};
const int kPaneWidths[] = {100, 100, 200, 200};

bool IsTerrain(UINT nID) { return nID >= ID_TERRAIN_CLEAR && nID <= ID_TERRAIN_ICE; }
bool IsLevel(UINT nID) { return nID >= ID_LEVEL_0 && nID <= ID_LEVEL_9; }

}  // namespace

CMainFrame::CMainFrame(CCorvaneDoc& doc, CCmdTarget& application) : m_doc(doc), m_app(application)
{
    BuildMenus();
    qApp->installEventFilter(new CAcceleratorFilter(this, [this](UINT nID) { OnCommand(nID); }));
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::OnIdle);
}

CMainFrame::~CMainFrame()
{
    if (m_pViewWidget) {
        m_pViewWidget->SetDocument(nullptr);
        m_pViewWidget->SetStatusPanes(nullptr);
    }
}

int CMainFrame::OnCreate()
{
    m_wndToolBar = new CMapToolBar(this);
    if (!m_wndToolBar->CreateEx(this, TBSTYLE_FLAT,
                                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                    CBRS_FLYBY | CBRS_SIZE_DYNAMIC))
        return -1;
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    connect(m_wndToolBar, &CMapToolBar::command, this, [this](UINT nID) { OnCommand(nID); });

    m_wndStatusBar = new CStatusBar(this);
    m_wndStatusBar->setObjectName("statusbar");
    m_wndStatusBar->SetIndicators(kIndicators, 4);
    for (int i = 0; i < 4; ++i)
        m_wndStatusBar->SetPaneInfo(i, kIndicators[i], SBPS_NOBORDERS, kPaneWidths[i]);
    setStatusBar(m_wndStatusBar);

    m_pViewWidget = new CMapViewWidget(this);
    m_pViewWidget->SetDocument(&m_doc);
    m_pViewWidget->SetStatusPanes(this);
    setCentralWidget(m_pViewWidget);
    m_pViewWidget->setFocus();
    m_doc.SetFrame(this);
    // A changing map's scratch reaches the disk every few seconds, for crash recovery; the
    // store decides when it is due, so the tick itself costs nothing.
    auto* sync = new QTimer(this);
    connect(sync, &QTimer::timeout, this, [this] { m_doc.SyncScratch(); });
    sync->start(1000);
    m_doc.m_onTitleChanged = [this] { UpdateTitle(); };
    m_doc.m_onModifiedChanged = [this](bool bModified) { setWindowModified(bModified); };
    UpdateTitle();
    return 0;
}

void CMainFrame::BuildMenus()
{
    for (const MenuPopup& popup : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(popup.title);
        m_menus.push_back(menu);
        for (const MenuItem& item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(item.text);
            action->setData(item.id);
            const UINT id = item.id;
            if (id == ID_FILE_MRU_FILE1) {
                // Greyed while the recent-file list is empty, replaced by it otherwise.
                m_pRecentPlaceholder = action;
                action->setEnabled(false);
                continue;
            }
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
        // Back to the map when a menu closes without a command.
        connect(menu, &QMenu::aboutToHide, this, [this] {
            if (m_pViewWidget)
                m_pViewWidget->setFocus();
        });
    }
}

void CMainFrame::SetRecentFiles(const std::vector<QString>& menuTexts)
{
    for (QAction* action : m_recentActions)
        delete action;
    m_recentActions.clear();
    QMenu* file = m_menus.front();
    for (std::size_t i = 0; i < menuTexts.size(); ++i) {
        auto* action = new QAction(menuTexts[i], file);
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        file->insertAction(m_pRecentPlaceholder, action);
        m_recentActions.push_back(action);
    }
    m_pRecentPlaceholder->setVisible(menuTexts.empty());
}

void CMainFrame::OnCommand(UINT nID, QObject* pSender)
{
    const CCommandMessage message{nID, pSender};
    CCurrentMessageScope current(message);
    OnCmdMsg(nID, nullptr);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, CCmdUI* pUpdate)
{
    if (m_doc.OnCmdMsg(nID, pUpdate))
        return TRUE;

    if (IsTerrain(nID)) {
        pUpdate ? OnUpdateTerrain(pUpdate) : OnTerrain(nID);
        return TRUE;
    }
    if (IsLevel(nID)) {
        pUpdate ? OnUpdateLevel(pUpdate) : OnLevel(nID);
        return TRUE;
    }
    switch (nID) {
    case ID_VIEW_COORDINATES:
        pUpdate ? OnUpdateViewCoordinates(pUpdate) : OnViewCoordinates();
        return TRUE;
    case ID_VIEW_TOOLBAR:
        if (pUpdate)
            pUpdate->SetCheck(m_wndToolBar && !m_wndToolBar->isHidden());
        else if (m_wndToolBar)
            m_wndToolBar->setVisible(m_wndToolBar->isHidden());
        return TRUE;
    case ID_APP_EXIT:
        if (!pUpdate)
            OnAppExit();
        return TRUE;
    default:
        break;
    }
    return m_app.OnCmdMsg(nID, pUpdate);
}

void CMainFrame::OnIdle()
{
    if (!m_wndToolBar)
        return;
    for (const CMapToolBar::Slot& slot : m_wndToolBar->Slots()) {
        if (!slot.action || !slot.id)
            continue;
        CCmdUI ui;
        ui.m_nID = slot.id;
        if (slot.id == ID_MAP_ZOOM || slot.id == ID_ELEVATION)
            ui.m_pOther = slot.id == ID_MAP_ZOOM ? m_wndToolBar->m_wndZoom : m_wndToolBar->m_wndElevation;
        else
            ui.m_pAction = slot.action;
        OnCmdMsg(slot.id, &ui);
    }
}

void CMainFrame::UpdateMenu(QMenu* pMenu)
{
    const QList<QAction*> actions = pMenu->actions();
    for (QAction* action : actions) {
        if (action->isSeparator() || m_recentActions.end() != std::find(m_recentActions.begin(), m_recentActions.end(), action))
            continue;
        CCmdUI ui;
        ui.m_nID = action->data().toUInt();
        ui.m_pAction = action;
        OnCmdMsg(ui.m_nID, &ui);
    }
}

bool CMainFrame::SaveModified()
{
    return CSaveChangesDlg::SaveModified(m_doc, this);
}

bool CMainFrame::OnClose()
{
    return SaveModified();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (OnClose())
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == CCommandEvent::EventType()) {
        auto* command = static_cast<CCommandEvent*>(event);
        OnCommand(command->m_nID, command->m_pSender);
        // Only the combos post commands; after one the keys go back to the map.
        if (m_pViewWidget)
            m_pViewWidget->setFocus();
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::OnViewCoordinates()
{
    if (CBigScrollView* view = GetActiveView())
        view->SetShowCoords(view->GetShowCoords() ? 0 : 1);
}

void CMainFrame::OnUpdateViewCoordinates(CCmdUI* pCmdUI)
{
    if (CBigScrollView* view = GetActiveView())
        pCmdUI->SetCheck(view->GetShowCoords());
}

void CMainFrame::OnAppExit()
{
    close();
}

void CMainFrame::OnTerrain(UINT nID)
{
    m_doc.m_brush = ComposeCell(static_cast<int>(nID - ID_TERRAIN_CLEAR), CellElevation(m_doc.m_brush));
}

void CMainFrame::OnUpdateTerrain(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(pCmdUI->m_nID - ID_TERRAIN_CLEAR == static_cast<UINT>(CellTerrain(m_doc.m_brush)));
}

void CMainFrame::OnLevel(UINT nID)
{
    m_doc.m_brush = ComposeCell(CellTerrain(m_doc.m_brush), static_cast<int>(nID - ID_LEVEL_0));
    m_doc.m_bElevationChanged = true;
}

void CMainFrame::OnUpdateLevel(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(pCmdUI->m_nID - ID_LEVEL_0 == static_cast<UINT>(CellElevation(m_doc.m_brush)));
}

void CMainFrame::ShowAtDefaultSize()
{
    QSize size(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = screen->availableGeometry().size() * 3 / 4;
    if (m_wndToolBar)
        size.setWidth(std::max(size.width(), m_wndToolBar->sizeHint().width() + 16));
    resize(size);
    show();
}

void CMainFrame::UpdateTitle()
{
    // Qt shows "[*]" as "*" while the window is marked modified, and as nothing otherwise.
    setWindowTitle(m_doc.GetTitle() + "[*] - " + AppTitle());
    setWindowModified(m_doc.IsModified());
}

CBigScrollView* CMainFrame::GetActiveView()
{
    return m_pViewWidget ? &m_pViewWidget->view() : nullptr;
}

void CMainFrame::SetPaneText(int nPane, const std::string& text)
{
    if (m_wndStatusBar)
        m_wndStatusBar->SetPaneText(nPane, QString::fromStdString(text), TRUE);
}
