// obj_cursor: the game's single aiming point, and where the game decides
// whether it is played with keyboard and mouse or with a gamepad. With the
// mouse it sits under the pointer and is drawn on the GUI layer; with a pad
// the right stick steers it around the aim anchor, and once the stick has
// rested for a while it falls back, half transparent, ahead of the player's
// walk. It is drawn in the room then.
#include "actors/obj_cursor.h"

#include "asset_ids.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

using enum Var;

constexpr const char* kKeyboardMouse = "keyboard_mouse";
constexpr const char* kGamepad = "gamepad";
constexpr double kDecisionsPerSecond = 6;
constexpr int kKeyW = 87, kKeyA = 65, kKeyS = 83, kKeyD = 68;
constexpr double kAimReach = 100;      // how far the stick puts the cursor from the aim anchor
constexpr double kWalkReach = 75;      // how far ahead of the walk the fallback rests
constexpr double kAimPush = 0.75;      // |rh| + |rv| from which the right stick counts as pushed
constexpr double kKeepSteps = 120;     // steps a released stick's direction is kept
constexpr double kEase = 0.5;          // share of the remaining distance moved per step
constexpr double kFallbackAlpha = 0.5;
constexpr double kEpsilon = 1e-10;     // the tolerance of the game's comparisons
constexpr int kPad = 0;

// 1 when either key of a direction is held, else 0.
double held(int arrow, int letter) { return max(0, max(keyboard_check(arrow), keyboard_check(letter))); }

// A stick out of its dead zone or a d-pad button held.
bool gamepad_input() {
    for (int axis : {gp_axislh, gp_axislv, gp_axisrh, gp_axisrv})
        if (abs(gamepad_axis_value(kPad, axis)) > kEpsilon) return true;
    for (int button : {gp_padu, gp_padd, gp_padl, gp_padr})
        if (gamepad_button_check(kPad, button)) return true;
    return false;
}

// Eases the cursor halfway towards the point `reach` pixels from the aim anchor in `direction`.
void ease_towards(Instance& self, double reach, double direction) {
    double ax = of(obj_player).x.get() + of(obj_sword)[x_target].get().real();
    double ay = of(obj_player).y.get() + of(obj_sword)[y_target].get().real();
    self.x = static_cast<float>(lerp(self.x, ax + lengthdir_x(reach, direction), kEase));
    self.y = static_cast<float>(lerp(self.y, ay + lengthdir_y(reach, direction), kEase));
}

}  // namespace

void obj_cursor_Create_0(Instance& self, Instance& other) {
    self.image_speed = 0;
    self.image_index = 0;
    self[state] = kKeyboardMouse;
    self[old_mouse_x] = mouse_x();
    self[old_mouse_y] = mouse_y();
    self[axis_dir] = 0;
    self[axis_dir_old] = 0;
    self[axis_timer] = 0;
}

// Arms the mode decision; while fps / 6 rounds to 0 it tries again next step.
void obj_cursor_Step_1(Instance& self, Instance& other) {
    if (!(self.alarm[0] > 0.5)) self.alarm[0] = fps() / kDecisionsPerSecond;
}

// The input-mode decision. Gamepad input wins over a mouse movement in the
// same period; with no input from either side the mode stays.
void obj_cursor_Alarm_0(Instance& self, Instance& other) {
    double up = held(vk_up, kKeyW);
    double down = held(vk_down, kKeyS);
    double left = held(vk_left, kKeyA);
    double right = held(vk_right, kKeyD);

    if (gamepad_input()) {
        self[state] = kGamepad;
    } else {
        bool mouse_moved = !(Value(device_mouse_x_to_gui(0)) == self[old_mouse_x]) ||
                           !(Value(device_mouse_y_to_gui(0)) == self[old_mouse_y]);
        if (mouse_moved || up > 0 || down > 0 || left > 0 || right > 0) self[state] = kKeyboardMouse;
    }

    self[old_mouse_x] = device_mouse_x_to_gui(0);
    self[old_mouse_y] = device_mouse_y_to_gui(0);
}

void obj_cursor_Step_0(Instance& self, Instance& other) {
    if (self[state] == kKeyboardMouse) {
        self.x = static_cast<float>(view_xview[0] + device_mouse_x_to_gui(0));
        self.y = static_cast<float>(view_yview[0] + device_mouse_y_to_gui(0));
        self.image_index = mouse_check_button(mb_left) ? 1 : 0;
        of(obj_cursor).image_alpha = 1;
    }
    if (self[state] == kGamepad) {
        self[axis_timer] += 1;
        float rh = static_cast<float>(gamepad_axis_value(kPad, gp_axisrh));
        float rv = static_cast<float>(gamepad_axis_value(kPad, gp_axisrv));
        self[axis_dir] = point_direction(0, 0, rh, rv);
        if (abs(gamepad_axis_value(kPad, gp_axisrh)) + abs(gamepad_axis_value(kPad, gp_axisrv)) >=
            kAimPush - kEpsilon) {
            ease_towards(self, kAimReach, self[axis_dir].real());
            self[axis_dir_old] = self[axis_dir];
            self[axis_timer] = 0;
            of(obj_cursor).image_alpha = 1;
        } else if (self[axis_timer].real() < kKeepSteps - kEpsilon) {
            ease_towards(self, kAimReach, self[axis_dir_old].real());
            of(obj_cursor).image_alpha = 1;
        } else {
            ease_towards(self, kWalkReach, of(obj_player)[move_direction].get().real());
            of(obj_cursor).image_alpha = kFallbackAlpha;
        }
        self.image_index = gamepad_button_check(kPad, gp_shoulderrb) ? 1 : 0;
    }
    window_set_cursor(global.DEBUG ? cr_default : cr_none);
}

// Drawn at the pointer, not at x, y: a view that moves after the cursor's
// step must not shift the drawn cursor away from the pointer.
void obj_cursor_Draw_64(Instance& self, Instance& other) {
    if (self[state] == kKeyboardMouse)
        draw_sprite(self.sprite_index, self.image_index, device_mouse_x_to_gui(0), device_mouse_y_to_gui(0));
}

void obj_cursor_Draw_0(Instance& self, Instance& other) {
    if (self[state] == kGamepad) draw_self(self);
}

}  // namespace vintra
