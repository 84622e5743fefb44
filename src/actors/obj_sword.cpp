// obj_sword: the player's weapon. It sits on the player's aim anchor, rests
// its blade a fixed angle to one side of the aim direction and, on the attack
// input, swings across it to the other side, shaking the camera and leaving a
// swing arc. It goes behind or in front of the player by where the blade points.
// obj_sword_hit: the swing arc, the only hitbox of the attack; it follows the
// sword, faces the aim direction and is gone three steps after its first step.
#include "actors/obj_sword.h"

#include "asset_ids.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kAnchorX = 0, kAnchorY = -16;  // the aim anchor's offset from the player
constexpr double kRestAngle = 80;               // the blade rests this far from the aim direction
constexpr double kEase = 0.4;                   // share of the remaining angle turned per step
constexpr int kCooldownSteps = 10;
constexpr int kArcSteps = 3;
constexpr double kArcImageSpeed = 0.5;
constexpr double kBehindPlayer = 4, kInFrontOfPlayer = -51;
constexpr int kBladeUpFrame = 0, kBladeDownFrame = 1;
constexpr int kPad = 0;

// The attack input: the left mouse button or the lower right shoulder button,
// pressed in this step.
bool attack_pressed() {
    return mouse_check_button_pressed(mb_left) || gamepad_button_check_pressed(kPad, gp_shoulderrb);
}

// Whether the blade points up: the angle brought into [0, 360) lies strictly
// between 0 and 180. The angle is never wrapped, so both signs occur.
bool blade_up(double angle) {
    double m = mod(angle, 360);
    return (angle >= 0 && m > 0 && m < 180) || (angle < 0 && abs(m) > 180);
}

void follow_player(Instance& self) {
    self.x = static_cast<float>(of(obj_player).x.get() + self[x_target].real());
    self.y = static_cast<float>(of(obj_player).y.get() + self[y_target].real());
}

// The swing: the camera shakes, the rest side flips, the cooldown starts and
// the arc appears facing the previous step's aim direction.
void swing(Instance& self) {
    global.screenshake = 1;
    of(obj_camera).alarm[0] = fps() / 10;
    self[atk_a] = -self[atk_a].real();
    self[attack_timer] = 1;
    self.alarm[0] = kCooldownSteps;
    if (!instance_exists(obj_sword_hit)) instance_create(self.x, self.y, obj_sword_hit);
    with(obj_sword_hit, [](Instance& arc) { arc.image_angle = of(obj_sword)[cd].get().real(); });
}

}  // namespace

void obj_sword_Create_0(Instance& self, Instance& other) {
    self.image_speed = 0;
    self[x_target] = kAnchorX;
    self[y_target] = kAnchorY;
    follow_player(self);
    self[atk_a] = kRestAngle;
    self[cd] = 0;
    self[pd] = 0;
    self[dd] = 0;
    self[attack_timer] = 0;
}

void obj_sword_Step_0(Instance& self, Instance& other) {
    follow_player(self);

    bool attack = attack_pressed();
    if (attack && !self[attack_timer]) swing(self);

    // The cursor has not moved yet in this step: its step comes after the sword's.
    self[cd] = point_direction(self.x, self.y, of(obj_cursor).x, of(obj_cursor).y);
    self[pd] = self[cd] + self[atk_a];
    self[dd] = angle_difference(self.image_angle, self[pd].real());
    double gap = self[dd].real();
    self.image_angle -= lerp(0, abs(gap), kEase) * sign(gap);

    if (blade_up(self.image_angle)) {
        self.depth = of(obj_player).depth + kBehindPlayer;
        self.image_index = kBladeUpFrame;
    } else {
        self.depth = of(obj_player).depth + kInFrontOfPlayer;
        self.image_index = kBladeDownFrame;
    }
}

// The cooldown is over: the next press swings again. Presses during it are dropped.
void obj_sword_Alarm_0(Instance& self, Instance& other) { self[attack_timer] = 0; }

void obj_sword_Draw_0(Instance& self, Instance& other) { draw_self(self); }

void obj_sword_hit_Step_0(Instance& self, Instance& other) {
    self.image_speed = kArcImageSpeed;
    self.x = static_cast<float>(of(obj_sword).x.get());
    self.y = static_cast<float>(of(obj_sword).y.get());
    self.image_angle = of(obj_sword)[cd].get().real();
    if (self.alarm[0] <= 0) self.alarm[0] = kArcSteps;
    self.depth = of(obj_sword).depth + 1;
}

void obj_sword_hit_Alarm_0(Instance& self, Instance& other) { instance_destroy(self); }

void obj_sword_hit_Draw_0(Instance& self, Instance& other) { draw_self(self); }

}  // namespace vintra
