#pragma once
// Writes a map's picture off the UI thread, with the progress in the status bar. The worker
// reads the document's scratch through a descriptor of its own, so the UI thread's store is
// never shared; edits made meanwhile may or may not reach the picture. One export at a time.

#include <QObject>
#include <QString>
#include <atomic>
#include <string>

#include "doc/status_progress.h"
#include "image/map_image.h"

class QThread;

class CImageExport : public QObject {
    Q_OBJECT

public:
    CImageExport(CStatusBar* pStatusBar, QObject* pParent);
    // Stops an export under way and waits for its thread; the half-written picture goes.
    ~CImageExport() override;

    // Starts writing the area of the mapWidth-wide map in `scratchPath` to `path`; false while
    // another export is under way.
    bool Start(const QString& path, const std::string& scratchPath, int mapWidth,
               const MapImageArea& area);
    bool IsRunning() const { return m_pThread != nullptr; }
    // Asks the worker to stop at its next row; finished follows.
    void Cancel() { m_bCancel = true; }

signals:
    // The export ended: written, or not with the reason (empty when it was cancelled).
    void finished(bool bWritten, const QString& reason);

private:
    // Runs on the worker thread.
    void Run(QString path, std::string scratchPath, int mapWidth, MapImageArea area);
    void OnThreadFinished();

    CStatusProgress m_progress;
    QThread* m_pThread = nullptr;
    std::atomic<bool> m_bCancel = false;
    // Set by the worker, read once its thread has finished.
    bool m_bWritten = false;
    QString m_reason;
};
