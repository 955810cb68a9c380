// SPDX-License-Identifier: MIT
#pragma once
// The Terrain menu's name of each terrain kind, indexed by its code (model/terrain.h), in the
// context "MainMenu": the menu shows them and corvane-map prints them, so they live here once,
// where both the resources and the model reach them.

#include "base/text_mark.h"

inline constexpr const char* kTerrainMenuNames[] = {
    CORVANE_TRANSLATE_NOOP("MainMenu", "Clear"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Light Woods"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Heavy Woods"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Mountain"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Water"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Rough"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Building"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Road"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Bridge"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Wall"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Fire"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Smoke"),
    CORVANE_TRANSLATE_NOOP("MainMenu", "Ice"),
};
