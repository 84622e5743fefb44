// The shadow followers, as the registration record binds them. Each copies
// its owner's place and look every step and draws it as a flat silhouette.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

// The shadows that follow an owner by id: theirs is handed over right after
// they are made. obj_flower_shadow, obj_flower_gib_shadow, obj_skeleton_shadow,
// obj_bone_shadow, obj_cu_base_shadow, obj_cu_fruit_shadow, obj_cu_bullet_shadow.
void shadow_Create_0(Instance& self, Instance& other);

// Following: the player's and the sword's by kind, the rest by id.
void obj_player_shadow_Step_0(Instance& self, Instance& other);
void obj_sword_shadow_Step_0(Instance& self, Instance& other);
// obj_flower_shadow and obj_skeleton_shadow: mirrored downward at half height.
void standing_shadow_Step_0(Instance& self, Instance& other);
void obj_cu_base_shadow_Step_0(Instance& self, Instance& other);
// obj_flower_gib_shadow and obj_bone_shadow: turn and fade with the piece.
void debris_shadow_Step_0(Instance& self, Instance& other);
// obj_cu_fruit_shadow and obj_cu_bullet_shadow: turn and fade with the missile.
void missile_shadow_Step_0(Instance& self, Instance& other);

// Drawing: the player's, the sword's, the fruit's and the bullets' always.
void shadow_Draw_0(Instance& self, Instance& other);
// The flower's, the skeleton's and the debris' only while on screen.
void culled_shadow_Draw_0(Instance& self, Instance& other);
// The plant's: its base, its swaying stalk and, while it hangs, its fruit.
void obj_cu_base_shadow_Draw_0(Instance& self, Instance& other);

}  // namespace vintra
