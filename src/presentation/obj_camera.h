// The camera (view 0 following the player's aim, screen shake, the decay of
// the colour split) and the colour split drawn over the finished frame.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

void obj_camera_Create_0(Instance& self, Instance& other);
void obj_camera_Alarm_0(Instance& self, Instance& other);
void obj_camera_Step_0(Instance& self, Instance& other);

// The colour split belongs to the controller's draw GUI layer.
void obj_controller_Draw_64(Instance& self, Instance& other);

}  // namespace vintra
