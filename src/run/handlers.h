// The game's handlers, by object kind, as the registration record binds them.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

// Run state and start-up.
void obj_persistent_Create_0(Instance& self, Instance& other);
void obj_persistent_Step_0(Instance& self, Instance& other);

// Floor generation: the flags, the walker, the markers, the wall pass, the
// wall blocks and the path grid.
void obj_randun_controller_Create_0(Instance& self, Instance& other);
void obj_randun_controller_Step_0(Instance& self, Instance& other);
void obj_floor_handler_Create_0(Instance& self, Instance& other);
void obj_floor_handler_Step_0(Instance& self, Instance& other);
void obj_dfloor_Create_0(Instance& self, Instance& other);
void obj_dfloor_Step_0(Instance& self, Instance& other);
void obj_wall_handler_Create_0(Instance& self, Instance& other);
void obj_wall_handler_Step_0(Instance& self, Instance& other);
void obj_wall_Draw_0(Instance& self, Instance& other);
void obj_grid_Create_0(Instance& self, Instance& other);
void obj_grid_Other_3(Instance& self, Instance& other);

// Floor exits: the up ladder and its shadow, the down ladder.
void obj_ladder_Create_0(Instance& self, Instance& other);
void obj_ladder_Step_0(Instance& self, Instance& other);
void obj_ladder_Draw_0(Instance& self, Instance& other);
void obj_ladder_shadow_Draw_0(Instance& self, Instance& other);
void obj_ladder_down_Create_0(Instance& self, Instance& other);
void obj_ladder_down_Step_0(Instance& self, Instance& other);
void obj_ladder_down_Draw_0(Instance& self, Instance& other);

}  // namespace vintra
