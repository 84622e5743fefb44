// Flowers and their petals, as the registration record binds them: the
// pick-up (obj_flower) that the swing arc cuts, and the petals
// (obj_flower_gib) it bursts into, which fly like the other debris.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

void obj_flower_Create_0(Instance& self, Instance& other);
void obj_flower_Step_0(Instance& self, Instance& other);
void obj_flower_gib_Create_0(Instance& self, Instance& other);

// The draw of flowers and of every debris piece: the sprite as it stands,
// only while it is on screen.
void flower_and_debris_Draw_0(Instance& self, Instance& other);

}  // namespace vintra
