// obj_flower: the pick-up of the dungeon. The swing arc cuts it: it bursts
// into ten petals (obj_flower_gib) and either adds to the player's flowers,
// more on deeper floors, or, as the rare hp flower, heals the player by 5.
#include "actors/obj_flower.h"

#include "actors/obj_bone.h"
#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/view_scripts.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kHpFlowerAbove = 97;  // of a roll from 0 to 100: 3 chances in 101
constexpr int kFlowerFrame = 0, kHpFlowerFrame = 1;
constexpr int kPetals = 10;
constexpr double kHeal = 5;  // with no upper bound
constexpr double kFlowersPerFloor = 1.5;

}  // namespace

void obj_flower_Create_0(Instance& self, Instance& other) {
    self.image_speed = 0;
    randomize();
    double roll = irandom_range(0, 100);
    self[type] = roll > kHpFlowerAbove ? "hp" : "flower";
    self.image_index = self[type] == "hp" ? kHpFlowerFrame : kFlowerFrame;
    int shadow = instance_create(self.x, self.y, obj_flower_shadow);
    with(shadow, [&](Instance& s) { s[par_skel] = self.id; });
}

void obj_flower_Step_0(Instance& self, Instance& other) {
    self.depth = -self.y;
    if (!place_meeting(self, self.x, self.y, obj_sword_hit)) return;
    for (int i = 0; i < kPetals; ++i) instance_create(self.x, self.y, obj_flower_gib);
    if (self[type] == "hp")
        of(obj_player)[hp] += kHeal;
    else
        of(obj_player)[flowers] += floor(of(obj_persistent)[floors].get().real() * kFlowersPerFloor);
    instance_destroy(self);
}

void obj_flower_gib_Create_0(Instance& self, Instance& other) { launch_debris(self, obj_flower_gib_shadow, true); }

void flower_and_debris_Draw_0(Instance& self, Instance& other) {
    if (culled_draw_visible(self)) draw_self(self);
}

}  // namespace vintra
