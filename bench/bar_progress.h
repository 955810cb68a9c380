// SPDX-License-Identifier: MIT
// Progress that asks for about a thousand positions over the range, as a progress bar a
// thousand pixels wide would.
#pragma once

#include <algorithm>

#include "model/map_progress.h"

class BarProgress : public MapProgress {
public:
    void Begin(const char*, int low, int high) override
    {
        m_step = std::max(1, (high - low) / 1000);
        m_nextPos = low;
    }
    void End() override {}

protected:
    void Report(int pos) override { m_nextPos = pos + m_step; }

private:
    int m_step = 1;
};
