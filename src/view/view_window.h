#pragma once
// The window services the map view runs on: its client area, its two scroll bars, moving and
// marking pixels for a later repaint, a drawing surface that works at once (also outside a
// paint), fonts, the key state and the scroll-bar thickness.

#include <memory>
#include <string>

#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/scroll_bar_state.h"
#include "platform/text_surface.h"
#include "platform/types.h"

// Indices for GetSystemMetrics.
inline constexpr int SM_CXVSCROLL = 2;  // width of a vertical scroll bar
inline constexpr int SM_CYHSCROLL = 3;  // height of a horizontal scroll bar

class IViewWindow {
public:
    virtual ~IViewWindow() = default;

    // The client area in pixels, origin 0, 0; without the scroll bars that are shown.
    virtual CRect GetClientRect() const = 0;
    virtual int GetSystemMetrics(int nIndex) const = 0;

    // nBar is SB_HORZ or SB_VERT; SB_BOTH also for showing.
    virtual void ShowScrollBar(int nBar, BOOL bShow) = 0;
    virtual void GetScrollInfo(int nBar, SCROLLINFO& info, UINT nMask) const = 0;
    // Returns the bar's position after clamping.
    virtual int SetScrollInfo(int nBar, const SCROLLINFO& info, BOOL bRedraw) = 0;

    // Moves the pixels inside the clip rectangle (the whole client area when null) and marks
    // what the moved pixels no longer cover for repainting.
    virtual void ScrollWindow(int xAmount, int yAmount, const CRect* pClip) = 0;
    // Marks a rectangle (the whole client area when null) for repainting; the repaint, with the
    // view's OnDraw, comes later.
    virtual void InvalidateRect(const CRect* pRect, BOOL bErase) = 0;

    // Draws straight onto the window's client area, at once.
    virtual CTextSurface& GetClientDC() = 0;

    // A font of the face in tenths of a point at the screen's resolution.
    virtual std::unique_ptr<CFont> CreatePointFont(int nPointSize, const std::string& faceName) = 0;
    // Negative while the key is held, as of the message being handled.
    virtual int GetKeyState(UINT nVirtKey) const = 0;
};
