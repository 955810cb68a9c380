// SPDX-License-Identifier: MIT
#include "ui/settings_move.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <vector>

#include "ui/settings_writer.h"

namespace {

// The names in a folder reach the disk only with the folder.
void SyncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

bool MoveSettings(const QString& fromOrganization, const QString& fromApplication,
                  const QString& toOrganization, const QString& toApplication)
{
    WaitForSettingsWrites();
    const QString target = QSettings(toOrganization, toApplication).fileName();
    if (QFileInfo::exists(target))
        return false;
    // The program's first QSettings of the old file, so that its status tells of a file that
    // does not parse: Qt keeps a file it has read for the next QSettings of it, which does not
    // parse it again.
    QSettings old(fromOrganization, fromApplication);
    // The file's own keys: not those of the organization's file or of the system's (/etc/xdg).
    old.setFallbacksEnabled(false);
    const QFileInfo source(old.fileName());
    if (!source.isFile())
        return false;
    if (old.status() != QSettings::NoError)
        return false;  // left for its owner to look at; the editor starts with its defaults
    const QStringList keys = old.allKeys();
    std::vector<SettingsChange> changes;
    changes.reserve(static_cast<std::size_t>(keys.size()));
    for (const QString& key : keys)
        changes.push_back({key, old.value(key)});
    if (!changes.empty()) {
        WriteSettings(toOrganization, toApplication, std::move(changes));
        WaitForSettingsWrites();
        // The writer does not say whether its sync worked: what is in the new file does. A
        // folder that cannot be made, or a full disk, keeps the old file.
        if (!QFileInfo::exists(target))
            return false;
        const QSettings written(target, QSettings::IniFormat);
        for (const QString& key : keys) {
            if (written.value(key) != old.value(key))
                return false;
        }
        const QFileInfo folder(QFileInfo(target).absolutePath());
        SyncFolder(folder.filePath());
        SyncFolder(folder.absolutePath());  // the folder may be new
    }
    if (!QFile::remove(source.filePath()))
        return false;
    QDir().rmdir(source.absolutePath());  // fails, as it should, while anything else is in it
    return true;
}
