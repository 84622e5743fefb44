// The skeletons, as the registration record binds them: obj_skeleton, the
// melee enemy, and obj_skeleton_old, its earlier form; and the pieces of
// behaviour the two kinds share.
#pragma once

#include "engine_api/api.h"

namespace vintra {

// ---- obj_skeleton ------------------------------------------------------------------

void obj_skeleton_Create_0(Instance& self, Instance& other);
void obj_skeleton_Alarm_1(Instance& self, Instance& other);
void obj_skeleton_Alarm_0(Instance& self, Instance& other);
void obj_skeleton_Step_0(Instance& self, Instance& other);
void obj_skeleton_Draw_0(Instance& self, Instance& other);

// ---- obj_skeleton_old --------------------------------------------------------------

void obj_skeleton_old_Create_0(Instance& self, Instance& other);
void obj_skeleton_old_Alarm_1(Instance& self, Instance& other);
void obj_skeleton_old_Alarm_0(Instance& self, Instance& other);
void obj_skeleton_old_Step_0(Instance& self, Instance& other);
void obj_skeleton_old_Draw_0(Instance& self, Instance& other);

// ---- Shared by both kinds ------------------------------------------------------------

// The variables every skeleton starts with, at `hit_points`.
void skeleton_set_up(Instance& self, double hit_points);
// The chase planner: a first sighting needs a clear line to the player, a
// spotted skeleton chases whenever the player is near; either plans a route
// to the centre of the player's cell and walks it at `walk_speed`.
void skeleton_chase_planner(Instance& self, double walk_speed);
// How every step begins: depth, then the planner's timer or the knock-back,
// then the move against the wall blocks.
void skeleton_move(Instance& self);
// A damaging hit: the path stops, the skeleton is hurt for `hurt_steps` and
// loses a hit point; the last one leaves debris and counts the kill.
void skeleton_damage(Instance& self, int hurt_steps);
// A touch that finds the skeleton not pushed sheds bones and pushes it away
// from the player.
void skeleton_push_start(Instance& self);
// The skeleton itself, in the hurt tint while hurt.
void skeleton_draw_body(Instance& self);

}  // namespace vintra
