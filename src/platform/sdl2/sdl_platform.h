// The SDL2 platform: the window and its frame, the frame pacing, and the
// keyboard, mouse and first gamepad.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace vintra::sdl2 {

// Throws what failed, with SDL's reason.
[[noreturn]] void fail(const char* what);

// With no display SDL falls back on drivers that show nothing (offscreen,
// dummy): unless the user names a driver, ask only for those that open a
// window. False when there is none.
bool choose_video_drivers();

// How the finished frame reaches the window: through SDL's renderer (a GPU
// scales it), or scaled by our own code into the window's surface.
enum class Presentation { Renderer, Surface };

// The renderer where it runs on real hardware; the surface where it would be
// a software GL or where there is none. SDL_RENDER_DRIVER decides when it is
// set ("software" is our own scaler). Call it before SDL's video starts: it
// asks a child process, so that a software GL never loads into the game.
Presentation choose_presentation();

class SdlPlatform : public engine::Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window at the first room's port size, never smaller than the
    // GUI size, which is what the mouse maps to until the first frame is shown.
    void open(int width, int height, int gui_width, int gui_height, Presentation presentation);
    Presentation presentation() const { return renderer_ ? Presentation::Renderer : Presentation::Surface; }

    void poll(int64_t frame, engine::Input& input) override;
    bool wants_pixels(int64_t frame) override;
    void present(int64_t frame, const engine::Image& image) override;
    void pace(double room_speed) override;
    bool close_requested() override { return close_requested_; }
    void set_caption(const std::string& caption) override { caption_ = caption; }
    void set_fullscreen(bool full) override;
    bool fullscreen() const override { return fullscreen_; }
    void set_cursor(int cursor) override;
    void display_reset(bool vsync) override;
    void vibrate(float left, float right) override;

private:
    using Time = std::chrono::steady_clock::time_point;

    void create_renderer();
    void measure_refresh();
    // The window keeps at least the frame's size, outside fullscreen.
    void floor_window_size();
    void output_size(int& w, int& h) const;
    // Where the frame lies in the window's drawable area: whole scale, centred.
    SDL_Rect frame_rect() const;
    void present_renderer(const engine::Image& image);
    void present_surface(const engine::Image& image);
    void report_mouse(engine::Input& input) const;
    void pad_added(int device, engine::Input& input);
    void pad_removed(SDL_JoystickID id, engine::Input& input);
    void pad_axis(int axis, int16_t value, engine::Input& input) const;
    void release_pad(engine::Input& input) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int frame_w_ = 0, frame_h_ = 0;  // the frame on show, in GUI pixels
    // The surface path: the surface size the bars were painted for, whether
    // the whole window must be sent again, and one row of the frame packed
    // and then scaled (where the display crops it).
    int barred_w_ = 0, barred_h_ = 0;
    bool resend_window_ = true;
    std::vector<uint32_t> packed_row_;
    std::vector<uint8_t> scaled_row_;

    std::string caption_ = "Vintra";
    std::string shown_caption_;
    bool fullscreen_ = false;
    bool cursor_shown_ = true;
    bool vsync_ = false;
    bool close_requested_ = false;

    // Pacing: frame n of a run at one room speed is due at origin + n / speed.
    Time pace_origin_{};
    Time deadline_{};
    int64_t paced_frames_ = 0;
    double paced_speed_ = 0;
    bool at_cap_ = true;  // running at the highest speed: shown only at the refresh
    Time last_chosen_{};  // when the last frame to be shown was chosen
    std::chrono::nanoseconds refresh_{};  // the display's refresh interval

    int mouse_x_ = 0, mouse_y_ = 0;  // window coordinates
    bool mouse_seen_ = false;

    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID pad_id_ = -1;
    bool rumbling_ = false;
};

}  // namespace vintra::sdl2
