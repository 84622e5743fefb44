// The registration record: the game's compiled-function table (every
// handler and script by its row name), its variable and built-in-function
// name lists, and the embedded asset data, handed to the engine at start-up.
#include "run/registration.h"

#include <array>

#include "asset_ids.h"
#include "actors/actors.h"
#include "actors/obj_bone.h"
#include "actors/obj_cu_base.h"
#include "actors/obj_cursor.h"
#include "actors/obj_flower.h"
#include "actors/obj_skeleton.h"
#include "actors/obj_sword.h"
#include "actors/shadows.h"
#include "presentation/obj_camera.h"
#include "presentation/obj_controller.h"
#include "presentation/obj_lighting.h"
#include "run/handlers.h"
#include "run/view_scripts.h"

namespace vintra {
namespace {

// The controller's two alarm rows: nothing the game draws, shows or reads
// depends on them, so they do nothing.
void empty_handler(Instance&, Instance&) {}

// Scripts first, in script order; then the handlers by object kind in object
// order, each kind's events as create, alarms, step, room or game end, draw.
std::array<FunctionRow, 118> kRows = {{
    {"gml_Script_movement_and_collision", {.script = gml_Script_movement_and_collision}},
    {"gml_Script_wall_escape", {.script = gml_Script_wall_escape}},
    {"gml_Script_place_meeting_round", {.script = gml_Script_place_meeting_round}},
    {"gml_Script_time_decode", {.script = gml_Script_time_decode}},
    {"gml_Script_in_view", {.script = gml_Script_in_view}},
    {"gml_Script_in_view_xy", {.script = gml_Script_in_view_xy}},
    {"gml_Script_in_view_c", {.script = gml_Script_in_view_c}},
    {"gml_Script_draw_in_view", {.script = gml_Script_draw_in_view}},
    {"gml_Script_string_zeroes", {.script = gml_Script_string_zeroes}},
    {"gml_Object_obj_wall_Draw_0", {.handler = obj_wall_Draw_0}},
    {"gml_Object_obj_player_Create_0", {.handler = obj_player_Create_0}},
    {"gml_Object_obj_player_Alarm_0", {.handler = obj_player_Alarm_0}},
    {"gml_Object_obj_player_Step_2", {.handler = obj_player_Step_2}},
    {"gml_Object_obj_player_Step_0", {.handler = obj_player_Step_0}},
    {"gml_Object_obj_player_Draw_0", {.handler = obj_player_Draw_0}},
    {"gml_Object_obj_player_shadow_Step_0", {.handler = obj_player_shadow_Step_0}},
    {"gml_Object_obj_player_shadow_Draw_0", {.handler = shadow_Draw_0}},
    {"gml_Object_obj_sword_Create_0", {.handler = obj_sword_Create_0}},
    {"gml_Object_obj_sword_Alarm_0", {.handler = obj_sword_Alarm_0}},
    {"gml_Object_obj_sword_Step_0", {.handler = obj_sword_Step_0}},
    {"gml_Object_obj_sword_Draw_0", {.handler = obj_sword_Draw_0}},
    {"gml_Object_obj_sword_shadow_Step_0", {.handler = obj_sword_shadow_Step_0}},
    {"gml_Object_obj_sword_shadow_Draw_0", {.handler = shadow_Draw_0}},
    {"gml_Object_obj_sword_hit_Alarm_0", {.handler = obj_sword_hit_Alarm_0}},
    {"gml_Object_obj_sword_hit_Step_0", {.handler = obj_sword_hit_Step_0}},
    {"gml_Object_obj_sword_hit_Draw_0", {.handler = obj_sword_hit_Draw_0}},
    {"gml_Object_obj_controller_Create_0", {.handler = obj_controller_Create_0}},
    {"gml_Object_obj_controller_Alarm_1", {.handler = empty_handler}},
    {"gml_Object_obj_controller_Alarm_0", {.handler = empty_handler}},
    {"gml_Object_obj_controller_Step_0", {.handler = obj_controller_Step_0}},
    {"gml_Object_obj_controller_Draw_64", {.handler = obj_controller_Draw_64}},
    {"gml_Object_obj_controller_Draw_0", {.handler = obj_controller_Draw_0}},
    {"gml_Object_obj_cursor_Create_0", {.handler = obj_cursor_Create_0}},
    {"gml_Object_obj_cursor_Alarm_0", {.handler = obj_cursor_Alarm_0}},
    {"gml_Object_obj_cursor_Step_1", {.handler = obj_cursor_Step_1}},
    {"gml_Object_obj_cursor_Step_0", {.handler = obj_cursor_Step_0}},
    {"gml_Object_obj_cursor_Draw_64", {.handler = obj_cursor_Draw_64}},
    {"gml_Object_obj_cursor_Draw_0", {.handler = obj_cursor_Draw_0}},
    {"gml_Object_obj_camera_Create_0", {.handler = obj_camera_Create_0}},
    {"gml_Object_obj_camera_Alarm_0", {.handler = obj_camera_Alarm_0}},
    {"gml_Object_obj_camera_Step_0", {.handler = obj_camera_Step_0}},
    {"gml_Object_obj_lighting_Create_0", {.handler = obj_lighting_Create_0}},
    {"gml_Object_obj_lighting_Step_0", {.handler = obj_lighting_Step_0}},
    {"gml_Object_obj_lighting_Other_5", {.handler = obj_lighting_Other_5}},
    {"gml_Object_obj_lighting_Draw_0", {.handler = obj_lighting_Draw_0}},
    {"gml_Object_obj_persistent_Create_0", {.handler = obj_persistent_Create_0}},
    {"gml_Object_obj_persistent_Step_0", {.handler = obj_persistent_Step_0}},
    {"gml_Object_obj_randun_controller_Create_0", {.handler = obj_randun_controller_Create_0}},
    {"gml_Object_obj_randun_controller_Step_0", {.handler = obj_randun_controller_Step_0}},
    {"gml_Object_obj_grid_Create_0", {.handler = obj_grid_Create_0}},
    {"gml_Object_obj_grid_Other_3", {.handler = obj_grid_Other_3}},
    {"gml_Object_obj_floor_handler_Create_0", {.handler = obj_floor_handler_Create_0}},
    {"gml_Object_obj_floor_handler_Step_0", {.handler = obj_floor_handler_Step_0}},
    {"gml_Object_obj_wall_handler_Create_0", {.handler = obj_wall_handler_Create_0}},
    {"gml_Object_obj_wall_handler_Step_0", {.handler = obj_wall_handler_Step_0}},
    {"gml_Object_obj_dfloor_Create_0", {.handler = obj_dfloor_Create_0}},
    {"gml_Object_obj_dfloor_Step_0", {.handler = obj_dfloor_Step_0}},
    {"gml_Object_obj_ladder_Create_0", {.handler = obj_ladder_Create_0}},
    {"gml_Object_obj_ladder_Step_0", {.handler = obj_ladder_Step_0}},
    {"gml_Object_obj_ladder_Draw_0", {.handler = obj_ladder_Draw_0}},
    {"gml_Object_obj_ladder_shadow_Draw_0", {.handler = obj_ladder_shadow_Draw_0}},
    {"gml_Object_obj_ladder_down_Create_0", {.handler = obj_ladder_down_Create_0}},
    {"gml_Object_obj_ladder_down_Step_0", {.handler = obj_ladder_down_Step_0}},
    {"gml_Object_obj_ladder_down_Draw_0", {.handler = obj_ladder_down_Draw_0}},
    {"gml_Object_obj_flower_Create_0", {.handler = obj_flower_Create_0}},
    {"gml_Object_obj_flower_Step_0", {.handler = obj_flower_Step_0}},
    {"gml_Object_obj_flower_Draw_0", {.handler = flower_and_debris_Draw_0}},
    {"gml_Object_obj_flower_shadow_Create_0", {.handler = shadow_Create_0}},
    {"gml_Object_obj_flower_shadow_Step_0", {.handler = standing_shadow_Step_0}},
    {"gml_Object_obj_flower_shadow_Draw_0", {.handler = culled_shadow_Draw_0}},
    {"gml_Object_obj_flower_gib_Create_0", {.handler = obj_flower_gib_Create_0}},
    {"gml_Object_obj_flower_gib_Step_0", {.handler = debris_Step_0}},
    {"gml_Object_obj_flower_gib_Draw_0", {.handler = flower_and_debris_Draw_0}},
    {"gml_Object_obj_flower_gib_shadow_Create_0", {.handler = shadow_Create_0}},
    {"gml_Object_obj_flower_gib_shadow_Step_0", {.handler = debris_shadow_Step_0}},
    {"gml_Object_obj_flower_gib_shadow_Draw_0", {.handler = culled_shadow_Draw_0}},
    {"gml_Object_obj_skeleton_Create_0", {.handler = obj_skeleton_Create_0}},
    {"gml_Object_obj_skeleton_Alarm_1", {.handler = obj_skeleton_Alarm_1}},
    {"gml_Object_obj_skeleton_Alarm_0", {.handler = obj_skeleton_Alarm_0}},
    {"gml_Object_obj_skeleton_Step_0", {.handler = obj_skeleton_Step_0}},
    {"gml_Object_obj_skeleton_Draw_0", {.handler = obj_skeleton_Draw_0}},
    {"gml_Object_obj_skeleton_old_Create_0", {.handler = obj_skeleton_old_Create_0}},
    {"gml_Object_obj_skeleton_old_Alarm_1", {.handler = obj_skeleton_old_Alarm_1}},
    {"gml_Object_obj_skeleton_old_Alarm_0", {.handler = obj_skeleton_old_Alarm_0}},
    {"gml_Object_obj_skeleton_old_Step_0", {.handler = obj_skeleton_old_Step_0}},
    {"gml_Object_obj_skeleton_old_Draw_0", {.handler = obj_skeleton_old_Draw_0}},
    {"gml_Object_obj_skeleton_shadow_Create_0", {.handler = shadow_Create_0}},
    {"gml_Object_obj_skeleton_shadow_Step_0", {.handler = standing_shadow_Step_0}},
    {"gml_Object_obj_skeleton_shadow_Draw_0", {.handler = culled_shadow_Draw_0}},
    {"gml_Object_obj_bone_Create_0", {.handler = obj_bone_Create_0}},
    {"gml_Object_obj_bone_Step_0", {.handler = debris_Step_0}},
    {"gml_Object_obj_bone_Draw_0", {.handler = flower_and_debris_Draw_0}},
    {"gml_Object_obj_skull_Create_0", {.handler = obj_bone_Create_0}},
    {"gml_Object_obj_skull_Step_0", {.handler = debris_Step_0}},
    {"gml_Object_obj_skull_Draw_0", {.handler = flower_and_debris_Draw_0}},
    {"gml_Object_obj_ribcage_Create_0", {.handler = obj_bone_Create_0}},
    {"gml_Object_obj_ribcage_Step_0", {.handler = debris_Step_0}},
    {"gml_Object_obj_ribcage_Draw_0", {.handler = flower_and_debris_Draw_0}},
    {"gml_Object_obj_bone_shadow_Create_0", {.handler = shadow_Create_0}},
    {"gml_Object_obj_bone_shadow_Step_0", {.handler = debris_shadow_Step_0}},
    {"gml_Object_obj_bone_shadow_Draw_0", {.handler = culled_shadow_Draw_0}},
    {"gml_Object_obj_cu_base_Create_0", {.handler = obj_cu_base_Create_0}},
    {"gml_Object_obj_cu_base_Step_0", {.handler = obj_cu_base_Step_0}},
    {"gml_Object_obj_cu_base_Draw_0", {.handler = obj_cu_base_Draw_0}},
    {"gml_Object_obj_cu_base_shadow_Create_0", {.handler = shadow_Create_0}},
    {"gml_Object_obj_cu_base_shadow_Step_0", {.handler = obj_cu_base_shadow_Step_0}},
    {"gml_Object_obj_cu_base_shadow_Draw_0", {.handler = obj_cu_base_shadow_Draw_0}},
    {"gml_Object_obj_cu_fruit_Create_0", {.handler = obj_cu_fruit_Create_0}},
    {"gml_Object_obj_cu_fruit_Alarm_0", {.handler = obj_cu_fruit_Alarm_0}},
    {"gml_Object_obj_cu_fruit_Step_0", {.handler = obj_cu_fruit_Step_0}},
    {"gml_Object_obj_cu_fruit_shadow_Create_0", {.handler = shadow_Create_0}},
    {"gml_Object_obj_cu_fruit_shadow_Step_0", {.handler = missile_shadow_Step_0}},
    {"gml_Object_obj_cu_fruit_shadow_Draw_0", {.handler = shadow_Draw_0}},
    {"gml_Object_obj_cu_bullet_Create_0", {.handler = obj_cu_bullet_Create_0}},
    {"gml_Object_obj_cu_bullet_Step_0", {.handler = obj_cu_bullet_Step_0}},
    {"gml_Object_obj_cu_bullet_shadow_Create_0", {.handler = shadow_Create_0}},
    {"gml_Object_obj_cu_bullet_shadow_Step_0", {.handler = missile_shadow_Step_0}},
    {"gml_Object_obj_cu_bullet_shadow_Draw_0", {.handler = shadow_Draw_0}},
}};

// The variable names handed over by the record. GameMaker's built-in variables, such as x, fps and
// image_angle, share one list with the game's own, and a global such as DEBUG stands beside
// instance variables such as hp. The second field of each record starts at 0. The array is not
// const because kVariableList holds plain NameRecord pointers into it. The declared size has to
// match the entries: an entry beyond it does not compile, while a missing one leaves a
// value-initialised record at the end that size() still counts, so register_game would list that
// one too.
std::array<NameRecord, 165> kVariables = {{
    {"x", 0}, {"y", 0}, {"room_speed", 0}, {"bbox_left", 0}, {"bbox_top", 0}, {"bbox_right", 0},
    {"bbox_bottom", 0}, {"view_xview", 0}, {"view_yview", 0}, {"view_wview", 0}, {"view_hview", 0},
    {"gen_loading", 0}, {"DEBUG", 0}, {"image_speed", 0}, {"hp", 0}, {"hit_delay", 0}, {"flowers", 0},
    {"floors", 0}, {"walk_speed_original", 0}, {"walk_speed", 0}, {"move_direction", 0}, {"friction_enabled", 0},
    {"left", 0}, {"right", 0}, {"up", 0}, {"down", 0}, {"moving", 0}, {"old_move_direction", 0},
    {"vib", 0}, {"active", 0}, {"depth", 0}, {"sprite_index", 0}, {"screenshake", 0}, {"fps", 0},
    {"alarm", 0}, {"rgbsplit", 0}, {"mask_index", 0}, {"image_blend", 0}, {"image_index", 0}, {"image_xscale", 0},
    {"image_yscale", 0}, {"image_angle", 0}, {"x_target", 0}, {"y_target", 0}, {"atk_a", 0}, {"cd", 0},
    {"pd", 0}, {"dd", 0}, {"attacking", 0}, {"attack_timer", 0}, {"left_vib", 0}, {"right_vib", 0},
    {"view_wport", 0}, {"ww", 0}, {"view_hport", 0}, {"wh", 0}, {"dark", 0}, {"purple", 0}, {"light", 0},
    {"red", 0}, {"green", 0}, {"blue", 0}, {"load_alpha", 0}, {"txtp", 0}, {"load_img", 0}, {"panely", 0},
    {"avg_go", 0}, {"avg_total_fps_real", 0}, {"avg_total_fps", 0}, {"avg_frames", 0}, {"avg_fps", 0},
    {"avg_fps_real", 0}, {"fps_low", 0}, {"fps_high", 0}, {"fps_low_real", 0}, {"fps_high_real", 0},
    {"mouse_x", 0}, {"mouse_y", 0}, {"txt", 0}, {"fps_real", 0}, {"rc", 0}, {"gen_timer", 0}, {"application_surface", 0},
    {"phrs", 0}, {"pmin", 0}, {"psec", 0}, {"skeletons", 0}, {"show_fps", 0}, {"colliding", 0}, {"can_warp", 0},
    {"state", 0}, {"current_time", 0}, {"old_mouse_x", 0}, {"old_mouse_y", 0}, {"axis_dir", 0}, {"axis_dir_old", 0},
    {"axis_timer", 0}, {"image_alpha", 0}, {"xmid", 0}, {"ymid", 0}, {"shakex", 0}, {"shakey", 0},
    {"shakeamount", 0}, {"room_width", 0}, {"room_height", 0}, {"sw", 0}, {"sh", 0}, {"surf", 0},
    {"rp", 0}, {"rl", 0}, {"view_current", 0}, {"per_timer", 0}, {"get_timer_old", 0}, {"seconds", 0},
    {"delta_time", 0}, {"GRID", 0}, {"floors_placed", 0}, {"tile_size", 0}, {"max_floors", 0}, {"dir", 0},
    {"rand_x", 0}, {"rand_y", 0}, {"x_left", 0}, {"y_upper", 0}, {"x_right", 0}, {"y_lower", 0},
    {"tile", 0}, {"wall_h", 0}, {"stop_x", 0}, {"stop_y", 0}, {"start_x", 0}, {"target", 0}, {"tile1", 0},
    {"tile2", 0}, {"tile3", 0}, {"sprite_xoffset", 0}, {"sprite_yoffset", 0}, {"sprite_width", 0},
    {"sprite_height", 0}, {"type", 0}, {"id", 0}, {"par_skel", 0}, {"direction", 0}, {"speed", 0},
    {"timer", 0}, {"spd", 0}, {"walk_acceleration", 0}, {"against_wall", 0}, {"movement_direction", 0},
    {"move_speed", 0}, {"is_pushed", 0}, {"push_speed", 0}, {"push_slowdown", 0}, {"push_direction", 0},
    {"spotted", 0}, {"path_spd", 0}, {"path", 0}, {"path_index", 0}, {"shot", 0}, {"touched", 0},
    {"sway", 0}, {"sway_dir", 0}, {"sway_timer", 0}, {"rot", 0}, {"parent", 0},
}};

// The built-in functions by name, in the same record form as the variables and under the same rule
// for the declared size. A call from a handler does not by itself put a function here:
// obj_wall_handler uses tile_add, tile_layer_find and display_reset, which are listed, but also
// instance_create and instance_destroy, which are not. Built-in values that are read rather than
// called, such as mouse_x or room_width, belong in kVariables instead.
std::array<NameRecord, 62> kBuiltins = {{
    {"round", 0}, {"point_distance", 0}, {"place_meeting", 0}, {"floor", 0}, {"string", 0}, {"is_real", 0},
    {"rectangle_in_rectangle", 0}, {"string_length", 0}, {"gamepad_button_check", 0}, {"gamepad_axis_value", 0},
    {"gamepad_set_vibration", 0}, {"lerp", 0}, {"keyboard_check_pressed", 0}, {"gamepad_button_check_pressed", 0},
    {"window_set_fullscreen", 0}, {"window_get_fullscreen", 0}, {"mouse_check_button_pressed", 0},
    {"make_colour_rgb", 0}, {"d3d_set_fog", 0}, {"angle_difference", 0}, {"gamepad_set_axis_deadzone", 0},
    {"gamepad_set_button_threshold", 0}, {"display_set_gui_size", 0}, {"display_get_gui_width", 0},
    {"display_get_gui_height", 0}, {"draw_set_blend_mode_ext", 0}, {"draw_surface_stretched_ext", 0},
    {"draw_set_colour", 0}, {"draw_text", 0}, {"draw_sprite", 0}, {"draw_text_colour", 0}, {"device_mouse_x_to_gui", 0},
    {"device_mouse_y_to_gui", 0}, {"mouse_check_button", 0}, {"window_set_cursor", 0}, {"clamp", 0},
    {"surface_create", 0}, {"draw_clear_alpha", 0}, {"surface_exists", 0}, {"draw_set_circle_precision", 0},
    {"draw_circle", 0}, {"surface_free", 0}, {"draw_surface", 0}, {"get_timer", 0}, {"mp_grid_create", 0},
    {"mp_grid_add_instances", 0}, {"mp_grid_destroy", 0}, {"display_reset", 0}, {"randomize", 0},
    {"instance_place", 0}, {"tile_layer_find", 0}, {"tile_add", 0}, {"tile_delete", 0}, {"draw_sprite_pos", 0},
    {"room_restart", 0}, {"path_add", 0}, {"collision_line", 0}, {"mp_grid_path", 0}, {"path_start", 0},
    {"path_end", 0}, {"draw_path", 0}, {"move_bounce_solid", 0},
}};

// Pointers to the records of kVariables with one extra place for the closing null. The 165 is
// written out again here, so it must change together with the size of kVariables: with 166
// variables and this line left alone, the names would fill places 0 to 165 and the null would be
// written to place 166, past the end. The empty braces make every pointer null until register_game
// fills the list.
std::array<NameRecord*, 165 + 1> kVariableList{};
// The same pointer list for kBuiltins, with 62 names in places 0 to 61 and the null in place 62.
// Both lists have static storage, as the record keeps pointers to them after register_game has
// returned; a local array would leave those pointers dangling.
std::array<NameRecord*, 62 + 1> kBuiltinList{};

}  // namespace

// Builds the two pointer lists first and then fills the caller's record with addresses and counts.
// No table is copied: the record points straight into this file's static arrays and at the
// embedded asset block, so whatever is written through it changes those arrays. The caller owns
// the record and must pass a valid one, since it is written without a null check. A second call
// stores the same addresses and counts again and does no harm to the lists.
RegistrationRecord* register_game(RegistrationRecord* record) {
    // Taking addresses is sound because kVariables is a fixed array whose elements never move. The
    // list keeps the order of the table, so place 0 points at x and place 164 at parent.
    for (size_t i = 0; i < kVariables.size(); ++i) kVariableList[i] = &kVariables[i];
    // The record gets no length for the variable list below, so this null is what marks its end.
    // It is written on each call, although the list starts out all null, which keeps the end mark
    // right whatever the list held before.
    kVariableList[kVariables.size()] = nullptr;
    // The loop bound comes from kBuiltins and not from the list, which is one place longer;
    // running to the list's own size would take the address of a record that does not exist.
    for (size_t i = 0; i < kBuiltins.size(); ++i) kBuiltinList[i] = &kBuiltins[i];
    // Place 62, right after move_bounce_solid, ends the function names in the same way.
    kBuiltinList[kBuiltins.size()] = nullptr;

    // Only the address is stored, so the asset bytes must stay in place and unchanged for as long
    // as the record is in use.
    record->asset_data = asset_block;
    // The record holds sizes and counts in 32 bits, so the block must stay below 4 GiB for this
    // cast to keep its value.
    record->asset_size = static_cast<uint32_t>(asset_block_size);
    // The slot counts are constants defined outside this file and are not worked out from
    // kVariables. The length of that list cannot stand in for either of them, because it mixes
    // global, instance and built-in names.
    record->global_count = kGlobalSlots;
    record->instance_slots = kInstanceSlots;
    // The function table is the one table here that travels with a count, 118, and it has no
    // closing null row. Code that walks it must stop at this count, unlike code that walks the two
    // name lists.
    record->function_count = static_cast<uint32_t>(kRows.size());
    // The record receives the pointer list and not the records themselves, so a reader goes
    // through two steps: from the list to a NameRecord, and from there to the name.
    record->variables = kVariableList.data();
    record->builtins = kBuiltinList.data();
    // Rows are found by position as well as by name, so moving a row changes the number under
    // which it is reached. Scripts fill the first nine places, 0 to 8, and the handlers start at 9
    // with obj_wall_Draw_0.
    record->functions = kRows.data();
    // The caller gets back the pointer it passed in, now filled, so the call can be used directly
    // as an expression.
    return record;
}

}  // namespace vintra
