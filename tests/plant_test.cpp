// The plant enemy: the cut, the swing and its envelope, the dropped fruit's
// flight, spin and shots, the bullets' end on a wall block; and
// move_bounce_solid against wall blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/obj_cu_base.h"
#include "asset_ids.h"
#include "engine/draw.h"
#include "engine_api/bounce.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// The dungeon room after its generation, with no wall blocks, a swing arc
// that stays where it is put, skeletons that stand still, and a generation
// flag that only the test sets.
struct Garden {
    test::Game game;
    engine::World* w = nullptr;

    Garden() {
        game.quiet({"gml_Object_obj_sword_hit_Alarm_0", "gml_Object_obj_sword_hit_Step_0",
              "gml_Object_obj_randun_controller_Step_0", "gml_Object_obj_skeleton_Create_0",
              "gml_Object_obj_skeleton_Alarm_0", "gml_Object_obj_skeleton_Alarm_1", "gml_Object_obj_skeleton_Step_0"});
        w = &game.start();
        test::end_generation();
    }
    // A swing arc over the plant for exactly one step.
    void cut(Instance& plant) {
        Instance& arc = test::put(obj_sword_hit, plant.x, plant.y);
        ASSERT_TRUE(place_meeting(plant, plant.x, plant.y, obj_sword_hit));
        w->frame();
        instance_destroy(arc);
    }
};

// Opaque pixels of the plant's own drawing in a rectangle, plant-relative.
int drawn(Instance& plant, int left, int top, int right, int bottom) {
    engine::Renderer& r = engine::world().renderer();
    int s = surface_create(64, 64);
    surface_set_target(s);
    obj_cu_base_Draw_0(plant, plant);
    surface_reset_target();
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += (r.surface(s)->pixel(static_cast<int>(plant.x) + x, static_cast<int>(plant.y) + y) >> 24) != 0;
    surface_free(s);
    return n;
}

TEST(Plant, FirstCutDropsOneFruitWhereItHungLaterCutsOnlySwing) {
    Garden g;
    g.game.platform().draw_every_frame(true);  // drawing calls rasterize only in frames that are drawn
    Instance& plant = test::put(obj_cu_base, 32, 40);
    const int fruit_box[] = {3, -11, 9, -6};  // the hanging fruit, clear of base and stalk
    EXPECT_GT(drawn(plant, fruit_box[0], fruit_box[1], fruit_box[2], fruit_box[3]), 0);

    g.cut(plant);
    ASSERT_EQ(instance_number(obj_cu_fruit), 1);
    Instance& fruit = test::the(obj_cu_fruit);
    // Made where it hung in the plant's step, then moved once by the engine.
    EXPECT_NEAR(point_distance(plant.x + 6, plant.y - 9, fruit.x, fruit.y), 2, 1e-4);
    EXPECT_EQ(plant[shot].real(), 2);
    EXPECT_EQ(drawn(plant, fruit_box[0], fruit_box[1], fruit_box[2], fruit_box[3]), 0);

    g.game.frames(70);
    EXPECT_EQ(plant[touched].real(), 0);
    g.cut(plant);
    EXPECT_EQ(instance_number(obj_cu_fruit), 1);
    EXPECT_EQ(plant[touched].real(), 1);
    EXPECT_NEAR(plant[sway_timer].real(), 0.98, 1e-12);

    // The stalk's top leans with the sway.
    plant[sway] = 6;
    EXPECT_GT(drawn(plant, 5, -19, 7, -19), 0);
    EXPECT_EQ(drawn(plant, -1, -19, 1, -19), 0);
}

TEST(Plant, OneCutSwingsAndDiesDownWithinFiftySteps) {
    Garden g;
    Instance& plant = test::put(obj_cu_base, 400, 400);
    struct Turn {
        int step;
        double dir, sway;
    };
    std::vector<double> sways;
    std::vector<Turn> turns;
    double dir = plant[sway_dir].real();
    g.cut(plant);
    for (int step = 1; step <= 60; ++step) {
        if (step > 1) g.w->frame();
        sways.push_back(plant[sway].real());
        if (plant[sway_dir].real() != dir) turns.push_back({step, dir = plant[sway_dir].real(), sways.back()});
        EXPECT_EQ(plant[touched].real(), step <= 50 ? 1 : 0) << "step " << step;
    }
    EXPECT_NEAR(sways[0], 1.568, 1e-9);
    EXPECT_NEAR(sways[1], 2.7904, 1e-9);
    EXPECT_NEAR(sways[2], 3.7363, 1e-4);
    const Turn want[] = {{10, -1, 6.1123}, {22, 1, -4.2162}, {33, -1, 2.558}, {43, 1, -1.1246}, {50, -1, 0.0351}};
    ASSERT_EQ(turns.size(), std::size(want));
    for (size_t i = 0; i < turns.size(); ++i) {
        EXPECT_EQ(turns[i].step, want[i].step);
        EXPECT_EQ(turns[i].dir, want[i].dir);
        EXPECT_NEAR(turns[i].sway, want[i].sway, 1e-4);
    }
    // At rest the stalk keeps the last small lean.
    EXPECT_NEAR(sways.back(), 0.0351, 1e-4);
    EXPECT_EQ(sways.back(), sways[49]);
}

TEST(Plant, CutWhileGeneratingSwingsAtFullWidthUntilTheFloorIsDone) {
    Garden g;
    Instance& plant = test::put(obj_cu_base, 400, 400);
    of(obj_randun_controller)[gen_loading] = 1;
    g.cut(plant);
    double low = 0, high = 0;
    for (int step = 0; step < 200; ++step) {
        g.w->frame();
        if (step >= 150) {
            low = std::min(low, plant[sway].real());
            high = std::max(high, plant[sway].real());
        }
    }
    EXPECT_EQ(plant[sway_timer].real(), 1);
    EXPECT_GT(high, 7.5);
    EXPECT_LT(low, -7.5);
    of(obj_randun_controller)[gen_loading] = 0;
    g.game.frames(50);
    EXPECT_EQ(plant[touched].real(), 1);
    g.w->frame();
    EXPECT_EQ(plant[touched].real(), 0);
}

TEST(Plant, PlantAndFruitNeverCloseTheLadderNorDie) {
    Garden g;
    Instance& ladder = test::put(obj_ladder_down, 1024, 1088);
    Instance& plant = test::put(obj_cu_base, 400, 400);
    g.cut(plant);
    for (int step = 0; step < 300; ++step) {
        if (step % 60 == 0) g.cut(plant);
        g.w->frame();
    }
    EXPECT_TRUE(instance_exists(plant.id));
    EXPECT_EQ(instance_number(obj_cu_fruit), 1);
    EXPECT_GT(instance_number(obj_cu_bullet), 0);
    EXPECT_EQ(ladder[can_warp].real(), 1);
}

TEST(Fruit, ThrownAwayFromThePlayerSpinningEitherWay) {
    Garden g;
    Instance& player = test::the(obj_player);
    bool turns[2] = {false, false};
    for (int i = 0; i < 20; ++i) {
        Instance& fruit = test::put(obj_cu_fruit, 400 + 16 * i, 400);
        float away = point_direction(player.x, player.y, fruit.x, fruit.y);
        EXPECT_LE(std::abs(angle_difference(fruit.direction, away)), 25);
        EXPECT_EQ(fruit.speed, 2);
        EXPECT_EQ(fruit.image_index, 1);
        turns[fruit[rot].real() > 0] = true;
    }
    EXPECT_TRUE(turns[0] && turns[1]);
}

TEST(Fruit, ShotsComeEverLessOftenFromTheRimUntilItSlowsDown) {
    Garden g;
    Instance& fruit = test::put(obj_cu_fruit, 400, 400);
    std::vector<int> shots;
    int bullets = 0;
    for (int step = 1; step <= 320; ++step) {
        float x = fruit.x, y = fruit.y;
        double angle = fruit.image_angle;
        int alarm = fruit.alarm[0].steps();
        g.w->frame();
        // Too slow from its 207th step on: the alarm only runs down.
        if (step >= 207) {
            EXPECT_LE(fruit.alarm[0].steps(), alarm) << "step " << step;
        }
        if (step == 1) {
            EXPECT_NEAR(fruit.speed, 1.98, 1e-12);
            EXPECT_NEAR(std::abs(fruit.image_angle), 7.92, 1e-12);
        }
        if (instance_number(obj_cu_bullet) == bullets) continue;
        ASSERT_EQ(instance_number(obj_cu_bullet), ++bullets);
        shots.push_back(step);
        // Fired from the rim before the fruit's step, then moved once along its own angle.
        Instance* b = nullptr;
        for (const auto& p : g.w->instances())
            if (p->object_index == obj_cu_bullet && !p->destroyed) b = p.get();
        EXPECT_EQ(b->direction, b->image_angle);
        EXPECT_NEAR(b->image_angle, angle + 110, 1e-9);
        EXPECT_EQ((*b)[parent].real(), fruit.id);
        EXPECT_NEAR(b->x, x + lengthdir_x(13, angle + 110), 1e-3);
        EXPECT_NEAR(b->y, y + lengthdir_y(13, angle + 110), 1e-3);
    }
    ASSERT_GE(shots.size(), 2u);
    EXPECT_EQ(shots.front(), 4);  // three steps after its first step
    for (size_t i = 1; i < shots.size(); ++i) {
        int gap = shots[i] - shots[i - 1], before = i > 1 ? shots[i - 1] - shots[i - 2] : 3;
        EXPECT_GE(gap, before);
        EXPECT_LE(gap, 20);
    }
    // The alarm running at the 207th step still fires, 20 steps after the shot before.
    EXPECT_GT(shots.back(), 207);
    EXPECT_EQ(shots.back() - shots[shots.size() - 2], 20);
    EXPECT_LE(fruit.alarm[0].steps(), 0);
}

TEST(Fruit, BouncesOffAWallBlockInsteadOfEnteringIt) {
    Garden g;
    for (float y = 320; y < 480; y += 32) test::put(obj_wall, 480, y);
    Instance& fruit = test::put(obj_cu_fruit, 540, 400);
    fruit.direction = 200;
    for (int step = 0; step < 60; ++step) {
        g.w->frame();
        EXPECT_TRUE(place_free(fruit, fruit.x, fruit.y)) << "step " << step;
        EXPECT_EQ(fruit.speed, fruit[spd].real());
    }
    EXPECT_GT(lengthdir_x(1, fruit.direction), 0);
    EXPECT_GT(fruit.x, 540);
}

TEST(Bullet, FliesThroughPlayerAndSkeletonAndEndsOnTheFirstWallItMeets) {
    Garden g;
    Instance& player = test::the(obj_player);
    test::put(obj_skeleton, player.x + 40, player.y);
    test::put(obj_wall, 1088, 1024);
    double hp_before = player[hp].real();
    int id = instance_create(player.x - 40, player.y - 3, obj_cu_bullet);
    Instance& bullet = *instance_by_id(id);
    bullet.direction = 0;
    bool alive = true;
    float last_x = bullet.x;
    for (int step = 0; step < 100 && alive; ++step) {
        bool free_before_move = place_free(bullet, bullet.x, bullet.y);
        last_x = bullet.x;
        g.w->frame();
        alive = instance_by_id(id) != nullptr;
        // Gone in the first step that starts overlapping the wall block, and only then.
        EXPECT_EQ(alive, free_before_move) << "step " << step;
    }
    EXPECT_FALSE(alive);
    EXPECT_GT(last_x, player.x + 40);
    EXPECT_EQ(player[hp].real(), hp_before - 1);
}

// ---- move_bounce_solid ---------------------------------------------------------

TEST(MoveBounceSolid, TurnsBackThePartsOfTheMotionThatWouldMeetASolid) {
    Garden g;
    struct Block {
        int kind;
        float x, y;
    };
    // The mover's box is placed by its top left, one pixel clear of the blocks.
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        float left, top;  // kw and kh stand for the mover's width and height
        bool left_of, above;
        double direction, want;
    } cases[] = {
        {"open floor", {}, 520, 520, false, false, 315, 315},
        {"head-on into a wall on the right", {{obj_wall, 544, 512}}, 543, 520, true, false, 0, 180},
        {"down-right into a wall on the right", {{obj_wall, 544, 512}}, 543, 520, true, false, 315, 225},
        {"down-right onto a wall below", {{obj_wall, 512, 544}}, 520, 543, false, true, 315, 45},
        {"up-left into a wall on the left", {{obj_wall, 480, 512}}, 513, 520, false, false, 135, 45},
        {"moving away from a wall", {{obj_wall, 544, 512}}, 543, 520, true, false, 180, 180},
        {"into an inside corner",
         {{obj_wall, 544, 512}, {obj_wall, 512, 544}, {obj_wall, 544, 544}}, 543, 543, true, true, 315, 135},
        {"straight at an outside corner", {{obj_wall, 544, 544}}, 543, 543, true, true, 315, 135},
        {"a plant is not solid", {{obj_cu_base, 555, 524}}, 543, 520, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> placed;
        for (const Block& b : c.blocks) placed.push_back(instance_create(b.x, b.y, b.kind));
        Instance& mover = test::put(obj_cu_bullet, 0, 0);
        float kw = static_cast<float>(mover.bbox_right() - mover.bbox_left() + 1);
        float kh = static_cast<float>(mover.bbox_bottom() - mover.bbox_top() + 1);
        float dx = mover.x - mover.bbox_left(), dy = mover.y - mover.bbox_top();
        mover.x = (c.left_of ? c.left - kw : c.left) + dx;
        mover.y = (c.above ? c.top - kh : c.top) + dy;
        mover.speed = 2;
        mover.direction = c.direction;
        ASSERT_TRUE(place_free(mover, mover.x, mover.y)) << c.what;
        move_bounce_solid(mover, false);
        EXPECT_NEAR(mover.direction, c.want, 1e-4) << c.what;
        EXPECT_EQ(mover.speed, 2) << c.what;
        instance_destroy(mover);
        for (int id : placed) instance_destroy(*instance_by_id(id));
    }
    Instance& mover = test::put(obj_cu_bullet, 520, 520);
    EXPECT_THROW(move_bounce_solid(mover, true), engine::RuntimeError);

    // Standing in a solid, it is put back where the step found it before the bounce.
    int wall = instance_create(544, 512, obj_wall);
    mover.xprevious = 520;
    mover.yprevious = 520;
    mover.x = 550;
    mover.y = 520;
    mover.speed = 2;
    mover.direction = 180;
    move_bounce_solid(mover, false);
    EXPECT_EQ(mover.x, 520);
    EXPECT_EQ(mover.y, 520);
    EXPECT_NEAR(mover.direction, 180, 1e-4);
    instance_destroy(*instance_by_id(wall));
}

}  // namespace
}  // namespace vintra
