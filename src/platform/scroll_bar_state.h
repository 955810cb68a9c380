#pragma once
// The state of one scroll bar and its clamping rules: range nMin .. nMax, a page, a position that
// stays within nMin .. nMax - nPage + 1 (never below nMin), and a 32-bit thumb track position.

#include "platform/types.h"

// Which bar.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_BOTH = 3;

// Scroll codes of the scroll messages; the horizontal names share the vertical numbers.
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_PAGERIGHT = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_LEFT = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_RIGHT = 7;
inline constexpr UINT SB_ENDSCROLL = 8;

// Which fields of a SCROLLINFO are passed or wanted.
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

class CScrollBarState {
public:
    // Takes the fields that info.fMask names, then clamps the position into the new bounds.
    // Returns the position.
    int SetScrollInfo(const SCROLLINFO& info);
    // Fills the fields that nMask names. The page reads back no larger than the range's length
    // (0 for an empty range, nMax below nMin).
    void GetScrollInfo(SCROLLINFO& info, UINT nMask) const;

    // The highest position the bar allows: nMax - nPage + 1, never below nMin, never above nMax.
    int MaxPos() const;
    int GetPos() const { return m_nPos; }
    UINT GetPage() const;
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }

    // A thumb drag: the track position follows the thumb until the drag ends; otherwise it
    // reads back as the position.
    void BeginTrack() { SetTrackPos(m_nPos); }
    void SetTrackPos(int nTrackPos);
    void EndTrack() { m_bTracking = false; }

private:
    int m_nMin = 0;
    int m_nMax = 0;
    UINT m_nPage = 0;
    int m_nPos = 0;
    int m_nTrackPos = 0;
    bool m_bTracking = false;
};
