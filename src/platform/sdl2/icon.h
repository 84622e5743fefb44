// The window's icon, from the asset data, so task bars and window switchers
// show the game's own picture.
#pragma once

#include <SDL.h>

#include "engine/assets.h"

namespace vintra::sdl2 {

// Gives the window the icon; a window manager that shows none ignores it.
void set_window_icon(SDL_Window* window, const engine::Image& icon);

}  // namespace vintra::sdl2
