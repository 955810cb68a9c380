#include "res/accelerator_table.h"

#include "res/resource.h"

namespace {

Accelerator Key(int key, UINT id, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return {Accelerator::byKey, key, mods, 0, id};
}

Accelerator Char(char c, UINT id)
{
    return {Accelerator::byCharacter, 0, Qt::NoModifier, c, id};
}

std::vector<Accelerator> Build()
{
    std::vector<Accelerator> table;
    // Each terrain command by its letter and by its map file character.
    const struct {
        int letter;
        char symbol;
    } terrain[] = {
        {Qt::Key_C, 0},    {Qt::Key_L, '\''}, {Qt::Key_H, '"'}, {Qt::Key_M, '^'}, {Qt::Key_W, '~'},
        {Qt::Key_R, '%'},  {Qt::Key_B, '@'},  {Qt::Key_O, '#'}, {Qt::Key_D, '+'}, {Qt::Key_A, '='},
        {Qt::Key_F, '&'},  {Qt::Key_S, ':'},  {Qt::Key_I, '-'},
    };
    for (UINT i = 0; i < std::size(terrain); ++i) {
        table.push_back(Key(terrain[i].letter, ID_TERRAIN_CLEAR + i));
        if (terrain[i].symbol)
            table.push_back(Char(terrain[i].symbol, ID_TERRAIN_CLEAR + i));
    }
    table.push_back(Key(Qt::Key_Space, ID_TERRAIN_CLEAR));
    for (UINT d = 0; d <= 9; ++d)
        table.push_back(Key(Qt::Key_0 + static_cast<int>(d), ID_LEVEL_0 + d));

    // The tools, picking and the brush size: letters no terrain has, and the brackets.
    table.push_back(Key(Qt::Key_P, ID_TOOL_PENCIL));
    table.push_back(Key(Qt::Key_N, ID_TOOL_LINE));
    table.push_back(Key(Qt::Key_T, ID_TOOL_RECTANGLE));
    table.push_back(Key(Qt::Key_K, ID_TOOL_FILL));
    table.push_back(Key(Qt::Key_E, ID_TOOL_PICK));
    table.push_back(Char('[', ID_BRUSH_SMALLER));
    table.push_back(Char(']', ID_BRUSH_LARGER));
    for (UINT i = 0; i < 3; ++i)
        table.push_back(Key(Qt::Key_1 + static_cast<int>(i), ID_PAINT_TERRAIN_ELEVATION + i,
                            Qt::ControlModifier));

    table.push_back(Key(Qt::Key_N, ID_FILE_NEW, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_O, ID_FILE_OPEN, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_S, ID_FILE_SAVE, Qt::ControlModifier));
    // Taken for the clipboard and pane commands, which nothing handles: they do nothing, and
    // Ctrl+Insert and Shift+Insert never reach the view as Insert. Undo and redo follow.
    table.push_back(Key(Qt::Key_C, ID_EDIT_COPY, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_Insert, ID_EDIT_COPY, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_X, ID_EDIT_CUT, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_Delete, ID_EDIT_CUT, Qt::ShiftModifier));
    table.push_back(Key(Qt::Key_V, ID_EDIT_PASTE, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_Insert, ID_EDIT_PASTE, Qt::ShiftModifier));
    table.push_back(Key(Qt::Key_Z, ID_EDIT_UNDO, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_Backspace, ID_EDIT_UNDO, Qt::AltModifier));
    table.push_back(Key(Qt::Key_Y, ID_EDIT_REDO, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_Z, ID_EDIT_REDO, Qt::ControlModifier | Qt::ShiftModifier));
    table.push_back(Key(Qt::Key_G, ID_EDIT_GO_TO_HEX, Qt::ControlModifier));
    // Ctrl with the plus key, shifted or not (Ctrl+= on keyboards where + is Shift+=), and
    // with the keypad's plus and minus; without Ctrl + and - stay Bridge and Ice.
    table.push_back(Key(Qt::Key_Plus, ID_VIEW_ZOOM_IN, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_Plus, ID_VIEW_ZOOM_IN, Qt::ControlModifier | Qt::ShiftModifier));
    table.push_back(Key(Qt::Key_Equal, ID_VIEW_ZOOM_IN, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_Minus, ID_VIEW_ZOOM_OUT, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_0, ID_VIEW_ZOOM_RESET, Qt::ControlModifier));
    table.push_back(Key(Qt::Key_F6, ID_NEXT_PANE));
    table.push_back(Key(Qt::Key_F6, ID_PREV_PANE, Qt::ShiftModifier));
    return table;
}

}  // namespace

const std::vector<Accelerator>& AcceleratorTable()
{
    static const std::vector<Accelerator> table = Build();
    return table;
}
