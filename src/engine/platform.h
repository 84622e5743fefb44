// What a platform gives the engine: input each frame, a place to show the
// finished frame, and the window's controls. The headless platform has no
// window; the SDL2 one opens one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets.h"

namespace vintra::engine {

class Input;

class Platform {
public:
    virtual ~Platform() = default;
    // Feeds the input of the frame about to run (frames count from 1).
    virtual void poll(int64_t frame, Input& input) = 0;
    // Whether the frame about to run must be drawn to pixels.
    virtual bool wants_pixels(int64_t frame) { return true; }
    // Shows a finished frame: view 0 with the draw GUI layer over it.
    virtual void present(int64_t frame, const Image& image) {}
    // Waits as the room speed asks (a window); returns at once headless.
    virtual void pace(double room_speed) {}
    virtual bool close_requested() { return false; }
    virtual void set_caption(const std::string& caption) {}
    virtual void set_fullscreen(bool full) { fullscreen_ = full; }
    virtual bool fullscreen() const { return fullscreen_; }
    virtual void set_cursor(int cursor) {}
    virtual void display_reset(bool vsync) {}
    virtual void vibrate(float left, float right) {}

private:
    bool fullscreen_ = false;
};

}  // namespace vintra::engine
