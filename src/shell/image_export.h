#pragma once
// Writes a map's picture as the document's long work: on the worker thread with the store lent
// for reading, behind the status-bar progress. Meanwhile the map cannot change and the commands
// that would touch it are greyed, so the picture is of one map; Cancel and Escape stop it, and a
// stopped or failed export leaves the file at its path as it was (the picture goes through
// CSaveFile).

#include <QObject>
#include <QString>

#include "image/map_image.h"

class CCorvaneDoc;

class CImageExport : public QObject {
    Q_OBJECT

public:
    CImageExport(CCorvaneDoc& doc, QObject* pParent);

    // Writes the area of the document's map to `path` and returns once the export has ended,
    // finished having been emitted; the window answers meanwhile. False, with nothing written
    // or emitted, while other work runs or without a map.
    bool Run(const QString& path, const MapImageArea& area);
    bool IsRunning() const { return m_bRunning; }

signals:
    // The export ended: written, or not with the reason (empty when it was cancelled).
    void finished(bool bWritten, const QString& reason);

private:
    CCorvaneDoc& m_doc;
    bool m_bRunning = false;
};
