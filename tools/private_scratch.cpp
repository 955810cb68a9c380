/*
 * Makes a new folder, names the scratch file inside it and registers both for removal on a signal;
 * the destructor removes them when the process ends normally.
 */
#include "private_scratch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "model/map_format.h"

CPrivateScratch::CPrivateScratch()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvane-map-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable copy with a closing null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("Cannot make a scratch folder in " +
                                 pattern.substr(0, pattern.rfind('/')) + ": " +
                                 std::strerror(errno));
    m_folder = name.data();
    m_file = m_folder + "/" + kScratchFileName;
    m_folderCleanup = std::make_unique<CSignalCleanup>(m_folder, CSignalCleanup::folder);
    m_fileCleanup = std::make_unique<CSignalCleanup>(m_file, CSignalCleanup::file);
    InstallSignalCleanup();
}

// The file goes first, because rmdir removes only an empty folder.
CPrivateScratch::~CPrivateScratch()
{
    ::unlink(m_file.c_str());
    ::rmdir(m_folder.c_str());
}
