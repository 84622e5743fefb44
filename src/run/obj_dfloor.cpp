// obj_dfloor, the floor marker: stands on a carved cell while the floor is
// generated and keeps the cell's floor tile matching the cell above it.
#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/handlers.h"

namespace vintra {

using enum Var;

void obj_dfloor_Create_0(Instance& self, Instance& other) { self[tile_size] = 32; }

void obj_dfloor_Step_0(Instance& self, Instance& other) {
    if (!instance_exists(obj_wall_handler) && !instance_exists(obj_floor_handler)) {
        instance_destroy(self);
        return;
    }
    self[tile] = tile_layer_find(10000, self.x, self.y);
    if (self[tile] != -1) tile_delete(static_cast<int>(self[tile].real()));
    // Plain floor under a carved cell; under an uncarved one the wall's lower edge shows.
    if (place_meeting(self, self.x, self.y - self[tile_size].real(), obj_dfloor))
        tile_add(ts_randuntest, 0, 0, 32, 32, self.x, self.y, 10000);
    else
        tile_add(ts_randuntest, 32, 0, 32, 32, self.x, self.y, 10000);
}

}  // namespace vintra
