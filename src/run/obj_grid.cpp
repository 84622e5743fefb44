// obj_grid: builds the floor's path grid GRID over the finished wall blocks,
// for the skeletons' route searches.
#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/handlers.h"

namespace vintra {

void obj_grid_Create_0(Instance& self, Instance& other) {
    // The previous floor's grid is used by nobody any more: release it, so
    // grids do not pile up from floor to floor.
    mp_grid_destroy(global.GRID);
    global.GRID = mp_grid_create(0, 0, div(room_width(), 32), div(room_height(), 32), 32, 32);
    mp_grid_add_instances(global.GRID, obj_wall, false);
}

void obj_grid_Other_3(Instance& self, Instance& other) { mp_grid_destroy(global.GRID); }

}  // namespace vintra
