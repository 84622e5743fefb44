// The plant enemy's handlers, as the registration record binds them: the
// plant (obj_cu_base), its fruit (obj_cu_fruit) and the fruit's bullets
// (obj_cu_bullet).
#pragma once

#include "engine_api/instance.h"

namespace vintra {

void obj_cu_base_Create_0(Instance& self, Instance& other);
void obj_cu_base_Step_0(Instance& self, Instance& other);
void obj_cu_base_Draw_0(Instance& self, Instance& other);

void obj_cu_fruit_Create_0(Instance& self, Instance& other);
void obj_cu_fruit_Alarm_0(Instance& self, Instance& other);
void obj_cu_fruit_Step_0(Instance& self, Instance& other);

void obj_cu_bullet_Create_0(Instance& self, Instance& other);
void obj_cu_bullet_Step_0(Instance& self, Instance& other);

}  // namespace vintra
