// The window: opening it, keeping it at least the frame's size, and pacing
// the frames to the room speed.
#include "platform/sdl2/window.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "engine/draw.h"
#include "engine/world.h"
#include "engine_api/api.h"
#include "platform/sdl2/icon.h"
#include "platform/sdl2/sdl_platform.h"

namespace vintra::sdl2 {
namespace {

using namespace std::chrono;

// Floor generation raises the room speed to this, the highest: the window
// steps up to so many frames a second and shows as many as the display refreshes.
constexpr double kMaxSpeed = 9999;
// A sleep ends up to some 60 us late; the last of a wait is spent yielding, so
// that even the highest speed keeps its deadlines.
constexpr auto kSleepMargin = microseconds(100);

}  // namespace

void fail(const char* what) {
    throw std::runtime_error(std::string(what) + " (SDL: " + SDL_GetError() + ")");
}

bool choose_video_drivers() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        // Without its runtime directory Wayland cannot be reached, and its library would say so on stderr.
        if (name == "wayland" && !SDL_getenv("XDG_RUNTIME_DIR") && !SDL_getenv("WAYLAND_SOCKET")) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    if (list.empty()) {
        SDL_SetError("no video driver that opens a window");
        return false;
    }
    return SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str()) == SDL_TRUE;
}

SdlPlatform::~SdlPlatform() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlPlatform::open(int width, int height, int gui_width, int gui_height, Presentation presentation) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    frame_w_ = std::max(gui_width, 1);
    frame_h_ = std::max(gui_height, 1);
    window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(width, frame_w_), std::max(height, frame_h_), flags);
    if (!window_) fail("cannot open the window");
    set_window_icon(window_, engine::world().assets().icon);
    shown_caption_ = caption_;
    // The game reads keys, never text: no input method between them and the game.
    SDL_StopTextInput();
    floor_window_size();
    measure_refresh();
    // The surface must be the display's own (SDL would otherwise make one of
    // GL); where there is none, the renderer shows the frame.
    if (presentation == Presentation::Surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (presentation == Presentation::Renderer || !SDL_GetWindowSurface(window_)) create_renderer();
}

void SdlPlatform::floor_window_size() {
    SDL_SetWindowMinimumSize(window_, frame_w_, frame_h_);
    if (fullscreen_) return;
    // Without a window manager to keep to the minimum, a smaller window is set back.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w < frame_w_ || h < frame_h_) SDL_SetWindowSize(window_, std::max(w, frame_w_), std::max(h, frame_h_));
}

// A display that does not tell its rate is taken for 60 Hz.
void SdlPlatform::measure_refresh() {
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(window_);
    int hz = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0
                 ? mode.refresh_rate
                 : 60;
    refresh_ = nanoseconds(1'000'000'000 / hz);
}

// SDL's renderer only scales our finished frame, so any back end will do.
void SdlPlatform::create_renderer() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = SDL_CreateRenderer(window_, -1, vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer_) fail("cannot draw to the window");
}

// Frames below the highest speed are all shown. At the highest they are
// shown no more often than the display refreshes, and only those get drawn.
// The interval counts from when a frame was chosen, so drawing and showing it
// take nothing off the rate.
bool SdlPlatform::wants_pixels(int64_t frame) {
    Time now = steady_clock::now();
    if (at_cap_ && now - last_chosen_ < refresh_) return false;
    last_chosen_ = now;
    return true;
}

// Frame n at one room speed is due at origin + n / speed, so rounding never
// adds up to drift.
void SdlPlatform::pace(double room_speed) {
    Time now = steady_clock::now();
    if (!(room_speed > 0) || room_speed > kMaxSpeed) room_speed = kMaxSpeed;
    duration<double> period(1.0 / room_speed);
    // A new speed, or more than a frame behind (a stall, a dragged window):
    // start again from now rather than rush to catch up.
    if (room_speed != paced_speed_ || now - deadline_ > period) {
        pace_origin_ = now;
        paced_speed_ = room_speed;
        paced_frames_ = 0;
    }
    at_cap_ = room_speed == kMaxSpeed;
    ++paced_frames_;
    deadline_ = pace_origin_ + duration_cast<steady_clock::duration>(period * static_cast<double>(paced_frames_));
    if (deadline_ - now > kSleepMargin) std::this_thread::sleep_until(deadline_ - kSleepMargin);
    while (steady_clock::now() < deadline_) std::this_thread::yield();
}

void SdlPlatform::set_fullscreen(bool full) {
    if (window_ && full != fullscreen_) SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullscreen_ = full;
    if (window_ && !full) floor_window_size();
}

void SdlPlatform::set_cursor(int cursor) {
    bool show = cursor != cr_none;
    if (show == cursor_shown_) return;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    cursor_shown_ = show;
}

void SdlPlatform::display_reset(bool vsync) {
    if (vsync == vsync_) return;
    vsync_ = vsync;
    if (renderer_ && SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) != 0) create_renderer();
}

int run_window(RegisterFunction register_game) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    const Presentation presentation = choose_presentation();
    if (!choose_video_drivers() || SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "vintra: no display available (SDL: " << SDL_GetError()
                  << "); run it with --headless --frames N\n";
        return 2;
    }
    // Without it the game still plays by keyboard and mouse. It also reads
    // the user's pad mappings from SDL_GAMECONTROLLERCONFIG.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    int status = 0;
    {
        SdlPlatform platform;
        try {
            engine::World world(register_game, platform, {engine::ClockMode::Real, 0});
            world.start();
            const engine::View& view = world.views()[0];
            platform.open(static_cast<int>(view.port_w), static_cast<int>(view.port_h),
                          world.renderer().gui_width(), world.renderer().gui_height(), presentation);
            while (world.frame()) {
            }
        } catch (const engine::RuntimeError& e) {
            std::cerr << e.report();
            status = 1;
        } catch (const engine::AssetError& e) {
            std::cerr << "vintra: " << e.what() << "\n";
            status = 1;
        } catch (const std::exception& e) {
            std::cerr << "vintra: " << e.what() << "\n";
            status = 2;
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace vintra::sdl2
