#include "doc/corvane_doc.h"

#include <QComboBox>
#include <QDir>

#include "doc/map_size_dlg.h"
#include "doc/status_progress.h"
#include "framework/message_box.h"
#include "framework/status_bar.h"
#include "framework/wait_cursor.h"
#include "model/map_fill.h"
#include "model/map_format.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "view/big_scroll_view.h"

namespace {

constexpr const char* kErrorCaption = "Error!";

// The map file an archive reads, as the user named it.
QString FileOf(CArchive& ar)
{
    return QDir::toNativeSeparators(QString::fromLocal8Bit(ar.GetFile().GetFilePath().c_str()));
}

// Where a cell of the map is in its file, as editors count: the header is line 1, so row y is
// line y + 2; each two-character cell counts as one, from 1.
QString FilePlace(const MapLoadResult& result)
{
    return QString("line %1, cell %2").arg(result.row + 2).arg(result.column + 1);
}

QComboBox* ComboOfCurrentMessage()
{
    const CCommandMessage* message = GetCurrentMessage();
    return message ? qobject_cast<QComboBox*>(message->pSender) : nullptr;
}

}  // namespace

CCorvaneDoc::CCorvaneDoc()
{
    m_store.m_bDirty.m_onFlip = [this](bool bDirty) { ModifiedChanged(bDirty); };
}

CCorvaneDoc::~CCorvaneDoc() = default;

CBigScrollView* CCorvaneDoc::View() const
{
    return m_pFrame ? m_pFrame->GetActiveView() : nullptr;
}

CStatusBar* CCorvaneDoc::StatusBar() const
{
    return m_pFrame ? m_pFrame->GetStatusBar() : nullptr;
}

void CCorvaneDoc::ShowMapSize(int nWidth, int nHeight)
{
    if (CBigScrollView* view = View()) {
        view->SetMapSize(nWidth, nHeight);
        view->InvalidateRect(nullptr, TRUE);
    }
}

void CCorvaneDoc::ForgetMap()
{
    m_store.Close();
    m_nWidth = 0;
    m_nHeight = 0;
    ShowMapSize(0, 0);
    CDocument::OnNewDocument();
}

void CCorvaneDoc::ReportScratchFailure(const char* what)
{
    Report(QString("The scratch file \"%1\" could not be opened, so the map was not %2.\n\n%3")
               .arg(kScratchFileName, what,
                    QString::fromLocal8Bit(m_store.GetOpenError().m_strReason.c_str())),
           kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CCorvaneDoc::OnNewDocument()
{
    if (m_nWidth == -1) {
        m_nWidth = 0;
        return CDocument::OnNewDocument();
    }

    CMapSizeDlg dlg(GetFrameWindow());
    if (dlg.DoModal() != IDOK)
        return TRUE;
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_nHeight = dlg.m_nHeight;
    m_nWidth = dlg.m_nWidth;
    m_brush = 0;
    m_bElevationChanged = true;

    if (!m_store.Open(kScratchFileName, m_nWidth, m_nHeight)) {
        ForgetMap();
        ReportScratchFailure("created");
        return TRUE;
    }
    CWaitCursor wait;
    try {
        CStatusProgress progress(StatusBar());
        FillBlankMap(m_store, &progress);
    } catch (const CFileException&) {
        ForgetMap();  // a half-filled map is no map
        throw;
    }
    ShowMapSize(m_nWidth, m_nHeight);
    return TRUE;
}

void CCorvaneDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CStatusProgress progress(StatusBar());
        WriteMap(ar, m_store, m_nWidth, m_nHeight, &progress);
        return;
    }

    CStatusProgress progress(StatusBar());
    MapLoadResult result;
    try {
        result = ReadMap(ar, m_store, kScratchFileName, &progress);
    } catch (const CFileException&) {
        // Once the work has begun the earlier map is gone, and what was read is not the file.
        if (progress.Begun())
            ForgetMap();
        throw;
    }

    switch (result.status) {
    case MapLoadResult::emptyFile:
    case MapLoadResult::sizeTooSmall:
    case MapLoadResult::sizeTooLarge:
        // The earlier map stays, and so does its name.
        Report(QString("The map file \"%1\" could not be opened.\n\n%2")
                   .arg(FileOf(ar), HeaderMessage(result)),
               kErrorCaption, MB_OK);
        throw CUserException{};
    case MapLoadResult::scratchFailed:
        ForgetMap();
        ReportScratchFailure("loaded");
        throw CUserException{};
    case MapLoadResult::invalidCell:
        ForgetMap();
        Report(QString("The map file \"%1\" has an invalid terrain character at %2.\n"
                       "The map was not loaded.")
                   .arg(FileOf(ar), FilePlace(result)),
               kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
        throw CUserException{};
    case MapLoadResult::loaded:
        break;
    }
    m_nWidth = result.width;
    m_nHeight = result.height;
    ShowMapSize(m_nWidth, m_nHeight);
    if (result.endedEarly)
        Report(QString("The map file \"%1\" ends early, at %2.\n"
                       "Each missing hex repeats the last hex read.")
                   .arg(FileOf(ar), FilePlace(result)),
               AppTitle(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CCorvaneDoc::OnSaveDocument(const QString& path)
{
    if (!CDocument::OnSaveDocument(path))
        return FALSE;
    m_store.m_bDirty = false;
    return TRUE;
}

BOOL CCorvaneDoc::OnCmdMsg(UINT nID, CCmdUI* pUpdate)
{
    if (nID == ID_MAP_ZOOM) {
        if (!pUpdate)
            OnMapZoom();
        return !pUpdate;
    }
    if (nID == ID_ELEVATION) {
        if (pUpdate)
            OnUpdateElevation(pUpdate);
        else
            OnElevation();
        return TRUE;
    }
    return CDocument::OnCmdMsg(nID, pUpdate);
}

void CCorvaneDoc::OnMapZoom()
{
    QComboBox* combo = ComboOfCurrentMessage();
    const int sel = combo ? combo->currentIndex() : -1;
    const int size = (sel + 1) * 2480 / 100;
    if (CBigScrollView* view = View()) {
        view->SetZoomFont(size);
        view->InvalidateRect(nullptr, TRUE);
    }
}

void CCorvaneDoc::OnElevation()
{
    QComboBox* combo = ComboOfCurrentMessage();
    if (!combo)
        return;
    if (m_bElevationChanged)
        ComboFollowsBrush(combo);
    else
        m_nElevationSel = combo->currentIndex();
}

void CCorvaneDoc::OnUpdateElevation(CCmdUI* pCmdUI)
{
    if (m_bElevationChanged)
        ComboFollowsBrush(qobject_cast<QComboBox*>(pCmdUI->m_pOther));
    else
        m_brush = ComposeCell(CellTerrain(m_brush), m_nElevationSel);
}

void CCorvaneDoc::ComboFollowsBrush(QComboBox* combo)
{
    // A level command came first: the combo follows the brush, not the user's choice.
    m_nElevationSel = CellElevation(m_brush);
    if (combo)
        combo->setCurrentIndex(m_nElevationSel);
    m_bElevationChanged = false;
}

BOOL CCorvaneDoc::CreateStatusProgress(CProgressCtrl* pProgress, CStatusBar* pStatusBar,
                                       const char* lpszText, int nPane, int nGap, int nMaxWidth,
                                       UINT nID)
{
    QRect pane;
    pStatusBar->GetItemRect(nPane, &pane);
    int left = pane.left();
    int right = pane.left() + pane.width();
    if (lpszText) {
        const QFontMetrics metrics(pStatusBar->font());
        left += metrics.horizontalAdvance(QString::fromUtf8(lpszText)) + nGap;
    }
    if (nMaxWidth != -1)
        right = left + std::min(nMaxWidth, right - left);
    // One synchronous repaint shows the new text with the rest of the bar.
    pStatusBar->SetPaneText(nPane, lpszText ? QString::fromUtf8(lpszText) : QString(), FALSE);
    pStatusBar->RedrawNow();
    return pProgress->Create(QRect(left, pane.top(), right - left, pane.height()), pStatusBar, nID);
}
