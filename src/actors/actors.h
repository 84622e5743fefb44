// The actors' handlers and shared scripts, as the registration record binds them.
#pragma once

#include "engine_api/api.h"

namespace vintra {

// ---- Movement and collision ----------------------------------------------------

// Moves the calling actor `speed` pixels in `direction` (-1: not at all) against
// every instance of `kind`, sliding 45 degrees along what it runs into, then
// frees it if it is still stuck. 1 when it was blocked on both sides, else 0.
Value movement_and_collision(Instance& self, const Value& direction, const Value& speed, const Value& kind,
                             SourceLocation loc = SourceLocation::current());
// Frees a stuck actor onto the first free spot of widening rings around it;
// gives the ring counter after the search (1 when it was not stuck).
Value wall_escape(Instance& self, const Value& kind, const Value& step, SourceLocation loc = SourceLocation::current());
// place_meeting at the rounded point.
Value place_meeting_round(Instance& self, const Value& x, const Value& y, const Value& kind,
                          SourceLocation loc = SourceLocation::current());

Value* gml_Script_movement_and_collision(Instance& self, Instance& other, Value* result, int argc, const Value* argv);
Value* gml_Script_wall_escape(Instance& self, Instance& other, Value* result, int argc, const Value* argv);
Value* gml_Script_place_meeting_round(Instance& self, Instance& other, Value* result, int argc, const Value* argv);

// ---- The player ------------------------------------------------------------------

void obj_player_Create_0(Instance& self, Instance& other);
void obj_player_Alarm_0(Instance& self, Instance& other);
void obj_player_Step_2(Instance& self, Instance& other);
void obj_player_Step_0(Instance& self, Instance& other);
void obj_player_Draw_0(Instance& self, Instance& other);

}  // namespace vintra
