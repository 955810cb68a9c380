// SPDX-License-Identifier: MIT
#pragma once
// Command, control and resource numbers. The handlers compute with them (a terrain command's
// offset from ID_TERRAIN_CLEAR is its terrain code), so the values are fixed.

inline constexpr unsigned IDR_MAINFRAME = 128;

inline constexpr unsigned ID_TOOLBAR_PLACEHOLDER = 0x8005;
inline constexpr unsigned ID_TERRAIN_CLEAR = 0x8007;
inline constexpr unsigned ID_TERRAIN_LIGHT_WOODS = 0x8008;
inline constexpr unsigned ID_TERRAIN_HEAVY_WOODS = 0x8009;
inline constexpr unsigned ID_TERRAIN_MOUNTAIN = 0x800A;
inline constexpr unsigned ID_TERRAIN_WATER = 0x800B;
inline constexpr unsigned ID_TERRAIN_ROUGH = 0x800C;
inline constexpr unsigned ID_TERRAIN_BUILDING = 0x800D;
inline constexpr unsigned ID_TERRAIN_ROAD = 0x800E;
inline constexpr unsigned ID_TERRAIN_BRIDGE = 0x800F;
inline constexpr unsigned ID_TERRAIN_WALL = 0x8010;
inline constexpr unsigned ID_TERRAIN_FIRE = 0x8011;
inline constexpr unsigned ID_TERRAIN_SMOKE = 0x8012;
inline constexpr unsigned ID_TERRAIN_ICE = 0x8013;
inline constexpr unsigned ID_LEVEL_0 = 0x8016;
inline constexpr unsigned ID_LEVEL_9 = 0x801F;
inline constexpr unsigned ID_VIEW_COORDINATES = 0x8020;
// Levels 10 to 15, which map files hold; after the commands above, so those keep their numbers.
inline constexpr unsigned ID_LEVEL_10 = 0x8021;
inline constexpr unsigned ID_LEVEL_15 = 0x8026;
// The editing tools, in the order of EditTool, and the paint modes, in the order of PaintMode:
// the handlers take the offset from the first as the tool or the mode.
inline constexpr unsigned ID_TOOL_PENCIL = 0x8027;
inline constexpr unsigned ID_TOOL_LINE = 0x8028;
inline constexpr unsigned ID_TOOL_RECTANGLE = 0x8029;
inline constexpr unsigned ID_TOOL_FILL = 0x802A;
inline constexpr unsigned ID_PAINT_TERRAIN_ELEVATION = 0x802B;
inline constexpr unsigned ID_PAINT_TERRAIN_ONLY = 0x802C;
inline constexpr unsigned ID_PAINT_ELEVATION_ONLY = 0x802D;
inline constexpr unsigned ID_TOOL_PICK = 0x802E;
inline constexpr unsigned ID_BRUSH_SMALLER = 0x802F;
inline constexpr unsigned ID_BRUSH_LARGER = 0x8030;
inline constexpr unsigned ID_FILE_EXPORT_IMAGE = 0x8040;
// Finding the way: Go to Hex and the zoom keys.
inline constexpr unsigned ID_EDIT_GO_TO_HEX = 0x8041;
inline constexpr unsigned ID_VIEW_ZOOM_IN = 0x8042;
inline constexpr unsigned ID_VIEW_ZOOM_OUT = 0x8043;
inline constexpr unsigned ID_VIEW_ZOOM_RESET = 0x8044;
inline constexpr unsigned ID_VIEW_OVERVIEW = 0x8045;
// The keys every desktop program has: Quit (Exit by its usual name), full screen, the key list.
inline constexpr unsigned ID_APP_QUIT = 0x8046;
inline constexpr unsigned ID_VIEW_FULL_SCREEN = 0x8047;
inline constexpr unsigned ID_HELP_KEYS = 0x8048;
// Selections, the clipboard's other commands, search and replace, and the statistics.
inline constexpr unsigned ID_TOOL_SELECT = 0x8049;
inline constexpr unsigned ID_TOOL_SELECT_SAME = 0x804A;
inline constexpr unsigned ID_EDIT_SELECT_ALL = 0x804B;
inline constexpr unsigned ID_EDIT_SELECT_NONE = 0x804C;
inline constexpr unsigned ID_EDIT_INVERT_SELECTION = 0x804D;
inline constexpr unsigned ID_EDIT_SELECT_SAME_EVERYWHERE = 0x804E;
inline constexpr unsigned ID_EDIT_CLEAR = 0x804F;
inline constexpr unsigned ID_EDIT_PASTE_NEW_MAP = 0x8050;
inline constexpr unsigned ID_EDIT_MOVE_SELECTION = 0x8051;
inline constexpr unsigned ID_EDIT_FLIP_HORIZONTAL = 0x8052;
inline constexpr unsigned ID_EDIT_FLIP_VERTICAL = 0x8053;
inline constexpr unsigned ID_EDIT_ROTATE_180 = 0x8054;
inline constexpr unsigned ID_EDIT_REPLACE = 0x8055;
inline constexpr unsigned ID_VIEW_STATISTICS = 0x8056;
inline constexpr unsigned ID_FILE_EXPORT_REGION = 0x8057;

// The tools count from the pencil's command to the fill's, then from the select tool's on.
inline constexpr int kToolCount = 6;
constexpr bool IsToolCommand(unsigned id)
{
    return (id >= ID_TOOL_PENCIL && id <= ID_TOOL_FILL) ||
           (id >= ID_TOOL_SELECT && id <= ID_TOOL_SELECT_SAME);
}
// The command of tool `tool` (EditTool's number) and the tool of a tool command.
constexpr unsigned ToolCommand(int tool)
{
    constexpr int kFirstRange = static_cast<int>(ID_TOOL_FILL - ID_TOOL_PENCIL) + 1;
    return tool < kFirstRange ? ID_TOOL_PENCIL + static_cast<unsigned>(tool)
                              : ID_TOOL_SELECT + static_cast<unsigned>(tool - kFirstRange);
}
constexpr int ToolOfCommand(unsigned id)
{
    constexpr int kFirstRange = static_cast<int>(ID_TOOL_FILL - ID_TOOL_PENCIL) + 1;
    return id >= ID_TOOL_SELECT ? kFirstRange + static_cast<int>(id - ID_TOOL_SELECT)
                                : static_cast<int>(id - ID_TOOL_PENCIL);
}
constexpr bool IsPaintModeCommand(unsigned id)
{
    return id >= ID_PAINT_TERRAIN_ELEVATION && id <= ID_PAINT_ELEVATION_ONLY;
}

// The level commands and the elevations 0 to 15 they choose.
constexpr bool IsLevelCommand(unsigned id)
{
    return (id >= ID_LEVEL_0 && id <= ID_LEVEL_9) || (id >= ID_LEVEL_10 && id <= ID_LEVEL_15);
}
constexpr int LevelOfCommand(unsigned id)
{
    return id >= ID_LEVEL_10 ? static_cast<int>(id - ID_LEVEL_10) + 10
                              : static_cast<int>(id - ID_LEVEL_0);
}
constexpr unsigned LevelCommand(int level)
{
    return level >= 10 ? ID_LEVEL_10 + static_cast<unsigned>(level - 10)
                        : ID_LEVEL_0 + static_cast<unsigned>(level);
}

inline constexpr unsigned ID_INDICATOR_XPOS = 0xEF14;
inline constexpr unsigned ID_INDICATOR_YPOS = 0xEF15;
inline constexpr unsigned ID_INDICATOR_TERRAIN = 0xEF16;
inline constexpr unsigned ID_INDICATOR_MAPSIZE = 0xEF17;
inline constexpr unsigned ID_MAP_ZOOM = 0xEF18;
inline constexpr unsigned ID_ELEVATION = 0xEF19;
inline constexpr unsigned ID_INDICATOR_TOOL = 0xEF1A;
inline constexpr unsigned ID_INDICATOR_SELECTION = 0xEF1B;

// The framework's standard commands.
inline constexpr unsigned ID_FILE_NEW = 0xE100;
inline constexpr unsigned ID_FILE_OPEN = 0xE101;
inline constexpr unsigned ID_FILE_SAVE = 0xE103;
inline constexpr unsigned ID_FILE_SAVE_AS = 0xE104;
inline constexpr unsigned ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr unsigned ID_FILE_MRU_FILE5 = 0xE114;
inline constexpr unsigned ID_EDIT_COPY = 0xE122;
inline constexpr unsigned ID_EDIT_CUT = 0xE123;
inline constexpr unsigned ID_EDIT_PASTE = 0xE125;
inline constexpr unsigned ID_EDIT_UNDO = 0xE12B;
inline constexpr unsigned ID_EDIT_REDO = 0xE12C;
inline constexpr unsigned ID_NEXT_PANE = 0xE150;
inline constexpr unsigned ID_PREV_PANE = 0xE151;
inline constexpr unsigned ID_APP_ABOUT = 0xE140;
inline constexpr unsigned ID_APP_EXIT = 0xE141;
inline constexpr unsigned ID_VIEW_TOOLBAR = 0xE800;
inline constexpr unsigned AFX_IDS_APP_TITLE = 0xE000;
