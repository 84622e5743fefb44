// obj_persistent: the run state that survives every floor (health, flowers,
// floor number, kills) and the play-time clock; it also starts the game by
// moving on from rm_init to the dungeon room.
#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/handlers.h"

namespace vintra {

using enum Var;

void obj_persistent_Create_0(Instance& self, Instance& other) {
    global.DEBUG = 0;
    // The request does not end the handler: the run state is set before the room changes.
    room_goto_next();
    self[hp] = 25;
    self[flowers] = 0;
    self[floors] = 1;
    self[skeletons] = 0;
    self[per_timer] = 0;
    self[get_timer_old] = get_timer();
    self[seconds] = 0;
    self[psec] = 0;
    self[pmin] = 0;
    self[phrs] = 0;
}

// The play-time clock; it stops while the player is dead.
void obj_persistent_Step_0(Instance& self, Instance& other) {
    if (of(obj_player)[hp].get()) self[per_timer] = get_timer() - self[get_timer_old].real();
    self[seconds] = floor(self[per_timer].real() / 1000000);
    self[psec] = mod(self[seconds].real(), 60);
    self[pmin] = mod(div(self[seconds].real(), 60), 60);
    self[phrs] = div(self[seconds].real(), 3600);
}

}  // namespace vintra
