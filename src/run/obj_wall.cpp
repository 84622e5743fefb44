// obj_wall, the wall block: an invisible solid block on one cell that the
// actors collide with; drawn with its sprite only in debug mode.
#include "engine_api/api.h"
#include "run/handlers.h"

namespace vintra {

void obj_wall_Draw_0(Instance& self, Instance& other) {
    if (global.DEBUG) draw_self(self);
}

}  // namespace vintra
