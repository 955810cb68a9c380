// SPDX-License-Identifier: MIT
#include "shell/map_file_watcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <system_error>

#include "doc/corvane_doc.h"
#include "ui/message_box.h"
#include "platform/file_name.h"
#include "res/string_table.h"

namespace {
constexpr int kSettleMs = 500;
}  // namespace

MapFileWatcher::MapFileWatcher(CorvaneDoc& doc, QWidget* owner)
    : QObject(owner), m_doc(doc), m_owner(owner)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &MapFileWatcher::Settled);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &MapFileWatcher::FileChanged);
    // Every open, save, Save As, recovery and New sets the document's title.
    connect(&m_doc, &CorvaneDoc::titleChanged, this, &MapFileWatcher::Follow);
    Follow();
}

MapFileWatcher::Stamp MapFileWatcher::StampOf(const QString& path)
{
    const std::filesystem::path file(FileNameFromText(path.toStdU16String()));
    std::error_code error;
    Stamp stamp;
    stamp.size = std::filesystem::file_size(file, error);
    if (error)
        return stamp;
    stamp.written = std::filesystem::last_write_time(file, error);
    stamp.exists = !error;
    return stamp;
}

void MapFileWatcher::Follow()
{
    const QString path = m_doc.GetPathName();
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    m_settle.stop();
    m_path = path;
    m_stopped = false;
    m_known = StampOf(path);
    if (!path.isEmpty() && m_known.exists)
        m_watcher.addPath(path);
}

void MapFileWatcher::WatchAgain()
{
    if (!m_stopped && !m_path.isEmpty() && !m_watcher.files().contains(m_path) &&
        QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

void MapFileWatcher::FileChanged()
{
    // A rename over the file ends the system's watch of it; the new file is watched from now.
    WatchAgain();
    m_settle.start();
}

void MapFileWatcher::Settled()
{
    if (m_stopped || m_asking || m_path.isEmpty())
        return;
    if (m_doc.IsBusy()) {
        // Looked at once the work is done: a save under way ends by following its own file.
        m_settle.start();
        return;
    }
    WatchAgain();
    const Stamp now = StampOf(m_path);
    if (!now.exists) {
        // Between a removal and the new file's arrival: looked at again later.
        m_settle.start();
        return;
    }
    if (now == m_known)
        return;  // the editor's own save, or a write that put back what was there
    m_known = now;

    if (!m_doc.IsModified()) {
        Reload();
        return;
    }
    m_asking = true;
    MessageBox(m_owner,
               tr("The map file \"%1\" has changed on disk. Reload it and lose your changes?")
                   .arg(QDir::toNativeSeparators(m_path)),
               AppTitle(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
               [this](QMessageBox::StandardButton answer) {
                   m_asking = false;
                   if (answer != QMessageBox::Yes) {
                       m_stopped = true;
                       m_watcher.removePaths(m_watcher.files());
                       return;
                   }
                   // Changed again while the question was up: what is read now is the newest.
                   m_known = StampOf(m_path);
                   Reload();
               });
}

void MapFileWatcher::Reload()
{
    const QString path = m_path;
    const bool started = m_doc.Reload([this, path](const JobResult& result) {
        if (result.Succeeded())
            emit reloaded(path);
    });
    // Another job came first (one started while the question was up): tried after it.
    if (!started && m_doc.IsBusy())
        QTimer::singleShot(m_settle.interval(), this, &MapFileWatcher::Reload);
}
