/*
 * Turns the name of a built-in variable or function into a number, which is simply the name's
 * position in one of two fixed tables. Both lookups share one linear search and differ only in the
 * table they pass. The two numberings are independent and both start at 0, so a number means
 * nothing without knowing which lookup gave it. The tables are compile-time constants, and no call
 * changes any state.
 */
#include "engine/builtins.h"

#include <array>

namespace vintra::engine {
namespace {

// Position is the number: "x" is 0 and "view_visible" is 61. Add new names at the end and raise
// the array size with them; an insertion further up would renumber every name after it.
constexpr std::array<std::string_view, 62> kVariables = {
    "x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed", "direction", "speed",
    "friction", "gravity", "gravity_direction", "path_index", "path_position", "path_speed",
    "object_index", "id", "solid", "persistent", "mask_index", "instance_count", "instance_id",
    "visible", "sprite_index", "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset",
    "image_number", "image_index", "image_speed", "depth", "image_xscale", "image_yscale",
    "image_angle", "image_alpha", "image_blend", "bbox_left", "bbox_right", "bbox_top",
    "bbox_bottom", "alarm", "room", "room_speed", "room_width", "room_height", "fps", "fps_real",
    "current_time", "delta_time", "mouse_x", "mouse_y", "view_current", "view_xview", "view_yview",
    "view_wview", "view_hview", "view_wport", "view_hport", "application_surface", "view_visible",
};

// Numbered the same way, from "abs" at 0 to "keyboard_check_released" at 130. The order follows no
// sorting, so a binary search would not work here.
constexpr std::array<std::string_view, 131> kFunctions = {
    "abs", "sign", "round", "floor", "ceil", "min", "max", "clamp", "lerp", "sqrt", "sqr", "power",
    "exp", "ln", "sin", "cos", "degtorad", "radtodeg", "is_real", "is_string", "real", "string",
    "string_length", "string_char_at", "string_repeat", "random", "random_range", "irandom",
    "irandom_range", "choose", "randomize", "random_set_seed", "point_distance", "point_direction",
    "lengthdir_x", "lengthdir_y", "angle_difference", "instance_create", "instance_destroy",
    "instance_exists", "instance_number", "instance_place", "instance_position", "place_meeting",
    "place_free", "collision_line", "collision_rectangle", "rectangle_in_rectangle",
    "move_bounce_solid", "mp_grid_create", "mp_grid_add_instances", "mp_grid_add_cell",
    "mp_grid_clear_all", "mp_grid_path", "mp_grid_destroy", "path_add", "path_delete",
    "path_start", "path_end", "draw_path", "tile_add", "tile_delete", "tile_layer_find",
    "room_goto_next", "room_restart", "game_end", "game_restart", "get_timer", "keyboard_check",
    "keyboard_check_pressed", "mouse_check_button", "mouse_check_button_pressed",
    "device_mouse_x_to_gui", "device_mouse_y_to_gui", "gamepad_is_connected",
    "gamepad_button_check", "gamepad_button_check_pressed", "gamepad_axis_value",
    "gamepad_set_axis_deadzone", "gamepad_set_button_threshold", "gamepad_set_vibration",
    "display_reset", "display_set_gui_size", "display_get_gui_width", "display_get_gui_height",
    "window_set_fullscreen", "window_get_fullscreen", "window_set_caption", "window_set_cursor",
    "make_colour_rgb", "draw_self", "draw_sprite", "draw_sprite_ext", "draw_sprite_pos",
    "draw_rectangle", "draw_circle", "draw_line", "draw_set_circle_precision", "draw_set_colour",
    "draw_set_alpha", "draw_set_blend_mode", "draw_set_blend_mode_ext", "draw_clear_alpha",
    "d3d_set_fog", "draw_text", "draw_text_colour", "draw_set_font", "draw_set_halign",
    "draw_set_valign", "surface_create", "surface_exists", "surface_free", "surface_set_target",
    "surface_reset_target", "draw_surface", "draw_surface_ext", "draw_surface_stretched_ext",
    "show_debug_message", "string_format", "ord", "chr", "instance_find", "sprite_get_width",
    "sprite_get_height", "date_current_datetime", "event_inherited", "action_kill_object",
    "font_get_size", "string_width", "string_height", "keyboard_check_released",
};

// N is deduced from the table, so one body serves both sizes. Names must match exactly, including
// case. The scan stops at the first match, so a name entered twice would get the lower number.
template <size_t N>
int find(const std::array<std::string_view, N>& table, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (table[i] == name) return static_cast<int>(i);
    // Positions start at 0, so -1 cannot be mistaken for a real entry.
    return -1;
}

}  // namespace

int builtin_variable_number(std::string_view name) { return find(kVariables, name); }
int builtin_function_number(std::string_view name) { return find(kFunctions, name); }

}  // namespace vintra::engine
