#pragma once
// A changed / unchanged flag that tells one listener when it flips, so that a window title can
// follow the map's changed state without being asked after every hex.

#include <functional>

class CChangeFlag {
public:
    CChangeFlag() = default;
    CChangeFlag(const CChangeFlag&) = delete;
    CChangeFlag& operator=(const CChangeFlag&) = delete;

    CChangeFlag& operator=(bool bSet)
    {
        if (bSet != m_bSet) {
            m_bSet = bSet;
            if (m_onFlip)
                m_onFlip(bSet);
        }
        return *this;
    }
    operator bool() const { return m_bSet; }

    // `onFlip` is called with the new state each time it changes, never for a write of the
    // same state.
    void SetListener(std::function<void(bool bSet)> onFlip) { m_onFlip = std::move(onFlip); }

private:
    bool m_bSet = false;
    std::function<void(bool bSet)> m_onFlip;
};
