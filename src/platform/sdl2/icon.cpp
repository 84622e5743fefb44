#include "platform/sdl2/icon.h"

namespace vintra::sdl2 {

void set_window_icon(SDL_Window* window, const engine::Image& icon) {
    // The asset data keeps bytes R, G, B, A in memory order: SDL's RGBA32. The
    // surface only borrows the pixels; SDL copies them into the window's icon.
    void* pixels = const_cast<uint32_t*>(icon.pixels.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, icon.width, icon.height, 32, icon.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace vintra::sdl2
