#pragma once
// The tool's scratch file, of this process alone, in the system's temporary folder, so that
// the tool never meets an editor's scratch. It is made only when a map is loaded and unlinked
// as soon as the store has it open: however the tool ends, SIGKILL included, nothing is left.

#include <memory>
#include <string>

#include "model/map_store.h"
#include "platform/signal_cleanup.h"

class CPrivateScratch {
public:
    CPrivateScratch() = default;
    ~CPrivateScratch();
    CPrivateScratch(const CPrivateScratch&) = delete;
    CPrivateScratch& operator=(const CPrivateScratch&) = delete;

    // Opens the store on a fresh scratch for a W x H map, the scratch's name gone at once.
    // False when it cannot be made (the store's GetOpenError says why).
    bool Open(CMapStore& store, int width, int height);

private:
    std::string m_name;  // while the scratch still has its name
    std::unique_ptr<CSignalCleanup> m_cleanup;
};
