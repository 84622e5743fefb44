// The aiming cursor and the input-mode decision, as the registration record binds them.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

void obj_cursor_Create_0(Instance& self, Instance& other);
void obj_cursor_Alarm_0(Instance& self, Instance& other);
void obj_cursor_Step_1(Instance& self, Instance& other);
void obj_cursor_Step_0(Instance& self, Instance& other);
void obj_cursor_Draw_64(Instance& self, Instance& other);
void obj_cursor_Draw_0(Instance& self, Instance& other);

}  // namespace vintra
