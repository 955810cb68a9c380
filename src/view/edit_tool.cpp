#include "view/edit_tool.h"

const char* ToolName(EditTool tool)
{
    switch (tool) {
    case EditTool::line: return "Line";
    case EditTool::rectangle: return "Rectangle";
    case EditTool::fill: return "Fill";
    case EditTool::pencil: break;
    }
    return "Pencil";
}
