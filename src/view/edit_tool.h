// SPDX-License-Identifier: MIT
#pragma once
// The editing tools the map view's pen works with, and their English names (the window shows
// them translated, with the brush's size).

// In the order of the tool commands, which count from the pencil's.
enum class EditTool { pencil, line, rectangle, fill, select, selectSame };

// The largest brush radius: a brush of radius r covers the hexes within r steps.
inline constexpr int kMaxBrushRadius = 10;

// "Pencil", "Line", "Rectangle", "Fill", "Select" or "Select Same", marked in the context "Tool", as are the names of
// the undo steps the tools make (StepName).
const char* ToolName(EditTool tool);
