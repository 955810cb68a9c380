// SPDX-License-Identifier: MIT
#pragma once
// What a map reader told, as text, for tests that compare two readers: its progress protocol
// ("Begin <text> <low> <high>", "End") and positions, and its result.

#include <string>
#include <vector>

#include "model/map_format.h"
#include "model/map_progress.h"

class RecordingProgress : public MapProgress {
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

// Every field of a read's result, in one line.
inline std::string Describe(const MapLoadResult& r)
{
    return "status " + std::to_string(r.status) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ", at " + std::to_string(r.column) + "," +
           std::to_string(r.row) + (r.endedEarly ? ", ended early" : "") + ", bad digits " +
           std::to_string(r.badDigits) + " first " + std::to_string(r.badDigitColumn) + "," +
           std::to_string(r.badDigitRow) + ", cut rows " + std::to_string(r.cutRows) + " first " +
           std::to_string(r.cutRow);
}
