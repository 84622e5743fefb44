// The windowed platform: plays the game in an SDL2 window.
#pragma once

#include "engine_api/registration.h"

namespace vintra::sdl2 {

// Plays the game until it ends; returns the exit status (0 when the game has
// ended, 1 after a run-time or asset error, 2 when no window can be opened).
int run_window(RegisterFunction register_game);

}  // namespace vintra::sdl2
