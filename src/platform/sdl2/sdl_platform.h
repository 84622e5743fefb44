// The SDL2 platform: the window and its frame, the frame pacing, and the
// keyboard, mouse and first gamepad.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/platform.h"

namespace vintra::sdl2 {

class SdlPlatform : public engine::Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window at the first room's port size; the GUI size is what
    // the mouse maps to until the first frame is shown.
    void open(int width, int height, int gui_width, int gui_height);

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
    // Where the frame lies in the window's drawable area: whole scale, centred.
    SDL_Rect frame_rect() const;
    void report_mouse(engine::Input& input) const;
    void pad_added(int device, engine::Input& input);
    void pad_removed(SDL_JoystickID id, engine::Input& input);
    void pad_axis(int axis, int16_t value, engine::Input& input) const;
    void release_pad(engine::Input& input) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int frame_w_ = 0, frame_h_ = 0;  // the frame on show, in GUI pixels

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
    bool unpaced_ = true;
    Time last_chosen_{};  // when the last frame to be shown was chosen
    std::chrono::nanoseconds refresh_{};  // the display's refresh interval

    int mouse_x_ = 0, mouse_y_ = 0;  // window coordinates
    bool mouse_seen_ = false;

    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID pad_id_ = -1;
    bool rumbling_ = false;
};

}  // namespace vintra::sdl2
