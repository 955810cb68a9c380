#pragma once
// Progress that records its protocol as text ("Begin <text> <low> <high>", "End") and the
// positions reported, for tests that compare what two readers told.

#include <string>
#include <vector>

#include "model/map_progress.h"

class RecordingProgress : public CMapProgress {
public:
    void Begin(const char* text, int low, int high) override
    {
        events.push_back("Begin " + std::string(text) + " " + std::to_string(low) + " " +
                         std::to_string(high));
    }
    void End() override { events.push_back("End"); }
    std::vector<std::string> events;
    std::vector<int> positions;

protected:
    void Report(int pos) override { positions.push_back(pos); }
};
