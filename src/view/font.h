// SPDX-License-Identifier: MIT
#pragma once
// A font made by the window services; the view owns it and only measures text with it. Drawing
// surfaces take it back and know their own kind of font.

#include <string_view>

#include "base/geometry.h"

class Font {
public:
    virtual ~Font() = default;
    // Width and height in pixels of the text drawn on one line.
    virtual Size GetTextExtent(std::string_view text) const = 0;
};
