#include "private_scratch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

CPrivateScratch::~CPrivateScratch()
{
    if (!m_name.empty())
        ::unlink(m_name.c_str());
}

bool CPrivateScratch::Open(CMapStore& store, int width, int height)
{
    // The store opens its scratch by name: the name is made unique here, lives for the
    // moment of the open, and the signal cleanup covers that moment.
    const char* tmp = std::getenv("TMPDIR");
    const std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvane-map-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("Cannot make a scratch file in " +
                                 pattern.substr(0, pattern.rfind('/')) + ": " +
                                 std::strerror(errno));
    ::close(fd);
    m_name = name.data();
    m_cleanup = std::make_unique<CSignalCleanup>(m_name, CSignalCleanup::file);
    const bool opened = store.Open(m_name, width, height);
    ::unlink(m_name.c_str());
    m_name.clear();
    m_cleanup.reset();
    return opened;
}
