// SPDX-License-Identifier: MIT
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
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

#include "doc/corvane_doc.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/settings_writer.h"
#include "ui/status_bar.h"
#include "platform/file_name.h"
#include "res/menu_table.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "shell/clipboard.h"
#include "shell/command_keys.h"
#include "shell/editor_settings.h"
#include "shell/export_image_dlg.h"
#include "shell/go_to_hex_dlg.h"
#include "shell/image_export.h"
#include "shell/map_file_watcher.h"
#include "shell/map_tool_bar.h"
#include "shell/overview_dock.h"
#include "shell/replace_dlg.h"
#include "shell/save_changes_dlg.h"
#include "shell/shortcuts_dialog.h"
#include "shell/statistics_dock.h"
#include "view/qt/map_view_widget.h"

namespace {

const unsigned kIndicators[] = {ID_INDICATOR_XPOS,    ID_INDICATOR_YPOS, ID_INDICATOR_TERRAIN,
                                ID_INDICATOR_MAPSIZE, ID_INDICATOR_TOOL, ID_INDICATOR_SELECTION};
const int kPaneWidths[] = {100, 100, 200, 200, 160, 300};
constexpr int kPaneCount = 6;
constexpr int kToolPane = 4;
constexpr int kSelectionPane = 5;
constexpr int kNoticeMs = 8000;

// The commands that need no map and stay usable while a job runs; every other command waits.
constexpr unsigned kFreeCommands[] = {ID_APP_ABOUT,       ID_HELP_KEYS,    ID_APP_EXIT,
                                      ID_APP_QUIT,        ID_VIEW_TOOLBAR, ID_VIEW_OVERVIEW,
                                      ID_VIEW_STATISTICS, ID_VIEW_FULL_SCREEN};

bool IsTerrain(unsigned id)
{
    return id >= ID_TERRAIN_CLEAR && id <= ID_TERRAIN_ICE;
}

// The names of the tools and of the steps they make, which the view and the journal keep in
// English, marked in the context "Tool" where they are given (view/edit_tool.cpp).
QString NameText(const QString& name)
{
    return QCoreApplication::translate("Tool", name.toUtf8().constData());
}

// Checks the action of the group that carries id, and only that one.
void CheckOnly(QActionGroup* group, unsigned id)
{
    for (QAction* action : group->actions())
        action->setChecked(action->data().toUInt() == id);
}

}  // namespace

MainFrame::MainFrame(CorvaneDoc& doc) : m_doc(doc)
{
    BuildMenus();
    ConnectCommands();
    AssignCommandKeys(this, [this](unsigned id) { return Action(id); });
}

MainFrame::~MainFrame()
{
    if (m_viewWidget) {
        m_viewWidget->SetDocument(nullptr);
        m_viewWidget->SetStatusPanes(nullptr);
    }
}

int MainFrame::OnCreate()
{
    m_toolBar = new MapToolBar(this);
    if (!m_toolBar->CreateEx(this, [this](unsigned id) { return Action(id); }))
        return -1;
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    QAction* toolbar = Action(ID_VIEW_TOOLBAR);
    connect(toolbar, &QAction::triggered, m_toolBar, &QToolBar::setVisible);
    connect(m_toolBar, &QToolBar::visibilityChanged, toolbar, &QAction::setChecked);

    m_statusBar = new StatusBar(this);
    m_statusBar->setObjectName("statusbar");
    m_statusBar->SetIndicators(kIndicators, kPaneCount);
    for (int i = 0; i < kPaneCount; ++i)
        m_statusBar->SetPaneWidth(i, kPaneWidths[i]);
    setStatusBar(m_statusBar);
    connect(m_statusBar, &StatusBar::cancelClicked, &m_doc, &CorvaneDoc::CancelWork);
    // The job's progress, in the map size's pane until the job ends.
    connect(&m_doc, &CorvaneDoc::progressBegun, m_statusBar,
            [this](const QString& text, int low, int high) {
                // Translated where the work began (WorkProgress).
                m_statusBar->BeginProgress(text, low, high);
            });
    connect(&m_doc, &CorvaneDoc::progressMoved, m_statusBar, &StatusBar::SetProgressPos);
    connect(&m_doc, &CorvaneDoc::progressEnded, m_statusBar, &StatusBar::EndProgress);
    m_imageExport = new ImageExport(m_doc, this);

    m_viewWidget = new MapViewWidget(this);
    m_viewWidget->SetDocument(&m_doc);
    m_viewWidget->SetStatusPanes(this);
    setCentralWidget(m_viewWidget);
    FollowDocument();
    connect(m_viewWidget, &MapViewWidget::zoomWheelTurned, this,
            [this](int steps, QPoint point) { StepZoom(steps, &point); });

    // Right of the panes, after the filler that keeps them on the left.
    m_notice = new QLabel(this);
    m_notice->setObjectName("notice");
    m_statusBar->addPermanentWidget(m_notice);
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    connect(m_noticeTimer, &QTimer::timeout, m_notice, &QLabel::clear);
    setAcceptDrops(true);
    m_viewWidget->setFocus();

    // Shown from the first run on; the menu's check mark follows the dock however it closes.
    m_overviewDock = new OverviewDock(m_doc, *m_viewWidget, this);
    addDockWidget(Qt::RightDockWidgetArea, m_overviewDock);
    QAction* overview = Action(ID_VIEW_OVERVIEW);
    overview->setChecked(true);
    connect(overview, &QAction::triggered, m_overviewDock, &QDockWidget::setVisible);
    connect(m_overviewDock->toggleViewAction(), &QAction::toggled, overview, &QAction::setChecked);
    // Hidden until asked for: a count of a big map reads all of it.
    m_statisticsDock = new StatisticsDock(m_doc, this);
    addDockWidget(Qt::RightDockWidgetArea, m_statisticsDock);
    m_statisticsDock->hide();
    QAction* statistics = Action(ID_VIEW_STATISTICS);
    connect(statistics, &QAction::triggered, m_statisticsDock, &QDockWidget::setVisible);
    connect(m_statisticsDock->toggleViewAction(), &QAction::toggled, statistics,
            &QAction::setChecked);

    // The combos hand their entry to the document. The elevation's is queued, as a posted
    // command: a level command carried out in the meantime takes precedence over it.
    QComboBox* zoom = m_toolBar->ZoomBox();
    QComboBox* elevation = m_toolBar->ElevationBox();
    EditingState& editing = m_doc.Editing();
    connect(zoom, &QComboBox::activated, this, [this](int sel) { SetZoom(sel, nullptr); });
    connect(elevation, &QComboBox::activated, &editing, &EditingState::OnElevationChosen,
            Qt::QueuedConnection);
    for (QComboBox* combo : {zoom, elevation})
        connect(combo, &QComboBox::activated, this, &MainFrame::FocusMap, Qt::QueuedConnection);
    connect(&editing, &EditingState::elevationSelChanged, elevation, &QComboBox::setCurrentIndex);

    connect(&editing, &EditingState::brushChanged, this, &MainFrame::OnBrushChanged);
    connect(&m_doc, &CorvaneDoc::mapChanged, this, &MainFrame::OnMapChanged);
    connect(&editing, &EditingState::toolChanged, this, &MainFrame::OnToolChanged);
    connect(&m_doc, &CorvaneDoc::titleChanged, this, &MainFrame::UpdateTitle);
    connect(&m_doc, &CorvaneDoc::modifiedChanged, this, &QWidget::setWindowModified);
    OnBrushChanged(editing.Brush());
    connect(&m_doc, &CorvaneDoc::historyChanged, this, &MainFrame::OnHistoryChanged);
    connect(&m_doc, &CorvaneDoc::busyChanged, this, &MainFrame::OnBusyChanged);
    connect(&m_doc, &CorvaneDoc::jobFinished, this, &MainFrame::OnJobFinished);
    connect(&m_doc, &CorvaneDoc::stepNeedsConsent, this,
            [this](const QString& question, const std::function<void()>& go) {
                MessageBox(this, question, AppTitle(), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No,
                           [go](QMessageBox::StandardButton answer) {
                               if (answer == QMessageBox::Yes)
                                   go();
                           });
            });
    connect(&m_doc, &CorvaneDoc::troubleReported, this, [this](const QString& message) {
        // One box at a time: a failing disk fails every read until the user has read it.
        if (m_troubleShown)
            return;
        m_troubleShown = true;
        MessageBox(this, message, AppTitle(), QMessageBox::Warning, QMessageBox::Ok,
                   [this](QMessageBox::StandardButton) { m_troubleShown = false; });
    });
    // Escape is the view's while a line or rectangle is dragged; while work runs it cancels.
    m_cancelWork = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancelWork->setEnabled(false);
    connect(m_cancelWork, &QShortcut::activated, &m_doc, &CorvaneDoc::CancelWork);
    OnMapChanged();
    OnToolChanged();
    OnHistoryChanged();
    UpdateTitle();

    m_watcher = new MapFileWatcher(m_doc, this);
    connect(m_watcher, &MapFileWatcher::reloaded, this, [this](const QString& path) {
        // The scroll position stays as far as the bars allow; the view puts a cursor the map
        // no longer reaches on its nearest hex itself.
        ShowNotice(tr("%1 changed on disk and was reloaded.").arg(QFileInfo(path).fileName()));
    });

    // A changing map's scratch reaches the disk every few seconds, for crash recovery; the
    // store decides when it is due and the document's syncer thread waits for the disk, so the
    // tick itself costs nothing.
    auto* sync = new QTimer(this);
    connect(sync, &QTimer::timeout, &m_doc, &CorvaneDoc::SyncScratch);
    sync->start(1000);
    return 0;
}

void MainFrame::BuildMenus()
{
    m_terrains = new QActionGroup(this);
    m_levels = new QActionGroup(this);
    m_tools = new QActionGroup(this);
    m_paintModes = new QActionGroup(this);
    for (const MenuPopup& popup : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(MenuText(popup.title));
        // The popup is heard by its title, without the mnemonic mark.
        menu->setAccessibleName(menu->menuAction()->iconText());
        // The turns also depend on whether a block floats, which the view tells no one:
        // they are looked at again as their menu opens, the one way to them.
        connect(menu, &QMenu::aboutToShow, this, &MainFrame::UpdateBlockCommands);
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
                m_terrains->addAction(action);
            else if (IsLevelCommand(item.id))
                m_levels->addAction(action);
            else if (IsToolCommand(item.id))
                m_tools->addAction(action);
            else if (IsPaintModeCommand(item.id))
                m_paintModes->addAction(action);
            if (std::find(std::begin(kFreeCommands), std::end(kFreeCommands), item.id) ==
                std::end(kFreeCommands))
                m_mapActions.push_back(action);
            action->setCheckable(IsTerrain(item.id) || IsLevelCommand(item.id) ||
                                 IsToolCommand(item.id) || IsPaintModeCommand(item.id) ||
                                 item.id == ID_VIEW_TOOLBAR || item.id == ID_VIEW_COORDINATES ||
                                 item.id == ID_VIEW_OVERVIEW || item.id == ID_VIEW_STATISTICS ||
                                 item.id == ID_VIEW_FULL_SCREEN);
        }
        // Back to the map when a menu closes without a command.
        connect(menu, &QMenu::aboutToHide, this, &MainFrame::FocusMap);
    }
    // Greyed while the recent-file list is empty, replaced by it otherwise.
    m_recentPlaceholder = m_actions.at(ID_FILE_MRU_FILE1);
    m_recentPlaceholder->setEnabled(false);
    m_actions.erase(ID_FILE_MRU_FILE1);
    m_mapActions.erase(std::find(m_mapActions.begin(), m_mapActions.end(), m_recentPlaceholder));
    connect(m_menus.front(), &QMenu::aboutToShow, this, &MainFrame::recentFilesShown);
    m_actions.at(ID_VIEW_TOOLBAR)->setChecked(true);
}

void MainFrame::ConnectCommands()
{
    connect(m_terrains, &QActionGroup::triggered, this,
            [this](QAction* action) { OnTerrain(action->data().toUInt()); });
    connect(m_levels, &QActionGroup::triggered, this,
            [this](QAction* action) { OnLevel(action->data().toUInt()); });
    // The commands count in the order of the tools and of the paint modes.
    EditingState& editing = m_doc.Editing();
    connect(m_tools, &QActionGroup::triggered, this, [&editing](QAction* action) {
        editing.SetTool(static_cast<EditTool>(ToolOfCommand(action->data().toUInt())));
    });
    connect(m_paintModes, &QActionGroup::triggered, this, [&editing](QAction* action) {
        editing.SetMode(
            static_cast<PaintMode>(action->data().toUInt() - ID_PAINT_TERRAIN_ELEVATION));
    });
    connect(Action(ID_TOOL_PICK), &QAction::triggered, this, [this] {
        if (BigScrollView* view = GetActiveView())
            view->PickAtCursor();
    });
    connect(Action(ID_BRUSH_SMALLER), &QAction::triggered, this,
            [&editing] { editing.SetBrushRadius(editing.BrushRadius() - 1); });
    connect(Action(ID_BRUSH_LARGER), &QAction::triggered, this,
            [&editing] { editing.SetBrushRadius(editing.BrushRadius() + 1); });
    connect(Action(ID_FILE_SAVE), &QAction::triggered, this, [this] { SaveDocument(false); });
    connect(Action(ID_FILE_SAVE_AS), &QAction::triggered, this, [this] { SaveDocument(true); });
    connect(Action(ID_VIEW_COORDINATES), &QAction::triggered, this, &MainFrame::OnViewCoordinates);
    connect(Action(ID_FILE_EXPORT_IMAGE), &QAction::triggered, this,
            &MainFrame::OnFileExportImage);
    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &MainFrame::OnAppExit);
    connect(Action(ID_APP_QUIT), &QAction::triggered, this, &MainFrame::OnAppExit);
    // The check mark follows the window's state (changeEvent), however it changed.
    connect(Action(ID_VIEW_FULL_SCREEN), &QAction::triggered, this, [this](bool checked) {
        setWindowState(checked ? windowState() | Qt::WindowFullScreen
                               : windowState() & ~Qt::WindowFullScreen);
    });
    connect(Action(ID_HELP_KEYS), &QAction::triggered, this, &MainFrame::OnHelpKeys);
    connect(Action(ID_EDIT_UNDO), &QAction::triggered, &m_doc, &CorvaneDoc::Undo);
    connect(Action(ID_EDIT_REDO), &QAction::triggered, &m_doc, &CorvaneDoc::Redo);
    connect(Action(ID_EDIT_GO_TO_HEX), &QAction::triggered, this, &MainFrame::OnGoToHex);
    connect(Action(ID_EDIT_MOVE_SELECTION), &QAction::triggered, this,
            &MainFrame::OnEditMoveSelection);
    // What a block lifted or pasted was made of is no longer there to go back to.
    for (unsigned id : {ID_EDIT_UNDO, ID_EDIT_REDO})
        connect(Action(id), &QAction::triggered, this, [this] {
            if (BigScrollView* view = GetActiveView())
                view->DropFloating();
        });
    connect(Action(ID_EDIT_REPLACE), &QAction::triggered, this, &MainFrame::OnEditReplace);
    connect(Action(ID_EDIT_SELECT_ALL), &QAction::triggered, &m_doc, &CorvaneDoc::SelectAll);
    connect(Action(ID_EDIT_SELECT_NONE), &QAction::triggered, &m_doc, &CorvaneDoc::SelectNone);
    connect(Action(ID_EDIT_INVERT_SELECTION), &QAction::triggered, &m_doc,
            &CorvaneDoc::InvertSelection);
    connect(Action(ID_EDIT_SELECT_SAME_EVERYWHERE), &QAction::triggered, this, [this] {
        if (BigScrollView* view = GetActiveView())
            m_doc.SelectSameEverywhereAt(view->CursorX(), view->CursorY(), SelectHow::replace);
    });
    connect(Action(ID_EDIT_CLEAR), &QAction::triggered, this, [this] {
        m_doc.FillSelection(CORVANE_TRANSLATE_NOOP("Tool", "Clear"), m_doc.GetBrush(),
                            m_doc.GetPaintMode());
    });
    connect(Action(ID_VIEW_ZOOM_IN), &QAction::triggered, this, [this] { StepZoom(1); });
    connect(Action(ID_VIEW_ZOOM_OUT), &QAction::triggered, this, [this] { StepZoom(-1); });
    connect(Action(ID_VIEW_ZOOM_RESET), &QAction::triggered, this, &MainFrame::ResetZoom);

    m_clipboard = new ClipboardCommands(this, m_doc);
    m_clipboard->SetAskToReplace([this](std::function<void()> proceed) {
        SaveModified(std::move(proceed));
    });
    BlockFloat seam;
    seam.cursor = [this] {
        BigScrollView& view = m_viewWidget->view();
        return Point{view.CursorX(), view.CursorY()};
    };
    seam.start = [this](std::shared_ptr<const CellBlock> block, std::optional<Selection> lifted) {
        return m_viewWidget->view().StartFloating(std::move(block), std::move(lifted));
    };
    seam.floating = [this] { return m_viewWidget->view().FloatingBlock(); };
    seam.replace = [this](std::shared_ptr<const CellBlock> block) {
        m_viewWidget->view().ReplaceFloatingBlock(std::move(block));
    };
    m_clipboard->SetFloat(std::move(seam));
    ClipboardCommands* clipboard = m_clipboard;
    connect(Action(ID_EDIT_COPY), &QAction::triggered, clipboard, &ClipboardCommands::Copy);
    connect(Action(ID_EDIT_CUT), &QAction::triggered, clipboard, &ClipboardCommands::Cut);
    connect(Action(ID_EDIT_PASTE), &QAction::triggered, clipboard, &ClipboardCommands::Paste);
    connect(Action(ID_EDIT_PASTE_NEW_MAP), &QAction::triggered, clipboard,
            &ClipboardCommands::PasteAsNewMap);
    connect(Action(ID_EDIT_FLIP_HORIZONTAL), &QAction::triggered, clipboard,
            [clipboard] { clipboard->Turn(BlockTurn::flipHorizontal); });
    connect(Action(ID_EDIT_FLIP_VERTICAL), &QAction::triggered, clipboard,
            [clipboard] { clipboard->Turn(BlockTurn::flipVertical); });
    connect(Action(ID_EDIT_ROTATE_180), &QAction::triggered, clipboard,
            [clipboard] { clipboard->Turn(BlockTurn::rotate180); });
    connect(Action(ID_FILE_EXPORT_REGION), &QAction::triggered, clipboard,
            &ClipboardCommands::ExportRegion);
    connect(&m_doc, &CorvaneDoc::selectionChanged, this, &MainFrame::UpdateBlockCommands);
}

void MainFrame::UpdateBlockCommands()
{
    if (!m_clipboard)
        return;
    // The clipboard's keys stay taken with a map even with nothing selected: a greyed action
    // would let Ctrl+Insert and Shift+Insert through to the view as Insert, which paints.
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE})
        Action(id)->setEnabled(m_clipboard->CanPaste());
    Action(ID_FILE_EXPORT_REGION)->setEnabled(m_clipboard->CanCopy());
    Action(ID_EDIT_PASTE_NEW_MAP)->setEnabled(!m_doc.IsBusy());
    for (unsigned id : {ID_EDIT_FLIP_HORIZONTAL, ID_EDIT_FLIP_VERTICAL, ID_EDIT_ROTATE_180})
        Action(id)->setEnabled(m_clipboard->CanTurn());
}

QAction* MainFrame::Action(unsigned id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainFrame::SetRecentFiles(const std::vector<QString>& menuTexts)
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
        file->insertAction(m_recentPlaceholder, action);
        m_recentActions.push_back(action);
    }
    m_recentPlaceholder->setVisible(menuTexts.empty());
}

void MainFrame::OnBrushChanged(MapCell brush)
{
    CheckOnly(m_terrains, ID_TERRAIN_CLEAR + static_cast<unsigned>(CellTerrain(brush)));
    CheckOnly(m_levels, LevelCommand(CellElevation(brush)));
}

void MainFrame::OnToolChanged()
{
    CheckOnly(m_tools, ToolCommand(static_cast<int>(m_doc.GetTool())));
    CheckOnly(m_paintModes,
              ID_PAINT_TERRAIN_ELEVATION + static_cast<unsigned>(m_doc.GetPaintMode()));
    if (m_statusBar)
        m_statusBar->SetPaneText(kToolPane, tr("%1, radius %2")
                                                   .arg(NameText(ToolName(m_doc.GetTool())))
                                                   .arg(m_doc.GetBrushRadius()));
}

void MainFrame::FollowDocument()
{
    // Before anything else hears of a new map: the overview asks the view what it shows.
    connect(&m_doc, &CorvaneDoc::mapChanged, this, [this] {
        BigScrollView& view = m_viewWidget->view();
        view.SetMapSize(m_doc.GetWidth(), m_doc.GetHeight());
        view.InvalidateRect(nullptr);
    });
    connect(&m_doc, &CorvaneDoc::contentChanged, this,
            [this] { m_viewWidget->view().InvalidateRect(nullptr); });
    // The old outline and the new one may lie anywhere in view.
    connect(&m_doc, &CorvaneDoc::selectionChanged, this, [this] {
        m_viewWidget->view().InvalidateRect(nullptr);
        ShowSelection();
    });
    ShowSelection();
    // The pen comes up before a job takes the map: a stroke's step ends while it still can.
    // What waits for a repaint is drawn now, from the map: the screen the job holds shows it.
    connect(&m_doc, &CorvaneDoc::jobStarting, this, [this] {
        m_viewWidget->view().LiftPen();
        m_viewWidget->RenderMarked();
    });
}

void MainFrame::OnEditMoveSelection()
{
    BigScrollView* view = GetActiveView();
    if (view == nullptr)
        return;
    if (m_doc.GetSelection().IsEmpty()) {
        ShowNotice(tr("Select the hexes to move first."));
        return;
    }
    // Held at the cursor: the arrows or the mouse take it from there.
    if (!view->StartMoveFromSelection(Point{view->CursorX(), view->CursorY()}))
        ShowNotice(tr("The selection is too large to move."));
}

void MainFrame::OnMapChanged()
{
    // An export is the document's work too: CanSave is false while it runs.
    for (unsigned id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT_IMAGE, ID_EDIT_GO_TO_HEX,
                        ID_EDIT_REPLACE, ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_NONE,
                        ID_EDIT_INVERT_SELECTION, ID_EDIT_SELECT_SAME_EVERYWHERE, ID_EDIT_CLEAR})
        Action(id)->setEnabled(m_doc.CanSave());
    UpdateBlockCommands();
    FollowReplace();
}

void MainFrame::ShowSelection()
{
    if (!m_statusBar)
        return;
    const Selection& selection = m_doc.GetSelection();
    if (selection.IsEmpty()) {
        m_statusBar->SetPaneText(kSelectionPane, QString());
        return;
    }
    const Rect box = selection.Bounds();
    m_statusBar->SetPaneText(kSelectionPane,
                             tr("Selection: %1 x %2, %3 hexes")
                                 .arg(box.Width())
                                 .arg(box.Height())
                                 .arg(QLocale().toString(
                                     static_cast<qulonglong>(selection.Count()))));
}

void MainFrame::OnHistoryChanged()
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

void MainFrame::FocusMap()
{
    if (m_viewWidget)
        m_viewWidget->setFocus();
}

void MainFrame::SaveModified(std::function<void()> proceed)
{
    if (!m_doc.IsModified()) {
        proceed();
        return;
    }
    auto* dlg = new SaveChangesDlg(this);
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

void MainFrame::SaveDocument(bool askName, std::function<void(bool saved)> then)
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
    if (!askName && !m_doc.GetPathName().isEmpty())
        return save(m_doc.GetPathName());
    const QString suggestion =
        m_doc.GetPathName().isEmpty() ? m_doc.GetTitle() : m_doc.GetPathName();
    PromptFileName(this, FilePromptKind::saveMap, suggestion, save);
}

void MainFrame::OnBusyChanged(bool busy)
{
    for (QAction* action : m_mapActions)
        action->setEnabled(!busy);
    for (QAction* action : m_recentActions)
        action->setEnabled(!busy);
    m_toolBar->ZoomBox()->setEnabled(!busy);
    m_toolBar->ElevationBox()->setEnabled(!busy);
    // The job has the map: the view takes no input (and so lifts its pen), and a click in the
    // overview would move it.
    m_viewWidget->setEnabled(!busy);
    m_overviewDock->widget()->setEnabled(!busy);
    m_statusBar->ShowCancel(busy);
    m_cancelWork->setEnabled(busy);
    FollowReplace();
    if (busy)
        return;
    // Greyed by what they need, not only by the job.
    OnMapChanged();
    OnHistoryChanged();
    FocusMap();
    if (m_closeWhenIdle) {
        m_closeWhenIdle = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void MainFrame::OnJobFinished(CorvaneDoc::Job, const JobResult& result)
{
    if (result.status == JobResult::Status::cancelled || result.message.isEmpty())
        return;
    MessageBox(this, result.message, result.caption.isEmpty() ? AppTitle() : result.caption,
               QMessageBox::Warning);
}

bool MainFrame::OnClose()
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
                           m_closeWhenIdle = true;
                           m_doc.CancelWork();
                       } else {
                           // The work ended while the question was up: the close goes on now.
                           QTimer::singleShot(0, this, &QWidget::close);
                       }
                   });
        return false;
    }
    if (m_closeConfirmed || !m_doc.IsModified())
        return true;
    // Asked now; the window closes once the changes were saved or given up.
    SaveModified([this] {
        m_closeConfirmed = true;
        QTimer::singleShot(0, this, &QWidget::close);
    });
    return false;
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    if (OnClose()) {
        SaveViewSettings();
        event->accept();
    } else {
        event->ignore();
    }
}

QString MainFrame::DroppedFile(const QMimeData* data) const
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

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the question and the file's errors are modal.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenDropped(path); }, Qt::QueuedConnection);
}

void MainFrame::OpenDropped(const QString& path)
{
    SaveModified([this, path] { emit fileDropped(path); });
}

void MainFrame::OnGoToHex()
{
    BigScrollView* view = GetActiveView();
    if (!view || !m_doc.GetMapStore().HasMap())
        return;
    auto* dlg =
        new GoToHexDlg(m_doc.GetWidth(), m_doc.GetHeight(), view->CursorX(), view->CursorY(), this);
    dlg->Ask([this, view, dlg](QDialog::DialogCode answer) {
        if (answer == QDialog::Accepted)
            view->CentreOn(dlg->X(), dlg->Y());
        FocusMap();
    });
}

void MainFrame::OnEditReplace()
{
    if (!m_doc.CanSave())
        return;
    if (!m_replaceDlg) {
        m_replaceDlg = new ReplaceDlg(this);
        connect(m_replaceDlg, &ReplaceDlg::findRequested, this, [this] {
            m_replaceDlg->ShowFound(-1);
            m_doc.FindCells(m_replaceDlg->Match(), m_replaceDlg->InSelection(),
                            [this](const JobResult& result) {
                                if (m_replaceDlg && result.Succeeded())
                                    m_replaceDlg->ShowFound(
                                        static_cast<long long>(result.hexes));
                            });
        });
        connect(m_replaceDlg, &ReplaceDlg::replaceRequested, this, [this] {
            m_doc.ReplaceCells(CellReplace(m_replaceDlg->Match(), m_replaceDlg->Change()),
                               m_replaceDlg->InSelection(), [this](const JobResult& result) {
                                   if (result.Succeeded())
                                       ShowNotice(tr("Hexes changed: %1")
                                                      .arg(QLocale().toString(
                                                          static_cast<qulonglong>(
                                                              result.hexes))));
                               });
        });
        connect(m_replaceDlg, &ReplaceDlg::stopRequested, &m_doc, &CorvaneDoc::CancelWork);
        connect(m_replaceDlg, &QDialog::finished, this, &MainFrame::FocusMap);
        connect(&m_doc, &CorvaneDoc::selectionChanged, this, &MainFrame::FollowReplace);
    }
    FollowReplace();
    m_replaceDlg->ShowFound(-1);
    m_replaceDlg->show();
    m_replaceDlg->raise();
    m_replaceDlg->activateWindow();
}

void MainFrame::FollowReplace()
{
    if (m_replaceDlg)
        m_replaceDlg->SetState(m_doc.CanSave() || m_doc.IsBusy(),
                               !m_doc.GetSelection().IsEmpty(), m_doc.IsBusy());
}

bool MainFrame::GoToHex(int x, int y)
{
    BigScrollView* view = GetActiveView();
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

void MainFrame::StepZoom(int steps, const QPoint* anchor)
{
    QComboBox* zoom = m_toolBar->ZoomBox();
    const int sel = std::clamp(zoom->currentIndex() + steps, 0, zoom->count() - 1);
    if (sel != zoom->currentIndex())
        SetZoom(sel, anchor);
}

void MainFrame::ResetZoom()
{
    const int sel = m_toolBar->ZoomBox()->findText("100%");
    if (sel >= 0 && sel != m_toolBar->ZoomBox()->currentIndex())
        SetZoom(sel, nullptr);
}

void MainFrame::SetZoom(int sel, const QPoint* anchor)
{
    m_toolBar->ZoomBox()->setCurrentIndex(sel);
    BigScrollView* view = GetActiveView();
    if (!view)
        return;
    if (anchor)
        view->ZoomAt(ZoomPointSize(sel), Point{anchor->x(), anchor->y()});
    else
        view->ZoomKeepingCursor(ZoomPointSize(sel));
}

void MainFrame::ShowNotice(const QString& text)
{
    m_notice->setText(text);
    m_noticeTimer->start(kNoticeMs);
}

QString MainFrame::NoticeText() const
{
    return m_notice ? m_notice->text() : QString();
}

void MainFrame::SaveViewSettings()
{
    std::vector<SettingsChange> changes = {
        {"View/Geometry", saveGeometry()},
        {"View/State", saveState()},
        {"View/Zoom", m_toolBar->ZoomBox()->currentIndex()},
    };
    if (const BigScrollView* view = GetActiveView())
        changes.push_back({"View/Coordinates", view->GetShowCoords() != 0});
    changes.push_back({"View/Toolbar", !m_toolBar->isHidden()});
    changes.push_back({"Tools/Tool", static_cast<int>(m_doc.GetTool())});
    changes.push_back({"Tools/PaintMode", static_cast<int>(m_doc.GetPaintMode())});
    changes.push_back({"Tools/Brush", static_cast<int>(m_doc.GetBrush())});
    changes.push_back({"Tools/Radius", m_doc.GetBrushRadius()});
    WriteSettings(kRegistryKey, kProfileName, std::move(changes));
}

void MainFrame::RestoreViewSettings(const QSettings& settings)
{
    // Each value within what the editor offers; anything else keeps the default.
    const auto number = [&](const char* key, int lowest, int highest, int fallback) {
        bool ok = false;
        const int n = settings.value(key).toInt(&ok);
        return ok && n >= lowest && n <= highest ? n : fallback;
    };
    if (!restoreState(settings.value("View/State").toByteArray()) && m_overviewDock) {
        // At the first start the overview takes a quarter of the window's width, big enough to
        // see a world by; the width the user gives it is kept with the docks from then on.
        resizeDocks({m_overviewDock}, {width() / 4}, Qt::Horizontal);
    }
    const bool toolbar = settings.value("View/Toolbar", true).toBool();
    m_toolBar->setVisible(toolbar);
    Action(ID_VIEW_TOOLBAR)->setChecked(toolbar);

    QComboBox* zoom = m_toolBar->ZoomBox();
    const int sel = number("View/Zoom", 0, zoom->count() - 1, zoom->currentIndex());
    if (sel != zoom->currentIndex())
        SetZoom(sel, nullptr);
    if (BigScrollView* view = GetActiveView()) {
        const bool coords = settings.value("View/Coordinates", false).toBool();
        if (coords != (view->GetShowCoords() != 0))
            OnViewCoordinates();
    }

    EditingState& editing = m_doc.Editing();
    editing.SetTool(static_cast<EditTool>(
        number("Tools/Tool", 0, kToolCount - 1, static_cast<int>(m_doc.GetTool()))));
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

void MainFrame::OnViewCoordinates()
{
    BigScrollView* view = GetActiveView();
    if (!view)
        return;
    view->SetShowCoords(view->GetShowCoords() ? 0 : 1);
    // The check mark shows the view's state, whichever way the command came.
    Action(ID_VIEW_COORDINATES)->setChecked(view->GetShowCoords() != 0);
}

MapImageArea MainFrame::VisibleArea()
{
    MapImageArea area;
    area.width = m_doc.GetWidth();
    area.height = m_doc.GetHeight();
    const BigScrollView* view = GetActiveView();
    const Rect hexes = view ? view->GetVisibleHexes() : Rect();
    if (hexes.IsRectEmpty())
        return area;
    area.x = hexes.left;
    area.y = hexes.top;
    area.width = hexes.Width();
    area.height = hexes.Height();
    return area;
}

void MainFrame::OnFileExportImage()
{
    if (!m_doc.CanSave())
        return;
    auto* dlg = new ExportImageDlg(m_doc.GetWidth(), m_doc.GetHeight(), VisibleArea(), this);
    dlg->Ask([this, dlg](QDialog::DialogCode answer) {
        if (answer != QDialog::Accepted)
            return;
        // Named after the map, in its folder.
        const QFileInfo map(m_doc.GetPathName());
        const QString suggestion = m_doc.GetPathName().isEmpty()
                                       ? QString("map.png")
                                       : map.path() + "/" + map.completeBaseName() + ".png";
        PromptFileName(this, FilePromptKind::exportImage, suggestion,
                       [this, area = dlg->Area()](const QString& path) {
                           // A failure is told as every job's is (OnJobFinished).
                           if (!path.isEmpty())
                               m_imageExport->Run(path, area);
                       });
    });
}

void MainFrame::OnAppExit()
{
    close();
}

void MainFrame::OnHelpKeys()
{
    // The list as the actions stand now (Undo's name, the desktop's keys).
    (new ShortcutsDlg(ShortcutRows(*this), this))->Ask([this](QDialog::DialogCode) {
        FocusMap();
    });
}

void MainFrame::changeEvent(QEvent* event)
{
    if (QAction* fullScreen = Action(ID_VIEW_FULL_SCREEN);
        fullScreen && event->type() == QEvent::WindowStateChange)
        fullScreen->setChecked(isFullScreen());
    QMainWindow::changeEvent(event);
}

void MainFrame::OnTerrain(unsigned id)
{
    m_doc.Editing().SetBrushTerrain(static_cast<int>(id - ID_TERRAIN_CLEAR));
}

void MainFrame::OnLevel(unsigned id)
{
    m_doc.Editing().SetBrushElevation(LevelOfCommand(id));
}

void MainFrame::ShowAtDefaultSize()
{
    WaitForSettingsWrites();
    const QSettings settings(kRegistryKey, kProfileName);
    if (!restoreGeometry(settings.value("View/Geometry").toByteArray())) {
        QSize size(800, 600);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = screen->availableGeometry().size() * 3 / 4;
        if (m_toolBar)
            size.setWidth(std::max(size.width(), m_toolBar->sizeHint().width() + 16));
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
    if (m_toolBar)
        RestoreViewSettings(settings);
    show();
}

void MainFrame::UpdateTitle()
{
    // Qt shows "[*]" as "*" while the window is marked modified, and as nothing otherwise.
    setWindowTitle(tr("%1[*] - %2").arg(m_doc.GetTitle(), AppTitle()));
    setWindowModified(m_doc.IsModified());
}

BigScrollView* MainFrame::GetActiveView()
{
    return m_viewWidget ? &m_viewWidget->view() : nullptr;
}

void MainFrame::ShowCursor(int x, int y, MapCell cell, int width, int height)
{
    if (!m_statusBar || !m_viewWidget)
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
    m_statusBar->SetPaneText(0, column);
    m_statusBar->SetPaneText(1, row);
    m_statusBar->SetPaneText(3, tr("Map Size: %1 x %2").arg(width).arg(height));
    m_statusBar->SetPaneText(2, ground);
    //: The map's description for screen readers: the column, row and terrain panes.
    DescribeMap(tr("%1, %2, %3").arg(column, row, ground));
}

void MainFrame::DescribeMap(const QString& text)
{
    // The view shows the cursor several times a step and at every paint of it; Qt tells a
    // screen reader of each description set, changed or not.
    if (m_viewWidget->accessibleDescription() != text)
        m_viewWidget->setAccessibleDescription(text);
}

void MainFrame::SetPaneText(int pane, const std::string& text)
{
    if (m_statusBar)
        m_statusBar->SetPaneText(pane, QString::fromStdString(text));
    // Without a map the view empties the cursor's panes: there is no hex to describe.
    if (pane <= 2 && text.empty() && m_viewWidget)
        DescribeMap(QString());
}
