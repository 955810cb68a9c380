// SPDX-License-Identifier: MIT
#pragma once
// Pixel geometry of the window services: a point, a size and a rectangle whose right and bottom
// edges lie just outside it.

#include <algorithm>

struct Point {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool operator==(const Rect&) const = default;

    // The part of this rectangle that lies in both; empty rectangles come out as all zeros.
    constexpr Rect Intersect(const Rect& other) const
    {
        Rect r(std::max(left, other.left), std::max(top, other.top),
                std::min(right, other.right), std::min(bottom, other.bottom));
        return r.IsRectEmpty() ? Rect() : r;
    }
};

// Left and top edges belong to the rectangle, right and bottom edges do not.
constexpr bool PtInRect(const Rect& rect, Point point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}
