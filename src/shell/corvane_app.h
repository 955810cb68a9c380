#pragma once
// The application: start-up with no map or with the map named on the command line, the
// recent-file list in the per-user settings, New, Open and About. Before New, Open or a recent
// file replaces a changed map it asks the close prompt's question.

#include <QStringList>
#include <memory>

#include "framework/cmd_target.h"
#include "framework/recent_file_list.h"

class CCorvaneDoc;
class CMainFrame;

class CCorvaneApp : public CCmdTarget {
public:
    CCorvaneApp();
    ~CCorvaneApp() override;

    // Makes the document, the main window and its view, and opens the one file named, if any;
    // when that file cannot be opened the editor starts without a map. FALSE ends the program
    // (the window cannot be made).
    BOOL InitInstance(const QStringList& files);

    BOOL OnCmdMsg(UINT nID, CCmdUI* pUpdate) override;
    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    // A recent file that cannot be opened because it is gone leaves the list.
    void OnOpenRecentFile(UINT nID);
    // Opens a map file into the document; FALSE when it could not be loaded.
    BOOL OpenDocumentFile(const QString& path);
    // Offers each map left by an editor that ended without closing it, one after another;
    // true when one of them became the document.
    bool OfferRecovery();

    CCorvaneDoc* GetDocument() const { return m_pDoc.get(); }
    CMainFrame* GetMainWnd() const { return m_pFrame.get(); }

private:
    CRecentFileList m_recentFiles;
    std::unique_ptr<CCorvaneDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
};
