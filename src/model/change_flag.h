// SPDX-License-Identifier: MIT
#pragma once
// A changed / unchanged flag that tells one listener when it flips, so that a window title can
// follow the map's changed state without being asked after every hex.

#include <functional>

class ChangeFlag {
public:
    ChangeFlag() = default;
    ChangeFlag(const ChangeFlag&) = delete;
    ChangeFlag& operator=(const ChangeFlag&) = delete;

    ChangeFlag& operator=(bool set)
    {
        if (set != m_set) {
            m_set = set;
            if (m_onFlip)
                m_onFlip(set);
        }
        return *this;
    }
    operator bool() const { return m_set; }

    // `onFlip` is called with the new state each time it changes, never for a write of the
    // same state.
    void SetListener(std::function<void(bool set)> onFlip) { m_onFlip = std::move(onFlip); }

private:
    bool m_set = false;
    std::function<void(bool set)> m_onFlip;
};
