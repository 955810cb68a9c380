// SPDX-License-Identifier: MIT
#pragma once
// The most recently opened or saved files, newest first, kept in the per-user settings.

#include <QString>
#include <QStringList>

class RecentFileList {
public:
    // Settings of `organization` / `application`, in the group "Recent File List".
    RecentFileList(QString organization, QString application, int size);

    void ReadList();
    // Queued to the settings writer (settings_writer.h): returns before the file is written.
    void WriteList() const;
    // Puts the file first (the same file once only) and writes the list out if it changed.
    void Add(const QString& path);
    // Takes the file off the list (a file that is gone) and writes the list out if it changed.
    void Remove(const QString& path);
    const QStringList& Entries() const { return m_entries; }
    // "&1 name" for the menu.
    QString MenuText(int index) const;

private:
    QString m_organization;
    QString m_application;
    int m_size;
    QStringList m_entries;
};
