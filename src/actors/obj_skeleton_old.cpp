// obj_skeleton_old: the skeleton's earlier form, still carried by the game
// for rooms that place one. It takes 333 hits, has no shadow, ignores the
// plant's bullets, is hurt for only 5 steps, walks its routes at 1 pixel a
// step, never turns or changes its sprite, and always shows its path, its
// sight radius and whether it has spotted the player.
#include "actors/obj_skeleton.h"
#include "asset_ids.h"
#include "engine_api/paths.h"
#include "run/view_scripts.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kHitPoints = 333;
constexpr double kWalkSpeed = 1;
constexpr int kHurtSteps = 5;
constexpr double kSightRadius = 128;
constexpr double kLabelRise = 16;

}  // namespace

void obj_skeleton_old_Create_0(Instance& self, Instance& other) {
    skeleton_set_up(self, kHitPoints);
    self[path] = path_add();
}

void obj_skeleton_old_Alarm_1(Instance& self, Instance& other) { skeleton_chase_planner(self, kWalkSpeed); }

void obj_skeleton_old_Alarm_0(Instance& self, Instance& other) { self[hit_delay] = 0; }

void obj_skeleton_old_Step_0(Instance& self, Instance& other) {
    skeleton_move(self);
    const bool touched = place_meeting(self, self.x, self.y, obj_sword_hit);
    // A hit does not make it notice a player out of its sight.
    if (touched && !self[hit_delay]) skeleton_damage(self, kHurtSteps);
    if (touched && !self[is_pushed]) skeleton_push_start(self);
}

void obj_skeleton_old_Draw_0(Instance& self, Instance& other) {
    if (culled_draw_visible(self)) draw_self(self);
    draw_path(self[path], self.x, self.y, true);
    if (self[spotted]) draw_text(self.x, self.y - kLabelRise, "Spotted");
    draw_circle(self.x, self.y, kSightRadius, true);
    skeleton_draw_body(self);
}

}  // namespace vintra
