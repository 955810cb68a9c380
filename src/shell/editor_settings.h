#pragma once
// The one place that names the editor's per-user settings: the recent files, the window's
// place and view, the tools and the undo journal's size all live under these names.

inline constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileName = "corvane";
