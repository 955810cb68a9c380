// SPDX-License-Identifier: MIT
#pragma once
// The one place that names the editor's per-user settings: the recent files, the window's
// place and view, the tools and the undo journal's size all live under these names, in
// $XDG_CONFIG_HOME/corvane/corvane.conf.

inline constexpr const char* kRegistryKey = "corvane";
inline constexpr const char* kProfileName = "corvane";

// Where the settings were kept before, under kProfileName, until the first start moves them.
inline constexpr const char* kOldRegistryKey = "Local AppWizard-Generated Applications";
