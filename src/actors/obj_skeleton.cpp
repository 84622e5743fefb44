// obj_skeleton: the melee enemy. It stands still until the player comes
// within sight with no wall block between them; from then on it plans a
// route over the path grid every 10 steps while the player is near, and
// walks it. A hit hurts it for 10 steps and knocks it back away from the
// player, shedding bones; the third one destroys it in a burst of debris.
#include "actors/obj_skeleton.h"

#include <cmath>

#include "actors/actors.h"
#include "asset_ids.h"
#include "engine_api/paths.h"
#include "run/view_scripts.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kHitPoints = 3;
constexpr double kWalkSpeed = 1.5;
constexpr double kImageSpeed = 0.15;
constexpr double kSightRadius = 128;
constexpr int kPlannerSteps = 10;
constexpr int kHurtSteps = 10;
constexpr double kCell = 32;
constexpr double kPushSpeed = 4;
constexpr double kPushSlowdown = 0.25;
constexpr int kDeathBones = 10;
constexpr int kPushBones = 5;
constexpr double kMarkRise = 48;  // the debug "!" floats this far above the origin

void shed(int kind, int count, const Instance& self) {
    for (int i = 0; i < count; ++i) instance_create(self.x, self.y, kind);
}

// The centre of the 32-pixel cell that holds a coordinate.
double cell_centre(double v) { return div(v, kCell) * kCell + kCell / 2; }

}  // namespace

// ---- Shared by both kinds ------------------------------------------------------------

void skeleton_set_up(Instance& self, double hit_points) {
    self[hp] = hit_points;
    self[hit_delay] = 0;
    self[walk_speed_original] = kWalkSpeed;
    self[movement_direction] = -1;
    self[move_speed] = 0;
    self[friction_enabled] = 1;
    self[is_pushed] = 0;
    self[push_speed] = kPushSpeed;
    self[push_slowdown] = kPushSlowdown;
    self[push_direction] = -1;
    self[spotted] = 0;
}

void skeleton_chase_planner(Instance& self, double walk_speed) {
    if (self[hit_delay]) return;
    const double px = of(obj_player).x, py = of(obj_player).y;
    const double distance = point_distance(px, py, self.x, self.y);
    const Value line = collision_line(self, self.x, self.y, px, py, obj_wall, false, true);
    const bool awake = !of(obj_randun_controller)[gen_loading].get() && distance < kSightRadius;
    bool plan = false;
    if (awake && !line && !self[spotted]) {
        self[spotted] = 1;
        plan = true;
    } else if (awake && std::trunc(self[spotted].real()) > 0) {
        plan = true;
    }
    if (!plan) return;
    // A failed search leaves a running path to go on.
    if (mp_grid_path(global.GRID, self[path], self.x, self.y, cell_centre(px), cell_centre(py), true))
        path_start(self, self[path], walk_speed, 0, false);
}

void skeleton_move(Instance& self) {
    self.depth = -self.y;
    if (!self[is_pushed]) {
        if (!self[hit_delay]) {
            if (!truth(self.alarm[1])) self.alarm[1] = kPlannerSteps;
        } else {
            self.alarm[1] = 0;
        }
    } else {
        self[movement_direction] = self[push_direction];
        self[move_speed] = max(0, self[move_speed].real() - self[push_slowdown].real());
        if (self[move_speed].real() <= 0) {
            self[is_pushed] = 0;
            self[push_direction] = -1;
        }
    }
    // Blocked with no slide: the knock-back ends next step.
    if (movement_and_collision(self, self[movement_direction], self[move_speed], obj_wall) && self[friction_enabled])
        self[move_speed] = 0;
}

void skeleton_damage(Instance& self, int hurt_steps) {
    path_end(self);
    self[hit_delay] = 1;
    self.alarm[0] = hurt_steps;
    self[hp] -= 1;
    if (self[hp].real() <= 0) {
        shed(obj_bone, kDeathBones, self);
        shed(obj_skull, 1, self);
        shed(obj_ribcage, 1, self);
        of(obj_persistent)[skeletons] += 1;
        // The rest of the step still runs on the destroyed skeleton.
        instance_destroy(self);
    }
}

void skeleton_push_start(Instance& self) {
    shed(obj_bone, kPushBones, self);
    self[is_pushed] = 1;
    self[push_direction] = point_direction(of(obj_player).x, of(obj_player).y, self.x, self.y);
    self[move_speed] = self[push_speed];
}

void skeleton_draw_body(Instance& self) {
    if (self[hit_delay])
        draw_sprite_ext(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                        self.image_angle, make_colour_rgb(233, 105, 152), 1);
    else
        draw_self(self);
}

// ---- obj_skeleton ------------------------------------------------------------------

void obj_skeleton_Create_0(Instance& self, Instance& other) {
    skeleton_set_up(self, kHitPoints);
    self.image_speed = kImageSpeed;
    self[path] = path_add();
    const int shadow = instance_create(self.x, self.y, obj_skeleton_shadow);
    with(shadow, [&](Instance& s) { s[par_skel] = self.id; });
}

void obj_skeleton_Alarm_1(Instance& self, Instance& other) {
    skeleton_chase_planner(self, self[walk_speed_original].real());
}

// The hurt time is over: the next touch does damage again.
void obj_skeleton_Alarm_0(Instance& self, Instance& other) { self[hit_delay] = 0; }

void obj_skeleton_Step_0(Instance& self, Instance& other) {
    skeleton_move(self);

    const bool touched =
        place_meeting(self, self.x, self.y, obj_sword_hit) || place_meeting(self, self.x, self.y, obj_cu_bullet);
    if (touched && !self[hit_delay]) {
        // A hit from out of sight still makes it chase.
        self[spotted] = 1;
        skeleton_damage(self, kHurtSteps);
    }
    if (touched && !self[is_pushed]) skeleton_push_start(self);

    // Straight up or down keeps the facing it had.
    const double facing = self[is_pushed] ? mod(self[push_direction].real(), 360) : self.direction;
    if (facing > 90 && facing < 270)
        self.image_xscale = -1;
    else if (facing < 90 || facing > 270)
        self.image_xscale = 1;

    if (self.path_index != -1) {
        self.sprite_index = spr_skeleton_run;
    } else {
        self.sprite_index = spr_skeleton_idle;
        self.image_index = 0;
    }
}

void obj_skeleton_Draw_0(Instance& self, Instance& other) {
    if (global.DEBUG) {
        draw_path(self[path], self.x, self.y, true);
        draw_circle(self.x, self.y, kSightRadius, true);
        draw_sprite(self.mask_index, 0, self.x, self.y);
        if (self[spotted]) draw_text(self.x, self.y - kMarkRise, "!");
    }
    if (culled_draw_visible(self)) draw_self(self);
    skeleton_draw_body(self);
}

}  // namespace vintra
