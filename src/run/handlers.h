// The game's handlers, by object kind, as the registration record binds them.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

// Run state and start-up.
void obj_persistent_Create_0(Instance& self, Instance& other);
void obj_persistent_Step_0(Instance& self, Instance& other);

}  // namespace vintra
