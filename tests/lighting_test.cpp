// The lighting layer: its room-sized surface through the room's life and
// when lost, the pools at the focus, the ladders and the player as the
// surface's pixels and the frame show them, the lights off while a floor is
// generated or the loading screen fades, and going out after death.
#include <gtest/gtest.h>

#include <cmath>

#include "asset_ids.h"
#include "engine/draw.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

constexpr uint32_t kDark = 0xFF000000u | (43 + 42 * 256 + 71 * 65536);

// The dungeon room with the loading screen's opacity and the camera's focus
// set by the test, every frame rasterized; with `generate`, a floor is being
// generated, otherwise generation is over. `end_step` takes the player's end
// step, which runs after the layer's step and before the draw.
struct Lights {
    test::Game game;
    engine::World* w = nullptr;

    explicit Lights(bool generate = false, HandlerCode end_step = nullptr) {
        game.quiet({"gml_Object_obj_controller_Step_0", "gml_Object_obj_controller_Draw_0",
                                "gml_Object_obj_cursor_Draw_64", "gml_Object_obj_cursor_Draw_0",
                                "gml_Object_obj_camera_Step_0"});
        if (end_step) game.replace("gml_Object_obj_player_Step_2", end_step);
        w = &game.start();
        if (!generate) {
            test::end_generation();
        }
        game.platform().draw_every_frame(true);
        of(obj_controller)[load_alpha] = 0;
        player().x = 1000;
        player().y = 1000;
        focus(1100, 1000);
        view_xview[0] = 680;
        view_yview[0] = 804;
    }
    Instance& player() { return test::the(obj_player); }
    Instance& layer() { return test::the(obj_lighting); }
    void focus(double x, double y) {
        test::the(obj_camera)[xmid] = x;
        test::the(obj_camera)[ymid] = y;
    }
    const engine::Surface& surface() { return *w->renderer().surface(static_cast<int>(layer()[surf].real())); }
    uint32_t at(int x, int y) { return surface().pixel(x, y); }
    void frames(int n) { game.frames(n); }
    // The last frame drawn again without the layer: the room under it.
    engine::Image room_under_layer() {
        layer().visible = false;
        w->renderer().set_pixels(true);
        w->renderer().draw_frame();
        layer().visible = true;
        return w->renderer().frame_image();
    }
};

// The focus pool's pixel: the darkness less half of itself by subtraction.
uint32_t focus_pool() {
    uint32_t half_dark = (kDark & 0xFFFFFFu) | (engine::alpha_byte(0.5f) << 24);
    return engine::blend_pixel(half_dark, kDark, engine::kBlendSubtract);
}

TEST(Lighting, SurfaceIsTheRoomsSizeAndLivesWithTheRoom) {
    Lights l;
    const engine::Surface& s = l.surface();
    EXPECT_EQ(s.width(), 2048);
    EXPECT_EQ(s.height(), 2048);
    EXPECT_EQ(s.pixel(0, 0), kDark & 0xFFFFFFu);  // cleared to the darkness's colour, transparent
    EXPECT_EQ(s.materialised_tiles(), 0);

    l.frames(1);
    EXPECT_EQ(l.at(0, 0), kDark);
    EXPECT_EQ(l.at(2047, 2047), kDark);

    // A new floor frees the surface; the new room's layer makes its own.
    int old = static_cast<int>(l.layer()[surf].real());
    room_restart();
    l.frames(1);
    EXPECT_FALSE(surface_exists(old));
    EXPECT_TRUE(surface_exists(l.layer()[surf]));
    EXPECT_NE(l.layer()[surf].real(), old);
}

bool g_lose_before_draw = false;

TEST(Lighting, ALostSurfaceShowsOneFrameWithoutDarkness) {
    Lights l(false, [](Instance&, Instance&) {
        if (g_lose_before_draw) surface_free(of(obj_lighting)[surf]);
        g_lose_before_draw = false;
    });
    l.frames(2);
    // Lost before the layer's step (found by the step), or between the step and the draw.
    for (bool before_draw : {false, true}) {
        int old = static_cast<int>(l.layer()[surf].real());
        if (before_draw)
            g_lose_before_draw = true;
        else
            surface_free(old);
        l.frames(1);
        EXPECT_TRUE(surface_exists(l.layer()[surf])) << before_draw;
        EXPECT_NE(l.layer()[surf].real(), old);
        engine::Image shown = l.w->renderer().frame_image();
        EXPECT_TRUE(shown.pixels == l.room_under_layer().pixels) << before_draw;
        // The next step paints the new surface whole.
        l.frames(1);
        EXPECT_EQ(l.at(0, 0), kDark);
        EXPECT_EQ(l.at(1000, 984), 0u);
    }
}

TEST(Lighting, PoolsAtTheFocusTheLaddersAndThePlayer) {
    Lights l;
    instance_create(600, 600, obj_ladder_down);  // its light at the cell centre (616, 616)
    Instance& up = *instance_by_id(instance_create(0, 0, obj_ladder));  // its light at its own position
    up.x = 1400;
    up.y = 600;
    l.frames(1);
    // The first lit step: each radius a step of its easing from 0.
    EXPECT_DOUBLE_EQ(l.layer()[rc].real(), 19.2);
    EXPECT_DOUBLE_EQ(l.layer()[rl].real(), 3.2);
    EXPECT_DOUBLE_EQ(l.layer()[rp].real(), 6.4);
    // Grown in full, the radii stay.
    l.layer()[rc] = 192;
    l.layer()[rl] = 64;
    l.layer()[rp] = 128;
    l.frames(1);
    EXPECT_EQ(l.layer()[rp].real(), 128);

    struct Probe {
        int x, y;
        uint32_t want;
    };
    const Probe probes[] = {
        {200, 1800, kDark},
        {1000, 984, 0},             // the player's pool, 16 pixels above its feet
        {1000, 984 - 124, 0},
        {1000 - 133, 984, kDark},
        {1000, 984 + 133, focus_pool()},
        {1250, 1000, focus_pool()}, // the focus pool, away from the player's
        {1100, 1000 + 188, focus_pool()},
        {1100 + 196, 1000, kDark},
        {1050, 990, 0},             // the player's pool clears the focus pool too
        {616, 616, 0},
        {616 + 60, 616, 0},
        {616, 616 + 60, 0},
        {616, 616 - 69, kDark},
        {1400, 600, 0},
        {1400, 600 + 60, 0},
        {1400, 600 + 69, kDark},
    };
    for (const Probe& p : probes) EXPECT_EQ(l.at(p.x, p.y), p.want) << p.x << "," << p.y;

    // The step leaves the draw state as the rest of the game expects it.
    const engine::DrawState& st = l.w->renderer().state;
    EXPECT_TRUE(st.paint.blend == engine::kBlendNormal);
    EXPECT_EQ(st.alpha, 1);
    EXPECT_EQ(st.colour, 0xFFFFFFu);
    EXPECT_EQ(st.circle_precision, 24);

    // The frame: the surface laid over the room with its first pixel on room point (0, 0).
    const engine::Image shown = l.w->renderer().frame_image();
    const engine::Image under = l.room_under_layer();
    int x0 = static_cast<int>(view_xview[0]), y0 = static_cast<int>(view_yview[0]);
    int lit = 0, dark = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            size_t i = static_cast<size_t>(y * shown.width + x);
            uint32_t want = engine::blend_pixel(l.at(x0 + x, y0 + y), under.pixels[i], engine::kBlendNormal);
            ASSERT_EQ(shown.pixels[i], want | 0xFF000000u) << x << "," << y;
            lit += l.at(x0 + x, y0 + y) == 0;
            dark += shown.pixels[i] == kDark;
        }
    EXPECT_GT(lit, 10000);
    EXPECT_GT(dark, 10000);
}

TEST(Lighting, LightsWaitForTheFloorAndTheLoadingScreensFade) {
    struct Case {
        bool generate;
        double load_alpha;
        bool lit;
    };
    const Case cases[] = {
        {true, 0, false},    // a floor is being generated
        {false, 0.5, false}, // the loading screen is still fading
        {false, 0.06, false},
        {false, 0.05, true},
    };
    for (const Case& c : cases) {
        Lights l(c.generate);
        of(obj_controller)[load_alpha] = c.load_alpha;
        l.frames(5);
        ASSERT_EQ(truth(of(obj_randun_controller)[gen_loading].get()), c.generate);
        EXPECT_EQ(l.layer()[rc].real() > 0, c.lit) << c.load_alpha;
        EXPECT_EQ(l.layer()[rp].real() > 0, c.lit) << c.load_alpha;
        if (c.lit) {
            EXPECT_EQ(l.at(1000, 984), 0u);
        } else {
            // Uniform darkness, the radii untouched.
            EXPECT_EQ(l.surface().materialised_tiles(), 0) << c.load_alpha;
            EXPECT_EQ(l.at(1000, 984), kDark);
            EXPECT_EQ(l.layer()[rl].real(), 0);
        }
    }
}

TEST(Lighting, DeathShrinksThePoolsAndTheLoadingScreenPutsThemOut) {
    Lights l;
    l.layer()[rc] = 192;
    l.layer()[rl] = 64;
    l.layer()[rp] = 128;
    l.player()[hp] = 0;
    l.frames(3);
    EXPECT_NEAR(l.layer()[rc].real(), 192 * 0.729, 1e-9);  // a tenth less each step
    EXPECT_NEAR(l.layer()[rl].real(), 64 * 0.729, 1e-9);
    EXPECT_NEAR(l.layer()[rp].real(), 128 * 0.729, 1e-9);
    EXPECT_EQ(l.at(1000, 984), 0u);  // still drawn, smaller
    EXPECT_EQ(l.at(1000 - 100, 984), kDark);

    // The death screen fades in: no light from then on, and the pools go on shrinking.
    of(obj_controller)[load_alpha] = 0.2;
    double rc1 = l.layer()[rc].real();
    l.frames(1);
    EXPECT_NEAR(l.layer()[rc].real(), rc1 * 0.9, 1e-9);
    EXPECT_EQ(l.surface().materialised_tiles(), 0);
    EXPECT_EQ(l.at(1000, 984), kDark);
}

}  // namespace
}  // namespace vintra
