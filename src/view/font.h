#pragma once
// A font made by the window services; the view owns it and only measures text with it. Drawing
// surfaces take it back and know their own kind of font.

#include <string_view>

#include "platform/geometry.h"

class CFont {
public:
    virtual ~CFont() = default;
    // Width and height in pixels of the text drawn on one line.
    virtual CSize GetTextExtent(std::string_view text) const = 0;
};
