// SPDX-License-Identifier: MIT
#pragma once
// The toolbar resource: its slots in order, each a command with the index of its picture, or
// a separator (id 0).

#include <vector>

struct ToolbarSlot {
    unsigned id;
    int image;  // index for ToolbarImage, -1 for a separator
};

// The slots of toolbar resource `id`; empty when there is no such resource.
const std::vector<ToolbarSlot>& ToolbarResource(unsigned id);
