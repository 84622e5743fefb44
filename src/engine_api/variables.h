// The game's instance variables, one slot each in every instance, numbered
// in the order of the game's variable list; and the four globals.
#pragma once

#include <cstdint>

#include "engine_api/value.h"

namespace vintra {

// The enumerators carry no explicit values, so a name's place in the list is the index
// Instance::operator[] uses into vars: gen_loading is 0, hp is 1, parent is 118. Inserting or
// moving a name renumbers those after it, and kVarNames must then change in the same way, because
// the state dump pairs kVarNames[s] with vars[s] by number alone.
enum class Var : uint8_t {
    gen_loading, hp, hit_delay, flowers, floors, walk_speed_original, walk_speed, move_direction,
    friction_enabled, left, right, up, down, moving, old_move_direction, vib, active, x_target,
    y_target, atk_a, cd, pd, dd, attacking, attack_timer, left_vib, right_vib, ww, wh,
    dark, purple, light, red, green, blue, load_alpha, txtp, load_img, panely, avg_go,
    avg_total_fps_real, avg_total_fps, avg_frames, avg_fps, avg_fps_real, fps_low, fps_high,
    fps_low_real, fps_high_real, txt, rc, gen_timer, phrs, pmin, psec, skeletons, show_fps,
    colliding, can_warp, state, old_mouse_x, old_mouse_y, axis_dir, axis_dir_old, axis_timer,
    xmid, ymid, shakex, shakey, shakeamount, sw, sh, surf, rp, rl, per_timer, get_timer_old,
    seconds, floors_placed, tile_size, max_floors, dir, rand_x, rand_y, x_left, y_upper,
    x_right, y_lower, tile, wall_h, stop_x, stop_y, start_x, target, tile1, tile2, tile3,
    type, par_skel, timer, spd, walk_acceleration, against_wall, movement_direction, move_speed,
    is_pushed, push_speed, push_slowdown, push_direction, spotted, path_spd, path, shot,
    touched, sway, sway_dir, sway_timer, rot, parent,
};
// Sizes Instance::vars and kVarNames and bounds the dump's loop over the slots. One more variable
// means raising it to 120; a kVarNames list left one name short would still compile, with a null
// pointer as its last entry.
inline constexpr int kInstanceSlots = 119;
// Checks the count through parent alone, 118 == 119 - 1, so parent has to stay the last
// enumerator. A name added after it would get slot 119, past the end of vars, while this line
// still held.
static_assert(static_cast<int>(Var::parent) == kInstanceSlots - 1);

// The slots' names, in slot order.
inline constexpr const char* kVarNames[kInstanceSlots] = {
    "gen_loading", "hp", "hit_delay", "flowers", "floors", "walk_speed_original", "walk_speed",
    "move_direction", "friction_enabled", "left", "right", "up", "down", "moving", "old_move_direction",
    "vib", "active", "x_target", "y_target", "atk_a", "cd", "pd", "dd", "attacking", "attack_timer",
    "left_vib", "right_vib", "ww", "wh", "dark", "purple", "light", "red", "green", "blue",
    "load_alpha", "txtp", "load_img", "panely", "avg_go", "avg_total_fps_real", "avg_total_fps",
    "avg_frames", "avg_fps", "avg_fps_real", "fps_low", "fps_high", "fps_low_real", "fps_high_real",
    "txt", "rc", "gen_timer", "phrs", "pmin", "psec", "skeletons", "show_fps", "colliding",
    "can_warp", "state", "old_mouse_x", "old_mouse_y", "axis_dir", "axis_dir_old", "axis_timer",
    "xmid", "ymid", "shakex", "shakey", "shakeamount", "sw", "sh", "surf", "rp", "rl", "per_timer",
    "get_timer_old", "seconds", "floors_placed", "tile_size", "max_floors", "dir", "rand_x",
    "rand_y", "x_left", "y_upper", "x_right", "y_lower", "tile", "wall_h", "stop_x", "stop_y",
    "start_x", "target", "tile1", "tile2", "tile3", "type", "par_skel", "timer", "spd", "walk_acceleration",
    "against_wall", "movement_direction", "move_speed", "is_pushed", "push_speed", "push_slowdown",
    "push_direction", "spotted", "path_spd", "path", "shot", "touched", "sway", "sway_dir",
    "sway_timer", "rot", "parent",
};

// The global instance: DEBUG (debug drawing), screenshake and rgbsplit
// (combat feedback), GRID (the current floor's path grid).
struct Globals {
    // Each starts as no value, not as 0. GRID holds a grid's number once set, so a reader tests
    // is_number() first.
    Value DEBUG, screenshake, rgbsplit, GRID;
};
// Kept in step with the fields of Globals by hand; no assertion ties the two.
inline constexpr int kGlobalSlots = 4;

}  // namespace vintra
