#pragma once
// A scratch file of this process alone, in a new folder under the system's temporary folder,
// so that the tool never meets an editor's scratch file. Removed at exit; on SIGINT, SIGTERM
// and SIGHUP the signal cleanup removes it, and any half-written save with it.

#include <memory>
#include <string>

#include "platform/signal_cleanup.h"

class CPrivateScratch {
public:
    CPrivateScratch();  // throws std::runtime_error when the folder cannot be made
    ~CPrivateScratch();
    CPrivateScratch(const CPrivateScratch&) = delete;
    CPrivateScratch& operator=(const CPrivateScratch&) = delete;

    const std::string& Path() const { return m_file; }

private:
    std::string m_folder;
    std::string m_file;
    std::unique_ptr<CSignalCleanup> m_folderCleanup;
    std::unique_ptr<CSignalCleanup> m_fileCleanup;
};
