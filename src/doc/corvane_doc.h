#pragma once
// The map document: the map store, the map's size, the brush that painting writes and the
// elevation combo's state. It creates new maps through the "Map Size" dialog, reads and
// writes map files, and answers the zoom and elevation combos.

#include "doc/doc_frame.h"
#include "framework/document.h"
#include "model/map_recovery.h"
#include "model/map_store.h"
#include "platform/scratch_folder.h"
#include "view/view_document.h"

class CCmdUI;
class QComboBox;
class CProgressCtrl;
class CStatusBar;

class CCorvaneDoc : public CDocument, public IViewDocument {
public:
    CCorvaneDoc();
    ~CCorvaneDoc() override;

    void SetFrame(IDocFrame* pFrame)
    {
        m_pFrame = pFrame;
        SetFrameWindow(pFrame ? pFrame->GetFrameWidget() : nullptr);
    }

    // The first call (start-up) makes no map; later ones ask for a size and fill a new map.
    // Cancelling the size keeps the current map, its name and its changed state.
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    // A new or loaded map is built in a fresh scratch and replaces the current one only once
    // it is whole; a failure leaves the current map as it was. A live scratch is refused.
    BOOL OnOpenDocument(const QString& path) override;
    // A saved map counts as unchanged. A live scratch is refused as a target.
    BOOL OnSaveDocument(const QString& path) override;
    // Makes a map left by an editor that ended without closing the current one, in place:
    // marked changed and named as it was. False, with the reason shown, when it cannot be.
    bool RecoverMap(const CRecoverableMap& map);
    // Puts the changing map's scratch on disk when it is due; for a timer, cheap otherwise.
    void SyncScratch();
    const CScratchFolder& ScratchFolder() const { return m_scratchFolder; }
    // The store's changed flag; the document passes each flip on to m_onModifiedChanged.
    bool IsModified() const override { return m_store.m_bDirty; }
    // Only a map can be saved: without one nothing is written.
    bool CanSave() const override { return m_store.HasMap(); }
    BOOL OnCmdMsg(UINT nID, CCmdUI* pUpdate) override;

    void OnMapZoom();
    void OnElevation();
    void OnUpdateElevation(CCmdUI* pCmdUI);

    // Puts a progress bar into a status pane after the pane's text and nGap pixels, to the
    // pane's right edge or nMaxWidth pixels wide (-1: no limit); shows the text at once.
    static BOOL CreateStatusProgress(CProgressCtrl* pProgress, CStatusBar* pStatusBar,
                                     const char* lpszText, int nPane, int nGap, int nMaxWidth,
                                     UINT nID);

    CMapStore& GetMapStore() override { return m_store; }
    MapCell GetBrush() const override { return m_brush; }

    CMapStore m_store;
    MapCell m_brush = 0;
    bool m_bElevationChanged = false;
    int m_nElevationSel = 0;
    int m_nWidth = -1;  // -1 until the start-up call of OnNewDocument
    int m_nHeight = 0;

private:
    CBigScrollView* View() const;
    CStatusBar* StatusBar() const;
    // Shows a new size on the view and has it repainted.
    void ShowMapSize(int nWidth, int nHeight);
    // The map built in `fresh` replaces the current one, whose scratch goes with it.
    void TakeMap(CMapStore& fresh);
    // Whether `path` is a live scratch; if so says so, naming the file.
    bool RefuseScratch(const QString& path, const char* what) const;
    void ReportScratchFailure(const CMapStore& store, const char* what);
    void ComboFollowsBrush(QComboBox* combo);

    IDocFrame* m_pFrame = nullptr;
    CScratchFolder m_scratchFolder = CScratchFolder::FromEnvironment();
};
