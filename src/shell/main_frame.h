#pragma once
// The program's main window: the menu, the toolbar with its two combos, the map view and the
// five-pane status bar. Each command is a QAction, shared by its menu item, its toolbar button
// and its keys (the action's shortcuts); check marks, greying, the elevation combo and the
// title follow the document's signals.

#include <QMainWindow>
#include <functional>
#include <map>
#include <vector>

#include "doc/corvane_doc.h"
#include "image/map_image.h"
#include "model/terrain.h"
#include "platform/types.h"
#include "view/status_panes.h"

class CBigScrollView;
class CImageExport;
class CMapFileWatcher;
class CMapToolBar;
class CMapViewWidget;
class COverviewDock;
class CStatusBar;
class QActionGroup;
class QLabel;
class QMenu;
class QMimeData;
class QSettings;
class QTimer;
class QShortcut;

class CMainFrame : public QMainWindow, public IStatusPanes {
    Q_OBJECT

public:
    explicit CMainFrame(CCorvaneDoc& doc);
    ~CMainFrame() override;

    // Builds the toolbar and the status bar; -1 when the toolbar cannot be made.
    int OnCreate();

    // The action of a command of the menu or the toolbar; null for any other number.
    QAction* Action(unsigned nID) const;
    // Before the map is closed or replaced: "The map has been changed" when it has; `proceed`
    // runs on "No", after the save on "Yes" once it has succeeded, and at once when the map
    // has no changes. Nothing runs on "Cancel", a failed save or a save whose name was not given.
    void SaveModified(std::function<void()> proceed);
    // File > Save (bAskName: Save As): into the document's file, or into one the user names.
    // `then` runs once the save has ended, with whether the map was saved.
    void SaveDocument(bool bAskName, std::function<void(bool saved)> then = {});
    // The window's close box, Alt+F4 and File > Exit: false to stay open for now. While long
    // work runs it first asks whether to stop it; on "Yes" the work is cancelled and the window
    // closes (through the usual question about changes) once the work has unwound. A changed
    // map is asked about; the window closes once it was saved or given up.
    bool OnClose();

    void OnViewCoordinates();
    // File > Export Image: the "Export Image" dialog, then the file's name, then the picture
    // written as the document's long work, behind the status-bar progress with Cancel.
    void OnFileExportImage();
    CImageExport* ImageExport() const { return m_pImageExport; }
    // File > Exit and File > Quit: the close, with its questions.
    void OnAppExit();
    // Help > Keyboard Shortcuts: every command and the map's own keys, with a filter.
    void OnHelpKeys();
    void OnTerrain(unsigned nID);
    void OnLevel(unsigned nID);

    // Opens the window as the last run left it: its place and docks, the zoom, the rulers, the
    // toolbar, the tool and the brush. The first time it opens on three quarters of the
    // screen, never narrower than the toolbar; a place off every screen is moved onto one.
    void ShowAtDefaultSize();
    // Keeps what ShowAtDefaultSize restores, for the next run; done when the window closes.
    // Queued to the settings writer: the UI thread does not wait for the disk.
    void SaveViewSettings();
    // Edit > Go to Hex: the dialog, then the cursor to the hex and the view around it.
    void OnGoToHex();
    // The cursor to hex (x, y), centred in the view where the map allows; a hex off the map
    // is refused with the map's range. False when refused or without a map.
    bool GoToHex(int x, int y);
    // The zoom box's entry nSteps further (in when positive), within its entries; about the
    // client point of the view given, or keeping the cursor hex in view.
    void StepZoom(int nSteps, const QPoint* pAnchor = nullptr);
    // The zoom box's entry for 100%.
    void ResetZoom();
    // The view's font size for zoom entry nSel (20% to 180%).
    static int ZoomPointSize(int nSel) { return (nSel + 1) * 2480 / 100; }
    // Says something in the status bar, right of the panes, for a few seconds.
    void ShowNotice(const QString& text);
    QString NoticeText() const;
    CMapFileWatcher* FileWatcher() const { return m_pWatcher; }
    // The caption: the document's title, a dash, the application's title; an asterisk after
    // the document's title while the map has unsaved changes.
    void UpdateTitle();
    // The recent files in the File menu, in place of "Recent File"; the actions carry
    // ID_FILE_MRU_FILE1 onwards.
    void SetRecentFiles(const std::vector<QString>& menuTexts);
    const std::vector<QAction*>& RecentFileActions() const { return m_recentActions; }

    CBigScrollView* GetActiveView();
    // Both null until OnCreate has built them.
    CMapToolBar* ToolBar() const { return m_wndToolBar; }
    CStatusBar* GetStatusBar() { return m_wndStatusBar; }
    void SetPaneText(int nPane, const std::string& text) override;
    void ShowCursor(int x, int y, MapCell cell, int width, int height) override;

    CMapViewWidget* ViewWidget() const { return m_pViewWidget; }
    COverviewDock* OverviewDock() const { return m_pOverviewDock; }
    const std::vector<QMenu*>& Menus() const { return m_menus; }

signals:
    // The File menu is about to open: the recent files are to be brought up to date.
    void recentFilesShown();
    // A recent file was chosen; nID is ID_FILE_MRU_FILE1 onwards.
    void recentFileChosen(unsigned nID);
    // A file was dropped on the window and the changed map's question, if any, answered Yes
    // or No: the file is to be opened.
    void fileDropped(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    // Connects each command to its handler.
    void ConnectCommands();
    // Check marks follow the brush.
    void OnBrushChanged(MapCell brush);
    // The tool's and the paint mode's check marks and the tool pane follow the document.
    void OnToolChanged();
    // Save, Save As and Go to Hex are usable only with a map.
    void OnMapChanged();
    // The Edit menu names the step Undo and Redo would take, and greys what there is none of.
    void OnHistoryChanged();
    // The hexes the view shows, within the map.
    MapImageArea VisibleArea();
    // After a combo's choice the keys go back to the map.
    void FocusMap();
    // The zoom box shows entry nSel and the view takes it.
    void SetZoom(int nSel, const QPoint* pAnchor);
    // What ShowAtDefaultSize restores other than the window's place.
    void RestoreViewSettings(const QSettings& settings);
    // The one local file a drag carries, when the editor can open it now; empty otherwise.
    QString DroppedFile(const QMimeData* data) const;
    void OpenDropped(const QString& path);
    // While a job runs the window is busy, all in this one place: the commands that touch
    // the map, the view, the combos and the overview are disabled, and Escape and "Cancel"
    // stop the job. What needs no map (About, Exit, the toolbar and dock toggles) stays.
    void OnBusyChanged(bool bBusy);
    // A job ended: what it has to say is said.
    void OnJobFinished(CCorvaneDoc::Job job, const JobResult& result);
    // The map view follows the document: its size, and a redraw after a job.
    void FollowDocument();
    // The map view's description for screen readers: the cursor's hex as the panes say it.
    void DescribeMap(const QString& text);

    CCorvaneDoc& m_doc;
    CMapToolBar* m_wndToolBar = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;
    CMapViewWidget* m_pViewWidget = nullptr;
    COverviewDock* m_pOverviewDock = nullptr;
    std::vector<QMenu*> m_menus;
    std::map<unsigned, QAction*> m_actions;
    QActionGroup* m_pTerrains = nullptr;
    QActionGroup* m_pLevels = nullptr;
    QActionGroup* m_pTools = nullptr;
    QActionGroup* m_pPaintModes = nullptr;
    QAction* m_pRecentPlaceholder = nullptr;
    CImageExport* m_pImageExport = nullptr;
    CMapFileWatcher* m_pWatcher = nullptr;
    QLabel* m_pNotice = nullptr;
    QTimer* m_pNoticeTimer = nullptr;
    std::vector<QAction*> m_recentActions;
    // The commands a job greys; the rest need no map.
    std::vector<QAction*> m_mapActions;
    QShortcut* m_pCancelWork = nullptr;  // Escape, only while work runs
    bool m_bCloseWhenIdle = false;       // the user chose to stop the work and close
    bool m_bCloseConfirmed = false;      // the changes were saved or given up: close
    bool m_bTroubleShown = false;        // a box about the scratch is up
};
