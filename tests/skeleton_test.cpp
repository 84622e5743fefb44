// The skeletons: sight and the first sighting, the chase target, no plans
// while a floor is generated, the knock-back, the debris of a kill, the
// planner's timer after a hit; and how the legacy skeleton differs.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "actors/obj_skeleton.h"
#include "asset_ids.h"
#include "engine_api/paths.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// Every run of obj_skeleton's chase planner: the frame, and whether it found the skeleton hurt.
std::vector<std::pair<int64_t, bool>> g_planner;

// The dungeon room with nothing generated, an open path grid, and swing arcs
// and bullets that lie where they are put.
struct Floor {
    test::Game game;
    engine::World* w = nullptr;

    Floor() {
        game.quiet_presentation();
        game.quiet({"gml_Object_obj_sword_hit_Alarm_0", "gml_Object_obj_sword_hit_Step_0",
                    "gml_Object_obj_cu_bullet_Create_0", "gml_Object_obj_cu_bullet_Step_0",
                    "gml_Object_obj_wall_handler_Step_0"});
        g_planner.clear();
        game.replace("gml_Object_obj_skeleton_Alarm_1", [](Instance& s, Instance& o) {
            g_planner.emplace_back(engine::world().frames_run() + 1, static_cast<bool>(s[hit_delay]));
            obj_skeleton_Alarm_1(s, o);
        });
        w = &game.start();
        for (int kind : {obj_floor_handler, obj_dfloor, obj_skeleton, obj_flower, obj_cu_base, obj_ladder_down})
            with(kind, [](Instance& i) { instance_destroy(i); });
        global.GRID = mp_grid_create(0, 0, 64, 64, 32, 32);
        room_speed(60);
    }
    Instance& player_at(float x, float y) {
        Instance& p = test::the(obj_player);
        p.x = x;
        p.y = y;
        w->touch(p);
        return p;
    }
    void wall(float x, float y) {
        test::put(obj_wall, x, y);
        mp_grid_add_instances(global.GRID, obj_wall, false);
    }
    // Puts a swing arc or a bullet with its mask centred on the skeleton's mask.
    void lay_on(Instance& toucher, const Instance& s) {
        toucher.x += (s.bbox_left() + s.bbox_right()) / 2.0f - (toucher.bbox_left() + toucher.bbox_right()) / 2.0f;
        toucher.y += (s.bbox_top() + s.bbox_bottom()) / 2.0f - (toucher.bbox_top() + toucher.bbox_bottom()) / 2.0f;
        w->touch(toucher);
    }
    // One frame with a swing arc or a bullet lying on the skeleton.
    void touch(Instance& s, int kind = obj_sword_hit) {
        Instance& t = test::put(kind, s.x, s.y);
        lay_on(t, s);
        w->frame();
        instance_destroy(t);
    }
    void frames_until(int64_t frame) {
        while (w->frames_run() < frame) w->frame();
    }
    const std::vector<engine::PathPoint>& route(const Instance& s) {
        return w->paths().get(static_cast<int>(s[path].real()))->points;
    }
};

TEST(SkeletonSight, SpotsAndPlansOnlyInsideTheRadius) {
    struct Case {
        float distance;
        bool spots;
    } cases[] = {{128, false}, {127.9f, true}};
    for (const auto& c : cases) {
        Floor f;
        f.player_at(400 + c.distance, 400);
        Instance& s = test::put(obj_skeleton, 400, 400);
        f.frames_until(11);  // the first step arms the planner for 10 steps
        ASSERT_EQ(g_planner.size(), 1u);
        EXPECT_EQ(g_planner[0].first, 11);
        EXPECT_EQ(s[spotted].real(), c.spots ? 1 : 0) << c.distance;
        EXPECT_EQ(s.path_index, c.spots ? static_cast<int>(s[path].real()) : -1) << c.distance;
    }
}

TEST(SkeletonSight, AWallOnTheLineHidesThePlayerUntilSpotted) {
    for (bool already : {false, true}) {
        Floor f;
        f.player_at(490, 400);
        f.wall(432, 384);  // the cell (13, 12), straight between them
        Instance& s = test::put(obj_skeleton, 400, 400);
        s[spotted] = already ? 1 : 0;
        f.frames_until(31);
        EXPECT_EQ(g_planner.size(), 3u);
        EXPECT_EQ(s[spotted].real(), already ? 1 : 0);
        if (!already) {
            EXPECT_EQ(s.path_index, -1);
            EXPECT_EQ(s.x, 400);
            continue;
        }
        EXPECT_NE(s.path_index, -1);
        for (const auto& pt : f.route(s))
            EXPECT_FALSE(static_cast<int>(pt.x) / 32 == 13 && static_cast<int>(pt.y) / 32 == 12);
    }
}

TEST(SkeletonChase, AimsAtTheCentreOfThePlayersCell) {
    Floor f;
    f.player_at(70.9f, 40.2f);
    Instance& s = test::put(obj_skeleton, 100, 100);
    f.frames_until(11);
    ASSERT_NE(s.path_index, -1);
    EXPECT_EQ(f.route(s).back().x, 80);
    EXPECT_EQ(f.route(s).back().y, 48);
    // It walks there at 1.5 pixels a step, on the run sprite.
    float x = s.x, y = s.y;
    f.w->frame();
    EXPECT_NEAR(point_distance(x, y, s.x, s.y), 1.5, 1e-4);
    EXPECT_EQ(s.sprite_index, spr_skeleton_run);
}

TEST(SkeletonChase, NoPlansWhileAFloorIsGenerated) {
    Floor f;
    f.player_at(450, 400);
    Instance& pass = test::put(obj_wall_handler, 0, 0);  // keeps gen_loading at 1
    Instance& s = test::put(obj_skeleton, 400, 400);
    f.frames_until(31);
    EXPECT_EQ(g_planner.size(), 3u);
    EXPECT_EQ(s[spotted].real(), 0);
    EXPECT_EQ(s.path_index, -1);
    instance_destroy(pass);
    f.frames_until(41);
    EXPECT_EQ(s[spotted].real(), 1);
    EXPECT_NE(s.path_index, -1);
}

TEST(SkeletonChase, OnAGeneratedFloorItWalksTheCarvedCellsToThePlayer) {
    test::Game game;
    game.quiet_presentation();
    auto& w = game.start(7);
    while (w.frames_run() < 5000 && (w.frames_run() < 5 || of(obj_randun_controller)[gen_loading].get()))
        w.frame();
    ASSERT_FALSE(of(obj_randun_controller)[gen_loading].get());
    Instance& s = test::the(obj_skeleton);
    Instance& p = test::the(obj_player);
    // The player on a floor cell 90 to 120 pixels off, in plain sight.
    bool placed = false;
    for (int dy = -4; dy <= 4 && !placed; ++dy)
        for (int dx = -4; dx <= 4 && !placed; ++dx) {
            const float px = s.x + dx * 32, py = s.y + dy * 32;
            const float d = point_distance(px, py, s.x, s.y);
            if (d < 90 || d > 120 || tile_layer_find(10000, px, py) == -1 ||
                collision_line(s, s.x, s.y, px, py, obj_wall, false, true) != noone)
                continue;
            p.x = px;
            p.y = py;
            w.touch(p);
            placed = true;
        }
    ASSERT_TRUE(placed);
    const float goal_x = p.x, goal_y = p.y;  // the player stands on its cell's centre
    bool chased = false;
    for (int i = 0; i < 200 && !(chased && s.path_index == -1); ++i) {
        w.frame();
        chased = chased || s.path_index != -1;
        // Its feet stay on floor cells (the mask may brush a wall's corner
        // where a route sets out off a cell's centre).
        ASSERT_NE(tile_layer_find(10000, s.x, s.y), -1) << "frame " << i;
    }
    EXPECT_TRUE(chased);
    EXPECT_EQ(s[spotted].real(), 1);
    EXPECT_FLOAT_EQ(s.x, goal_x);
    EXPECT_FLOAT_EQ(s.y, goal_y);
    EXPECT_LT(p[hp].real(), 25);
}

TEST(SkeletonHit, KnockBackCarriesIt30PixelsAwayOver15Steps) {
    struct Case {
        float player_x;
        float sign;
    } cases[] = {{200, 1}, {600, -1}};
    for (const auto& c : cases) {
        Floor f;
        f.player_at(c.player_x, 400);  // out of sight: no chase gets in the way
        Instance& s = test::put(obj_skeleton, 400, 400);
        f.touch(s);
        EXPECT_EQ(s[hp].real(), 2);
        EXPECT_EQ(instance_number(obj_bone), 5);
        EXPECT_EQ(s.x, 400);  // the first move comes in the next step
        double moved = 0;
        for (int step = 1; step <= 15; ++step) {
            f.w->frame();
            moved += 4 - 0.25 * step;
            ASSERT_FLOAT_EQ(s.x, 400 + c.sign * moved) << "step " << step;
            ASSERT_EQ(s.y, 400);
            ASSERT_EQ(s[is_pushed].real(), 1);
        }
        EXPECT_EQ(moved, 30);
        EXPECT_EQ(s.image_xscale, c.sign);
        f.w->frame();
        EXPECT_EQ(s[is_pushed].real(), 0);
        EXPECT_FLOAT_EQ(s.x, 400 + c.sign * 30);
    }
}

TEST(SkeletonHit, AKillingBlowShedsFiveMoreBonesWhenNotPushed) {
    struct Case {
        bool pushed;
        int bones;
    } cases[] = {{false, 15}, {true, 10}};
    for (const auto& c : cases) {
        Floor f;
        f.player_at(200, 400);
        Instance& s = test::put(obj_skeleton, 400, 400);
        const int id = s.id;
        s[hp] = 1;  // two hits taken
        if (c.pushed) {
            s[is_pushed] = 1;
            s[move_speed] = 2;
            s[push_direction] = 0;
        }
        const double kills = of(obj_persistent)[skeletons].get().real();
        f.touch(s);
        EXPECT_FALSE(instance_exists(id));
        EXPECT_EQ(instance_number(obj_bone), c.bones) << c.pushed;
        EXPECT_EQ(instance_number(obj_skull), 1);
        EXPECT_EQ(instance_number(obj_ribcage), 1);
        EXPECT_EQ(of(obj_persistent)[skeletons].get().real(), kills + 1);
    }
}

TEST(SkeletonHit, ThePlannerNextRuns27StepsAfterAHitOr10WhenArmedInThatStep) {
    struct Case {
        int64_t hit;
        int64_t next;
    } cases[] = {{15, 42}, {11, 21}};  // the planner's timer is armed in steps 1, 11, 21 ...
    for (const auto& c : cases) {
        Floor f;
        f.player_at(200, 400);
        Instance& s = test::put(obj_skeleton, 400, 400);
        f.frames_until(c.hit - 1);
        f.touch(s);
        ASSERT_EQ(s[hit_delay].real(), 1);
        f.frames_until(50);
        int64_t next = 0;
        for (auto [frame, hurt] : g_planner)
            if (frame > c.hit && !hurt) {
                next = frame;
                break;
            }
        EXPECT_EQ(next, c.next) << "hit in step " << c.hit;
    }
}

TEST(LegacySkeleton, ShortHurtTimeNoBulletsNoSpottingFixedFacing) {
    struct Case {
        int kind, toucher, frames;
        double hp_lost;
        int bones;
        double spotted, xscale;
    } cases[] = {
        {obj_skeleton, obj_sword_hit, 11, 2, 5, 1, -1},
        {obj_skeleton_old, obj_sword_hit, 11, 3, 5, 0, 1},
        {obj_skeleton, obj_cu_bullet, 1, 1, 5, 1, -1},
        {obj_skeleton_old, obj_cu_bullet, 1, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Floor f;
        f.player_at(600, 400);  // pushes go left
        Instance& s = test::put(c.kind, 400, 400);
        const double start = s[hp].real();
        EXPECT_EQ(start, c.kind == obj_skeleton ? 3 : 333);
        Instance& t = test::put(c.toucher, s.x, s.y);
        for (int i = 0; i < c.frames; ++i) {
            f.lay_on(t, s);
            f.w->frame();
        }
        EXPECT_EQ(start - s[hp].real(), c.hp_lost) << c.kind << " " << c.toucher;
        EXPECT_EQ(instance_number(obj_bone), c.bones) << c.kind << " " << c.toucher;
        EXPECT_EQ(s[spotted].real(), c.spotted) << c.kind << " " << c.toucher;
        EXPECT_EQ(s.image_xscale, c.xscale) << c.kind << " " << c.toucher;
    }
}

}  // namespace
}  // namespace vintra
