// SPDX-License-Identifier: MIT
#include "view/edit_tool.h"

#include "base/text_mark.h"

// Maps a tool to its English name, marked for translation; the pencil leaves the switch and shares
// the last return with values that match no enumerator.
const char* ToolName(EditTool tool)
{
    switch (tool) {
    case EditTool::line: return CORVANE_TRANSLATE_NOOP("Tool", "Line");
    case EditTool::rectangle: return CORVANE_TRANSLATE_NOOP("Tool", "Rectangle");
    case EditTool::fill: return CORVANE_TRANSLATE_NOOP("Tool", "Fill");
    case EditTool::select: return CORVANE_TRANSLATE_NOOP("Tool", "Select");
    case EditTool::selectSame: return CORVANE_TRANSLATE_NOOP("Tool", "Select Same");
    case EditTool::pencil: break;
    }
    return CORVANE_TRANSLATE_NOOP("Tool", "Pencil");
}
