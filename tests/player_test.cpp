// The player: its movement input and eight directions, its sprites, contact
// damage and the combat feedback, death, the fullscreen toggle and the
// restart input; and a walk across a generated floor.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "asset_ids.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// Letter keys have no vk_ name here; their code is that of the capital letter, 87 for W.
constexpr int kW = 87, kA = 65, kS = 83, kD = 68;

// Takes the place of an event and does nothing, so an instance whose Create is replaced also lacks
// whatever that event would have set.
void stand_still(Instance&, Instance&) {}

// The dungeon room with the generator gone (an open room, generation over),
// skeletons and bullets that stand where they are put, a camera that leaves
// the combat feedback as the player wrote it, and the input held from one
// frame to the next as the test says.
struct Room {
    // Declared before w, which points to the world that the game hands out on starting.
    test::Game game;
    engine::World* w = nullptr;
    std::set<int> keys;

    // With generate set, the generator is left running and the player cannot walk until it is
    // done. The seed and the script go straight to the start of the game.
    explicit Room(bool generate = false, int64_t seed = 0, std::vector<headless::ScriptEvent> script = {}) {
        for (const char* row : {"gml_Object_obj_skeleton_Create_0", "gml_Object_obj_skeleton_Step_0",
                                "gml_Object_obj_skeleton_Alarm_0", "gml_Object_obj_skeleton_Alarm_1",
                                "gml_Object_obj_cu_bullet_Create_0", "gml_Object_obj_cu_bullet_Step_0",
                                "gml_Object_obj_camera_Step_0"})
            game.replace(row, stand_still);
        // The replacements come before this call so that they already hold for the instances the
        // room makes as it starts.
        w = &game.start(seed, std::move(script));
        if (!generate) {
            test::end_generation();
        }
    }
    Instance& player() { return test::the(obj_player); }
    engine::Input& input() { return w->input(); }
    // One frame with exactly these keys down.
    void frame(std::set<int> down = {}) {
        // Only keys pressed through an earlier frame() are let go. Going from W and D to D alone
        // releases just W. Whatever a test presses directly on input(), such as pad buttons, mouse
        // buttons or keys, stays down from frame to frame.
        for (int k : keys)
            if (!down.count(k)) input().key_up(k);
        for (int k : down) input().key_down(k);
        keys = down;
        w->frame();
    }
};

// The new player copies hp, flowers and floors from obj_persistent when it is made, so these are
// set first, to values that differ from a fresh run's 25 hp and floor 1. A second player makes its
// own shadow but shares the sword already there.
TEST(PlayerCreate, TakesTheRunStateAndMakesItsSwordOnlyWhenNoneExists) {
    Room room;
    Instance& first = room.player();
    ASSERT_EQ(room.w->count(obj_sword), 1);
    EXPECT_EQ(test::the(obj_player_shadow).x, first.x);
    EXPECT_EQ(test::the(obj_player_shadow).y, first.y);
    of(obj_persistent)[hp] = 9;
    of(obj_persistent)[flowers] = 2;
    of(obj_persistent)[floors] = 3;
    Instance& p = test::put(obj_player, 500, 500);
    EXPECT_EQ(p[hp].real(), 9);
    EXPECT_EQ(p[flowers].real(), 2);
    EXPECT_EQ(p[floors].real(), 3);
    // -1 stands for no direction, as 0 already means right.
    EXPECT_EQ(p[move_direction].real(), -1);
    EXPECT_EQ(p.image_speed, 0.15);
    EXPECT_EQ(room.w->count(obj_sword), 1);
    EXPECT_EQ(room.w->count(obj_player_shadow), 2);
}

// Directions are in degrees, counted from the right towards up. Each source counts on its own or
// together with another, and opposites cancel even when one comes from the keyboard and the other
// from the pad.
TEST(PlayerInput, EverySourceGivesItsDirectionAndOppositesCancel) {
    struct Case {
        const char* what;
        std::function<void(engine::Input&)> press;
        double direction;
    } cases[] = {
        {"up arrow", [](engine::Input& in) { in.key_down(vk_up); }, 90},
        {"S", [](engine::Input& in) { in.key_down(kS); }, 270},
        {"d-pad left", [](engine::Input& in) { in.pad_button(gp_padl, 1); }, 180},
        {"stick right", [](engine::Input& in) { in.pad_axis(gp_axislh, 0.5f); }, 0},
        {"stick up and left", [](engine::Input& in) { in.pad_axis(gp_axislv, -0.9f); in.pad_axis(gp_axislh, -0.9f); },
         135},
        {"stick inside the dead zone", [](engine::Input& in) { in.pad_axis(gp_axislv, 0.1f); }, -1},
        {"D and d-pad down", [](engine::Input& in) { in.key_down(kD); in.pad_button(gp_padd, 1); }, 315},
        {"left arrow and D cancel", [](engine::Input& in) { in.key_down(vk_left); in.key_down(kD); }, -1},
        {"W and d-pad down cancel", [](engine::Input& in) { in.key_down(kW); in.pad_button(gp_padd, 1); }, -1},
    };
    for (const auto& c : cases) {
        // A new room for each case keeps the input held in one from reaching the next.
        Room room;
        room.input().pad_connect(true);
        Instance& p = room.player();
        float x = p.x, y = p.y;
        c.press(room.input());
        // The empty set does not release what was pressed above, so the input stays held for both
        // frames.
        room.frame();
        room.frame();
        EXPECT_EQ(p[move_direction].real(), c.direction) << c.what;
        if (c.direction == -1) {
            EXPECT_EQ(p.x, x) << c.what;
            EXPECT_EQ(p.y, y) << c.what;
        } else {
            // Both frames move the full 2.5 pixels, 5 in all, in any direction: a diagonal is no
            // faster, and a stick tilted to 0.5 walks as fast as a key. Going up makes y smaller.
            EXPECT_NEAR(p.x, x + 2 * lengthdir_x(2.5, c.direction), 1e-3) << c.what;
            EXPECT_NEAR(p.y, y + 2 * lengthdir_y(2.5, c.direction), 1e-3) << c.what;
        }
    }
}

// The sprite follows whether a key is held, not whether the keys add up to a direction. So moving
// is 1 and the running sprite stays while the position does not change.
TEST(PlayerInput, CancellingKeysShowTheRunningSpriteStandingStill) {
    Room room;
    Instance& p = room.player();
    float x = p.x, y = p.y;
    for (int i = 0; i < 20; ++i) {
        room.frame({vk_left, vk_right});
        ASSERT_EQ(p.sprite_index, spr_player_run_down_right);
        ASSERT_EQ(p[moving].real(), 1);
    }
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

TEST(PlayerSprites, WAndDThenDAlone) {
    Room room;
    Instance& p = room.player();
    float x = p.x, y = p.y;
    room.frame({kW, kD});
    EXPECT_EQ(p.sprite_index, spr_player_run_up_right);
    // Each part of a diagonal step is 2.5 * cos 45 = 1.767767, which keeps the whole step at 2.5.
    EXPECT_NEAR(p.x, x + 1.7677670, 1e-4);
    EXPECT_NEAR(p.y, y - 1.7677670, 1e-4);
    EXPECT_EQ(p.depth, -y);  // taken before the move
    room.frame({kD});
    EXPECT_EQ(p.sprite_index, spr_player_run_up_right);  // the diagonal's facing, one step more
    // The move follows the new key at once, a full 2.5 to the right, while the sprite still lags
    // one step behind.
    EXPECT_NEAR(p.x, x + 1.7677670 + 2.5, 1e-4);
    room.frame({kD});
    EXPECT_EQ(p.sprite_index, spr_player_run_down_right);
    room.frame({kD});
    EXPECT_EQ(p.sprite_index, spr_player_run_down_right);
    EXPECT_EQ(p.image_speed, 0.15);
}

// Each straight direction has a facing of its own, such as up left for W, but right after a
// diagonal it keeps the diagonal's for one step. For S and D to D both are the same sprite, so
// that case only shows that no other sprite slips in.
TEST(PlayerSprites, StraightDirectionsCarryTheDiagonalsFacingForOneStep) {
    struct Case {
        std::set<int> diagonal, straight;
        int carried, own;
    } cases[] = {
        {{kW, kD}, {kW}, spr_player_run_up_right, spr_player_run_up_left},
        {{kW, kA}, {kA}, spr_player_run_up_left, spr_player_run_down_left},
        {{kS, kA}, {kS}, spr_player_run_down_left, spr_player_run_down_right},
        {{kS, kD}, {kD}, spr_player_run_down_right, spr_player_run_down_right},
    };
    for (const auto& c : cases) {
        Room room;
        Instance& p = room.player();
        room.frame(c.diagonal);
        room.frame(c.straight);
        EXPECT_EQ(p.sprite_index, c.carried);
        room.frame(c.straight);
        EXPECT_EQ(p.sprite_index, c.own);
    }
}

TEST(PlayerSprites, ReleasingEveryKeyShowsTheMatchingStandingSprite) {
    struct Case {
        std::set<int> keys;
        int running, standing;
    } cases[] = {
        {{kS, kA}, spr_player_run_down_left, spr_player_idle_down_left},
        {{kS, kD}, spr_player_run_down_right, spr_player_idle_down_right},
        {{kW, kA}, spr_player_run_up_left, spr_player_idle_up_left},
        {{kW, kD}, spr_player_run_up_right, spr_player_idle_up_right},
    };
    for (const auto& c : cases) {
        Room room;
        Instance& p = room.player();
        room.frame(c.keys);
        room.frame(c.keys);
        EXPECT_EQ(p.sprite_index, c.running);
        // Unlike the change to a straight direction, the standing sprite is there in the first
        // step without keys; the second frame shows that it stays.
        room.frame();
        EXPECT_EQ(p.sprite_index, c.standing);
        room.frame();
        EXPECT_EQ(p.sprite_index, c.standing);
    }
}

// Long enough for fps to read 60.
void settle(Room& room) {
    // The count is in frames of 60 to a second, so this is a little over two seconds.
    for (int i = 0; i < 130; ++i) room.frame();
}

TEST(PlayerDamage, ASkeletonAndABulletInOneStepCostThreeWithTheFeedback) {
    Room room;
    // The length of the camera's alarm is worked out from fps, so the hit has to wait until fps is
    // steady for the 12 below to hold.
    settle(room);
    Instance& p = room.player();
    test::put(obj_skeleton, p.x, p.y);
    test::put(obj_cu_bullet, p.x, p.y);
    room.frame();
    // From 25, only the skeleton's 3 is taken, not 3 + 1 for both: the hurt time begun by one hit
    // keeps the other out.
    EXPECT_EQ(p[hp].real(), 22);
    EXPECT_EQ(p[hit_delay].real(), 1);
    EXPECT_EQ(p.alarm[0].steps(), 30);
    EXPECT_EQ(global.screenshake.real(), 1);
    EXPECT_EQ(global.rgbsplit.real(), 8);
    EXPECT_EQ(test::the(obj_camera).alarm[0].steps(), 12);  // fps 60 / 5
    // Both motors at full strength in the step of the hit, then a tenth less per step.
    EXPECT_FLOAT_EQ(room.input().vibration_left(), 1);
    EXPECT_FLOAT_EQ(room.input().vibration_right(), 1);
    EXPECT_FLOAT_EQ(room.game.platform().vibration(), 1);
    room.frame();
    EXPECT_FLOAT_EQ(room.game.platform().vibration(), 0.9f);
    room.frame();
    // Each step keeps nine tenths of the one before, 0.9 * 0.9 = 0.81, rather than taking off a
    // fixed 0.1.
    EXPECT_FLOAT_EQ(room.game.platform().vibration(), 0.81f);
    // A hit that does not kill leaves the attackers where they are; only a killing hit clears
    // them.
    EXPECT_TRUE(instance_exists(obj_skeleton));
    EXPECT_TRUE(instance_exists(obj_cu_bullet));
}

// The hit in frame 1 sets the alarm to 30, which runs out in frame 31, and so on. Four hits take
// 12 of the 25 hp, so the player lives through the test and the skeleton is not cleared away.
TEST(PlayerDamage, StandingOnASkeletonHurtsEveryThirtySteps) {
    Room room;
    Instance& p = room.player();
    test::put(obj_skeleton, p.x, p.y);
    std::vector<int> hit_frames;
    double last = p[hp].real();
    for (int f = 1; f <= 95; ++f) {
        room.frame();
        if (p[hp].real() != last) {
            EXPECT_EQ(last - p[hp].real(), 3);
            hit_frames.push_back(f);
        }
        last = p[hp].real();
        EXPECT_EQ(p[hit_delay].real(), 1);  // hurt again in the very step it ran out
    }
    EXPECT_EQ(hit_frames, (std::vector<int>{1, 31, 61, 91}));
}

TEST(PlayerDamage, AKillingHitClearsOnlyTheAttackingKindEveryTime) {
    struct Case {
        int attacker, bystander;
        double damage;
    } cases[] = {{obj_cu_bullet, obj_skeleton, 1}, {obj_skeleton, obj_cu_bullet, 3}};
    for (const auto& c : cases) {
        Room room;
        Instance& p = room.player();
        // With 1 left either attacker kills: a bullet brings hp to 0 and a skeleton to -2, as hp
        // is not stopped at zero.
        p[hp] = 1;
        test::put(c.attacker, p.x, p.y);
        test::put(c.attacker, p.x + 300, p.y);  // far away, destroyed all the same
        // The other kind stands away from the player so that it cannot be the one that hits; it
        // has to survive the clearing.
        test::put(c.bystander, p.x + 200, p.y);
        room.frame({kD});
        EXPECT_EQ(p[hp].real(), 1 - c.damage);
        EXPECT_EQ(room.w->count(c.attacker), 0);
        EXPECT_EQ(room.w->count(c.bystander), 1);
        EXPECT_EQ(room.game.platform().vibration(), 0);  // the motors stay off once dead
        EXPECT_EQ(global.rgbsplit.real(), 8);

        // Dead: no walking, but the running sprite while a key is held.
        float x = p.x;
        room.frame({kD});
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.sprite_index, spr_player_run_down_right);

        // A later hit, once the hurt time is over, lowers hp further and clears them again.
        test::put(c.attacker, p.x, p.y);
        // The killing frame and the one with D held are the first 2 of the hurt time's 30; these
        // 28 complete it without a new hit. The frame after them, the 31st, is the first that can
        // hurt again.
        for (int i = 0; i < 28; ++i) room.frame();
        EXPECT_EQ(p[hp].real(), 1 - c.damage);
        room.frame();
        EXPECT_EQ(p[hp].real(), 1 - 2 * c.damage);
        EXPECT_EQ(room.w->count(c.attacker), 0);
        EXPECT_EQ(room.w->count(c.bystander), 1);
    }
}

TEST(PlayerGeneration, NoWalkingWhileAFloorIsGeneratedButHitsAndFullscreenWork) {
    Room room(true);
    Instance& p = room.player();
    float x = p.x, y = p.y;
    test::put(obj_skeleton, p.x, p.y);
    room.frame({kD, vk_f11});
    // Makes sure that the generator is still at work; otherwise the missing direction below would
    // prove nothing about it.
    ASSERT_EQ(of(obj_randun_controller)[gen_loading].get().real(), 1);
    EXPECT_EQ(p[move_direction].real(), -1);
    EXPECT_EQ(p.sprite_index, spr_player_run_down_right);
    EXPECT_EQ(p[hp].real(), 22);
    EXPECT_TRUE(room.game.platform().fullscreen());
    for (int i = 0; i < 10; ++i) room.frame({kD, vk_f11});
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_TRUE(room.game.platform().fullscreen());  // held: toggled once
}

TEST(PlayerWindow, F11AndStartToggleFullscreen) {
    Room room;
    auto& pad = room.input();
    pad.pad_connect(true);
    room.frame({vk_f11});
    EXPECT_TRUE(window_get_fullscreen());
    // The key has to be let go in between for the second F11 to count as a new press.
    room.frame();
    room.frame({vk_f11});
    EXPECT_FALSE(window_get_fullscreen());
    pad.pad_button(gp_start, 1);
    room.frame();
    EXPECT_TRUE(window_get_fullscreen());
    // The start button is still down, as frame() releases only keys. A second frame therefore
    // shows that holding it does not toggle again.
    room.frame();
    EXPECT_TRUE(window_get_fullscreen());
}

// Both 0 and negative hp count as dead, while 1 is still alive.
TEST(PlayerRestart, TheRestartInputRestartsTheGameOnlyAfterDeath) {
    struct Case {
        const char* what;
        double hp;
        std::function<void(engine::Input&)> press;
        bool restarts;
    } cases[] = {
        {"right button, alive", 1, [](engine::Input& in) { in.mouse_down(mb_right); }, false},
        {"lower left shoulder, alive", 1, [](engine::Input& in) { in.pad_button(gp_shoulderlb, 1); }, false},
        {"right button, dead", 0, [](engine::Input& in) { in.mouse_down(mb_right); }, true},
        {"lower left shoulder, dead", -2, [](engine::Input& in) { in.pad_button(gp_shoulderlb, 1); }, true},
        {"left button, dead", 0, [](engine::Input& in) { in.mouse_down(mb_left); }, false},
    };
    for (const auto& c : cases) {
        Room room;
        room.input().pad_connect(true);
        // A restart makes this instance anew with another id, so a changed id is the sign of one.
        // The number is kept rather than a reference, as the old instance may be gone after the
        // frame.
        int persistent = test::the(obj_persistent).id;
        room.player()[hp] = c.hp;
        // A value other than a new run's 1, so that the check after a restart shows it was reset.
        of(obj_persistent)[floors] = 4;
        c.press(room.input());
        room.frame();
        bool restarted = test::the(obj_persistent).id != persistent;
        EXPECT_EQ(restarted, c.restarts) << c.what;
        if (restarted) {
            EXPECT_EQ(of(obj_persistent)[floors].get().real(), 1) << c.what;
            EXPECT_EQ(room.player()[hp].real(), 25) << c.what;
        }
    }
}

// Whether the player's bounding box shares a pixel with a wall block's. The
// boxes are in whole pixels, as the state dump gives them: a slide keeps the
// player's sub-pixel part, so its exact mask may reach less than half a pixel
// further.
bool in_a_wall(const Instance& p) {
    bool hit = false;
    with(obj_wall, [&](Instance& wall) {
        // The right and bottom edges are the last pixels inside, hence <= on both sides. A wall
        // from 64 to 95 and a player starting at 96 lie side by side without sharing a pixel.
        hit = hit || (p.bbox_left() <= wall.bbox_right() && wall.bbox_left() <= p.bbox_right() &&
                      p.bbox_top() <= wall.bbox_bottom() && wall.bbox_top() <= p.bbox_bottom());
    });
    return hit;
}

TEST(PlayerWalk, AScriptedWalkAcrossAGeneratedFloorNeverEntersAWall) {
    using E = headless::ScriptEvent;
    using K = E::Kind;
    // Eight legs of 150 steps each, after generation, round all eight directions.
    const int start = 1200;
    std::vector<E> script;
    const std::vector<std::vector<int>> legs = {{kD}, {kW, kD}, {kW}, {kW, kA}, {kA}, {kS, kA}, {kS}, {kS, kD}};
    for (size_t i = 0; i < legs.size(); ++i) {
        int64_t at = start + static_cast<int64_t>(i) * 150;
        for (int k : legs[i]) script.push_back({at, K::KeyDown, k});
        // A leg's releases come before the next leg's presses in the list although both fall in
        // the same frame. D is in legs 0 and 1: at frame 1350 it goes up and then down again, and
        // stays held.
        for (int k : legs[i]) script.push_back({at + 150, K::KeyUp, k});
    }
    Room room(true, 7, script);
    engine::World& w = *room.w;
    while (w.frames_run() < start - 1) w.frame();
    ASSERT_EQ(of(obj_randun_controller)[gen_loading].get().real(), 0);
    // A floor with hardly any walls would let the walk pass without testing much.
    ASSERT_GT(w.count(obj_wall), 50);
    // Only the walls stand in the way.
    for (int kind : {par_enemy_common, obj_cu_base, obj_cu_fruit, obj_cu_bullet})
        with(kind, [](Instance& i) { instance_destroy(i); });
    // The enemies are gone by now, so no hit can kill the player and stop the walk early.
    Instance& p = room.player();

    double walked = 0;
    int blocked = 0;
    while (w.frames_run() < start + 8 * 150) {
        float x = p.x, y = p.y;
        w.frame();
        // Checked after every frame, so even a single step into a wall and out again fails the
        // test.
        ASSERT_FALSE(in_a_wall(p)) << "frame " << w.frames_run() << " at " << p.x << "," << p.y;
        double d = point_distance(x, y, p.x, p.y);
        walked += d;
        // An open step is 2.5 pixels, and 2.4 leaves room for rounding. A slide counts as blocked
        // too: a diagonal that loses one of its parts to a wall moves only about 1.77.
        blocked += d < 2.4;
    }
    EXPECT_GT(walked, 600);   // it went places
    EXPECT_GT(blocked, 100);  // and spent a good while against the walls
}

}  // namespace
}  // namespace vintra
