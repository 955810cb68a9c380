#pragma once
// The small vocabulary of integer types the editor's code is written in.

#include <cstdint>

using BYTE = std::uint8_t;
using UINT = unsigned int;
// The map store keeps its documented BOOL results and flags; code that is ours alone, the view
// among it, uses bool.
using BOOL = int;
// C headers (glib, X11's helpers and others) define TRUE and FALSE as macros: ours are macros
// with the same values, so that such a header, included before or after this one, neither
// breaks a declaration nor changes what the names mean.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
