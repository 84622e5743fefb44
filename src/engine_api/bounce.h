// Bouncing off solid instances: the motion of an instance that is about to
// run into one is turned back before the engine moves it.
#pragma once

#include "engine_api/instance.h"

namespace vintra {

// Looks one move ahead (the instance's speed along its direction) horizontally,
// vertically and diagonally: a blocked horizontal move reverses the horizontal
// part of the motion, a blocked vertical move the vertical part, and a move
// blocked only diagonally both. `direction` follows the new motion; `speed`
// stays. Only the simple bounce exists: asking for the advanced one is a
// run-time error.
void move_bounce_solid(Instance& self, bool advanced);

}  // namespace vintra
