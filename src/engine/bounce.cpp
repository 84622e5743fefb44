// move_bounce_solid over the engine's solid-instance test.
#include "engine_api/bounce.h"

#include "engine/errors.h"
#include "engine_api/api.h"

namespace vintra {

void move_bounce_solid(Instance& self, bool advanced) {
    if (advanced) engine::raise("move_bounce_solid: the advanced bounce is not available");
    // Standing in a solid, the instance goes back to where the step found it.
    if (!place_free(self, self.x, self.y)) {
        self.x = self.xprevious;
        self.y = self.yprevious;
    }
    float hspeed = lengthdir_x(self.speed, self.direction);
    float vspeed = lengthdir_y(self.speed, self.direction);
    if (hspeed == 0 && vspeed == 0) return;
    bool x_blocked = !place_free(self, self.x + hspeed, self.y);
    bool y_blocked = !place_free(self, self.x, self.y + vspeed);
    if (!x_blocked && !y_blocked) {
        // Straight at a corner: neither part alone meets it, so both turn back.
        if (place_free(self, self.x + hspeed, self.y + vspeed)) return;
        x_blocked = y_blocked = true;
    }
    if (x_blocked) hspeed = -hspeed;
    if (y_blocked) vspeed = -vspeed;
    self.direction = point_direction(0, 0, hspeed, vspeed);
}

}  // namespace vintra
