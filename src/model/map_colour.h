// SPDX-License-Identifier: MIT
#pragma once
// The colour a whole-map picture (the overview, an exported image) gives a hex: the colour the
// view draws its terrain's two characters in. A hex whose characters are blank is black.

#include <array>

#include "model/terrain.h"

COLORREF MapPixelColour(MapCell cell);
// MapPixelColour of every cell value, for palette images and lookups per byte.
const std::array<COLORREF, 256>& MapPixelPalette();
