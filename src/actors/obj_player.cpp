// obj_player: the character the user steers through each floor. It turns the
// keys, the d-pad and the left stick into one of eight directions, walks
// against the wall blocks, faces one of four diagonals, takes contact damage
// from skeletons and plant bullets (shaking the camera, splitting the colours
// and rumbling the pad), and after death waits for the restart input. It also
// owns the fullscreen toggle.
#include <cmath>

#include "actors/actors.h"
#include "asset_ids.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kImageSpeed = 0.15;  // standing sprites animate too
constexpr double kWalkSpeed = 2.5;
constexpr int kKeyW = 87, kKeyA = 65, kKeyS = 83, kKeyD = 68;
constexpr int kHurtSteps = 30;
constexpr double kSkeletonDamage = 3;
constexpr double kBulletDamage = 1;
constexpr double kRgbSplit = 8;
constexpr double kVibrationFade = 0.1;  // the motors lose a tenth of their strength per step
constexpr int kPad = 0;

// 1 while any of a direction's four sources holds, else 0.
double held(int arrow, int letter, int pad_button, bool stick) {
    return max(0, max(max(keyboard_check(arrow), keyboard_check(letter)),
                      max(gamepad_button_check(kPad, pad_button), stick)));
}

// The running sprite for a direction. A diagonal's facing carries over for
// the one step after turning onto a straight direction.
int running_sprite(const Value& direction, const Value& previous) {
    switch (static_cast<int>(std::trunc(direction.real()))) {
    case 0: return previous == 45 ? spr_player_run_up_right : spr_player_run_down_right;
    case 45: return spr_player_run_up_right;
    case 90: return previous == 45 ? spr_player_run_up_right : spr_player_run_up_left;
    case 135: return spr_player_run_up_left;
    case 180: return previous == 135 ? spr_player_run_up_left : spr_player_run_down_left;
    case 225: return spr_player_run_down_left;
    case 270: return previous == 225 ? spr_player_run_down_left : spr_player_run_down_right;
    case 315: return spr_player_run_down_right;
    default: return spr_player_run_down_right;  // input held but no move: cancelling keys, generation, death
    }
}

// The standing sprite that matches a running one; any other sprite stays.
int standing_sprite(int sprite) {
    switch (sprite) {
    case spr_player_run_down_left: return spr_player_idle_down_left;
    case spr_player_run_down_right: return spr_player_idle_down_right;
    case spr_player_run_up_left: return spr_player_idle_up_left;
    case spr_player_run_up_right: return spr_player_idle_up_right;
    default: return sprite;
    }
}

// A hit: the pad, the camera and the colours react and the player is hurt
// for a while. A hit that leaves no hit points clears the attacking kind.
void take_hit(Instance& self, double damage, int attacker) {
    self[vib] = 1;
    global.screenshake = 1;
    of(obj_camera).alarm[0] = fps() / 5;
    global.rgbsplit = kRgbSplit;
    self[hit_delay] = 1;
    self.alarm[0] = kHurtSteps;
    self[hp] -= damage;
    if (self[hp].real() <= 0) {
        self[vib] = 0;
        with(attacker, [](Instance& i) { instance_destroy(i); });
    }
}

}  // namespace

void obj_player_Create_0(Instance& self, Instance& other) {
    self.image_speed = kImageSpeed;
    self[hp] = of(obj_persistent)[hp].get();
    self[hit_delay] = 0;
    self[flowers] = of(obj_persistent)[flowers].get();
    self[floors] = of(obj_persistent)[floors].get();
    self[walk_speed_original] = kWalkSpeed;
    self[walk_speed] = self[walk_speed_original];
    self[move_direction] = -1;
    self[left] = 0;
    self[right] = 0;
    self[up] = 0;
    self[down] = 0;
    self[moving] = 0;
    self[old_move_direction] = self[move_direction];
    self[vib] = 0;
    if (!instance_exists(obj_sword)) instance_create(self.x, self.y - 16, obj_sword);
    // The shadow follows the player by kind, so its id is not kept.
    instance_create(self.x, self.y, obj_player_shadow);
}

void obj_player_Step_0(Instance& self, Instance& other) {
    self.depth = -self.y;

    self[up] = held(vk_up, kKeyW, gp_padu, gamepad_axis_value(kPad, gp_axislv) < 0);
    self[down] = held(vk_down, kKeyS, gp_padd, gamepad_axis_value(kPad, gp_axislv) > 0);
    self[left] = held(vk_left, kKeyA, gp_padl, gamepad_axis_value(kPad, gp_axislh) < 0);
    self[right] = held(vk_right, kKeyD, gp_padr, gamepad_axis_value(kPad, gp_axislh) > 0);
    self[moving] = max(0, max(max(self[up].real(), self[down].real()), max(self[left].real(), self[right].real())));

    // Opposite inputs cancel; otherwise one of the eight directions, 0 to 315.
    double h = self[right].real() - self[left].real();
    double v = self[down].real() - self[up].real();
    if (v != 0 || h != 0)
        self[move_direction] = point_direction(0, 0, h, v);
    else
        self[move_direction] = -1;
    if (instance_exists(obj_randun_controller) && of(obj_randun_controller)[gen_loading].get())
        self[move_direction] = -1;
    if (self[hp].real() <= 0) self[move_direction] = -1;

    movement_and_collision(self, self[move_direction], self[walk_speed], obj_wall);

    if (self[moving])
        self.sprite_index = running_sprite(self[move_direction], self[old_move_direction]);
    else
        self.sprite_index = standing_sprite(self.sprite_index);

    // At most one hit lands per step: the first sets hit_delay.
    if (place_meeting(self, self.x, self.y, obj_skeleton) && !self[hit_delay])
        take_hit(self, kSkeletonDamage, obj_skeleton);
    if (place_meeting(self, self.x, self.y, obj_cu_bullet) && !self[hit_delay])
        take_hit(self, kBulletDamage, obj_cu_bullet);

    gamepad_set_vibration(kPad, self[vib].real(), self[vib].real());
    self[vib] = lerp(self[vib].real(), 0, kVibrationFade);

    if (keyboard_check_pressed(vk_f11) || gamepad_button_check_pressed(kPad, gp_start))
        window_set_fullscreen(!window_get_fullscreen());

    if (self[hp].real() <= 0 &&
        (mouse_check_button_pressed(mb_right) || gamepad_button_check_pressed(kPad, gp_shoulderlb)))
        game_restart();
}

// The hurt time is over: the next contact lands again.
void obj_player_Alarm_0(Instance& self, Instance& other) { self[hit_delay] = 0; }

void obj_player_Step_2(Instance& self, Instance& other) { self[old_move_direction] = self[move_direction]; }

void obj_player_Draw_0(Instance& self, Instance& other) {
    if (global.DEBUG)
        draw_sprite_ext(self.mask_index, 0, self.x, self.y, 1, 1, 0, self.image_blend, 0.3);
    if (self[hit_delay])
        draw_sprite_ext(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                        self.image_angle, make_colour_rgb(233, 105, 152), 1);
    else
        draw_self(self);
}

}  // namespace vintra
