// SPDX-License-Identifier: MIT
#pragma once
// Notices when the open map's file changes on disk, whether written in place or replaced by a
// rename as scripts and corvane-map do, and reads it again: at once when the map has no unsaved
// changes, after asking when it has. The editor's own saves and opens are where it starts
// from, so they never count as changes. "No" stops the watch until the next open or save.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>

class CorvaneDoc;
class QWidget;

class MapFileWatcher : public QObject {
    Q_OBJECT

public:
    MapFileWatcher(CorvaneDoc& doc, QWidget* owner);

    // How long the file must stay unchanged before it is read: a script's writes come in
    // pieces.
    void SetSettleTime(int milliseconds) { m_settle.setInterval(milliseconds); }
    // The file watched; empty when none is (no file, or the watch was stopped).
    QString WatchedPath() const { return m_stopped ? QString() : m_path; }

signals:
    // The map was read again from its file.
    void reloaded(const QString& path);

private:
    // What tells one version of the file from another without reading it.
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QString& path);

    // The document was opened, saved, recovered or made new: its file as it is now.
    void Follow();
    void FileChanged();
    // The file has been still for the settle time.
    void Settled();
    // Reads the file again as the document's job.
    void Reload();
    // A replaced file is a new one to the system's watch.
    void WatchAgain();

    CorvaneDoc& m_doc;
    QWidget* m_owner;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
    Stamp m_known;
    bool m_stopped = false;
    bool m_asking = false;
};
