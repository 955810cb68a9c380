#pragma once
// Pixel geometry of the window services: a point, a size and a rectangle whose right and bottom
// edges lie just outside it.

#include <algorithm>

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const CPoint&) const = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr bool operator==(const CSize&) const = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool operator==(const CRect&) const = default;

    // The part of this rectangle that lies in both; empty rectangles come out as all zeros.
    constexpr CRect Intersect(const CRect& other) const
    {
        CRect r(std::max(left, other.left), std::max(top, other.top),
                std::min(right, other.right), std::min(bottom, other.bottom));
        return r.IsRectEmpty() ? CRect() : r;
    }
};

// Left and top edges belong to the rectangle, right and bottom edges do not.
constexpr bool PtInRect(const CRect& rect, CPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}
