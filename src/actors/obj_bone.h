// Flying debris, as the registration record binds it: the bone pieces a hit
// skeleton sheds (obj_bone, obj_skull, obj_ribcage) and, with them, every
// piece's flight, which the flower's petals (obj_flower_gib) share.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

// Sets a new piece flying away from the player and hands it its shadow of
// `shadow_kind`. A petal keeps one of its two frames instead of animating.
void launch_debris(Instance& self, int shadow_kind, bool petal);

// obj_bone, obj_skull and obj_ribcage: a bone piece with its obj_bone_shadow.
void obj_bone_Create_0(Instance& self, Instance& other);
// Every debris kind: spin, slow down, fade, and go at a wall or when nearly still.
void debris_Step_0(Instance& self, Instance& other);

}  // namespace vintra
