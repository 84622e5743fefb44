// The controller: its start state (palette, gamepad set-up, the one cursor,
// the GUI layer's size), the Delete, F4 and F5 keys, the caption with the
// frame rates and what fps counts, the overlay fade through generation, play
// and death, the loading icons' blink, the info panel's slide, and
// string_zeroes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "harness.h"
#include "presentation/obj_controller.h"

namespace vintra {
namespace {

using enum Var;

// The dungeon room with the generation flags, the player's health and the
// focus light's radius in the test's hands.
struct Flow {
    test::Game game;
    engine::World* w = nullptr;

    Flow() {
        game.quiet({"gml_Object_obj_randun_controller_Step_0", "gml_Object_obj_floor_handler_Create_0",
                                "gml_Object_obj_floor_handler_Step_0", "gml_Object_obj_lighting_Step_0"});
        w = &game.start();
    }
    Instance& controller() { return test::the(obj_controller); }
    engine::Input& input() { return w->input(); }
    double alpha() { return controller()[load_alpha].real(); }
    void frames(int n) { game.frames(n); }
    void loading(bool on) { of(obj_randun_controller)[gen_loading] = on ? 1 : 0; }
};

TEST(ControllerCreate, SetsUpThePaletteThePadTheCursorAndTheGuiLayer) {
    Flow f;
    Instance& c = f.controller();
    EXPECT_EQ(c[dark].real(), 43 + 42 * 256 + 71 * 65536);
    EXPECT_EQ(c[purple].real(), 93 + 69 * 256 + 125 * 65536);
    EXPECT_EQ(c[light].real(), 253 + 213 * 256 + 209 * 65536);
    EXPECT_EQ(c[red].real(), 233 + 105 * 256 + 152 * 65536);
    EXPECT_EQ(c[green].real(), 147 + 200 * 256 + 88 * 65536);
    EXPECT_EQ(c[blue].real(), 157 + 204 * 256 + 232 * 65536);
    EXPECT_EQ(c[ww].real(), 1280);
    EXPECT_EQ(c[wh].real(), 720);
    EXPECT_EQ(c[left_vib].real(), 0);
    EXPECT_EQ(c[right_vib].real(), 0);
    EXPECT_EQ(c[load_alpha].real(), 1);
    EXPECT_EQ(c[load_img].real(), 1);
    EXPECT_EQ(c[panely].real(), 0);

    // The cursor stands under the pointer, mapped into the room through view 0.
    ASSERT_EQ(f.w->count(obj_cursor), 1);
    EXPECT_EQ(test::the(obj_cursor).x, 720);
    EXPECT_EQ(test::the(obj_cursor).y, 860);

    // Dead zone 0.2 and threshold 0.25 on pad 0.
    f.input().pad_connect(true);
    f.input().pad_axis(gp_axislh, 0.2f);
    f.input().pad_axis(gp_axislv, -0.6f);
    f.input().pad_button(gp_select, 0.25f);
    f.input().pad_button(gp_start, 0.24f);
    EXPECT_EQ(gamepad_axis_value(0, gp_axislh), 0);
    EXPECT_NEAR(gamepad_axis_value(0, gp_axislv), -0.5, 1e-6);
    EXPECT_TRUE(gamepad_button_check(0, gp_select));
    EXPECT_FALSE(gamepad_button_check(0, gp_start));

    // Another controller leaves the one cursor alone and sizes the GUI layer
    // to view 0 as it is then.
    view_wview[0] = 320;
    view_hview[0] = 200;
    f.input().mouse_move(100, 50);
    instance_create(0, 0, obj_controller);
    EXPECT_EQ(f.w->count(obj_cursor), 1);
    EXPECT_EQ(display_get_gui_width(), 320);
    EXPECT_EQ(display_get_gui_height(), 200);
    EXPECT_EQ(mouse_x(), 720 + 100);
}

TEST(ControllerKeys, DeleteTogglesDebugOncePerPress) {
    Flow f;
    EXPECT_EQ(global.DEBUG.real(), 0);
    f.input().key_down(vk_delete);
    f.frames(1);
    EXPECT_EQ(global.DEBUG.real(), 1);
    f.frames(3);  // held: no further toggle
    EXPECT_EQ(global.DEBUG.real(), 1);
    f.input().key_up(vk_delete);
    f.input().key_down(vk_delete);
    f.frames(1);
    EXPECT_EQ(global.DEBUG.real(), 0);
    f.input().key_up(vk_delete);
    f.input().key_down(vk_delete);
    f.frames(1);
    EXPECT_EQ(global.DEBUG.real(), 1);
    // Any true value counts as on.
    global.DEBUG = 0.7;
    f.input().key_up(vk_delete);
    f.input().key_down(vk_delete);
    f.frames(1);
    EXPECT_EQ(global.DEBUG.real(), 0);
}

TEST(ControllerKeys, F4EndsF5RestartsAndBothInOneStepRestart) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool ended, restarted;
    } cases[] = {
        {"F4", {vk_f4}, true, false},
        {"F5", {vk_f5}, false, true},
        {"F4 and F5", {vk_f4, vk_f5}, false, true},
        {"F5 and F4 pressed in the other order", {vk_f5, vk_f4}, false, true},
    };
    for (const auto& c : cases) {
        Flow f;
        f.loading(true);  // the keys work on the loading screen too
        int persistent = test::the(obj_persistent).id;
        for (int key : c.keys) f.input().key_down(key);
        f.frames(1);
        EXPECT_EQ(f.w->ended(), c.ended) << c.what;
        if (!c.ended) {
            EXPECT_EQ(test::the(obj_persistent).id != persistent, c.restarted) << c.what;
        }
    }
}

// A platform that keeps every caption the game sets.
struct CaptionPlatform : headless::HeadlessPlatform {
    std::vector<std::string> captions;
    void set_caption(const std::string& caption) override { captions.push_back(caption); }
};

// What the camera's step, right after the controller's, sees of the frame rates.
struct Seen {
    double fps, fps_real;
    int64_t frame_time;
};
std::vector<Seen> g_seen;

TEST(ControllerCaption, ShowsBothFrameRatesEveryStepAndTheDebugNoticeAfterTheToggle) {
    test::Game game;
    game.replace("gml_Object_obj_camera_Step_0", [](Instance&, Instance&) {
        g_seen.push_back({fps(), fps_real(), engine::world().clock().frame_time()});
    });
    g_seen.clear();
    CaptionPlatform platform;
    engine::World w(&test::Game::registration, platform, {engine::ClockMode::Virtual, 0});
    w.start();
    for (int i = 0; i < 40000 && of(obj_randun_controller)[gen_loading].get(); ++i) w.frame();
    ASSERT_FALSE(of(obj_randun_controller)[gen_loading].get());
    for (int i = 0; i < 200; ++i) w.frame();
    w.input().key_down(vk_delete);
    w.frame();
    w.frame();
    ASSERT_EQ(platform.captions.size(), g_seen.size());

    const std::string notice = " --- DEBUG turned ON. Press DEL to turn off.";
    for (size_t i = 0; i < g_seen.size(); ++i) {
        std::string want = "VINTRA v0.5 - " + string(g_seen[i].fps) + " / " + string(g_seen[i].fps_real);
        if (i + 1 == g_seen.size()) want += notice;  // the step of the press still shows the old state
        ASSERT_EQ(platform.captions[i], want) << "step " << i;
    }

    // fps: the frames completed in the previous whole second of the clock, 0
    // in the first. The engine counts a second as its last frame ends, so the
    // first step of each second still sees the count from before.
    int checked = 0;
    for (size_t i = 1; i < g_seen.size(); ++i) {
        int64_t second = g_seen[i].frame_time / 1000000;
        if (second != g_seen[i - 1].frame_time / 1000000) continue;
        double want = 0;
        if (second > 0)
            for (const Seen& s : g_seen) want += s.frame_time / 1000000 == second - 1;
        ASSERT_EQ(g_seen[i].fps, want) << "step " << i;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(g_seen.front().fps, 0);
    EXPECT_NEAR(g_seen.back().fps, 60, 1);
    EXPECT_NEAR(g_seen.back().fps_real, 60, 0.1);
    EXPECT_NE(g_seen.back().fps_real, std::floor(g_seen.back().fps_real));  // shown with two decimals
}

TEST(ControllerFade, HeldWhileLoadingEasedOutInPlayAndBackAfterTheLightsGoOut) {
    Flow f;
    f.loading(true);
    f.controller()[load_alpha] = 0.3;
    f.frames(1);
    EXPECT_EQ(f.alpha(), 1);

    f.loading(false);
    f.frames(1);
    EXPECT_NEAR(f.alpha(), 0.9, 1e-12);
    f.frames(27);
    EXPECT_GT(f.alpha(), 0.05);
    f.frames(1);
    EXPECT_NEAR(f.alpha(), std::pow(0.9, 29), 1e-12);
    EXPECT_LE(f.alpha(), 0.05);

    // Dead, with the focus light still at radius 1 or more: the overlay stays.
    f.controller()[load_alpha] = 0.2;
    test::the(obj_player)[hp] = 0;
    test::the(obj_lighting)[rc] = 1;
    f.frames(5);
    EXPECT_EQ(f.alpha(), 0.2);
    // A player between 0 and true is neither alive nor dead here.
    test::the(obj_player)[hp] = 0.4;
    test::the(obj_lighting)[rc] = 0.5;
    f.frames(1);
    EXPECT_EQ(f.alpha(), 0.2);
    // Dead and dark: back toward 1.
    test::the(obj_player)[hp] = -3;
    f.frames(1);
    EXPECT_NEAR(f.alpha(), 0.28, 1e-12);
    f.frames(100);
    EXPECT_NEAR(f.alpha(), 1, 1e-4);
}

TEST(ControllerLoadingIcons, BlinkEveryQuarterSecondOfGenerationTime) {
    struct Case {
        double gen_timer, load_img;
    } cases[] = {{0, 1},         {124999, 1}, {125000, 1}, {125001, 0}, {374999, 0},
                 {375000, 1},    {625000, 1}, {625001, 0}, {875000, 1}, {1000000, 1}};
    Flow f;
    for (const auto& c : cases) {
        of(obj_randun_controller)[gen_timer] = c.gen_timer;
        f.frames(1);
        EXPECT_EQ(f.controller()[load_img].real(), c.load_img) << c.gen_timer;
    }
}

TEST(ControllerInfoPanel, SlidesUpWhileTheInfoInputIsHeldAndBackWhenReleased) {
    struct Case {
        const char* what;
        bool key, pad;
    } cases[] = {{"I", true, false}, {"select", false, true}};
    for (const auto& c : cases) {
        Flow f;
        f.input().pad_connect(true);
        if (c.key) f.input().key_down(73);
        if (c.pad) f.input().pad_button(gp_select, 1);
        f.frames(1);
        EXPECT_EQ(f.controller()[panely].real(), 26) << c.what;
        f.frames(39);
        EXPECT_NEAR(f.controller()[panely].real(), 208, 1) << c.what;
        EXPECT_LT(f.controller()[panely].real(), 208) << c.what;
        double up = f.controller()[panely].real();
        f.input().key_up(73);
        f.input().pad_button(gp_select, 0);
        f.frames(1);
        EXPECT_NEAR(f.controller()[panely].real(), up * 0.875, 1e-9) << c.what;
        f.frames(39);
        EXPECT_NEAR(f.controller()[panely].real(), 0, 1) << c.what;
    }
}

TEST(StringZeroes, PadsTheTextOfANumberToTheWidth) {
    struct Case {
        Value value, width;
        const char* want;
    } cases[] = {
        {5, 2, "05"},   {12, 2, "12"},  {123, 2, "123"},  {1.5, 2, "1.50"}, {0, 2, "00"},  {9, 2, "09"},
        {10, 2, "10"},  {7, 3, "007"},  {7, 0, "7"},      {7, -3, "7"},     {7, 2.9, "07"}, {100, 2, "100"},
        {"ab", 4, "00ab"},
    };
    test::Game game;
    game.start();
    for (const auto& c : cases) {
        EXPECT_EQ(string_zeroes(c.value, c.width).text(), c.want) << string(c.value) << ", " << string(c.width);
        // The same through the script's row.
        Value argv[2] = {c.value, c.width};
        Value result;
        Instance& self = test::the(obj_controller);
        gml_Script_string_zeroes(self, self, &result, 2, argv);
        EXPECT_EQ(result.text(), c.want);
    }
}

}  // namespace
}  // namespace vintra
