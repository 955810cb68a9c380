/*
 * Runs WriteMapImage through the document's RunReading and turns the outcome into the finished
 * signal.
 */
#include "shell/image_export.h"

#include <QFile>

#include "doc/corvane_doc.h"

CImageExport::CImageExport(CCorvaneDoc& doc, QObject* pParent) : QObject(pParent), m_doc(doc)
{
}

bool CImageExport::Run(const QString& path, const MapImageArea& area)
{
    if (m_bRunning)
        return false;
    m_bRunning = true;
    bool bRan = false;
    bool bWritten = false;
    QString reason;
    try {
        bRan = m_doc.RunReading([&path, &area](CMapStore& store, CMapProgress& progress) {
            const auto readRow = [&store](int x, int y, int count, BYTE* cells) {
                store.GetRow(x, y, count, cells);
            };
            WriteMapImage(QFile::encodeName(path).toStdString(), readRow, area, &progress);
        });
        bWritten = bRan;
    } catch (const CWorkCancelled&) {
        bRan = true;  // stopped: the file at the path is as it was, and nothing is to be said
    } catch (const std::exception& e) {
        bRan = true;
        reason = QString::fromLocal8Bit(e.what());
    }
    // Cleared before the signal, so that a slot sees the export as ended.
    m_bRunning = false;
    // False from RunReading means that the work did not run, and nothing is emitted; success,
    // cancelling and failure all arrive here with bRan true.
    if (bRan)
        emit finished(bWritten, reason);
    return bRan;
}
