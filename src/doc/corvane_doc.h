#pragma once
// The map document: the map store, the map's size, the brush that painting writes and the
// elevation combo's state. It creates new maps through the "Map Size" dialog, reads and
// writes map files, and answers the zoom and elevation combos.

#include "doc/doc_frame.h"
#include "framework/document.h"
#include "model/map_store.h"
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
    // A saved map counts as unchanged.
    BOOL OnSaveDocument(const QString& path) override;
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
    // Back to the state of start-up: no map, untitled.
    void ForgetMap();
    void ReportScratchFailure(const char* what);
    void ComboFollowsBrush(QComboBox* combo);

    IDocFrame* m_pFrame = nullptr;
};
