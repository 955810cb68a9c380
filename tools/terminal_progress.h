#pragma once
// A progress bar on standard error, drawn only when standard error is a terminal and only
// when the shown percentage changes.

#include <string>

#include "model/map_progress.h"

class CTerminalProgress : public CMapProgress {
public:
    CTerminalProgress();
    void Begin(const char* text, int low, int high) override;
    void End() override;

protected:
    void Report(int pos) override;

private:
    bool m_bTerminal;
    bool m_bShown = false;
    std::string m_text;
    long long m_nLow = 0;
    long long m_nHigh = 0;
};
