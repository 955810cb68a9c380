#include "shell/image_export.h"

#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstring>

#include "platform/file.h"

namespace {

// The worker's progress, passed to the status bar's on the UI thread; it stops the work when
// the export is cancelled. About two hundred steps, which is all a bar shows.
class CRelayProgress : public CMapProgress {
public:
    CRelayProgress(QObject& uiContext, CMapProgress& shown, const std::atomic<bool>& cancel)
        : m_uiContext(uiContext), m_shown(shown), m_cancel(cancel)
    {
    }

    void Begin(const char* text, int low, int high) override
    {
        m_nStep = std::max(1, (high - low) / 200);
        m_nNextPos = low;
        OnUi([shown = &m_shown, label = std::string(text), low, high] {
            shown->Begin(label.c_str(), low, high);
        });
    }
    void End() override
    {
        OnUi([shown = &m_shown] { shown->End(); });
    }

protected:
    void Report(int pos) override
    {
        if (m_cancel)
            throw CWorkCancelled();
        m_nNextPos = pos + m_nStep;
        OnUi([shown = &m_shown, pos] { shown->SetPos(pos); });
    }

private:
    // Queued to the UI thread; dropped if the context is gone by then.
    template <typename Call>
    void OnUi(Call call)
    {
        QMetaObject::invokeMethod(&m_uiContext, std::move(call), Qt::QueuedConnection);
    }

    QObject& m_uiContext;
    CMapProgress& m_shown;
    const std::atomic<bool>& m_cancel;
    int m_nStep = 1;
};

}  // namespace

CImageExport::CImageExport(CStatusBar* pStatusBar, QObject* pParent)
    : QObject(pParent), m_progress(pStatusBar)
{
}

CImageExport::~CImageExport()
{
    if (m_pThread) {
        m_bCancel = true;
        m_pThread->wait();
        delete m_pThread;
    }
}

bool CImageExport::Start(const QString& path, const std::string& scratchPath, int mapWidth,
                         const MapImageArea& area)
{
    if (m_pThread)
        return false;
    m_bCancel = false;
    m_bWritten = false;
    m_reason.clear();
    m_pThread = QThread::create(
        [this, path, scratchPath, mapWidth, area] { Run(path, scratchPath, mapWidth, area); });
    connect(m_pThread, &QThread::finished, this, &CImageExport::OnThreadFinished);
    m_pThread->start();
    return true;
}

void CImageExport::Run(QString path, std::string scratchPath, int mapWidth, MapImageArea area)
{
    try {
        CFile scratch;
        CFileException error(CFileException::none, 0, "", "");
        if (!scratch.Open(scratchPath, CFile::modeRead, &error))
            throw error;
        CRelayProgress progress(*this, m_progress, m_bCancel);
        const auto readRow = [&scratch, mapWidth](int x, int y, int count, BYTE* cells) {
            const std::uint64_t offset = static_cast<std::uint64_t>(mapWidth) * y + x;
            const std::size_t got = scratch.ReadAt(offset, cells, static_cast<std::size_t>(count));
            std::memset(cells + got, 0, static_cast<std::size_t>(count) - got);
        };
        WriteMapImage(QFile::encodeName(path).toStdString(), readRow, area, &progress);
        m_bWritten = true;
    } catch (const CWorkCancelled&) {
        m_reason.clear();
    } catch (const std::exception& e) {
        m_reason = QString::fromStdString(e.what());
    }
}

void CImageExport::OnThreadFinished()
{
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    emit finished(m_bWritten, m_reason);
}
