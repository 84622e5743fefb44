// The aiming cursor: the input-mode decision six times a second, the mouse
// mapped from the GUI layer into the room, the right stick's aim with its
// easing, the kept direction and the fallback ahead of the player, and where
// each mode draws the cursor.
#include <gtest/gtest.h>

#include <functional>

#include "actors/obj_cursor.h"
#include "asset_ids.h"
#include "engine/draw.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

void nothing(Instance&, Instance&) {}

// The dungeon room with the generator gone, a connected pad with the game's
// dead zone, and a view that moves only when a test moves it (or as the
// camera step given says).
struct Pointer {
    test::Game game;
    engine::World* w = nullptr;

    explicit Pointer(HandlerCode camera_step = nothing) {
        game.replace("gml_Object_obj_camera_Step_0", camera_step);
        w = &game.start();
        test::end_generation();
        gamepad_set_axis_deadzone(0, 0.2);
        input().pad_connect(true);
        if (!instance_exists(obj_cursor)) instance_create(mouse_x(), mouse_y(), obj_cursor);
    }
    Instance& cursor() { return test::the(obj_cursor); }
    Instance& player() { return test::the(obj_player); }
    engine::Input& input() { return w->input(); }
    std::string mode() { return cursor()[state].text(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w->frame();
    }
    // Past the first second, when fps reads 0 and no decision runs.
    void settle() { frames(70); }
    // Long enough for at least one decision with the input as it is.
    void decide() { frames(12); }
    void release_pad() {
        for (int axis : {gp_axislh, gp_axislv, gp_axisrh, gp_axisrv}) input().pad_axis(axis, 0);
        for (int button : {gp_padu, gp_padd, gp_padl, gp_padr, gp_shoulderrb}) input().pad_button(button, 0);
    }
    void to_gamepad() {
        input().pad_button(gp_padu, 1);
        decide();
        release_pad();
        ASSERT_EQ(mode(), "gamepad");
    }
    // The aim anchor: the sword's place on the player.
    double anchor_x() { return player().x + of(obj_sword)[x_target].get().real(); }
    double anchor_y() { return player().y + of(obj_sword)[y_target].get().real(); }
};

TEST(CursorMode, NoDecisionInTheFirstSecond) {
    Pointer p;
    p.input().pad_axis(gp_axislh, 0.9f);
    while (fps() == 0) {
        p.frames(1);
        ASSERT_EQ(p.mode(), "keyboard_mouse");
    }
    p.decide();
    EXPECT_EQ(p.mode(), "gamepad");
}

TEST(CursorMode, OnlySticksAndTheDPadTakeTheModeAndOnlyTheMouseOrMovementKeysGiveItBack) {
    struct Case {
        const char* what;
        bool from_gamepad;
        std::function<void(engine::Input&)> act;
        const char* mode;
    } cases[] = {
        {"sticks resting in the dead zone, attack button", false,
         [](engine::Input& in) {
             for (int axis : {gp_axislh, gp_axislv, gp_axisrh, gp_axisrv}) in.pad_axis(axis, 0.2f);
             in.pad_button(gp_shoulderrb, 1);
         },
         "keyboard_mouse"},
        {"other pad buttons", false,
         [](engine::Input& in) {
             in.pad_button(gp_face1, 1);
             in.pad_button(gp_select, 1);
         },
         "keyboard_mouse"},
        {"left stick", false, [](engine::Input& in) { in.pad_axis(gp_axislh, -0.5f); }, "gamepad"},
        {"right stick, just out of the dead zone", false, [](engine::Input& in) { in.pad_axis(gp_axisrv, 0.21f); },
         "gamepad"},
        {"d-pad", false, [](engine::Input& in) { in.pad_button(gp_padr, 1); }, "gamepad"},
        {"a click without moving", true, [](engine::Input& in) { in.mouse_down(mb_left); }, "gamepad"},
        {"other keys", true, [](engine::Input& in) { in.key_down(73); }, "gamepad"},
        {"a mouse movement", true, [](engine::Input& in) { in.mouse_move(300, 100); }, "keyboard_mouse"},
        {"W", true, [](engine::Input& in) { in.key_down(87); }, "keyboard_mouse"},
        {"the left arrow", true, [](engine::Input& in) { in.key_down(vk_left); }, "keyboard_mouse"},
        {"a drifting stick against the mouse", true,
         [](engine::Input& in) {
             in.pad_axis(gp_axislv, 0.25f);
             in.mouse_move(300, 100);
         },
         "gamepad"},
    };
    for (const auto& c : cases) {
        Pointer p;
        p.input().mouse_move(200, 150);
        p.settle();
        if (c.from_gamepad) p.to_gamepad();
        c.act(p.input());
        p.decide();
        EXPECT_EQ(p.mode(), c.mode) << c.what;
        if (p.mode() == "keyboard_mouse") {
            EXPECT_EQ(p.cursor().x, view_xview[0] + p.input().mouse_gui_x()) << c.what;
        }
    }
}

TEST(CursorMouse, SitsUnderThePointerThroughTheViewBeforeTheCameraMovesIt) {
    Pointer p([](Instance&, Instance&) { view_xview[0] += 50; });
    p.settle();
    view_xview[0] = 300;
    view_yview[0] = 200;
    p.input().mouse_move(100.5f, 50);
    p.input().mouse_down(mb_left);
    p.frames(1);
    EXPECT_EQ(p.cursor().x, 400.5f);
    EXPECT_EQ(p.cursor().y, 250);
    EXPECT_EQ(p.cursor().image_index, 1);
    EXPECT_EQ(view_xview[0], 350);
    p.input().mouse_up(mb_left);
    p.frames(1);
    EXPECT_EQ(p.cursor().x, 450.5f);
    EXPECT_EQ(p.cursor().image_index, 0);
}

TEST(CursorPad, TheRightStickAimsAroundTheAnchorEasingHalfwayEachStep) {
    Pointer p;
    p.settle();
    p.input().pad_axis(gp_axisrh, 1);
    p.decide();
    ASSERT_EQ(p.mode(), "gamepad");
    p.frames(40);
    EXPECT_NEAR(p.cursor().x, p.anchor_x() + 100, 1e-3);
    EXPECT_NEAR(p.cursor().y, p.anchor_y(), 1e-3);

    // Up and to the left: 135 degrees, half the way there in the first step.
    p.input().pad_axis(gp_axisrh, -1);
    p.input().pad_axis(gp_axisrv, -1);
    p.input().pad_button(gp_shoulderrb, 1);
    float x0 = p.cursor().x, y0 = p.cursor().y;
    p.frames(1);
    EXPECT_EQ(p.cursor()[axis_dir].real(), 135);
    EXPECT_EQ(p.cursor().x, static_cast<float>(lerp(x0, p.anchor_x() + lengthdir_x(100, 135), 0.5)));
    EXPECT_EQ(p.cursor().y, static_cast<float>(lerp(y0, p.anchor_y() + lengthdir_y(100, 135), 0.5)));
    EXPECT_EQ(p.cursor().image_index, 1);
    EXPECT_EQ(p.cursor().image_alpha, 1);
    EXPECT_EQ(p.cursor()[axis_timer].real(), 0);
}

TEST(CursorPad, WithoutAPushTheLastDirectionIsKeptUntilStep120ThenTheCursorFallsBack) {
    struct Case {
        const char* what;
        std::function<void(Pointer&)> enter;  // leaves the mode at "gamepad" and the right stick not pushed
        double kept;                          // the direction held until the fallback
    } cases[] = {
        {"entered by the d-pad, the right stick never touched",
         [](Pointer& p) {
             p.input().pad_button(gp_padu, 1);
             while (p.mode() != "gamepad") p.frames(1);
             EXPECT_EQ(p.cursor()[axis_timer].real(), 1);
             p.input().pad_button(gp_padu, 0);
         },
         0},
        {"right stick released",
         [](Pointer& p) {
             p.input().pad_axis(gp_axisrv, 1);
             p.decide();
             p.input().pad_axis(gp_axisrv, 0);
         },
         270},
        {"right stick short of the push",
         [](Pointer& p) {
             p.input().pad_axis(gp_axisrv, -1);
             p.decide();
             p.input().pad_axis(gp_axisrv, 0);
             p.input().pad_axis(gp_axisrh, 0.7f);
         },
         90},
    };
    for (const auto& c : cases) {
        Pointer p;
        p.settle();
        c.enter(p);
        Instance& cur = p.cursor();
        double timer = cur[axis_timer].real();
        while (timer < 119) {
            p.frames(1);
            ASSERT_EQ(cur[axis_timer].real(), ++timer) << c.what;
            ASSERT_EQ(cur.image_alpha, 1) << c.what;
            ASSERT_EQ(p.mode(), "gamepad") << c.what;
        }
        EXPECT_EQ(cur[axis_dir_old].real(), c.kept) << c.what;
        EXPECT_NEAR(cur.x, p.anchor_x() + lengthdir_x(100, c.kept), 1e-3) << c.what;
        EXPECT_NEAR(cur.y, p.anchor_y() + lengthdir_y(100, c.kept), 1e-3) << c.what;

        float x0 = cur.x, y0 = cur.y;
        p.frames(1);
        EXPECT_EQ(cur.image_alpha, 0.5) << c.what;
        EXPECT_EQ(cur.x, static_cast<float>(lerp(x0, p.anchor_x() + lengthdir_x(75, -1), 0.5))) << c.what;
        EXPECT_EQ(cur.y, static_cast<float>(lerp(y0, p.anchor_y() + lengthdir_y(75, -1), 0.5))) << c.what;
        p.frames(40);
        // The player stands still (-1): 75 pixels at -1 degrees, a little below the anchor.
        EXPECT_NEAR(cur.x - p.anchor_x(), 74.9886, 1e-3) << c.what;
        EXPECT_NEAR(cur.y - p.anchor_y(), 1.3089, 1e-3) << c.what;
        EXPECT_EQ(cur.image_alpha, 0.5) << c.what;

        // Back to the mouse: opaque again, under the pointer.
        p.input().pad_axis(gp_axisrh, 0);
        p.input().mouse_move(320, 180);
        p.decide();
        EXPECT_EQ(p.mode(), "keyboard_mouse") << c.what;
        EXPECT_EQ(cur.image_alpha, 1) << c.what;
        EXPECT_EQ(cur.x, view_xview[0] + 320) << c.what;
    }
}

// The draw GUI handler draws at the pointer, the draw handler at the room
// position with the cursor's alpha, each only in its own mode.
TEST(CursorDraw, AtThePointerWithTheMouseAndAtItsPlaceWithThePad) {
    Pointer p;
    p.game.platform().draw_every_frame(true);
    p.input().mouse_move(100, 60);
    p.frames(2);
    Instance& cur = p.cursor();
    auto alpha_at = [&](int x, int y) {
        int s = surface_create(200, 120);
        surface_set_target(s);
        obj_cursor_Draw_64(cur, cur);
        obj_cursor_Draw_0(cur, cur);
        surface_reset_target();
        uint32_t a = p.w->renderer().surface(s)->pixel(x, y) >> 24;
        surface_free(s);
        return a;
    };
    cur.x = 30;
    cur.y = 30;
    EXPECT_EQ(alpha_at(100, 60), 255u);
    EXPECT_EQ(alpha_at(30, 30), 0u);
    cur[state] = "gamepad";
    cur.image_alpha = 0.5;
    EXPECT_EQ(alpha_at(100, 60), 0u);
    uint32_t half = alpha_at(30, 30);
    EXPECT_GT(half, 0u);
    EXPECT_LT(half, 255u);
}

}  // namespace
}  // namespace vintra
