// SPDX-License-Identifier: MIT
#include "res/accelerator_table.h"

#include "res/resource.h"

namespace {

// A character's key: Qt numbers the keys of printable ASCII characters by the character.
Qt::Key CharKey(char c)
{
    return static_cast<Qt::Key>(c);
}

QKeySequence Char(char c)
{
    return QKeySequence(CharKey(c));
}

// A character typed with Shift (on a US keyboard). The window system's key mapper offers the
// shortcut map the character without its Shift ('~' for Shift+`), but a key event that no key
// mapper saw (one the program sends itself, or on a platform without one) carries the Shift with
// the character, so the character is taken with Shift too. Characters typed without Shift have
// no such twin: the mapper offers Shift with the key's own character as well (Shift+= besides
// '+'), and the twin would make that press match two commands, which Qt takes as none.
QList<QKeySequence> Shifted(char c)
{
    return {Char(c), QKeySequence(Qt::SHIFT | CharKey(c))};
}

std::vector<CommandKeys> Build()
{
    std::vector<CommandKeys> table;
    // Each terrain command by its letter and by its map file character; Clear's, '.', is no
    // key, Space is.
    const struct {
        int letter;
        QList<QKeySequence> symbol;
    } terrain[] = {
        {Qt::Key_C, {Qt::Key_Space}}, {Qt::Key_L, {Char('\'')}}, {Qt::Key_H, Shifted('"')},
        {Qt::Key_M, Shifted('^')},    {Qt::Key_W, Shifted('~')}, {Qt::Key_R, Shifted('%')},
        {Qt::Key_B, Shifted('@')},    {Qt::Key_O, Shifted('#')}, {Qt::Key_D, Shifted('+')},
        {Qt::Key_A, {Char('=')}},     {Qt::Key_F, Shifted('&')}, {Qt::Key_S, Shifted(':')},
        {Qt::Key_I, {Char('-')}},
    };
    for (unsigned i = 0; i < std::size(terrain); ++i)
        table.push_back(
            {ID_TERRAIN_CLEAR + i, QList<QKeySequence>{terrain[i].letter} + terrain[i].symbol});
    // The main keyboard's digits; the keypad's are no levels (AssignCommandKeys keeps them out).
    for (unsigned d = 0; d <= 9; ++d)
        table.push_back({ID_LEVEL_0 + d, {static_cast<Qt::Key>(Qt::Key_0 + d)}});

    // The tools, picking and the brush size: letters no terrain has, and the brackets.
    table.push_back({ID_TOOL_PENCIL, {Qt::Key_P}});
    table.push_back({ID_TOOL_LINE, {Qt::Key_N}});
    table.push_back({ID_TOOL_RECTANGLE, {Qt::Key_T}});
    table.push_back({ID_TOOL_FILL, {Qt::Key_K}});
    table.push_back({ID_TOOL_SELECT, {Qt::Key_Q}});
    table.push_back({ID_TOOL_SELECT_SAME, {Qt::Key_U}});
    table.push_back({ID_TOOL_PICK, {Qt::Key_E}});
    table.push_back({ID_BRUSH_SMALLER, {Char('[')}});
    table.push_back({ID_BRUSH_LARGER, {Char(']')}});
    for (unsigned i = 0; i < 3; ++i)
        table.push_back(
            {ID_PAINT_TERRAIN_ELEVATION + i, {Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)}});

    // The keys Linux programs share, each also as the desktop names it (a theme may add its
    // own, as GNOME's Ctrl+F11 for full screen); the ones given here are taken on every desktop.
    table.push_back({ID_FILE_NEW, {Qt::CTRL | Qt::Key_N}, QKeySequence::New});
    table.push_back({ID_FILE_OPEN, {Qt::CTRL | Qt::Key_O}, QKeySequence::Open});
    table.push_back({ID_FILE_SAVE, {Qt::CTRL | Qt::Key_S}, QKeySequence::Save});
    table.push_back({ID_FILE_SAVE_AS, {Qt::CTRL | Qt::SHIFT | Qt::Key_S}, QKeySequence::SaveAs});
    table.push_back({ID_APP_QUIT, {Qt::CTRL | Qt::Key_Q}, QKeySequence::Quit});
    // Taken for the clipboard and pane commands, which nothing handles: they do nothing, and
    // Ctrl+Insert and Shift+Insert never reach the view as Insert. Undo and redo follow.
    table.push_back(
        {ID_EDIT_COPY, {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}, QKeySequence::Copy});
    table.push_back(
        {ID_EDIT_CUT, {Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete}, QKeySequence::Cut});
    table.push_back(
        {ID_EDIT_PASTE, {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}, QKeySequence::Paste});
    table.push_back(
        {ID_EDIT_UNDO, {Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace}, QKeySequence::Undo});
    table.push_back({ID_EDIT_REDO,
                     {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
                     QKeySequence::Redo});
    table.push_back({ID_EDIT_REPLACE, {Qt::CTRL | Qt::Key_H}, QKeySequence::Replace});
    table.push_back({ID_EDIT_GO_TO_HEX, {Qt::CTRL | Qt::Key_G}});
    table.push_back({ID_EDIT_MOVE_SELECTION, {Qt::CTRL | Qt::Key_M}});
    // Escape also selects nothing, through the view, once nothing else wants it.
    table.push_back({ID_EDIT_SELECT_ALL, {Qt::CTRL | Qt::Key_A}, QKeySequence::SelectAll});
    table.push_back({ID_EDIT_SELECT_NONE, {Qt::CTRL | Qt::SHIFT | Qt::Key_A}});
    table.push_back({ID_EDIT_INVERT_SELECTION, {Qt::CTRL | Qt::Key_I}});
    table.push_back({ID_EDIT_CLEAR, {Qt::Key_Delete}});
    // Ctrl with the plus key, shifted or not (Ctrl+= on keyboards where + is Shift+=), and
    // with the keypad's plus and minus; without Ctrl + and - stay Bridge and Ice.
    table.push_back(
        {ID_VIEW_ZOOM_IN,
         {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::SHIFT | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal},
         QKeySequence::ZoomIn});
    table.push_back({ID_VIEW_ZOOM_OUT, {Qt::CTRL | Qt::Key_Minus}, QKeySequence::ZoomOut});
    table.push_back({ID_VIEW_ZOOM_RESET, {Qt::CTRL | Qt::Key_0}});
    table.push_back({ID_VIEW_FULL_SCREEN, {Qt::Key_F11}, QKeySequence::FullScreen});
    table.push_back({ID_HELP_KEYS, {Qt::Key_F1}, QKeySequence::HelpContents});
    table.push_back({ID_NEXT_PANE, {Qt::Key_F6}});
    table.push_back({ID_PREV_PANE, {Qt::SHIFT | Qt::Key_F6}});
    return table;
}

}  // namespace

const std::vector<CommandKeys>& AcceleratorTable()
{
    static const std::vector<CommandKeys> table = Build();
    return table;
}
