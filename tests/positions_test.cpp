// Positions of any size (a runaway instance, a forged placement, a script's
// pointer far off the screen) through the bounding box, the collision index,
// the line test, the path grid and the tile buckets: whole pixels saturate,
// far masks meet nothing near, and a NaN position is nowhere. The sanitizer
// build runs these for undefined behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "asset_ids.h"
#include "engine/pixels.h"
#include "engine_api/paths.h"
#include "harness.h"

namespace vintra {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Pixels, SaturateTowardZeroAndNaNIsZero) {
    const double limit = engine::kPixelLimit;
    struct Case {
        double v;
        int want;
    } cases[] = {
        {0, 0}, {31.9, 31}, {-31.9, -31}, {1e9, 1000000000}, {3e9, int(limit)}, {-3e9, -int(limit)},
        {1e308, int(limit)}, {-1e308, -int(limit)}, {kInf, int(limit)}, {-kInf, -int(limit)}, {kNaN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::pixel(c.v), c.want) << c.v;
}

TEST(FarPositions, SaturateAndMeetNothingNearWhileSaneOnesStillMeet) {
    test::Game game;
    game.quiet_presentation();
    engine::World& w = game.start();
    for (int kind : {obj_floor_handler, obj_dfloor, obj_skeleton, obj_flower, obj_cu_base, obj_ladder_down})
        with(kind, [](Instance& i) { instance_destroy(i); });
    Instance& player = test::the(obj_player);
    const int grid = mp_grid_create(0, 0, 64, 64, 32, 32);
    const double depth = 123456;
    const double limit = engine::kPixelLimit;

    struct Case {
        const char* what;
        float x, y;
        bool has_box;  // a NaN position has none
    } cases[] = {
        {"a script's pointer far right", 3e9f, 100, true},
        {"far up and left", -3e9f, -3e9f, true},
        {"a runaway at 1e30", 1e30f, 1e30f, true},
        {"beyond the largest float", kInf, 100, true},
        {"minus infinity", 100, -kInf, true},
        {"no number", kNaN, 100, false},
        {"no number down", 100, kNaN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance& wall = test::put(obj_wall, 0, 0);
        wall.x = c.x;
        wall.y = c.y;
        w.touch(wall);

        for (int v : {wall.bbox_left(), wall.bbox_top(), wall.bbox_right(), wall.bbox_bottom()}) {
            EXPECT_GE(v, -limit - 1);
            EXPECT_LE(v, limit);
        }
        if (!c.has_box) {
            EXPECT_EQ(wall.bbox_right(), 0);
        }
        // Nothing near the room's corner or the player meets it, by box or by line.
        EXPECT_FALSE(place_meeting(player, 0, 0, wall.id));
        EXPECT_FALSE(place_meeting(player, player.x, player.y, obj_wall));
        EXPECT_EQ(instance_place(player, 2047, 2047, wall.id), noone);
        EXPECT_EQ(collision_line(player, 0, 0, 2048, 2048, wall.id, false, true), noone);
        EXPECT_EQ(collision_line(player, -1e9, 16, 1e9, 16, wall.id, true, true), noone);
        // No path-grid cell is blocked by it.
        mp_grid_add_instances(grid, wall.id, false);
        int blocked = 0;
        for (uint8_t b : w.grids().get(grid)->blocked) blocked += b;
        EXPECT_EQ(blocked, 0);
        // A tile placed there goes into an edge bucket and is found nowhere in the room.
        const int tile = tile_add(0, 0, 0, 32, 32, c.x, c.y, depth);
        for (float x : {0.0f, 2047.0f})
            for (float y : {0.0f, 2047.0f}) EXPECT_EQ(tile_layer_find(depth, x, y), -1);
        tile_layer_find(depth, c.x, c.y);
        tile_delete(tile);
        instance_destroy(wall);
    }
    // A segment from a runaway far outside the room to a wall in it still
    // finds the wall, and a point far outside finds the one beyond the room.
    Instance& near = test::put(obj_wall, 64, 0);
    Instance& outside = test::put(obj_wall, 3000, 0);
    EXPECT_EQ(collision_line(player, 1e9, 16, 0, 16, near.id, false, true), near.id);
    EXPECT_EQ(collision_line(player, -1e9, -1e9, 80, 16, obj_wall, false, true), near.id);
    EXPECT_EQ(collision_line(player, 3010, 10, 1e9, 10, obj_wall, false, true), outside.id);
    EXPECT_EQ(collision_line(player, 3010, 1e9, 3010, -1e9, outside.id, true, true), outside.id);
    EXPECT_EQ(collision_line(player, kNaN, 16, 80, 16, obj_wall, false, true), noone);
    EXPECT_EQ(collision_line(player, -kInf, 16, 80, 16, obj_wall, false, true), noone);
}

}  // namespace
}  // namespace vintra
