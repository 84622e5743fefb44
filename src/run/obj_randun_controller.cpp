// obj_randun_controller: publishes the generation flags, gen_loading (1 while
// a floor walker or a wall pass exists) and gen_timer (microseconds spent
// generating this floor).
#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/handlers.h"

namespace vintra {

using enum Var;

void obj_randun_controller_Create_0(Instance& self, Instance& other) {
    self[gen_timer] = 0;
    self[gen_loading] = 1;
}

void obj_randun_controller_Step_0(Instance& self, Instance& other) {
    if (instance_exists(obj_floor_handler) || instance_exists(obj_wall_handler)) {
        self[gen_loading] = 1;
        self[gen_timer] += delta_time();
    } else {
        self[gen_loading] = 0;
    }
}

}  // namespace vintra
