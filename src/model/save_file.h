#pragma once
// Replaces a file safely: everything goes to a temporary file in the target's folder, which
// is flushed to disk and renamed over the target only when every write has succeeded. A
// symbolic link is written through, not replaced; an existing target keeps its permissions.
// A target without its owner's write permission is refused, even for root. The temporary file
// is removed by the signal cleanup when one is installed (corvane-map).

#include <memory>
#include <string>

#include "platform/file.h"
#include "platform/signal_cleanup.h"

class CSaveFile {
public:
    // Creates the temporary file; throws CFileException naming the target.
    explicit CSaveFile(const std::string& target);
    // Removes the temporary file unless Commit succeeded.
    ~CSaveFile();
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // The temporary file; its errors name the target. It syncs as it is written
    // (CFile::SyncAsWritten), so that Commit's flush is short.
    CFile& File() { return m_file; }

    // Syncs the data, renames the temporary file over the target and syncs the folder.
    void Commit();

private:
    std::string m_target;
    std::string m_destination;  // the file really replaced: the end of a chain of links
    std::string m_tempPath;
    CFile m_file;
    std::unique_ptr<CSignalCleanup> m_cleanup;
    bool m_committed = false;
};
