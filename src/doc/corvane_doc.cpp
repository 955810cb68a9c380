#include "doc/corvane_doc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>

#include "doc/map_size_dlg.h"
#include "doc/work_progress.h"
#include "framework/message_box.h"
#include "framework/progress_ctrl.h"
#include "framework/status_bar.h"
#include "model/flood_fill.h"
#include "model/map_fill.h"
#include "model/map_format.h"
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

}  // namespace

CCorvaneDoc::CCorvaneDoc()
{
    m_store.SetWriteListener([this](int x, int y, int count) { NoteWrite(x, y, count); });
    // A flip on the worker thread is told on the UI thread, where the windows are.
    m_store.SetDirtyListener([this](bool bDirty) {
        QMetaObject::invokeMethod(this, [this, bDirty] {
            m_bModified = bDirty;
            emit modifiedChanged(bDirty);
        });
    });
    // Told just before the worker starts, so that a cancel from a listener comes before it.
    connect(&m_runner, &CWorkRunner::workStarting, this, [this] { emit busyChanged(true); });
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

CMapStore& CCorvaneDoc::GetMapStore()
{
    return IsStoreAway() ? m_standIn : m_store;
}

void CCorvaneDoc::AssertStoreIsOurs() const
{
    Q_ASSERT_X(!IsStoreAway(), "CCorvaneDoc",
               "the UI thread touched the map store while the worker has it");
}

void CCorvaneDoc::RunWork(const std::function<void(CWorkProgress& progress)>& work,
                          bool bLendStore)
{
    CStatusBar* statusBar = StatusBar();
    CWorkProgress progress(m_runner.CancelFlag(), statusBar);
    // Direct: emitted on the worker thread, so that a blocking listener can hold it there.
    connect(&progress, &CWorkProgress::moved, this, &CCorvaneDoc::workProgress,
            Qt::DirectConnection);
    QMetaObject::Connection cancel;
    if (statusBar) {
        cancel = connect(statusBar, &CStatusBar::cancelClicked, this, &CCorvaneDoc::CancelWork);
        statusBar->ShowCancel(true);
    }
    m_pWorkProgress = &progress;
    m_bStoreLent = bLendStore;
    // Whichever way the work ends, the store comes back and the window is told.
    const auto end = qScopeGuard([&, this] {
        m_pWorkProgress = nullptr;
        m_bStoreLent = false;
        if (statusBar) {
            statusBar->ShowCancel(false);
            // Work without a progress of its own leaves the pane to the one before it.
            if (progress.HasBegun())
                statusBar->ReleasePane();
            disconnect(cancel);
        }
        if (bLendStore)
            MapContentChanged();  // the view may have drawn the stand-in meanwhile
        emit busyChanged(false);
    });
    m_runner.Run([&work, &progress] { work(progress); });
}

void CCorvaneDoc::ShowMapSize(int nWidth, int nHeight)
{
    if (CBigScrollView* view = View()) {
        view->SetMapSize(nWidth, nHeight);
        view->InvalidateRect(nullptr, TRUE);
    }
}

void CCorvaneDoc::TakeMap(CMapStore& fresh)
{
    m_store.Swap(fresh);
    {
        // The map given up, and its scratch: removing a large file on a busy disk takes a
        // while. The view is still laid out for the old map: it keeps its screen meanwhile.
        m_bViewHeld = true;
        const auto release = qScopeGuard([this] { m_bViewHeld = false; });
        RunWork([&fresh](CWorkProgress&) { fresh.Close(); }, false);
    }
    m_nWidth = m_store.m_nWidth;
    m_nHeight = m_store.m_nHeight;
    StartHistory();  // New, Open and a recovered map each start with an empty history
    ShowMapSize(m_nWidth, m_nHeight);
    emit mapChanged();
}

bool CCorvaneDoc::RefuseScratch(const QString& path, const char* what) const
{
    if (!m_scratchFolder.IsLiveScratch(QFile::encodeName(path).toStdString()))
        return false;
    Report(QString("The file \"%1\" is the scratch file of a running editor; it cannot be %2.")
               .arg(QDir::toNativeSeparators(path), what),
           AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CCorvaneDoc::ReportScratchFailure(const CMapStore& store, const char* what)
{
    Report(QString("No scratch file could be made in \"%1\", so the map was not %2.\n\n%3")
               .arg(QString::fromLocal8Bit(m_scratchFolder.Path().c_str()), what,
                    QString::fromLocal8Bit(store.GetOpenError().m_strReason.c_str())),
           kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

bool CCorvaneDoc::OnNewDocument()
{
    if (m_nWidth == -1) {
        m_nWidth = 0;
        return CDocument::OnNewDocument();
    }
    if (IsBusy())
        return false;

    CMapSizeDlg dlg(GetFrameWindow());
    if (dlg.DoModal() != IDOK)
        return true;

    CMapStore fresh;
    if (!fresh.Create(m_scratchFolder, dlg.m_nWidth, dlg.m_nHeight)) {
        ReportScratchFailure(fresh, "created");
        return true;
    }
    try {
        // A failure or a cancel leaves with the fresh store, which takes its scratch and the
        // disk space reserved for it along.
        RunWork([&fresh](CWorkProgress& progress) { FillBlankMap(fresh, &progress); }, false);
    } catch (const CWorkCancelled&) {
        return true;  // as a cancelled size: the map, its name and its state stay
    }
    if (!CDocument::OnNewDocument())
        return false;
    TakeMap(fresh);
    SetBrush(0);
    ElevationChanged();
    return true;
}

void CCorvaneDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // A save's Serialize runs inside RunSave, on the worker: the progress is the save's.
        WriteMap(ar, m_store, m_nWidth, m_nHeight, m_pWorkProgress);
        return;
    }

    CMapStore fresh;
    MapLoadResult result;
    RunWork(
        [this, &ar, &fresh, &result](CWorkProgress& progress) {
            result = ReadMap(ar, fresh, m_scratchFolder, &progress);
        },
        false);

    switch (result.status) {
    case MapLoadResult::emptyFile:
    case MapLoadResult::sizeTooSmall:
    case MapLoadResult::sizeTooLarge:
        Report(QString("The map file \"%1\" could not be opened.\n\n%2")
                   .arg(FileOf(ar), HeaderMessage(result)),
               kErrorCaption, MB_OK);
        throw CUserException{};
    case MapLoadResult::scratchFailed:
        ReportScratchFailure(fresh, "loaded");
        throw CUserException{};
    case MapLoadResult::invalidCell:
        Report(QString("The map file \"%1\" has an invalid terrain character at %2.\n"
                       "The map was not loaded.")
                   .arg(FileOf(ar), FilePlace(result)),
               kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
        throw CUserException{};
    case MapLoadResult::loaded:
        break;
    }
    TakeMap(fresh);
    if (result.endedEarly)
        Report(QString("The map file \"%1\" ends early, at %2.\n"
                       "Each missing hex repeats the last hex read.")
                   .arg(FileOf(ar), FilePlace(result)),
               AppTitle(), MB_OK | MB_ICONEXCLAMATION);
}

bool CCorvaneDoc::OnOpenDocument(const QString& path)
{
    if (IsBusy())
        return false;
    if (RefuseScratch(path, "opened as a map") || !CDocument::OnOpenDocument(path))
        return false;
    m_store.SetMapPath(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
    return true;
}

bool CCorvaneDoc::OnSaveDocument(const QString& path)
{
    if (IsBusy())
        return false;
    if (RefuseScratch(path, "saved over"))
        return false;
    // The store's description is rewritten on the worker, with the save (see RunSave).
    m_savingPath = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    const bool saved = CDocument::OnSaveDocument(path);
    m_savingPath.clear();
    if (!saved)
        return false;
    AssertStoreIsOurs();
    m_journal.MarkSavePoint();
    return true;
}

bool CCorvaneDoc::ReloadDocument()
{
    const QString path = GetPathName();
    return !path.isEmpty() && OnOpenDocument(path);
}

bool CCorvaneDoc::RecoverMap(const CRecoverableMap& map)
{
    CMapStore fresh;
    if (!AdoptRecoverableMap(map, fresh)) {
        Report(QString("The map could not be recovered.\n\n%1")
                   .arg(QString::fromLocal8Bit(fresh.GetOpenError().m_strReason.c_str())),
               AppTitle(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CDocument::OnNewDocument();
    TakeMap(fresh);
    // Under its own name, without a visit to the recent files: it was not opened from there.
    if (!map.mapPath.empty())
        SetPathName(QString::fromLocal8Bit(map.mapPath.c_str()), false);
    return true;
}

void CCorvaneDoc::RunSave(const std::function<void()>& work)
{
    RunWork(
        [this, &work](CWorkProgress&) {
            work();
            if (!m_savingPath.empty())
                m_store.MarkSaved(m_savingPath);
        },
        true);
}

bool CCorvaneDoc::RunReading(
    const std::function<void(CMapStore& store, CMapProgress& progress)>& read)
{
    if (IsBusy() || !m_store.HasMap())
        return false;
    RunWork([this, &read](CWorkProgress& progress) { read(m_store, progress); }, true);
    return true;
}

void CCorvaneDoc::SyncScratch()
{
    if (IsBusy())
        return;  // the work's own writes are synced by the work
    try {
        m_store.SyncIfDue(std::chrono::system_clock::now());
    } catch (const CFileException&) {
        // Only recovery is at stake here; the next write of the map reports the disk's trouble.
    }
}

void CCorvaneDoc::OnMapZoom(int nSel)
{
    if (CBigScrollView* view = View())
        view->ZoomKeepingCursor(ZoomPointSize(nSel));
}

void CCorvaneDoc::OnElevation(int nSel)
{
    if (m_bElevationChanged) {
        ComboFollowsBrush();
        return;
    }
    m_nElevationSel = nSel;
    SetBrush(ComposeCell(CellTerrain(m_brush), nSel));
}

void CCorvaneDoc::SetBrush(MapCell brush)
{
    if (m_bStoreLent)
        return;  // the work on the worker reads them
    if (brush == m_brush)
        return;
    m_brush = brush;
    emit brushChanged(m_brush);
}

void CCorvaneDoc::SetBrushTerrain(int nTerrain)
{
    SetBrush(ComposeCell(nTerrain, CellElevation(m_brush)));
}

void CCorvaneDoc::SetBrushElevation(int nLevel)
{
    SetBrush(ComposeCell(CellTerrain(m_brush), nLevel));
    ElevationChanged();
}

void CCorvaneDoc::PickBrush(MapCell cell)
{
    SetBrush(cell);
    ElevationChanged();
}

void CCorvaneDoc::SetTool(EditTool tool)
{
    if (m_bStoreLent)
        return;  // the work on the worker reads them
    if (tool == m_tool)
        return;
    m_tool = tool;
    emit toolChanged();
}

void CCorvaneDoc::SetBrushRadius(int nRadius)
{
    if (m_bStoreLent)
        return;  // the work on the worker reads them
    nRadius = std::clamp(nRadius, 0, kMaxBrushRadius);
    if (nRadius == m_nBrushRadius)
        return;
    m_nBrushRadius = nRadius;
    emit toolChanged();
}

void CCorvaneDoc::SetPaintMode(PaintMode mode)
{
    if (m_bStoreLent)
        return;  // the work on the worker reads them
    if (mode == m_paintMode)
        return;
    m_paintMode = mode;
    emit toolChanged();
}

void CCorvaneDoc::StartHistory()
{
    AssertStoreIsOurs();
    m_journal.Close();
    if (m_store.GetScratchPath().empty())
        return;
    try {
        m_journal.Open(UndoJournalPath(m_store.GetScratchPath()), m_nJournalCap);
    } catch (const CFileException& e) {
        Report(QString("Undo is not available for this map: its journal could not be made.\n\n%1")
                   .arg(QString::fromLocal8Bit(e.what())),
               AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    }
    emit historyChanged();
}

void CCorvaneDoc::BeginStep(const char* name)
{
    AssertStoreIsOurs();
    m_bStepRefused = false;
    if (m_journal.IsOpen())
        m_journal.BeginStep(name);
}

void CCorvaneDoc::WriteStepRun(int x, int y, int count, const BYTE* cells)
{
    if (m_bStepRefused || IsStoreAway())
        return;
    if (m_pStepScope) {
        // A step on the worker stops between two runs; RunStep takes back what it wrote.
        if (m_runner.IsCancelled())
            throw CWorkCancelled{};
        m_nStepDone += static_cast<std::uint64_t>(std::max(count, 0));
        m_pStepScope->SetPos(static_cast<int>(
            std::min(m_nStepDone, m_nStepHexes) * CWorkProgress::kSteps / m_nStepHexes));
    }
    if (!m_journal.IsStepOpen()) {
        m_store.SetRow(x, y, count, cells);  // no history for this map
        return;
    }
    try {
        m_journal.WriteRun(x, y, count, cells);
    } catch (const CFileException&) {
        // The journal has put the map back as it was before the step.
        m_bStepRefused = true;
        MapContentChanged();
        throw;
    }
}

void CCorvaneDoc::EndStep()
{
    AssertStoreIsOurs();
    if (m_journal.IsStepOpen()) {
        try {
            m_journal.EndStep();
        } catch (const CFileException&) {
            m_bStepRefused = true;
            MapContentChanged();
            throw;
        }
    }
    emit historyChanged();
}

void CCorvaneDoc::RunStep(const char* name, std::uint64_t nHexes,
                          const std::function<void()>& write)
{
    if (IsBusy())
        return;
    if (nHexes < kWorkerStepHexes || !m_journal.IsOpen()) {
        IViewDocument::RunStep(name, nHexes, write);
        return;
    }
    BeginStep(name);
    m_nStepHexes = nHexes;
    m_nStepDone = 0;
    RunStepWork([&, this](CWorkProgress& progress) {
        CProgressScope scope(&progress, "Painting...", 0, CWorkProgress::kSteps);
        m_pStepScope = &scope;
        const auto release = qScopeGuard([this] { m_pStepScope = nullptr; });
        try {
            write();
        } catch (const CWorkCancelled&) {
            return true;
        }
        return false;
    });
}

void CCorvaneDoc::RunStepWork(const std::function<bool(CWorkProgress& progress)>& write)
{
    RunWork(
        [&, this](CWorkProgress& progress) {
            // The writing asks about cancelling itself, between whole runs; the taking back
            // after it must not be cut short either.
            progress.SetThrowsOnCancel(false);
            if (write(progress))
                m_journal.CancelStep(&progress);
            else if (m_journal.IsStepOpen())
                m_journal.EndStep();
        },
        true);
    emit historyChanged();
}

bool CCorvaneDoc::FillAt(int x, int y)
{
    if (IsBusy() || !m_store.HasMap())
        return false;
    CFillOptions options;
    options.spillFolder = m_scratchFolder.Path();
    options.isCancelled = [this] { return m_runner.IsCancelled(); };
    CFillResult result;
    const MapCell brush = m_brush;
    const PaintMode mode = m_paintMode;
    BeginStep("Fill");
    RunStepWork([&, this](CWorkProgress& progress) {
        options.progress = &progress;
        try {
            result = FloodFill(m_store, m_stepWriter, CPoint{x, y}, brush, mode, options);
        } catch (const CFileException&) {
            // A failure of the store or the spill file: what the fill wrote is taken back.
            m_journal.CancelStep(&progress);
            throw;
        }
        return result.bCancelled;
    });
    return !result.bCancelled && result.nChanged > 0;
}

void CCorvaneDoc::OnEditUndo()
{
    Replay(&CUndoJournal::CanUndo, &CUndoJournal::Undo);
}

void CCorvaneDoc::OnEditRedo()
{
    Replay(&CUndoJournal::CanRedo, &CUndoJournal::Redo);
}

void CCorvaneDoc::Replay(bool (CUndoJournal::*can)() const,
                         bool (CUndoJournal::*replay)(CMapProgress*,
                                                      const CUndoJournal::CancelCheck&))
{
    if (IsBusy() || !(m_journal.*can)())
        return;
    RunWork(
        [&, this](CWorkProgress& progress) {
            // Undo and redo ask about cancelling between runs and then restore on their own.
            progress.SetThrowsOnCancel(false);
            (m_journal.*replay)(&progress, [this] { return m_runner.IsCancelled(); });
        },
        true);
    MapContentChanged();
    emit historyChanged();
}

void CCorvaneDoc::MapContentChanged()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &CCorvaneDoc::MapContentChanged, Qt::QueuedConnection);
        return;
    }
    if (CBigScrollView* view = View())
        view->InvalidateRect(nullptr, TRUE);
}

namespace {

QRect ToQRect(const CRect& box)
{
    return QRect(box.left, box.top, box.Width(), box.Height());
}

}  // namespace

void CCorvaneDoc::NoteWrite(int x, int y, int count)
{
    std::optional<CRect> closed;
    bool bFirst = false;
    {
        const QMutexLocker lock(&m_changedLock);
        bFirst = m_changed.IsEmpty();
        closed = m_changed.Add(x, y, count);
    }
    if (closed)
        emit cellsChanged(ToQRect(*closed));
    // What stays open goes out once the event loop comes round.
    if (bFirst)
        QMetaObject::invokeMethod(this, &CCorvaneDoc::EmitChangedHexes, Qt::QueuedConnection);
}

void CCorvaneDoc::EmitChangedHexes()
{
    std::optional<CRect> box;
    {
        const QMutexLocker lock(&m_changedLock);
        box = m_changed.Take();
    }
    if (box)
        emit cellsChanged(ToQRect(*box));
}

void CCorvaneDoc::ElevationChanged()
{
    m_bElevationChanged = true;
    // Queued behind whatever is already posted, so that a combo selection made before the
    // level command still meets the flag and gives way to it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bElevationChanged)
                ComboFollowsBrush();
        },
        Qt::QueuedConnection);
}

void CCorvaneDoc::ComboFollowsBrush()
{
    // A level command came first: the combo follows the brush, not the user's choice.
    m_nElevationSel = CellElevation(m_brush);
    m_bElevationChanged = false;
    emit elevationSelChanged(m_nElevationSel);
}

bool CCorvaneDoc::CreateStatusProgress(CProgressCtrl* pProgress, CStatusBar* pStatusBar,
                                       const char* lpszText, int nPane, int nGap, int nMaxWidth)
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
    pStatusBar->SetPaneText(nPane, lpszText ? QString::fromUtf8(lpszText) : QString());
    pStatusBar->RedrawNow();
    return pProgress->Create(QRect(left, pane.top(), right - left, pane.height()), pStatusBar);
}
