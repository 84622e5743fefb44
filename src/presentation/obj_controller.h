// obj_controller: the dungeon room's game flow and presentation state (its
// create and step handlers), the overlays over view 0 (its draw handler) and
// the play-time padding script string_zeroes.
#pragma once

#include "engine_api/api.h"

namespace vintra {

void obj_controller_Create_0(Instance& self, Instance& other);
void obj_controller_Step_0(Instance& self, Instance& other);
void obj_controller_Draw_0(Instance& self, Instance& other);

// The text of `value` with "0" put in front until it is `width` characters
// long; a text already that long or longer comes back unchanged.
Value string_zeroes(const Value& value, const Value& width, SourceLocation loc = SourceLocation::current());

Value* gml_Script_string_zeroes(Instance& self, Instance& other, Value* result, int argc, const Value* argv);

}  // namespace vintra
