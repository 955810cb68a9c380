// SPDX-License-Identifier: MIT
#pragma once
// The window services the map view runs on: its client area, its two scroll bars, moving and
// marking pixels for a later repaint, a drawing surface that works at once (also outside a
// paint), fonts, whether Control or Shift is held and the scroll bars' thickness.

#include <memory>
#include <string>

#include "base/geometry.h"
#include "view/font.h"
#include "view/scroll_bar_state.h"
#include "view/text_surface.h"

class ViewWindow {
public:
    virtual ~ViewWindow() = default;

    // The client area in pixels, origin 0, 0; without the scroll bars that are shown.
    virtual Rect GetClientRect() const = 0;
    // How much of the client area the bar takes across: the height of the horizontal one, the
    // width of the vertical one.
    virtual int GetScrollBarThickness(Axis axis) const = 0;

    virtual void ShowScrollBars(bool show) = 0;
    // The bar's extent, its page no larger than its range.
    virtual ScrollExtent GetScrollExtent(Axis axis) const = 0;
    // Both return the bar's position after clamping (ScrollBarState's rules).
    virtual int SetScrollExtent(Axis axis, const ScrollExtent& extent) = 0;
    virtual int SetScrollPosition(Axis axis, int position) = 0;

    // Moves the pixels inside the clip rectangle (the whole client area when null) and marks
    // what the moved pixels no longer cover for repainting.
    virtual void ScrollWindow(int xAmount, int yAmount, const Rect* clipRect) = 0;
    // Marks a rectangle (the whole client area when null) for repainting; the repaint, with the
    // view's OnDraw, comes later.
    virtual void InvalidateRect(const Rect* rect) = 0;

    // Draws straight onto the window's client area, at once.
    virtual TextSurface& GetClientDC() = 0;

    // A font of the face in tenths of a point at the screen's resolution.
    virtual std::unique_ptr<Font> CreatePointFont(int pointSize, const std::string& faceName) = 0;
    // As of the input being handled.
    virtual bool IsControlHeld() const = 0;
    virtual bool IsShiftHeld() const = 0;
};
