// The floor exits: the up ladder (obj_ladder) where the floor starts, which
// ends the game, with its shadow (obj_ladder_shadow); and the down ladder
// (obj_ladder_down), which opens once no skeleton is left and carries the
// run's health, flowers and floor number into the next floor.
#include <cmath>

#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/handlers.h"
#include "run/view_scripts.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kAbovePlayer = 8;  // the up ladder stands this far above the player
constexpr double kLadderHeight = 128;
constexpr double kHalfWidth = 8;
constexpr double kLean = 16;  // the top leans by 1/16 of the distance from the view centre
constexpr int kClosedFrame = 0, kOpenFrame = 1;

// The use input: the right mouse button or the lower left shoulder button,
// pressed in this step; holding either does not repeat it.
bool use_pressed() { return mouse_check_button_pressed(mb_right) || gamepad_button_check_pressed(0, gp_shoulderlb); }

// The ladders' flags are tested by their whole part.
bool whole_true(const Value& v) { return std::trunc(v.real()) > 0; }

}  // namespace

void obj_ladder_Create_0(Instance& self, Instance& other) {
    self.x = static_cast<float>(of(obj_player).x.get());
    self.y = static_cast<float>(of(obj_player).y.get() - kAbovePlayer);
    self[colliding] = 0;
    // The shadow stays where it is made; the ladder never moves.
    instance_create(self.x, self.y, obj_ladder_shadow);
}

void obj_ladder_Step_0(Instance& self, Instance& other) {
    self.depth = -self.y;
    self[colliding] = place_meeting(self, self.x, self.y, obj_player);
    if (use_pressed() && whole_true(self[colliding])) game_end();
}

// The ladder leans away from the centre of the view, its foot fixed.
void obj_ladder_Draw_0(Instance& self, Instance& other) {
    if (!culled_draw_visible(self)) return;
    double cx = view_xview[0] + view_wview[0] / 2;
    double cy = view_yview[0] + view_hview[0] / 2;
    double x = self.x, y = self.y;
    double dx = (x - cx) / kLean, dy = (y - cy) / kLean;
    draw_sprite_pos(spr_ladder, 0, x - kHalfWidth + dx, y - kLadderHeight + dy, x + kHalfWidth + dx,
                    y - kLadderHeight + dy, x + kHalfWidth, y, x - kHalfWidth, y, 1);
}

void obj_ladder_shadow_Draw_0(Instance& self, Instance& other) {
    if (culled_draw_visible(self)) draw_self(self);
}

void obj_ladder_down_Create_0(Instance& self, Instance& other) {
    self.image_speed = 0;
    self.image_index = kClosedFrame;
    self[can_warp] = 0;
    self[colliding] = 0;
}

void obj_ladder_down_Step_0(Instance& self, Instance& other) {
    // Not latched: a skeleton created later closes it again.
    if (!instance_exists(par_enemy_common)) {
        self[can_warp] = 1;
        self.image_index = kOpenFrame;
    } else {
        self[can_warp] = 0;
        self.image_index = kClosedFrame;
    }
    self[colliding] = place_meeting(self, self.x, self.y, obj_player);
    if (use_pressed() && whole_true(self[colliding]) && whole_true(self[can_warp])) {
        of(obj_persistent)[hp] = of(obj_player)[hp].get();
        of(obj_persistent)[flowers] = of(obj_player)[flowers].get();
        of(obj_persistent)[floors] = of(obj_player)[floors].get() + 1;
        room_restart();
    }
}

void obj_ladder_down_Draw_0(Instance& self, Instance& other) {
    if (culled_draw_visible(self)) draw_self(self);
}

}  // namespace vintra
