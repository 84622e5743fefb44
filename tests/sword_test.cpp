// The sword: its swing across the aim direction and back, the cooldown, the
// side of the player the blade shows on, a new sword's first aim, the swing
// arc's short life, and the camera shake of a swing in any phase of the run.
#include <gtest/gtest.h>

#include <vector>

#include "actors/obj_sword.h"
#include "asset_ids.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// The dungeon room with the cursor standing wherever a test puts it; without
// `generate` the floor generator is gone (an open room, generation over).
struct Arena {
    test::Game game;
    engine::World* w = nullptr;

    explicit Arena(bool generate = false) {
        game.quiet({"gml_Object_obj_cursor_Step_0", "gml_Object_obj_cursor_Step_1", "gml_Object_obj_cursor_Alarm_0"});
        w = &game.start();
        if (!generate) {
            test::end_generation();
        }
        if (!instance_exists(obj_cursor)) instance_create(0, 0, obj_cursor);
    }
    Instance& player() { return test::the(obj_player); }
    Instance& sword() { return test::the(obj_sword); }
    Instance& cursor() { return test::the(obj_cursor); }
    engine::Input& input() { return w->input(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w->frame();
    }
    // The cursor at this offset from the sword's place on the player.
    void aim(float dx, float dy) {
        cursor().x = player().x + dx;
        cursor().y = player().y - 16 + dy;
    }
    // One frame in which the left mouse button goes down, released after it.
    void click() {
        input().mouse_down(mb_left);
        w->frame();
        input().mouse_up(mb_left);
    }
    // Long enough for fps to read 60 and the blade to come to rest.
    void settle() { frames(130); }
};

TEST(SwordSwing, EachSwingEasesTheBladeThroughTheAimDirectionToTheOtherSide) {
    struct Swing {
        double rest, offset;
        double angles[3];
        int frames[3];
    } swings[] = {
        {80, -80, {16, -22.4, -45.44}, {0, 1, 1}},  // from up-right to down-right, dropping in front
        {-80, 80, {-16, 22.4, 45.44}, {1, 0, 0}},   // and back, passing behind the player again
    };
    Arena a;
    a.aim(200, 0);
    a.settle();
    for (const Swing& s : swings) {
        Instance& sword = a.sword();
        ASSERT_NEAR(sword.image_angle, s.rest, 1e-4);
        a.click();
        EXPECT_EQ(sword[atk_a].real(), s.offset);
        EXPECT_EQ(sword[attack_timer].real(), 1);
        for (int i = 0; i < 3; ++i) {
            if (i > 0) a.frames(1);
            EXPECT_NEAR(sword.image_angle, s.angles[i], 1e-4) << s.rest << " step " << i;
            EXPECT_EQ(sword.image_index, s.frames[i]) << s.rest << " step " << i;
            double side = s.frames[i] == 0 ? 4 : -51;
            EXPECT_EQ(sword.depth, a.player().depth + side) << s.rest << " step " << i;
        }
        a.settle();
    }
}

TEST(SwordSwing, PressesSwingOnceEveryTenStepsAndHoldingDoesNotRepeat) {
    struct Case {
        const char* what;
        bool pad, repress;
        std::vector<int> swings;
    } cases[] = {
        {"mouse pressed every step", false, true, {0, 10, 20, 30}},
        {"pad pressed every step", true, true, {0, 10, 20, 30}},
        {"mouse held", false, false, {0}},
    };
    for (const auto& c : cases) {
        Arena a;
        a.input().pad_connect(true);
        a.aim(200, 0);
        a.settle();
        std::vector<int> swings;
        double side = a.sword()[atk_a].real();
        for (int step = 0; step < 35; ++step) {
            if (c.pad) {
                if (c.repress || step == 0) a.input().pad_button(gp_shoulderrb, 0);
                a.input().pad_button(gp_shoulderrb, 1);
            } else {
                if (c.repress) a.input().mouse_up(mb_left);
                a.input().mouse_down(mb_left);
            }
            a.frames(1);
            if (a.sword()[atk_a].real() != side) swings.push_back(step);
            side = a.sword()[atk_a].real();
        }
        EXPECT_EQ(swings, c.swings) << c.what;
    }
}

TEST(SwordAim, ANewSwordStartsAtZeroAndTheCursorOnItAimsAtZero) {
    Arena a;
    a.aim(0, -100);
    a.settle();
    EXPECT_NEAR(a.sword()[cd].real(), 90, 1e-4);
    a.aim(0, 0);
    a.frames(1);
    EXPECT_EQ(a.sword()[cd].real(), 0);

    instance_destroy(a.sword());
    Instance& fresh = *instance_by_id(instance_create(0, 0, obj_sword));
    EXPECT_EQ(fresh.x, a.player().x);
    EXPECT_EQ(fresh.y, a.player().y - 16);
    EXPECT_EQ(fresh.image_angle, 0);
    EXPECT_EQ(fresh.image_speed, 0);
    EXPECT_EQ(fresh[atk_a].real(), 80);
    a.aim(0, -100);
    a.frames(1);
    // 40 % of the way towards 90 + 80.
    EXPECT_NEAR(fresh.image_angle, 68, 1e-4);
    EXPECT_NEAR(fresh[pd].real(), 170, 1e-4);
}

TEST(SwordSide, TheBladeShowsBehindThePlayerOnlyWhilePointingUp) {
    struct Case {
        double angle;
        bool up;
    } cases[] = {
        {-90, false}, {-270, true}, {450, true}, {0, false}, {180, false}, {90, true}, {-180, false},
        {360, false}, {-360, false}, {-450, false}, {630, false}, {-300, true}, {179, true}, {-1, false},
    };
    Arena a;
    a.aim(200, 0);
    a.settle();
    Instance& sword = a.sword();
    for (const auto& c : cases) {
        // A target on the blade itself holds it still.
        sword[atk_a] = c.angle;
        sword.image_angle = c.angle;
        a.frames(1);
        ASSERT_EQ(sword.image_angle, c.angle);
        EXPECT_EQ(sword.image_index, c.up ? 0 : 1) << c.angle;
        EXPECT_EQ(sword.depth, a.player().depth + (c.up ? 4 : -51)) << c.angle;
    }
}

TEST(SwordArc, FollowsTheSwordAndIsGoneAtTheStartOfTheFourthStepAfterTheSwing) {
    Arena a;
    a.aim(100, -100);
    a.settle();
    EXPECT_FALSE(instance_exists(obj_sword_hit));
    a.aim(0, -100);  // aimed up from this step on: the arc is made facing the old aim
    a.click();
    ASSERT_TRUE(instance_exists(obj_sword_hit));
    Instance& arc = test::the(obj_sword_hit);
    EXPECT_EQ(arc.x, a.sword().x);
    EXPECT_EQ(arc.y, a.sword().y);
    EXPECT_NEAR(arc.image_angle, 45, 1e-4);
    EXPECT_EQ(arc.alarm[0].steps(), -1);

    a.player().x += 40;
    a.aim(0, -100);
    a.frames(1);
    EXPECT_EQ(arc.x, a.sword().x);
    EXPECT_EQ(arc.y, a.sword().y);
    EXPECT_NEAR(arc.image_angle, a.sword()[cd].real(), 1e-9);
    EXPECT_NEAR(arc.image_angle, 90, 1e-4);
    EXPECT_EQ(arc.image_speed, 0.5);
    EXPECT_EQ(arc.depth, a.sword().depth + 1);
    EXPECT_EQ(arc.alarm[0].steps(), 3);

    a.frames(2);
    EXPECT_TRUE(instance_exists(obj_sword_hit));
    a.frames(1);
    EXPECT_FALSE(instance_exists(obj_sword_hit));
}

TEST(SwordSwing, ShakesTheCameraDuringGenerationAndAfterDeath) {
    {
        Arena a(true);
        a.frames(2);
        ASSERT_TRUE(of(obj_randun_controller)[gen_loading].get());
        global.screenshake = 0;
        a.click();
        EXPECT_EQ(global.screenshake.real(), 1) << "generation";
        EXPECT_EQ(a.sword()[atk_a].real(), -80) << "generation";
        EXPECT_TRUE(instance_exists(obj_sword_hit)) << "generation";
    }
    {
        Arena a;
        a.settle();
        a.player()[hp] = 0;
        global.screenshake = 0;
        a.click();
        EXPECT_EQ(global.screenshake.real(), 1) << "dead";
        EXPECT_EQ(test::the(obj_camera).alarm[0].steps(), 6) << "dead";  // fps 60 / 10
        EXPECT_EQ(a.sword()[atk_a].real(), -80) << "dead";
    }
}

}  // namespace
}  // namespace vintra
