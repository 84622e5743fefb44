// The game in a real SDL window on an X display (run under Xvfb): the window
// opens at view 0's port on the presentation the run expects
// (VINTRA_EXPECT_PRESENTATION), shows the dungeon room, maps the pointer
// through the frame, keeps at least the frame's size, and the keyboard, sent
// through the X server, steers the player.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "asset_ids.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "engine_api/api.h"
#include "platform/sdl2/sdl_platform.h"
#include "run/registration.h"

namespace vintra {
namespace {

using enum Var;

void xdotool(const std::string& args) {
    std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// How many of the window's pixels are not the frame at this scale and place
// on black bars: our own scaler writes them straight into the window's surface.
int misplaced_pixels(SDL_Surface* surface, const engine::Image& frame, int scale, int left, int top) {
    if (!surface || surface->format->BytesPerPixel != 4) return -1;
    int misplaced = 0;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            int fx = x - left, fy = y - top;
            uint32_t want = SDL_MapRGB(surface->format, 0, 0, 0);
            if (fx >= 0 && fy >= 0 && fx < frame.width * scale && fy < frame.height * scale) {
                uint32_t p = frame.pixels[static_cast<size_t>(fy / scale) * frame.width + fx / scale];
                want = SDL_MapRGB(surface->format, p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF);
            }
            uint32_t got = 0;
            std::memcpy(&got, static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                                  static_cast<size_t>(x) * 4,
                        4);
            misplaced += got != want;
        }
    return misplaced;
}

TEST(Window, OpensOnTheDungeonAndTheKeyboardSteersThePlayer) {
    const char* expected = std::getenv("VINTRA_EXPECT_PRESENTATION");
    ASSERT_NE(expected, nullptr) << "VINTRA_EXPECT_PRESENTATION names the path: surface or renderer";
    const sdl2::Presentation presentation = sdl2::choose_presentation();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        sdl2::SdlPlatform platform;
        engine::World w(register_game, platform, {engine::ClockMode::Real, 0});
        w.start();
        const engine::View& view = w.views()[0];
        platform.open(static_cast<int>(view.port_w), static_cast<int>(view.port_h), w.renderer().gui_width(),
                      w.renderer().gui_height(), presentation);
        EXPECT_EQ(platform.presentation(), std::string(expected) == "surface" ? sdl2::Presentation::Surface
                                                                               : sdl2::Presentation::Renderer);
        SDL_Window* window = SDL_GetWindowFromID(1);
        ASSERT_NE(window, nullptr);
        auto window_size = [&] {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            return std::pair(ww, wh);
        };
        EXPECT_EQ(window_size(), std::pair(1280, 720));

        auto run_for = [&](std::chrono::milliseconds t) {
            auto end = std::chrono::steady_clock::now() + t;
            while (std::chrono::steady_clock::now() < end) ASSERT_TRUE(w.frame());
        };
        // The floor is generated at full speed, then the room runs at 60 steps a second.
        for (int i = 0; i < 200000 && of(obj_randun_controller)[gen_loading].get(); ++i) ASSERT_TRUE(w.frame());
        ASSERT_EQ(w.room_speed(), 60);
        EXPECT_EQ(w.room(), rm_randuntest);
        run_for(std::chrono::milliseconds(200));

        Instance& player = *w.first(obj_player);
        const float x0 = player.x, y0 = player.y;
        xdotool("search --sync --name Vintra windowfocus --sync");
        xdotool("keydown Right");
        run_for(std::chrono::milliseconds(300));
        xdotool("keyup Right");
        run_for(std::chrono::milliseconds(100));
        const float x1 = player.x;
        xdotool("keydown s");
        run_for(std::chrono::milliseconds(300));
        xdotool("keyup s");
        run_for(std::chrono::milliseconds(100));
        // Walls may stop the player early; any step at all shows the key arrived.
        EXPECT_GE(x1, x0);
        EXPECT_GE(player.y, y0);
        EXPECT_TRUE(x1 > x0 || player.y > y0) << "the player did not move: " << x0 << "," << y0;

        // The frame at the largest whole scale, centred; a window asked for
        // less than the frame keeps the frame's size. The pointer maps through it.
        struct Case {
            int ask_w, ask_h;   // asked through the X server (0: as it is)
            int w, h;           // the window's size then
            int scale, left, top;  // the frame's place in it
            int px, py, gui_x, gui_y;  // a pointer position and where it lands in the GUI
        };
        const Case cases[] = {
            {0, 0, 1280, 720, 2, 0, 0, 641, 361, 320, 180},
            {700, 400, 700, 400, 1, 30, 20, 130, 70, 100, 50},
            {400, 240, 640, 360, 1, 0, 0, 100, 50, 100, 50},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
            if (c.ask_w)
                xdotool("search --name Vintra windowsize %1 " + std::to_string(c.ask_w) + " " + std::to_string(c.ask_h));
            xdotool("search --name Vintra mousemove --window %1 " + std::to_string(c.px) + " " + std::to_string(c.py));
            run_for(std::chrono::milliseconds(300));
            EXPECT_EQ(window_size(), std::pair(c.w, c.h));
            EXPECT_EQ(w.input().mouse_gui_x(), c.gui_x);
            EXPECT_EQ(w.input().mouse_gui_y(), c.gui_y);
            if (platform.presentation() == sdl2::Presentation::Surface) {
                EXPECT_EQ(misplaced_pixels(SDL_GetWindowSurface(window), w.renderer().frame_image(), c.scale, c.left,
                                           c.top),
                          0);
            }
        }
        xdotool("key F4");
        for (int i = 0; i < 120 && w.frame(); ++i) {
        }
    }
    SDL_Quit();
}

}  // namespace
}  // namespace vintra
