// SPDX-License-Identifier: MIT
#pragma once
// The keys the map view reacts to; a window turns its own key numbers into these.

enum class ViewKey {
    other,  // any key the view leaves alone
    left,
    up,
    right,
    down,
    pageUp,
    pageDown,
    home,
    end,
    insert,
    escape,
    enter,  // Return or the keypad's Enter
    control,  // taken, so that its press goes no further, and does nothing
};
