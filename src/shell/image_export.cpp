// SPDX-License-Identifier: MIT
#include "shell/image_export.h"

#include <QFile>

#include "doc/corvane_doc.h"
#include "platform/file_name.h"

ImageExport::ImageExport(CorvaneDoc& doc, QObject* parent) : QObject(parent), m_doc(doc)
{
}

bool ImageExport::Run(const QString& path, const MapImageArea& area)
{
    if (m_running)
        return false;
    const auto write = [path, area](MapStore& store, MapProgress& progress) {
        const auto readRow = [&store](int x, int y, int count, BYTE* cells) {
            store.GetRow(x, y, count, cells);
        };
        WriteMapImage(FileNameFromText(path.toStdU16String()), readRow, area, &progress);
    };
    m_running = m_doc.Read(write, [this](const JobResult& result) {
        m_running = false;
        // Stopped: the file at the path is as it was, and nothing is to be said.
        emit finished(result.Succeeded(), result.message);
    });
    return m_running;
}
