// The sword and its swing arc, as the registration record binds them.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

void obj_sword_Create_0(Instance& self, Instance& other);
void obj_sword_Alarm_0(Instance& self, Instance& other);
void obj_sword_Step_0(Instance& self, Instance& other);
void obj_sword_Draw_0(Instance& self, Instance& other);

void obj_sword_hit_Alarm_0(Instance& self, Instance& other);
void obj_sword_hit_Step_0(Instance& self, Instance& other);
void obj_sword_hit_Draw_0(Instance& self, Instance& other);

}  // namespace vintra
