// The window's icon as the X server holds it (_NET_WM_ICON: width, height,
// then one 0xAARRGGBB word per pixel): the asset data's icon, pixel for pixel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw.h"
#include "engine/world.h"
#include "platform/sdl2/sdl_platform.h"
#include "run/registration.h"

// Last: Xlib's macros (None, Status ...) would clash with the game's names.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vintra {
namespace {

std::vector<unsigned long> net_wm_icon(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20,
                       False, XA_CARDINAL, &type, &format, &count, &after, &data);
    if (!data) return {};
    // Xlib hands 32-bit properties back as longs, sign-extended or not: only
    // the low 32 bits count.
    const unsigned long* words = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> icon(words, words + count);
    XFree(data);
    return icon;
}

TEST(Window, ShowsTheGameIcon) {
    const sdl2::Presentation presentation = sdl2::choose_presentation();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        sdl2::SdlPlatform platform;
        engine::World w(register_game, platform, {engine::ClockMode::Real, 0});
        w.start();
        platform.open(640, 360, w.renderer().gui_width(), w.renderer().gui_height(), presentation);
        const engine::Image& icon = w.assets().icon;
        std::vector<unsigned long> shown = net_wm_icon(SDL_GetWindowFromID(1));
        ASSERT_EQ(shown.size(), 2 + icon.pixels.size());
        EXPECT_EQ(shown[0], unsigned(icon.width));
        EXPECT_EQ(shown[1], unsigned(icon.height));
        int differ = 0;
        for (size_t i = 0; i < icon.pixels.size(); ++i) {
            uint32_t p = icon.pixels[i];  // 0xAABBGGRR
            uint32_t argb = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
            differ += uint32_t(shown[2 + i]) != argb;
        }
        EXPECT_EQ(differ, 0);
    }
    SDL_Quit();
}

}  // namespace
}  // namespace vintra
