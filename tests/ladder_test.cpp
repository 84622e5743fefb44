// The floor exits: the use input, the down ladder's open and closed states and
// the run state it carries, the up ladder's end of the game and its leaning
// draw, the requests of a dead player on a ladder, and both ladders on a
// generated floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "asset_ids.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// The dungeon room with the generator gone (generation over) and the enemies
// standing where they are put; or, with `generate`, the room as it starts.
struct Exits {
    test::Game game;
    engine::World* w = nullptr;

    explicit Exits(bool generate = false) {
        game.quiet({"gml_Object_obj_skeleton_Create_0", "gml_Object_obj_skeleton_Step_0", "gml_Object_obj_skeleton_Alarm_0",
              "gml_Object_obj_skeleton_Alarm_1", "gml_Object_obj_cu_base_Create_0", "gml_Object_obj_cu_base_Step_0",
              "gml_Object_obj_cu_fruit_Create_0", "gml_Object_obj_cu_fruit_Alarm_0", "gml_Object_obj_cu_fruit_Step_0",
              "gml_Object_obj_cu_bullet_Create_0", "gml_Object_obj_cu_bullet_Step_0"});
        w = &game.start();
        if (!generate) {
            test::end_generation();
        }
    }
    Instance& player() { return test::the(obj_player); }
    engine::Input& input() { return w->input(); }
    // A down ladder with the player standing on it.
    Instance& down_ladder_under_player() {
        Instance& ladder = test::put(obj_ladder_down, 1024, 1024);
        player().x = 1040;
        player().y = 1040;
        return ladder;
    }
    // One frame in which the right mouse button goes down, released after it.
    void use() {
        input().mouse_down(mb_right);
        w->frame();
        input().mouse_up(mb_right);
    }
};

TEST(DownLadder, OpensWhileNoSkeletonExistsInEveryStep) {
    Exits e;
    Instance& ladder = e.down_ladder_under_player();
    EXPECT_EQ(ladder.image_speed, 0);
    EXPECT_EQ(ladder[can_warp].real(), 0);
    e.w->frame();
    EXPECT_EQ(ladder[can_warp].real(), 1);
    EXPECT_EQ(ladder.image_index, 1);
    EXPECT_EQ(ladder[colliding].real(), 1);
    // The plant and its fruit do not keep it closed; a skeleton does, and not for good.
    test::put(obj_cu_base, 800, 800);
    test::put(obj_cu_fruit, 800, 820);
    e.w->frame();
    EXPECT_EQ(ladder[can_warp].real(), 1);
    Instance& skeleton = test::put(obj_skeleton, 600, 600);
    e.w->frame();
    EXPECT_EQ(ladder[can_warp].real(), 0);
    EXPECT_EQ(ladder.image_index, 0);
    instance_destroy(skeleton);
    e.w->frame();
    e.w->frame();
    EXPECT_EQ(ladder[can_warp].real(), 1);
    EXPECT_EQ(ladder.image_index, 1);  // the frame never advances by itself
    EXPECT_EQ(ladder.depth, 9000);
}

TEST(DownLadder, ClosedOrOffTheLadderTheUseInputDoesNothing) {
    {
        Exits e;
        e.down_ladder_under_player();
        test::put(obj_skeleton, 600, 600);
        int player = e.player().id;
        e.use();
        EXPECT_EQ(test::the(obj_ladder_down)[colliding].real(), 1);
        EXPECT_EQ(e.player().id, player);
        EXPECT_EQ(of(obj_persistent)[floors].get().real(), 1);
    }
    {
        Exits e;
        test::put(obj_ladder_down, 1024, 1088);  // open, but the player is a cell above it
        int player = e.player().id;
        e.use();
        EXPECT_EQ(test::the(obj_ladder_down)[colliding].real(), 0);
        EXPECT_EQ(e.player().id, player);
    }
}

TEST(DownLadder, AButtonHeldWhileWalkingOnDoesNotUseIt) {
    Exits e;
    test::put(obj_ladder_down, 1024, 1088);
    int player = e.player().id;
    e.input().mouse_down(mb_right);  // pressed off the ladder
    e.w->frame();
    e.player().y = 1104;  // now on it, the button still held
    e.w->frame();
    e.w->frame();
    EXPECT_EQ(test::the(obj_ladder_down)[colliding].real(), 1);
    EXPECT_EQ(e.player().id, player);
    e.input().mouse_up(mb_right);
    e.w->frame();
    e.use();
    EXPECT_NE(e.player().id, player);
}

TEST(DownLadder, EitherUseInputCarriesTheRunStateToTheNextFloorOnce) {
    struct Case {
        const char* what;
        bool mouse, pad;
    } cases[] = {{"right button", true, false}, {"lower left shoulder", false, true}, {"both in one step", true, true}};
    for (const auto& c : cases) {
        Exits e;
        e.input().pad_connect(true);
        e.down_ladder_under_player();
        Instance& p = e.player();
        p[hp] = 17;
        p[flowers] = 4;
        p[floors] = 2;
        int persistent = test::the(obj_persistent).id;
        int player = p.id;
        e.w->frame();
        if (c.mouse) e.input().mouse_down(mb_right);
        if (c.pad) e.input().pad_button(gp_shoulderlb, 1);
        e.w->frame();
        // The room was restarted, not the game: the run state went through obj_persistent.
        EXPECT_EQ(test::the(obj_persistent).id, persistent) << c.what;
        EXPECT_EQ(of(obj_persistent)[hp].get().real(), 17) << c.what;
        EXPECT_EQ(of(obj_persistent)[flowers].get().real(), 4) << c.what;
        EXPECT_EQ(of(obj_persistent)[floors].get().real(), 3) << c.what;
        Instance& next = e.player();
        EXPECT_NE(next.id, player) << c.what;
        EXPECT_EQ(next[hp].real(), 17) << c.what;
        EXPECT_EQ(next[flowers].real(), 4) << c.what;
        EXPECT_EQ(next[floors].real(), 3) << c.what;
        EXPECT_FALSE(instance_exists(obj_ladder_down)) << c.what;  // the new floor brings its own
        EXPECT_TRUE(instance_exists(obj_floor_handler)) << c.what;
    }
}

TEST(UpLadder, StandsAboveThePlayerAndEndsTheGameWhenUsed) {
    Exits e;
    Instance& p = e.player();
    Instance& ladder = test::put(obj_ladder, 0, 0);
    EXPECT_EQ(ladder.x, p.x);
    EXPECT_EQ(ladder.y, p.y - 8);
    Instance& shadow = test::the(obj_ladder_shadow);
    EXPECT_EQ(shadow.x, ladder.x);
    EXPECT_EQ(shadow.y, ladder.y);

    p.y += 32;  // where a floor starts, 40 below the ladder: not on it
    e.use();
    EXPECT_FALSE(e.w->ended());
    EXPECT_EQ(ladder[colliding].real(), 0);
    EXPECT_EQ(ladder.depth, -ladder.y);
    EXPECT_EQ(shadow.depth, 5000);

    p.y -= 20;  // its mask now reaches into the ladder's
    e.use();
    EXPECT_EQ(ladder[colliding].real(), 1);
    EXPECT_TRUE(e.w->ended());
}

TEST(Ladders, ADeadPlayerUsingALadderGetsTheLaddersLaterRequest) {
    {
        Exits e;
        e.player()[hp] = 0;
        test::put(obj_ladder, 0, 0);
        e.use();
        EXPECT_TRUE(e.w->ended());  // the game restart came first, the game end won
    }
    {
        Exits e;
        e.down_ladder_under_player();
        e.player()[hp] = -2;
        e.player()[floors] = 5;
        int persistent = test::the(obj_persistent).id;
        e.use();
        EXPECT_FALSE(e.w->ended());
        EXPECT_EQ(test::the(obj_persistent).id, persistent);  // a room restart, not a game restart
        EXPECT_EQ(of(obj_persistent)[hp].get().real(), -2);
        EXPECT_EQ(of(obj_persistent)[floors].get().real(), 6);
        EXPECT_EQ(e.player()[hp].real(), -2);
    }
}

// The frame's pixels that differ between two frames: their bounds, and the
// first and last columns of their top and bottom rows.
struct Changed {
    int top = INT_MAX, bottom = -1;
    int top_left = INT_MAX, top_right = -1, bottom_left = INT_MAX;
};
Changed changed(const engine::Image& a, const engine::Image& b) {
    auto differs = [&](int x, int y) {
        if (y < 0 || y >= a.height) return false;
        size_t i = static_cast<size_t>(y * a.width + x);
        return a.pixels[i] != b.pixels[i];
    };
    Changed c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (differs(x, y)) {
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
    for (int x = 0; x < a.width; ++x) {
        if (differs(x, c.top)) {
            c.top_left = std::min(c.top_left, x);
            c.top_right = std::max(c.top_right, x);
        }
        if (differs(x, c.bottom)) c.bottom_left = std::min(c.bottom_left, x);
    }
    return c;
}

TEST(UpLadder, LeansAwayFromTheViewCentre) {
    struct Case {
        const char* what;
        float x, y;  // the ladder's foot, from the view centre
        Changed want;  // in view pixels
    } cases[] = {
        // Foot 16 wide around (320, 180), top 128 higher. The sprite's first
        // column is dark as the room's background on the bottom row, so that
        // row shows from its second column.
        {"at the centre it stands upright", 0, 0, {52, 179, 312, 327, 313}},
        // The top edge moves by (160 / 16, 80 / 16): from (x + 2, y - 123) to (x + 18, y - 123).
        {"160 right and 80 below it leans right and down", 160, 80, {137, 259, 482, 497, 473}},
    };
    for (const auto& c : cases) {
        test::Game game;
        engine::World& w = game.start();
        game.platform().draw_every_frame(true);
        Instance& ladder = *instance_by_id(instance_create(0, 0, obj_ladder));
        // Nothing else is drawn and nothing moves the view.
        for (const auto& i : w.instances())
            if (i->object_index != obj_ladder && i->object_index != obj_randun_controller) instance_destroy(*i);
        view_xview[0] = 704;
        view_yview[0] = 844;
        ladder.x = 1024 + c.x;
        ladder.y = 1024 + c.y;
        w.frame();
        engine::Image with_ladder = game.platform().last_frame();
        ASSERT_EQ(with_ladder.width, 640);
        ASSERT_EQ(with_ladder.height, 360);
        instance_destroy(ladder);
        w.frame();
        Changed got = changed(with_ladder, game.platform().last_frame());
        EXPECT_EQ(got.top, c.want.top) << c.what;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.what;
        EXPECT_EQ(got.top_left, c.want.top_left) << c.what;
        EXPECT_EQ(got.top_right, c.want.top_right) << c.what;
        EXPECT_EQ(got.bottom_left, c.want.bottom_left) << c.what;
    }
}

// Runs frames until the floor is generated.
void generate(engine::World& w) {
    for (int i = 0; i < 5000 && of(obj_randun_controller)[gen_loading].get(); ++i) w.frame();
    ASSERT_FALSE(of(obj_randun_controller)[gen_loading].get());
}

TEST(GeneratedFloor, WithItsSkeletonsGoneTheDownLadderLeadsToFloorTwo) {
    Exits e(true);
    generate(*e.w);
    ASSERT_TRUE(instance_exists(obj_ladder_down));
    e.w->frame();
    EXPECT_EQ(test::the(obj_ladder_down)[can_warp].real(), 0);
    ASSERT_TRUE(instance_exists(obj_skeleton));
    with(obj_skeleton, [](Instance& i) { instance_destroy(i); });

    Instance& ladder = test::the(obj_ladder_down);
    Instance& p = e.player();
    p.x = ladder.x + 16;
    p.y = ladder.y + 16;
    p[hp] = 20;
    p[flowers] = 3;
    e.w->frame();
    EXPECT_EQ(ladder[can_warp].real(), 1);
    e.use();

    EXPECT_EQ(of(obj_persistent)[floors].get().real(), 2);
    EXPECT_EQ(e.player()[floors].real(), 2);
    EXPECT_EQ(e.player()[hp].real(), 20);
    EXPECT_EQ(e.player()[flowers].real(), 3);
    EXPECT_EQ(e.w->count(obj_wall), 0);  // the next floor is built from nothing
    generate(*e.w);
    EXPECT_GT(e.w->count(obj_wall), 50);
    EXPECT_TRUE(instance_exists(obj_ladder));
    EXPECT_TRUE(instance_exists(obj_ladder_down));
    EXPECT_EQ(e.player()[hp].real(), 20);
}

TEST(GeneratedFloor, WalkingUpOntoTheUpLadderAndUsingItEndsTheGame) {
    Exits e(true);
    generate(*e.w);
    Instance& ladder = test::the(obj_ladder);
    Instance& p = e.player();
    EXPECT_EQ(p.y, ladder.y + 40);
    e.w->frame();
    EXPECT_EQ(ladder[colliding].real(), 0);
    e.input().key_down(87);
    for (int i = 0; i < 60 && !ladder[colliding]; ++i) e.w->frame();
    e.input().key_up(87);
    ASSERT_EQ(ladder[colliding].real(), 1);
    e.use();
    EXPECT_TRUE(e.w->ended());
}

}  // namespace
}  // namespace vintra
