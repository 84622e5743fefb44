// The lighting layer: a room-sized surface of darkness with pools of light
// at the camera's focus, the ladders and the player, laid over the room.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

void obj_lighting_Create_0(Instance& self, Instance& other);
void obj_lighting_Step_0(Instance& self, Instance& other);
void obj_lighting_Other_5(Instance& self, Instance& other);
void obj_lighting_Draw_0(Instance& self, Instance& other);

}  // namespace vintra
