#pragma once
// A scratch file of this process alone, in a new folder under the system's temporary folder,
// so that the tool never meets an editor's scratch file. Removed at exit, also on SIGINT,
// SIGTERM and SIGHUP.

#include <string>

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
};
