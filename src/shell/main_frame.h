#pragma once
// The program's main window: the menu, the accelerators, the toolbar with its two combos, the
// map view and the four-pane status bar. It offers each command to the document, then to its
// own handlers (the brush, the rulers, the toolbar, exit), then to the application, and keeps
// check marks and the elevation combo up to date when the event queue goes idle and before a
// menu opens.

#include <QMainWindow>
#include <map>
#include <vector>

#include "doc/doc_frame.h"
#include "framework/cmd_target.h"
#include "view/status_panes.h"

class CCmdUI;
class CCorvaneDoc;
class CMapToolBar;
class CMapViewWidget;
class CStatusBar;
class QMenu;

class CMainFrame : public QMainWindow, public IDocFrame, public IStatusPanes {
    Q_OBJECT

public:
    // `application` gets the commands that neither the document nor the frame handles.
    CMainFrame(CCorvaneDoc& doc, CCmdTarget& application);
    ~CMainFrame() override;

    // Builds the toolbar and the status bar; -1 when the toolbar cannot be made.
    int OnCreate();

    // Carries out a command as a message from `pSender` (the lParam of a posted command).
    void OnCommand(UINT nID, QObject* pSender = nullptr);
    BOOL OnCmdMsg(UINT nID, CCmdUI* pUpdate);
    // The idle-time update of the toolbar and its combos.
    void OnIdle();
    // Brings the items of a menu that is about to open up to date.
    void UpdateMenu(QMenu* pMenu);
    // Before the map is closed or replaced: "The map has been changed" when it has, saving on
    // "Yes". False to stay with the map.
    bool SaveModified();
    // The window's close box, Alt+F4 and File > Exit: false to stay open.
    bool OnClose();

    void OnViewCoordinates();
    void OnUpdateViewCoordinates(CCmdUI* pCmdUI);
    void OnAppExit();
    void OnTerrain(UINT nID);
    void OnUpdateTerrain(CCmdUI* pCmdUI);
    void OnLevel(UINT nID);
    void OnUpdateLevel(CCmdUI* pCmdUI);

    // Opens the window on three quarters of the screen, never narrower than the toolbar.
    void ShowAtDefaultSize();
    // The caption: the document's title, a dash, the application's title; an asterisk after
    // the document's title while the map has unsaved changes.
    void UpdateTitle();
    // The recent files in the File menu, in place of "Recent File".
    void SetRecentFiles(const std::vector<QString>& menuTexts);

    CBigScrollView* GetActiveView() override;
    CStatusBar* GetStatusBar() override { return m_wndStatusBar; }
    QWidget* GetFrameWidget() override { return this; }
    void SetPaneText(int nPane, const std::string& text) override;

    CMapViewWidget* ViewWidget() const { return m_pViewWidget; }
    const std::vector<QMenu*>& Menus() const { return m_menus; }

    CMapToolBar* m_wndToolBar = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();

    CCorvaneDoc& m_doc;
    CCmdTarget& m_app;
    CMapViewWidget* m_pViewWidget = nullptr;
    std::vector<QMenu*> m_menus;
    QAction* m_pRecentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
};
