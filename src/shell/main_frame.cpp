#include "shell/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

#include "doc/corvane_doc.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "framework/settings_writer.h"
#include "framework/status_bar.h"
#include "platform/file_name.h"
#include "res/menu_table.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "shell/command_keys.h"
#include "shell/editor_settings.h"
#include "shell/export_image_dlg.h"
#include "shell/go_to_hex_dlg.h"
#include "shell/image_export.h"
#include "shell/map_file_watcher.h"
#include "shell/map_tool_bar.h"
#include "shell/overview_dock.h"
#include "shell/save_changes_dlg.h"
#include "shell/shortcuts_dialog.h"
#include "view/qt/map_view_widget.h"

namespace {

const unsigned kIndicators[] = {ID_INDICATOR_XPOS, ID_INDICATOR_YPOS, ID_INDICATOR_TERRAIN,
                                ID_INDICATOR_MAPSIZE, ID_INDICATOR_TOOL};
const int kPaneWidths[] = {100, 100, 200, 200, 160};
constexpr int kPaneCount = 5;
constexpr int kToolPane = 4;
constexpr int kNoticeMs = 8000;

// The commands that need no map and stay usable while a job runs; every other command waits.
constexpr unsigned kFreeCommands[] = {ID_APP_ABOUT,       ID_HELP_KEYS,    ID_APP_EXIT,
                                      ID_APP_QUIT,        ID_VIEW_TOOLBAR, ID_VIEW_OVERVIEW,
                                      ID_VIEW_FULL_SCREEN};

bool IsTerrain(unsigned nID)
{
    return nID >= ID_TERRAIN_CLEAR && nID <= ID_TERRAIN_ICE;
}

// The names of the tools and of the steps they make, which the view and the journal keep in
// English, marked in the context "Tool" where they are given (view/edit_tool.cpp).
QString NameText(const QString& name)
{
    return QCoreApplication::translate("Tool", name.toUtf8().constData());
}

// Checks the action of the group that carries nID, and only that one.
void CheckOnly(QActionGroup* group, unsigned nID)
{
    for (QAction* action : group->actions())
        action->setChecked(action->data().toUInt() == nID);
}

}  // namespace

CMainFrame::CMainFrame(CCorvaneDoc& doc) : m_doc(doc)
{
    BuildMenus();
    ConnectCommands();
    AssignCommandKeys(this, [this](unsigned nID) { return Action(nID); });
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
    if (!m_wndToolBar->CreateEx(this, [this](unsigned nID) { return Action(nID); }))
        return -1;
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    QAction* toolbar = Action(ID_VIEW_TOOLBAR);
    connect(toolbar, &QAction::triggered, m_wndToolBar, &QToolBar::setVisible);
    connect(m_wndToolBar, &QToolBar::visibilityChanged, toolbar, &QAction::setChecked);

    m_wndStatusBar = new CStatusBar(this);
    m_wndStatusBar->setObjectName("statusbar");
    m_wndStatusBar->SetIndicators(kIndicators, kPaneCount);
    for (int i = 0; i < kPaneCount; ++i)
        m_wndStatusBar->SetPaneWidth(i, kPaneWidths[i]);
    setStatusBar(m_wndStatusBar);
    connect(m_wndStatusBar, &CStatusBar::cancelClicked, &m_doc, &CCorvaneDoc::CancelWork);
    // The job's progress, in the map size's pane until the job ends.
    connect(&m_doc, &CCorvaneDoc::progressBegun, m_wndStatusBar,
            [this](const QString& text, int low, int high) {
                // Translated where the work began (CWorkProgress).
                m_wndStatusBar->BeginProgress(text, low, high);
            });
    connect(&m_doc, &CCorvaneDoc::progressMoved, m_wndStatusBar, &CStatusBar::SetProgressPos);
    connect(&m_doc, &CCorvaneDoc::progressEnded, m_wndStatusBar, &CStatusBar::EndProgress);
    m_pImageExport = new CImageExport(m_doc, this);

    m_pViewWidget = new CMapViewWidget(this);
    m_pViewWidget->SetDocument(&m_doc);
    m_pViewWidget->SetStatusPanes(this);
    setCentralWidget(m_pViewWidget);
    FollowDocument();
    connect(m_pViewWidget, &CMapViewWidget::zoomWheelTurned, this,
            [this](int nSteps, QPoint point) { StepZoom(nSteps, &point); });

    // Right of the panes, after the filler that keeps them on the left.
    m_pNotice = new QLabel(this);
    m_pNotice->setObjectName("notice");
    m_wndStatusBar->addPermanentWidget(m_pNotice);
    m_pNoticeTimer = new QTimer(this);
    m_pNoticeTimer->setSingleShot(true);
    connect(m_pNoticeTimer, &QTimer::timeout, m_pNotice, &QLabel::clear);
    setAcceptDrops(true);
    m_pViewWidget->setFocus();

    // Shown from the first run on; the menu's check mark follows the dock however it closes.
    m_pOverviewDock = new COverviewDock(m_doc, *m_pViewWidget, this);
    addDockWidget(Qt::RightDockWidgetArea, m_pOverviewDock);
    QAction* overview = Action(ID_VIEW_OVERVIEW);
    overview->setChecked(true);
    connect(overview, &QAction::triggered, m_pOverviewDock, &QDockWidget::setVisible);
    connect(m_pOverviewDock->toggleViewAction(), &QAction::toggled, overview, &QAction::setChecked);

    // The combos hand their entry to the document. The elevation's is queued, as a posted
    // command: a level command carried out in the meantime takes precedence over it.
    QComboBox* zoom = m_wndToolBar->ZoomBox();
    QComboBox* elevation = m_wndToolBar->ElevationBox();
    EditingState& editing = m_doc.Editing();
    connect(zoom, &QComboBox::activated, this, [this](int sel) { SetZoom(sel, nullptr); });
    connect(elevation, &QComboBox::activated, &editing, &EditingState::OnElevationChosen,
            Qt::QueuedConnection);
    for (QComboBox* combo : {zoom, elevation})
        connect(combo, &QComboBox::activated, this, &CMainFrame::FocusMap, Qt::QueuedConnection);
    connect(&editing, &EditingState::elevationSelChanged, elevation, &QComboBox::setCurrentIndex);

    connect(&editing, &EditingState::brushChanged, this, &CMainFrame::OnBrushChanged);
    connect(&m_doc, &CCorvaneDoc::mapChanged, this, &CMainFrame::OnMapChanged);
    connect(&editing, &EditingState::toolChanged, this, &CMainFrame::OnToolChanged);
    connect(&m_doc, &CCorvaneDoc::titleChanged, this, &CMainFrame::UpdateTitle);
    connect(&m_doc, &CCorvaneDoc::modifiedChanged, this, &QWidget::setWindowModified);
    OnBrushChanged(editing.Brush());
    connect(&m_doc, &CCorvaneDoc::historyChanged, this, &CMainFrame::OnHistoryChanged);
    connect(&m_doc, &CCorvaneDoc::busyChanged, this, &CMainFrame::OnBusyChanged);
    connect(&m_doc, &CCorvaneDoc::jobFinished, this, &CMainFrame::OnJobFinished);
    connect(&m_doc, &CCorvaneDoc::stepNeedsConsent, this,
            [this](const QString& question, const std::function<void()>& go) {
                MessageBox(this, question, AppTitle(), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No,
                           [go](QMessageBox::StandardButton answer) {
                               if (answer == QMessageBox::Yes)
                                   go();
                           });
            });
    connect(&m_doc, &CCorvaneDoc::troubleReported, this, [this](const QString& message) {
        // One box at a time: a failing disk fails every read until the user has read it.
        if (m_bTroubleShown)
            return;
        m_bTroubleShown = true;
        MessageBox(this, message, AppTitle(), QMessageBox::Warning, QMessageBox::Ok,
                   [this](QMessageBox::StandardButton) { m_bTroubleShown = false; });
    });
    // Escape is the view's while a line or rectangle is dragged; while work runs it cancels.
    m_pCancelWork = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_pCancelWork->setEnabled(false);
    connect(m_pCancelWork, &QShortcut::activated, &m_doc, &CCorvaneDoc::CancelWork);
    OnMapChanged();
    OnToolChanged();
    OnHistoryChanged();
    UpdateTitle();

    m_pWatcher = new CMapFileWatcher(m_doc, this);
    connect(m_pWatcher, &CMapFileWatcher::reloaded, this, [this](const QString& path) {
        // The scroll position stays as far as the bars allow; the view puts a cursor the map
        // no longer reaches on its nearest hex itself.
        ShowNotice(tr("%1 changed on disk and was reloaded.").arg(QFileInfo(path).fileName()));
    });

    // A changing map's scratch reaches the disk every few seconds, for crash recovery; the
    // store decides when it is due and the document's syncer thread waits for the disk, so the
    // tick itself costs nothing.
    auto* sync = new QTimer(this);
    connect(sync, &QTimer::timeout, &m_doc, &CCorvaneDoc::SyncScratch);
    sync->start(1000);
    return 0;
}

void CMainFrame::BuildMenus()
{
    m_pTerrains = new QActionGroup(this);
    m_pLevels = new QActionGroup(this);
    m_pTools = new QActionGroup(this);
    m_pPaintModes = new QActionGroup(this);
    for (const MenuPopup& popup : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(MenuText(popup.title));
        // The popup is heard by its title, without the mnemonic mark.
        menu->setAccessibleName(menu->menuAction()->iconText());
        m_menus.push_back(menu);
        for (const MenuItem& item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(MenuText(item.text));
            action->setData(item.id);
            m_actions[item.id] = action;
            if (IsTerrain(item.id))
                m_pTerrains->addAction(action);
            else if (IsLevelCommand(item.id))
                m_pLevels->addAction(action);
            else if (IsToolCommand(item.id))
                m_pTools->addAction(action);
            else if (IsPaintModeCommand(item.id))
                m_pPaintModes->addAction(action);
            if (std::find(std::begin(kFreeCommands), std::end(kFreeCommands), item.id) ==
                std::end(kFreeCommands))
                m_mapActions.push_back(action);
            action->setCheckable(IsTerrain(item.id) || IsLevelCommand(item.id) ||
                                 IsToolCommand(item.id) || IsPaintModeCommand(item.id) ||
                                 item.id == ID_VIEW_TOOLBAR || item.id == ID_VIEW_COORDINATES ||
                                 item.id == ID_VIEW_OVERVIEW || item.id == ID_VIEW_FULL_SCREEN);
        }
        // Back to the map when a menu closes without a command.
        connect(menu, &QMenu::aboutToHide, this, &CMainFrame::FocusMap);
    }
    // Greyed while the recent-file list is empty, replaced by it otherwise.
    m_pRecentPlaceholder = m_actions.at(ID_FILE_MRU_FILE1);
    m_pRecentPlaceholder->setEnabled(false);
    m_actions.erase(ID_FILE_MRU_FILE1);
    m_mapActions.erase(std::find(m_mapActions.begin(), m_mapActions.end(), m_pRecentPlaceholder));
    connect(m_menus.front(), &QMenu::aboutToShow, this, &CMainFrame::recentFilesShown);
    m_actions.at(ID_VIEW_TOOLBAR)->setChecked(true);
}

void CMainFrame::ConnectCommands()
{
    connect(m_pTerrains, &QActionGroup::triggered, this,
            [this](QAction* action) { OnTerrain(action->data().toUInt()); });
    connect(m_pLevels, &QActionGroup::triggered, this,
            [this](QAction* action) { OnLevel(action->data().toUInt()); });
    // The commands count in the order of the tools and of the paint modes.
    EditingState& editing = m_doc.Editing();
    connect(m_pTools, &QActionGroup::triggered, this, [&editing](QAction* action) {
        editing.SetTool(static_cast<EditTool>(action->data().toUInt() - ID_TOOL_PENCIL));
    });
    connect(m_pPaintModes, &QActionGroup::triggered, this, [&editing](QAction* action) {
        editing.SetMode(
            static_cast<PaintMode>(action->data().toUInt() - ID_PAINT_TERRAIN_ELEVATION));
    });
    connect(Action(ID_TOOL_PICK), &QAction::triggered, this, [this] {
        if (CBigScrollView* view = GetActiveView())
            view->PickAtCursor();
    });
    connect(Action(ID_BRUSH_SMALLER), &QAction::triggered, this,
            [&editing] { editing.SetBrushRadius(editing.BrushRadius() - 1); });
    connect(Action(ID_BRUSH_LARGER), &QAction::triggered, this,
            [&editing] { editing.SetBrushRadius(editing.BrushRadius() + 1); });
    connect(Action(ID_FILE_SAVE), &QAction::triggered, this, [this] { SaveDocument(false); });
    connect(Action(ID_FILE_SAVE_AS), &QAction::triggered, this, [this] { SaveDocument(true); });
    connect(Action(ID_VIEW_COORDINATES), &QAction::triggered, this, &CMainFrame::OnViewCoordinates);
    connect(Action(ID_FILE_EXPORT_IMAGE), &QAction::triggered, this,
            &CMainFrame::OnFileExportImage);
    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &CMainFrame::OnAppExit);
    connect(Action(ID_APP_QUIT), &QAction::triggered, this, &CMainFrame::OnAppExit);
    // The check mark follows the window's state (changeEvent), however it changed.
    connect(Action(ID_VIEW_FULL_SCREEN), &QAction::triggered, this, [this](bool checked) {
        setWindowState(checked ? windowState() | Qt::WindowFullScreen
                               : windowState() & ~Qt::WindowFullScreen);
    });
    connect(Action(ID_HELP_KEYS), &QAction::triggered, this, &CMainFrame::OnHelpKeys);
    connect(Action(ID_EDIT_UNDO), &QAction::triggered, &m_doc, &CCorvaneDoc::Undo);
    connect(Action(ID_EDIT_REDO), &QAction::triggered, &m_doc, &CCorvaneDoc::Redo);
    connect(Action(ID_EDIT_GO_TO_HEX), &QAction::triggered, this, &CMainFrame::OnGoToHex);
    connect(Action(ID_VIEW_ZOOM_IN), &QAction::triggered, this, [this] { StepZoom(1); });
    connect(Action(ID_VIEW_ZOOM_OUT), &QAction::triggered, this, [this] { StepZoom(-1); });
    connect(Action(ID_VIEW_ZOOM_RESET), &QAction::triggered, this, &CMainFrame::ResetZoom);
}

QAction* CMainFrame::Action(unsigned nID) const
{
    const auto it = m_actions.find(nID);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::SetRecentFiles(const std::vector<QString>& menuTexts)
{
    for (QAction* action : m_recentActions)
        delete action;
    m_recentActions.clear();
    QMenu* file = m_menus.front();
    for (std::size_t i = 0; i < menuTexts.size(); ++i) {
        auto* action = new QAction(menuTexts[i], file);
        const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
        action->setData(id);
        action->setEnabled(!m_doc.IsBusy());  // the list may be opened while a job runs
        connect(action, &QAction::triggered, this, [this, id] { emit recentFileChosen(id); });
        file->insertAction(m_pRecentPlaceholder, action);
        m_recentActions.push_back(action);
    }
    m_pRecentPlaceholder->setVisible(menuTexts.empty());
}

void CMainFrame::OnBrushChanged(MapCell brush)
{
    CheckOnly(m_pTerrains, ID_TERRAIN_CLEAR + static_cast<unsigned>(CellTerrain(brush)));
    CheckOnly(m_pLevels, LevelCommand(CellElevation(brush)));
}

void CMainFrame::OnToolChanged()
{
    CheckOnly(m_pTools, ID_TOOL_PENCIL + static_cast<unsigned>(m_doc.GetTool()));
    CheckOnly(m_pPaintModes,
              ID_PAINT_TERRAIN_ELEVATION + static_cast<unsigned>(m_doc.GetPaintMode()));
    if (m_wndStatusBar)
        m_wndStatusBar->SetPaneText(kToolPane, tr("%1, radius %2")
                                                   .arg(NameText(ToolName(m_doc.GetTool())))
                                                   .arg(m_doc.GetBrushRadius()));
}

void CMainFrame::FollowDocument()
{
    // Before anything else hears of a new map: the overview asks the view what it shows.
    connect(&m_doc, &CCorvaneDoc::mapChanged, this, [this] {
        CBigScrollView& view = m_pViewWidget->view();
        view.SetMapSize(m_doc.GetWidth(), m_doc.GetHeight());
        view.InvalidateRect(nullptr);
    });
    connect(&m_doc, &CCorvaneDoc::contentChanged, this,
            [this] { m_pViewWidget->view().InvalidateRect(nullptr); });
    // The pen comes up before a job takes the map: a stroke's step ends while it still can.
    // What waits for a repaint is drawn now, from the map: the screen the job holds shows it.
    connect(&m_doc, &CCorvaneDoc::jobStarting, this, [this] {
        m_pViewWidget->view().LiftPen();
        m_pViewWidget->RenderMarked();
    });
}

void CMainFrame::OnMapChanged()
{
    // An export is the document's work too: CanSave is false while it runs.
    for (unsigned id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT_IMAGE, ID_EDIT_GO_TO_HEX})
        Action(id)->setEnabled(m_doc.CanSave());
}

void CMainFrame::OnHistoryChanged()
{
    // "&Undo Paint", greyed as "&Undo" when there is nothing to take back.
    QAction* undo = Action(ID_EDIT_UNDO);
    QAction* redo = Action(ID_EDIT_REDO);
    undo->setText(m_doc.CanUndo() && !m_doc.UndoName().isEmpty()
                      ? tr("&Undo %1").arg(NameText(m_doc.UndoName()))
                      : tr("&Undo"));
    redo->setText(m_doc.CanRedo() && !m_doc.RedoName().isEmpty()
                      ? tr("&Redo %1").arg(NameText(m_doc.RedoName()))
                      : tr("&Redo"));
    undo->setEnabled(m_doc.CanUndo());
    redo->setEnabled(m_doc.CanRedo());
}

void CMainFrame::FocusMap()
{
    if (m_pViewWidget)
        m_pViewWidget->setFocus();
}

void CMainFrame::SaveModified(std::function<void()> proceed)
{
    if (!m_doc.IsModified()) {
        proceed();
        return;
    }
    auto* dlg = new CSaveChangesDlg(this);
    dlg->Ask([this, dlg, proceed = std::move(proceed)](QDialog::DialogCode) {
        switch (dlg->Answer()) {
        case QMessageBox::Yes:
            SaveDocument(false, [proceed](bool saved) {
                if (saved)
                    proceed();
            });
            break;
        case QMessageBox::No: proceed(); break;
        default: break;
        }
    });
}

void CMainFrame::SaveDocument(bool bAskName, std::function<void(bool saved)> then)
{
    const auto write = [this, then](const QString& path) {
        const bool started = !path.isEmpty() && m_doc.Save(path, [then](const JobResult& result) {
            if (then)
                then(result.Succeeded());
        });
        if (!started && then)
            then(false);
    };
    // Another editor's save, or one the user chose to keep when asked to reload, is not
    // overwritten without a word.
    const auto save = [this, then, write](const QString& path) {
        if (path.isEmpty() || !m_doc.ChangedOnDisk(path))
            return write(path);
        MessageBox(this,
                   tr("The file %1 changed on disk since it was opened. Overwrite it?")
                       .arg(QDir::toNativeSeparators(path)),
                   AppTitle(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                   [then, write, path](QMessageBox::StandardButton answer) {
                       if (answer == QMessageBox::Yes)
                           write(path);
                       else if (then)
                           then(false);
                   });
    };
    if (!m_doc.CanSave())
        return save(QString());
    if (!bAskName && !m_doc.GetPathName().isEmpty())
        return save(m_doc.GetPathName());
    const QString suggestion =
        m_doc.GetPathName().isEmpty() ? m_doc.GetTitle() : m_doc.GetPathName();
    PromptFileName(this, false, suggestion, save);
}

void CMainFrame::OnBusyChanged(bool bBusy)
{
    for (QAction* action : m_mapActions)
        action->setEnabled(!bBusy);
    for (QAction* action : m_recentActions)
        action->setEnabled(!bBusy);
    m_wndToolBar->ZoomBox()->setEnabled(!bBusy);
    m_wndToolBar->ElevationBox()->setEnabled(!bBusy);
    // The job has the map: the view takes no input (and so lifts its pen), and a click in the
    // overview would move it.
    m_pViewWidget->setEnabled(!bBusy);
    m_pOverviewDock->widget()->setEnabled(!bBusy);
    m_wndStatusBar->ShowCancel(bBusy);
    m_pCancelWork->setEnabled(bBusy);
    if (bBusy)
        return;
    // Greyed by what they need, not only by the job.
    OnMapChanged();
    OnHistoryChanged();
    FocusMap();
    if (m_bCloseWhenIdle) {
        m_bCloseWhenIdle = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void CMainFrame::OnJobFinished(CCorvaneDoc::Job, const JobResult& result)
{
    if (result.status == JobResult::Status::cancelled || result.message.isEmpty())
        return;
    MessageBox(this, result.message, result.caption.isEmpty() ? AppTitle() : result.caption,
               QMessageBox::Warning);
}

bool CMainFrame::OnClose()
{
    if (m_doc.IsBusy()) {
        MessageBox(this,
                   tr("The map is still being worked on. Stop the work and close the editor?\n\n"
                      "A save that is stopped leaves the file on disk as it was."),
                   AppTitle(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                   [this](QMessageBox::StandardButton answer) {
                       if (answer != QMessageBox::Yes)
                           return;
                       if (m_doc.IsBusy()) {
                           // Closed once the job has unwound (OnBusyChanged).
                           m_bCloseWhenIdle = true;
                           m_doc.CancelWork();
                       } else {
                           // The work ended while the question was up: the close goes on now.
                           QTimer::singleShot(0, this, &QWidget::close);
                       }
                   });
        return false;
    }
    if (m_bCloseConfirmed || !m_doc.IsModified())
        return true;
    // Asked now; the window closes once the changes were saved or given up.
    SaveModified([this] {
        m_bCloseConfirmed = true;
        QTimer::singleShot(0, this, &QWidget::close);
    });
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (OnClose()) {
        SaveViewSettings();
        event->accept();
    } else {
        event->ignore();
    }
}

QString CMainFrame::DroppedFile(const QMimeData* data) const
{
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile() || m_doc.IsBusy())
        return {};
    // The URL's own bytes: toLocalFile() would read a name that is not UTF-8 as another one.
    const QByteArray bytes = QByteArray::fromPercentEncoding(
        urls.front().path(QUrl::FullyEncoded).toLatin1());
    return QString::fromStdU16String(FileNameToText(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the question and the file's errors are modal.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenDropped(path); }, Qt::QueuedConnection);
}

void CMainFrame::OpenDropped(const QString& path)
{
    SaveModified([this, path] { emit fileDropped(path); });
}

void CMainFrame::OnGoToHex()
{
    CBigScrollView* view = GetActiveView();
    if (!view || !m_doc.GetMapStore().HasMap())
        return;
    auto* dlg =
        new CGoToHexDlg(m_doc.GetWidth(), m_doc.GetHeight(), view->CursorX(), view->CursorY(), this);
    dlg->Ask([this, view, dlg](QDialog::DialogCode answer) {
        if (answer == QDialog::Accepted)
            view->CentreOn(dlg->X(), dlg->Y());
        FocusMap();
    });
}

bool CMainFrame::GoToHex(int x, int y)
{
    CBigScrollView* view = GetActiveView();
    if (!view || !m_doc.GetMapStore().HasMap())
        return false;
    const int width = m_doc.GetWidth();
    const int height = m_doc.GetHeight();
    if (x < 0 || x >= width || y < 0 || y >= height) {
        MessageBox(this,
                   tr("Hex %1,%2 is not on the map: X goes from 0 to %3, Y from 0 to %4.")
                       .arg(x)
                       .arg(y)
                       .arg(width - 1)
                       .arg(height - 1),
                   AppTitle(), QMessageBox::Warning);
        return false;
    }
    view->CentreOn(x, y);
    return true;
}

void CMainFrame::StepZoom(int nSteps, const QPoint* pAnchor)
{
    QComboBox* zoom = m_wndToolBar->ZoomBox();
    const int sel = std::clamp(zoom->currentIndex() + nSteps, 0, zoom->count() - 1);
    if (sel != zoom->currentIndex())
        SetZoom(sel, pAnchor);
}

void CMainFrame::ResetZoom()
{
    const int sel = m_wndToolBar->ZoomBox()->findText("100%");
    if (sel >= 0 && sel != m_wndToolBar->ZoomBox()->currentIndex())
        SetZoom(sel, nullptr);
}

void CMainFrame::SetZoom(int nSel, const QPoint* pAnchor)
{
    m_wndToolBar->ZoomBox()->setCurrentIndex(nSel);
    CBigScrollView* view = GetActiveView();
    if (!view)
        return;
    if (pAnchor)
        view->ZoomAt(ZoomPointSize(nSel), CPoint{pAnchor->x(), pAnchor->y()});
    else
        view->ZoomKeepingCursor(ZoomPointSize(nSel));
}

void CMainFrame::ShowNotice(const QString& text)
{
    m_pNotice->setText(text);
    m_pNoticeTimer->start(kNoticeMs);
}

QString CMainFrame::NoticeText() const
{
    return m_pNotice ? m_pNotice->text() : QString();
}

void CMainFrame::SaveViewSettings()
{
    std::vector<SettingsChange> changes = {
        {"View/Geometry", saveGeometry()},
        {"View/State", saveState()},
        {"View/Zoom", m_wndToolBar->ZoomBox()->currentIndex()},
    };
    if (const CBigScrollView* view = GetActiveView())
        changes.push_back({"View/Coordinates", view->GetShowCoords() != 0});
    changes.push_back({"View/Toolbar", !m_wndToolBar->isHidden()});
    changes.push_back({"Tools/Tool", static_cast<int>(m_doc.GetTool())});
    changes.push_back({"Tools/PaintMode", static_cast<int>(m_doc.GetPaintMode())});
    changes.push_back({"Tools/Brush", static_cast<int>(m_doc.GetBrush())});
    changes.push_back({"Tools/Radius", m_doc.GetBrushRadius()});
    WriteSettings(kRegistryKey, kProfileName, std::move(changes));
}

void CMainFrame::RestoreViewSettings(const QSettings& settings)
{
    // Each value within what the editor offers; anything else keeps the default.
    const auto number = [&](const char* key, int lowest, int highest, int fallback) {
        bool ok = false;
        const int n = settings.value(key).toInt(&ok);
        return ok && n >= lowest && n <= highest ? n : fallback;
    };
    restoreState(settings.value("View/State").toByteArray());
    const bool toolbar = settings.value("View/Toolbar", true).toBool();
    m_wndToolBar->setVisible(toolbar);
    Action(ID_VIEW_TOOLBAR)->setChecked(toolbar);

    QComboBox* zoom = m_wndToolBar->ZoomBox();
    const int sel = number("View/Zoom", 0, zoom->count() - 1, zoom->currentIndex());
    if (sel != zoom->currentIndex())
        SetZoom(sel, nullptr);
    if (CBigScrollView* view = GetActiveView()) {
        const bool coords = settings.value("View/Coordinates", false).toBool();
        if (coords != (view->GetShowCoords() != 0))
            OnViewCoordinates();
    }

    EditingState& editing = m_doc.Editing();
    editing.SetTool(static_cast<EditTool>(number("Tools/Tool", 0,
                                               static_cast<int>(ID_TOOL_FILL - ID_TOOL_PENCIL),
                                               static_cast<int>(m_doc.GetTool()))));
    editing.SetMode(static_cast<PaintMode>(
        number("Tools/PaintMode", 0,
               static_cast<int>(ID_PAINT_ELEVATION_ONLY - ID_PAINT_TERRAIN_ELEVATION),
               static_cast<int>(m_doc.GetPaintMode()))));
    editing.SetBrushRadius(number("Tools/Radius", 0, kMaxBrushRadius, editing.BrushRadius()));
    const int brush = number("Tools/Brush", 0, 0xFF, -1);
    constexpr int kLastTerrain = static_cast<int>(ID_TERRAIN_ICE - ID_TERRAIN_CLEAR);
    if (brush >= 0 && CellTerrain(static_cast<MapCell>(brush)) <= kLastTerrain)
        editing.PickBrush(static_cast<MapCell>(brush));
}

void CMainFrame::OnViewCoordinates()
{
    CBigScrollView* view = GetActiveView();
    if (!view)
        return;
    view->SetShowCoords(view->GetShowCoords() ? 0 : 1);
    // The check mark shows the view's state, whichever way the command came.
    Action(ID_VIEW_COORDINATES)->setChecked(view->GetShowCoords() != 0);
}

MapImageArea CMainFrame::VisibleArea()
{
    MapImageArea area;
    area.width = m_doc.GetWidth();
    area.height = m_doc.GetHeight();
    const CBigScrollView* view = GetActiveView();
    const CRect hexes = view ? view->GetVisibleHexes() : CRect();
    if (hexes.IsRectEmpty())
        return area;
    area.x = hexes.left;
    area.y = hexes.top;
    area.width = hexes.Width();
    area.height = hexes.Height();
    return area;
}

void CMainFrame::OnFileExportImage()
{
    if (!m_doc.CanSave())
        return;
    auto* dlg = new CExportImageDlg(m_doc.GetWidth(), m_doc.GetHeight(), VisibleArea(), this);
    dlg->Ask([this, dlg](QDialog::DialogCode answer) {
        if (answer != QDialog::Accepted)
            return;
        // Named after the map, in its folder.
        const QFileInfo map(m_doc.GetPathName());
        const QString suggestion = m_doc.GetPathName().isEmpty()
                                       ? QString("map.png")
                                       : map.path() + "/" + map.completeBaseName() + ".png";
        PromptFileName(this, false, suggestion, [this, area = dlg->Area()](const QString& path) {
            // A failure is told as every job's is (OnJobFinished).
            if (!path.isEmpty())
                m_pImageExport->Run(path, area);
        });
    });
}

void CMainFrame::OnAppExit()
{
    close();
}

void CMainFrame::OnHelpKeys()
{
    // The list as the actions stand now (Undo's name, the desktop's keys).
    (new CShortcutsDlg(ShortcutRows(*this), this))->Ask([this](QDialog::DialogCode) {
        FocusMap();
    });
}

void CMainFrame::changeEvent(QEvent* event)
{
    if (QAction* fullScreen = Action(ID_VIEW_FULL_SCREEN);
        fullScreen && event->type() == QEvent::WindowStateChange)
        fullScreen->setChecked(isFullScreen());
    QMainWindow::changeEvent(event);
}

void CMainFrame::OnTerrain(unsigned nID)
{
    m_doc.Editing().SetBrushTerrain(static_cast<int>(nID - ID_TERRAIN_CLEAR));
}

void CMainFrame::OnLevel(unsigned nID)
{
    m_doc.Editing().SetBrushElevation(LevelOfCommand(nID));
}

void CMainFrame::ShowAtDefaultSize()
{
    WaitForSettingsWrites();
    const QSettings settings(kRegistryKey, kProfileName);
    if (!restoreGeometry(settings.value("View/Geometry").toByteArray())) {
        QSize size(800, 600);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = screen->availableGeometry().size() * 3 / 4;
        if (m_wndToolBar)
            size.setWidth(std::max(size.width(), m_wndToolBar->sizeHint().width() + 16));
        resize(size);
    } else if (isFullScreen()) {
        // Full screen is for the run it was chosen in: the window opens as it was before, in
        // its normal place and size, maximized if it was. Taken while the state still holds it,
        // since leaving full screen moves the window only once the window system has answered.
        const QRect normal = normalGeometry();
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        if (!isMaximized())
            setGeometry(normal);
    }
    // A screen taken away since, or a place changed by hand: back onto the primary screen.
    const QRect place = geometry();
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool onScreen = std::any_of(screens.begin(), screens.end(), [&](const QScreen* s) {
        return s->availableGeometry().intersects(place);
    });
    if (!onScreen) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            resize(place.size().boundedTo(available.size()));
            move(available.topLeft());
        }
    }
    if (m_wndToolBar)
        RestoreViewSettings(settings);
    show();
}

void CMainFrame::UpdateTitle()
{
    // Qt shows "[*]" as "*" while the window is marked modified, and as nothing otherwise.
    setWindowTitle(tr("%1[*] - %2").arg(m_doc.GetTitle(), AppTitle()));
    setWindowModified(m_doc.IsModified());
}

CBigScrollView* CMainFrame::GetActiveView()
{
    return m_pViewWidget ? &m_pViewWidget->view() : nullptr;
}

void CMainFrame::ShowCursor(int x, int y, MapCell cell, int width, int height)
{
    if (!m_wndStatusBar || !m_pViewWidget)
        return;
    const auto terrain = [](MapCell c) {
        const char* name = TerrainName(CellTerrain(c));
        if (!name)
            return QCoreApplication::translate("Terrain", "Unknown");
        const QString shown = QCoreApplication::translate("Terrain", name);
        return CellElevation(c) == 0 ? shown : tr("Level %1 %2").arg(CellElevation(c)).arg(shown);
    };
    const QString column = tr("X Pos: %1").arg(x);
    const QString row = tr("Y Pos: %1").arg(y);
    const QString ground = terrain(cell);
    m_wndStatusBar->SetPaneText(0, column);
    m_wndStatusBar->SetPaneText(1, row);
    m_wndStatusBar->SetPaneText(3, tr("Map Size: %1 x %2").arg(width).arg(height));
    m_wndStatusBar->SetPaneText(2, ground);
    //: The map's description for screen readers: the column, row and terrain panes.
    DescribeMap(tr("%1, %2, %3").arg(column, row, ground));
}

void CMainFrame::DescribeMap(const QString& text)
{
    // The view shows the cursor several times a step and at every paint of it; Qt tells a
    // screen reader of each description set, changed or not.
    if (m_pViewWidget->accessibleDescription() != text)
        m_pViewWidget->setAccessibleDescription(text);
}

void CMainFrame::SetPaneText(int nPane, const std::string& text)
{
    if (m_wndStatusBar)
        m_wndStatusBar->SetPaneText(nPane, QString::fromStdString(text));
    // Without a map the view empties the cursor's panes: there is no hex to describe.
    if (nPane <= 2 && text.empty() && m_pViewWidget)
        DescribeMap(QString());
}
