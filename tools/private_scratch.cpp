#include "private_scratch.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "model/map_format.h"

namespace {

// Copies for the signal handler, which may only make async-signal-safe calls.
char g_folder[4096];
char g_file[4200];

void RemoveScratch()
{
    if (g_file[0])
        ::unlink(g_file);
    if (g_folder[0])
        ::rmdir(g_folder);
}

void OnSignal(int sig)
{
    RemoveScratch();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

CPrivateScratch::CPrivateScratch()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvane-map-XXXXXX";
    if (pattern.size() >= sizeof g_folder - 16)
        throw std::runtime_error("the temporary folder's name is too long");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a scratch folder in " + pattern.substr(0, pattern.rfind('/')) +
                                 ": " + std::strerror(errno));
    m_folder = name.data();
    m_file = m_folder + "/" + kScratchFileName;
    std::strcpy(g_folder, m_folder.c_str());
    std::strcpy(g_file, m_file.c_str());
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, OnSignal);
}

CPrivateScratch::~CPrivateScratch()
{
    RemoveScratch();
    g_file[0] = g_folder[0] = '\0';
}
