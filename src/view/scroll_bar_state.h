// SPDX-License-Identifier: MIT
#pragma once
// The view's scroll axes and the state of one bar with its clamping rules: a range of units
// 0 .. range - 1, a page of them in view, and a position, the first unit in view, that stays
// within 0 .. range - page (never below 0). Positions are full ints: a 45000-hex map needs
// 135000 units across.

enum class Axis { horizontal, vertical };

struct ScrollExtent {
    int range = 0;
    int page = 0;
    int position = 0;
    bool operator==(const ScrollExtent&) const = default;
};

// What a scroll bar asks of the view. Along the horizontal bar "up" is left and "top" the
// left end.
enum class ScrollAction {
    lineUp,
    lineDown,
    pageUp,
    pageDown,
    toPosition,  // the thumb dragged or let go at a position
    toTop,
    toBottom,
    endDrag,
};

class ScrollBarState {
public:
    // Takes the range, the page and the position, then clamps the position into the new
    // bounds. Returns the position.
    int SetExtent(const ScrollExtent& extent);
    // Returns the position after clamping.
    int SetPosition(int position);
    // The page reads back no larger than the range (0 for an empty or negative range); the
    // range reads back as it was set.
    ScrollExtent GetExtent() const { return {m_range, GetPage(), m_pos}; }

    // The highest position the bar allows: range - page, never below 0; a page of 0 still
    // shows one unit, so then range - 1.
    int MaxPos() const;
    int GetPos() const { return m_pos; }
    int GetPage() const;
    int GetRange() const { return m_range; }

private:
    int m_range = 0;
    int m_page = 0;
    int m_pos = 0;
};
