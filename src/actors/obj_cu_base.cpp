// The plant enemy. The plant (obj_cu_base) stands where the floor walker put
// it and cannot be harmed; a sword swing sets its stalk swaying and, the first
// time, drops the fruit that hangs on it. The fruit (obj_cu_fruit) flies away
// from the player, slows down, bounces off walls and spins, firing bullets
// (obj_cu_bullet) from its rim ever less often while it is fast enough. A
// bullet flies straight on until it meets a solid instance: a wall block.
// The player and the skeletons test for bullets themselves.
#include <cmath>

#include "actors/obj_cu_base.h"
#include "asset_ids.h"
#include "engine_api/api.h"
#include "engine_api/bounce.h"

namespace vintra {
namespace {

using enum Var;

// Where the fruit hangs, from the plant's origin.
constexpr double kFruitX = 6, kFruitY = -9;
constexpr int kHangingFrame = 0, kFlyingFrame = 1;
constexpr double kStalkHeight = 20, kStalkHalfWidth = 1;

// The swing: the stalk's top heads for kSwayWidth x envelope pixels to one
// side, closing kSwayEase of the gap a step, and turns past kSwayTurn x
// envelope; the envelope dies down within 50 steps.
constexpr double kSwayWidth = 8, kSwayTurn = 7.5, kSwayEase = 0.2, kSwayFade = 0.02;

constexpr double kThrowSpeed = 2, kThrowSpread = 25;  // degrees either side of straight away from the player
constexpr double kFruitDrag = 0.01, kFruitMaxSpeed = 4;
constexpr double kSpin = 4;              // degrees a step per pixel a step of speed
constexpr double kFiringSpeed = 0.25;    // slower fruit no longer schedules shots
constexpr double kShotSpacing = 5;       // steps between shots at one pixel a step
constexpr double kRim = 11, kRimAngle = 110;  // where on the rim, and which way, bullets leave

constexpr double kBulletSpeed = 2;

// The shadow follows the owner whose id it holds.
void create_shadow(Instance& self, int kind) {
    int shadow = instance_create(self.x, self.y, kind);
    with(shadow, [&](Instance& s) { s[par_skel] = self.id; });
}

}  // namespace

// ---- The plant ---------------------------------------------------------------

void obj_cu_base_Create_0(Instance& self, Instance& other) {
    self[shot] = 0;
    self[touched] = 0;
    self[sway] = 0;
    self[sway_dir] = 1;
    self[sway_timer] = 1;
    create_shadow(self, obj_cu_base_shadow);
}

void obj_cu_base_Step_0(Instance& self, Instance& other) {
    self.depth = -self.y;

    // A cut during a swing restarts the envelope and keeps the swing's side and shift.
    if (place_meeting(self, self.x, self.y, obj_sword_hit)) {
        self[touched] = 1;
        self[sway_timer] = 1;
        if (self[shot] == 0) self[shot] = 1;
    }
    if (self[sway_timer] == 0) self[touched] = 0;

    if (self[touched]) {
        // While a floor is being generated the swing keeps its width.
        if (!of(obj_randun_controller)[gen_loading].get()) self[sway_timer] -= kSwayFade;
        self[sway_timer] = clamp(self[sway_timer].real(), 0, 1);
        double envelope = self[sway_timer].real();
        switch (static_cast<int>(std::trunc(self[sway_dir].real()))) {
        case 1:
            self[sway] = lerp(self[sway].real(), kSwayWidth * envelope, kSwayEase);
            if (self[sway].real() > kSwayTurn * envelope) self[sway_dir] = -1;
            break;
        case -1:
            self[sway] = lerp(self[sway].real(), -kSwayWidth * envelope, kSwayEase);
            if (self[sway].real() < -kSwayTurn * envelope) self[sway_dir] = 1;
            break;
        }
    }

    // The fruit drops in the step of the first cut, from where it hung.
    if (self[shot] == 1) {
        self[shot] = 2;
        instance_create(self.x + kFruitX, self.y + kFruitY, obj_cu_fruit);
    }
}

// The base, the stalk leaning by the sway from a fixed foot, and the fruit
// while it still hangs.
void obj_cu_base_Draw_0(Instance& self, Instance& other) {
    draw_self(self);
    double x = self.x, y = self.y, top = y - kStalkHeight, lean = self[sway].real();
    draw_sprite_pos(spr_cu_stalk, 0, x - kStalkHalfWidth + lean, top, x + kStalkHalfWidth + lean, top,
                    x + kStalkHalfWidth, y, x - kStalkHalfWidth, y, 1);
    if (!self[shot]) draw_sprite(spr_cu_fruit, kHangingFrame, x + kFruitX, y + kFruitY);
}

// ---- The fruit ---------------------------------------------------------------

void obj_cu_fruit_Create_0(Instance& self, Instance& other) {
    randomize();
    self.image_index = kFlyingFrame;
    self.image_speed = 0;
    self.direction = point_direction(of(obj_player).x, of(obj_player).y, self.x, self.y) +
                     random_range(-kThrowSpread, kThrowSpread);
    self.speed = kThrowSpeed;
    self[spd] = kThrowSpeed;
    self[rot] = choose({-1, 1});
    create_shadow(self, obj_cu_fruit_shadow);
}

void obj_cu_fruit_Step_0(Instance& self, Instance& other) {
    self[spd] = lerp(self[spd].real(), 0, kFruitDrag);
    self[spd] = clamp(self[spd].real(), 0, kFruitMaxSpeed);
    self.speed = self[spd].real();
    if (self[rot] == 1) self.image_angle += self[spd].real() * kSpin;
    if (self[rot] == -1) self.image_angle -= self[spd].real() * kSpin;
    move_bounce_solid(self, false);
    // Rescheduled in the step of each shot, so the gaps grow as the fruit slows.
    if (self[spd].real() > kFiringSpeed && !truth(self.alarm[0].steps()))
        self.alarm[0] = kShotSpacing / self[spd].real();
    self.depth = -self.y;
}

// One shot, outward from the rim along the line 110 degrees round from the fruit's angle.
void obj_cu_fruit_Alarm_0(Instance& self, Instance& other) {
    double bx = double{self.x} + lengthdir_x(kRim, self.image_angle + kRimAngle);
    double by = double{self.y} + lengthdir_y(kRim, self.image_angle + kRimAngle);
    int bullet = instance_create(bx, by, obj_cu_bullet);
    with(bullet, [&](Instance& b) {
        b[parent] = self.id;
        b.image_angle = of(b[parent]).image_angle + kRimAngle;
        b.direction = b.image_angle;
    });
}

// ---- The bullet --------------------------------------------------------------

void obj_cu_bullet_Create_0(Instance& self, Instance& other) {
    self[parent] = 0;
    self.speed = kBulletSpeed;
    create_shadow(self, obj_cu_bullet_shadow);
}

// Tested before this step's move: a bullet made inside a wall shows there for one frame.
void obj_cu_bullet_Step_0(Instance& self, Instance& other) {
    self.depth = -self.y;
    if (!place_free(self, self.x, self.y)) instance_destroy(self);
}

}  // namespace vintra
