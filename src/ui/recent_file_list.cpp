// SPDX-License-Identifier: MIT
#include "ui/recent_file_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "ui/settings_writer.h"

namespace {
// Keeps the recently used files, newest first, in memory and in the settings as File1, File2 and
// so on. ReadList replaces the entries with the stored ones; Add and Remove change them and write
// the whole list back when something changed. Paths are compared in canonical form, so that one
// file reached by two spellings takes one place.
constexpr const char* kGroup = "Recent File List";

QString Canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, so the absolute one stands in.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
}  // namespace

RecentFileList::RecentFileList(QString organization, QString application, int size)
    : m_organization(std::move(organization)), m_application(std::move(application)), m_size(size)
{
}

void RecentFileList::ReadList()
{
    WaitForSettingsWrites();
    QSettings settings(m_organization, m_application);
    settings.beginGroup(kGroup);
    m_entries.clear();
    for (int i = 1; i <= m_size; ++i) {
        const QString path = settings.value(QString("File%1").arg(i)).toString();
        // Gaps and repeats close up: a, empty, a, b is read as a, b.
        if (!path.isEmpty() && !m_entries.contains(path))
            m_entries.append(path);
    }
}

void RecentFileList::WriteList() const
{
    std::vector<SettingsChange> changes;
    // Every slot is sent, not just the filled ones: two entries of four leave File3 and File4
    // without a value.
    for (int i = 1; i <= m_size; ++i) {
        const QString key = QString("%1/File%2").arg(kGroup).arg(i);
        if (i <= m_entries.size())
            changes.push_back({key, m_entries[i - 1]});
        else
            changes.push_back({key, std::nullopt});
    }
    WriteSettings(m_organization, m_application, std::move(changes));
}

void RecentFileList::Add(const QString& path)
{
    const QString full = Canonical(path);
    if (m_entries.value(0) == full)
        return;  // already first: nothing to write
    // Removing first moves a known file instead of repeating it: with room for three, adding c to
    // a, b, c gives c, a, b, and then adding d gives d, c, a.
    m_entries.removeAll(full);
    m_entries.prepend(full);
    while (m_entries.size() > m_size)
        m_entries.removeLast();
    WriteList();
}

void RecentFileList::Remove(const QString& path)
{
    // The path is tried as given too, because a stored entry may no longer resolve to itself once
    // its file is gone.
    if (m_entries.removeAll(path) + m_entries.removeAll(Canonical(path)) > 0)
        WriteList();
}

QString RecentFileList::MenuText(int index) const
{
    QString name = QDir::toNativeSeparators(m_entries.value(index));
    // A lone & would mark a shortcut key and vanish from the name.
    name.replace("&", "&&");
    // The name goes in last, so a %1 within it is not taken for a placeholder.
    return QString("&%1 %2").arg(index + 1).arg(name);
}
