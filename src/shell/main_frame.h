#pragma once
// The program's main window: the menu, the accelerators, the toolbar with its two combos, the
// map view and the five-pane status bar. Each command is a QAction, shared by its menu item,
// its toolbar button and its accelerator; check marks, greying, the elevation combo and the
// title follow the document's signals.

#include <QMainWindow>
#include <map>
#include <vector>

#include "doc/doc_frame.h"
#include "model/terrain.h"
#include "platform/types.h"
#include "view/status_panes.h"

class CCorvaneDoc;
class CMapToolBar;
class CMapViewWidget;
class CStatusBar;
class QActionGroup;
class QMenu;
class QShortcut;

class CMainFrame : public QMainWindow, public IDocFrame, public IStatusPanes {
    Q_OBJECT

public:
    explicit CMainFrame(CCorvaneDoc& doc);
    ~CMainFrame() override;

    // Builds the toolbar and the status bar; -1 when the toolbar cannot be made.
    int OnCreate();

    // The action of a command of the menu or the toolbar; null for any other number.
    QAction* Action(UINT nID) const;
    // Before the map is closed or replaced: "The map has been changed" when it has, saving on
    // "Yes". False to stay with the map.
    bool SaveModified();
    // The window's close box, Alt+F4 and File > Exit: false to stay open. While long work
    // runs it first asks whether to stop it; on "Yes" the work is cancelled and the window
    // closes (through the usual question about changes) once the work has unwound.
    bool OnClose();

    void OnViewCoordinates();
    void OnAppExit();
    void OnTerrain(UINT nID);
    void OnLevel(UINT nID);

    // Opens the window on three quarters of the screen, never narrower than the toolbar.
    void ShowAtDefaultSize();
    // The caption: the document's title, a dash, the application's title; an asterisk after
    // the document's title while the map has unsaved changes.
    void UpdateTitle();
    // The recent files in the File menu, in place of "Recent File"; the actions carry
    // ID_FILE_MRU_FILE1 onwards.
    void SetRecentFiles(const std::vector<QString>& menuTexts);
    const std::vector<QAction*>& RecentFileActions() const { return m_recentActions; }

    CBigScrollView* GetActiveView() override;
    CStatusBar* GetStatusBar() override { return m_wndStatusBar; }
    QWidget* GetFrameWidget() override { return this; }
    void SetPaneText(int nPane, const std::string& text) override;

    CMapViewWidget* ViewWidget() const { return m_pViewWidget; }
    const std::vector<QMenu*>& Menus() const { return m_menus; }

    CMapToolBar* m_wndToolBar = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;

signals:
    // The File menu is about to open: the recent files are to be brought up to date.
    void recentFilesShown();
    // A recent file was chosen; nID is ID_FILE_MRU_FILE1 onwards.
    void recentFileChosen(UINT nID);

protected:
    void closeEvent(QCloseEvent* event) override;
    // While long work runs the view takes no input but the release of a key or button, so
    // that a pen put down before the work still comes up.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    // Connects each command to its handler.
    void ConnectCommands();
    // Check marks follow the brush.
    void OnBrushChanged(MapCell brush);
    // The tool's and the paint mode's check marks and the tool pane follow the document.
    void OnToolChanged();
    // Save and Save As are usable only with a map.
    void OnMapChanged();
    // The Edit menu names the step Undo and Redo would take, and greys what there is none of.
    void OnHistoryChanged();
    // After a combo's choice the keys go back to the map.
    void FocusMap();
    // While long work runs the map cannot be changed: the commands that would touch it, the
    // view and the zoom are disabled, and Escape cancels the work.
    void OnBusyChanged(bool bBusy);

    CCorvaneDoc& m_doc;
    CMapViewWidget* m_pViewWidget = nullptr;
    std::vector<QMenu*> m_menus;
    std::map<UINT, QAction*> m_actions;
    QActionGroup* m_pTerrains = nullptr;
    QActionGroup* m_pLevels = nullptr;
    QActionGroup* m_pTools = nullptr;
    QActionGroup* m_pPaintModes = nullptr;
    QAction* m_pRecentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
    QShortcut* m_pCancelWork = nullptr;  // Escape, only while work runs
    bool m_bCloseWhenIdle = false;       // the user chose to stop the work and close
};
