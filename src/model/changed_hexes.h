// SPDX-License-Identifier: MIT
#pragma once
// Gathers the runs of hexes written into the map into few boxes for those that follow the map
// (the overview): runs that lie close together, such as a fill's rows or a stroke's, grow one
// box; a run that would leave the box mostly empty (the next hex of a long diagonal line, a
// stroke far away) closes it, so that a box never covers much more than was written.

#include <optional>

#include "base/geometry.h"

class ChangedHexes {
public:
    // Adds the run of `count` hexes of row y from column x on. Returns the box that closes, if
    // the run does not fit the one being gathered.
    std::optional<Rect> Add(int x, int y, int count);
    // The box gathered so far (right and bottom outside), and a fresh start.
    std::optional<Rect> Take();
    bool IsEmpty() const { return m_box.IsRectEmpty(); }

private:
    Rect m_box;
    long long m_written = 0;  // hexes of the runs in the box
};
