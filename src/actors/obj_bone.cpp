// Flying debris: short-lived decoration that changes nothing in play. A
// piece leaves away from the player with a wide spread, spins slowly, slows
// down as the inverse of its age and fades; it is gone at the first wall
// block it touches or once it crawls below 0.2 pixels a step, at most 75
// steps after it was made. The bone pieces come from hit skeletons; the
// petals of cut flowers fly the same way.
#include "actors/obj_bone.h"

#include "asset_ids.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kMaxStartAngle = 359;
constexpr double kSpread = 135;  // either way of the bearing from the player
constexpr double kStartSpeed = 2;
constexpr double kMinLaunch = 10, kMaxLaunch = 15;
constexpr double kSpin = 0.5;
constexpr double kFade = 0.0125;
constexpr double kSlowest = 0.2;

}  // namespace

void launch_debris(Instance& self, int shadow_kind, bool petal) {
    // Pieces made in one step differ as far as the clock moves between them.
    randomize();
    if (petal) {
        self.image_speed = 0;
        self.image_index = choose({0, 1}).real();
    }
    self.image_angle = random_range(0, kMaxStartAngle);
    self.direction =
        point_direction(of(obj_player).x, of(obj_player).y, self.x, self.y) + random_range(-kSpread, kSpread);
    self.speed = kStartSpeed;
    self[timer] = 0;
    self[spd] = random_range(kMinLaunch, kMaxLaunch);
    int shadow = instance_create(self.x, self.y, shadow_kind);
    with(shadow, [&](Instance& s) { s[par_skel] = self.id; });
}

void obj_bone_Create_0(Instance& self, Instance& other) { launch_debris(self, obj_bone_shadow, false); }

void debris_Step_0(Instance& self, Instance& other) {
    self.image_angle += kSpin;
    self[timer] += 1;
    self.speed = self[spd].real() / self[timer].real();
    self.image_alpha -= kFade;
    if (place_meeting(self, self.x, self.y, obj_wall) || self.speed < kSlowest) instance_destroy(self);
}

}  // namespace vintra
