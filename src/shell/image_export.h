// SPDX-License-Identifier: MIT
#pragma once
// Writes a map's picture as the document's job: on the worker thread with the store lent
// for reading, behind the status-bar progress. Meanwhile the map cannot change and the commands
// that would touch it are greyed, so the picture is of one map; Cancel and Escape stop it, and a
// stopped or failed export leaves the file at its path as it was (the picture goes through
// SaveFile).

#include <QObject>
#include <QString>

#include "image/map_image.h"

class CorvaneDoc;

class ImageExport : public QObject {
    Q_OBJECT

public:
    ImageExport(CorvaneDoc& doc, QObject* parent);

    // Starts writing the area of the document's map to `path` as the document's job; finished
    // follows once it has ended. False, with nothing written or emitted, while other work runs
    // or without a map.
    bool Run(const QString& path, const MapImageArea& area);
    bool IsRunning() const { return m_running; }

signals:
    // The export ended: written, or not with the reason (empty when it was cancelled), which
    // the window tells as it tells every job's.
    void finished(bool written, const QString& reason);

private:
    CorvaneDoc& m_doc;
    bool m_running = false;
};
