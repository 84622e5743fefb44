// The window: opening it, showing each finished frame at a whole scale,
// letterboxed, and pacing the frames to the room speed.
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

// Floor generation raises the room speed to this: run as fast as the machine can.
constexpr double kUnpacedSpeed = 9999;

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + " (SDL: " + SDL_GetError() + ")");
}

// With no display SDL falls back on drivers that show nothing (offscreen,
// dummy): unless the user names a driver, ask only for those that open a
// window. False when there is none.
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

}  // namespace

SdlPlatform::~SdlPlatform() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlPlatform::open(int width, int height, int gui_width, int gui_height) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(width, 1), std::max(height, 1), flags);
    if (!window_) fail("cannot open the window");
    set_window_icon(window_, engine::world().assets().icon);
    shown_caption_ = caption_;
    // The game reads keys, never text: no input method between them and the game.
    SDL_StopTextInput();
    frame_w_ = gui_width;
    frame_h_ = gui_height;
    measure_refresh();
    create_renderer();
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

SDL_Rect SdlPlatform::frame_rect() const {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    int w = std::max(frame_w_, 1), h = std::max(frame_h_, 1);
    // A window smaller than the frame shows its middle at one to one.
    int scale = std::max(1, std::min(out_w / w, out_h / h));
    return {(out_w - w * scale) / 2, (out_h - h * scale) / 2, w * scale, h * scale};
}

// Paced frames are all shown. Unpaced ones are shown no more often than the
// display refreshes, and only those get drawn. The interval counts from when
// a frame was chosen, so drawing and showing it take nothing off the rate.
bool SdlPlatform::wants_pixels(int64_t frame) {
    Time now = steady_clock::now();
    if (unpaced_ && now - last_chosen_ < refresh_) return false;
    last_chosen_ = now;
    return true;
}

void SdlPlatform::present(int64_t frame, const engine::Image& image) {
    if (!window_ || image.width <= 0 || image.height <= 0) return;
    if (!texture_ || image.width != frame_w_ || image.height != frame_h_) {
        if (texture_) SDL_DestroyTexture(texture_);
        // 0xAABBGGRR pixels: a packed format reads the same on any byte order.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                     image.width, image.height);
        if (!texture_) fail("cannot make the frame texture");
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        frame_w_ = image.width;
        frame_h_ = image.height;
    }
    SDL_UpdateTexture(texture_, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst = frame_rect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    // The game sets its caption every step; the window takes it with the frames it shows.
    if (caption_ != shown_caption_) {
        SDL_SetWindowTitle(window_, caption_.c_str());
        shown_caption_ = caption_;
    }
}

// Frame n at one room speed is due at origin + n / speed, so rounding never
// adds up to drift.
void SdlPlatform::pace(double room_speed) {
    Time now = steady_clock::now();
    if (room_speed >= kUnpacedSpeed || !(room_speed > 0)) {
        unpaced_ = true;
        return;
    }
    duration<double> period(1.0 / room_speed);
    // A new speed, or more than a frame behind (a stall, a dragged window):
    // start again from now rather than rush to catch up.
    if (unpaced_ || room_speed != paced_speed_ || now - deadline_ > period) {
        pace_origin_ = now;
        paced_speed_ = room_speed;
        paced_frames_ = 0;
    }
    unpaced_ = false;
    ++paced_frames_;
    deadline_ = pace_origin_ + duration_cast<steady_clock::duration>(period * static_cast<double>(paced_frames_));
    std::this_thread::sleep_until(deadline_);
}

void SdlPlatform::set_fullscreen(bool full) {
    if (window_ && full != fullscreen_) SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullscreen_ = full;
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
                          world.renderer().gui_width(), world.renderer().gui_height());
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
