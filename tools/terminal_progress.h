// SPDX-License-Identifier: MIT
#pragma once
// A progress bar on standard error, drawn only when standard error is a terminal and only
// when the shown percentage changes.

#include <string>

#include "model/map_progress.h"

class TerminalProgress : public MapProgress {
public:
    TerminalProgress();
    void Begin(const char* text, int low, int high) override;
    void End() override;

protected:
    void Report(int pos) override;

private:
    bool m_terminal;
    bool m_shown = false;
    std::string m_text;
    long long m_low = 0;
    long long m_high = 0;
};
