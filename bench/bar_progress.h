// Progress that asks for about a thousand positions over the range, as a progress bar a
// thousand pixels wide would.
#pragma once

#include <algorithm>

#include "model/map_progress.h"

class CBarProgress : public CMapProgress {
public:
    void Begin(const char*, int low, int high) override
    {
        m_nStep = std::max(1, (high - low) / 1000);
        m_nNextPos = low;
    }
    void End() override {}

protected:
    void Report(int pos) override { m_nNextPos = pos + m_nStep; }

private:
    int m_nStep = 1;
};
