// SPDX-License-Identifier: MIT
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
#include "base/types.h"
#include "view/status_panes.h"

class BigScrollView;
class ClipboardCommands;
class ImageExport;
class MapFileWatcher;
class MapToolBar;
class MapViewWidget;
class OverviewDock;
class StatisticsDock;
class ReplaceDlg;
class StatusBar;
class QActionGroup;
class QLabel;
class QMenu;
class QMimeData;
class QSettings;
class QTimer;
class QShortcut;

class MainFrame : public QMainWindow, public StatusPanes {
    Q_OBJECT

public:
    explicit MainFrame(CorvaneDoc& doc);
    ~MainFrame() override;

    // Builds the toolbar and the status bar; -1 when the toolbar cannot be made.
    int OnCreate();

    // The action of a command of the menu or the toolbar; null for any other number.
    QAction* Action(unsigned id) const;
    // Before the map is closed or replaced: "The map has been changed" when it has; `proceed`
    // runs on "No", after the save on "Yes" once it has succeeded, and at once when the map
    // has no changes. Nothing runs on "Cancel", a failed save or a save whose name was not given.
    void SaveModified(std::function<void()> proceed);
    // File > Save (askName: Save As): into the document's file, or into one the user names.
    // `then` runs once the save has ended, with whether the map was saved.
    void SaveDocument(bool askName, std::function<void(bool saved)> then = {});
    // The window's close box, Alt+F4 and File > Exit: false to stay open for now. While long
    // work runs it first asks whether to stop it; on "Yes" the work is cancelled and the window
    // closes (through the usual question about changes) once the work has unwound. A changed
    // map is asked about; the window closes once it was saved or given up.
    bool OnClose();

    void OnViewCoordinates();
    // File > Export Image: the "Export Image" dialog, then the file's name, then the picture
    // written as the document's long work, behind the status-bar progress with Cancel.
    void OnFileExportImage();
    ImageExport* GetImageExport() const { return m_imageExport; }
    // File > Exit and File > Quit: the close, with its questions.
    void OnAppExit();
    // Help > Keyboard Shortcuts: every command and the map's own keys, with a filter.
    void OnHelpKeys();
    void OnTerrain(unsigned id);
    void OnLevel(unsigned id);

    // Opens the window as the last run left it: its place and docks, the zoom, the rulers, the
    // toolbar, the tool and the brush. The first time it opens on three quarters of the
    // screen, never narrower than the toolbar; a place off every screen is moved onto one.
    void ShowAtDefaultSize();
    // Keeps what ShowAtDefaultSize restores, for the next run; done when the window closes.
    // Queued to the settings writer: the UI thread does not wait for the disk.
    void SaveViewSettings();
    // Edit > Go to Hex: the dialog, then the cursor to the hex and the view around it.
    void OnGoToHex();
    // Edit > Move Selection: the selected hexes float, held at the cursor.
    void OnEditMoveSelection();
    // Edit > Replace: the "Replace" dialog beside the map, opened again as it was left; its
    // Find and Replace All run as the document's jobs.
    void OnEditReplace();
    ReplaceDlg* GetReplaceDlg() const { return m_replaceDlg; }
    // The cursor to hex (x, y), centred in the view where the map allows; a hex off the map
    // is refused with the map's range. False when refused or without a map.
    bool GoToHex(int x, int y);
    // The zoom box's entry steps further (in when positive), within its entries; about the
    // client point of the view given, or keeping the cursor hex in view.
    void StepZoom(int steps, const QPoint* anchor = nullptr);
    // The zoom box's entry for 100%.
    void ResetZoom();
    // The view's font size for zoom entry sel (20% to 180%).
    static int ZoomPointSize(int sel) { return (sel + 1) * 2480 / 100; }
    // Says something in the status bar, right of the panes, for a few seconds.
    void ShowNotice(const QString& text);
    QString NoticeText() const;
    MapFileWatcher* FileWatcher() const { return m_watcher; }
    // The caption: the document's title, a dash, the application's title; an asterisk after
    // the document's title while the map has unsaved changes.
    void UpdateTitle();
    // The recent files in the File menu, in place of "Recent File"; the actions carry
    // ID_FILE_MRU_FILE1 onwards.
    void SetRecentFiles(const std::vector<QString>& menuTexts);
    const std::vector<QAction*>& RecentFileActions() const { return m_recentActions; }

    BigScrollView* GetActiveView();
    // Both null until OnCreate has built them.
    MapToolBar* ToolBar() const { return m_toolBar; }
    StatusBar* GetStatusBar() { return m_statusBar; }
    void SetPaneText(int pane, const std::string& text) override;
    void ShowCursor(int x, int y, MapCell cell, int width, int height) override;

    MapViewWidget* ViewWidget() const { return m_viewWidget; }
    OverviewDock* GetOverviewDock() const { return m_overviewDock; }
    StatisticsDock* GetStatisticsDock() const { return m_statisticsDock; }
    // Copy, Cut, Paste, the turns and Export Region.
    ClipboardCommands* Clipboard() const { return m_clipboard; }
    const std::vector<QMenu*>& Menus() const { return m_menus; }

signals:
    // The File menu is about to open: the recent files are to be brought up to date.
    void recentFilesShown();
    // A recent file was chosen; id is ID_FILE_MRU_FILE1 onwards.
    void recentFileChosen(unsigned id);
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
    // The clipboard and block commands follow the map, the selection and the job.
    void UpdateBlockCommands();
    // The selection's pane: its box's size and its count of hexes, empty without one.
    void ShowSelection();
    // The Edit menu names the step Undo and Redo would take, and greys what there is none of.
    void OnHistoryChanged();
    // The hexes the view shows, within the map.
    MapImageArea VisibleArea();
    // After a combo's choice the keys go back to the map.
    void FocusMap();
    // The zoom box shows entry sel and the view takes it.
    void SetZoom(int sel, const QPoint* anchor);
    // What ShowAtDefaultSize restores other than the window's place.
    void RestoreViewSettings(const QSettings& settings);
    // The one local file a drag carries, when the editor can open it now; empty otherwise.
    QString DroppedFile(const QMimeData* data) const;
    void OpenDropped(const QString& path);
    // While a job runs the window is busy, all in this one place: the commands that touch
    // the map, the view, the combos and the overview are disabled, and Escape and "Cancel"
    // stop the job. What needs no map (About, Exit, the toolbar and dock toggles) stays.
    void OnBusyChanged(bool busy);
    // A job ended: what it has to say is said.
    void OnJobFinished(CorvaneDoc::Job job, const JobResult& result);
    // The map view follows the document: its size, and a redraw after a job.
    void FollowDocument();
    // The Replace dialog follows the map, the selection and the work.
    void FollowReplace();
    // The map view's description for screen readers: the cursor's hex as the panes say it.
    void DescribeMap(const QString& text);

    CorvaneDoc& m_doc;
    MapToolBar* m_toolBar = nullptr;
    StatusBar* m_statusBar = nullptr;
    MapViewWidget* m_viewWidget = nullptr;
    OverviewDock* m_overviewDock = nullptr;
    StatisticsDock* m_statisticsDock = nullptr;
    ReplaceDlg* m_replaceDlg = nullptr;  // made on first use, then kept with its fields
    std::vector<QMenu*> m_menus;
    std::map<unsigned, QAction*> m_actions;
    QActionGroup* m_terrains = nullptr;
    QActionGroup* m_levels = nullptr;
    QActionGroup* m_tools = nullptr;
    QActionGroup* m_paintModes = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    ImageExport* m_imageExport = nullptr;
    ClipboardCommands* m_clipboard = nullptr;
    MapFileWatcher* m_watcher = nullptr;
    QLabel* m_notice = nullptr;
    QTimer* m_noticeTimer = nullptr;
    std::vector<QAction*> m_recentActions;
    // The commands a job greys; the rest need no map.
    std::vector<QAction*> m_mapActions;
    QShortcut* m_cancelWork = nullptr;  // Escape, only while work runs
    bool m_closeWhenIdle = false;       // the user chose to stop the work and close
    bool m_closeConfirmed = false;      // the changes were saved or given up: close
    bool m_troubleShown = false;        // a box about the scratch is up
};
