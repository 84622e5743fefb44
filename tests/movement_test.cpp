// movement_and_collision and wall_escape over small fixtures of wall blocks,
// moving the player's mask (12 x 6, from x - 6 to x + 5 and y - 6 to y - 1).
#include <gtest/gtest.h>

#include <vector>

#include "actors/actors.h"
#include "asset_ids.h"
#include "harness.h"

namespace vintra {
namespace {

using Cell = std::pair<float, float>;

// The dungeon room with nothing in it but the player and the given wall blocks.
struct Fixture {
    test::Game game;
    Instance* actor = nullptr;
    explicit Fixture(const std::vector<Cell>& walls) {
        game.start();
        with(obj_floor_handler, [](Instance& i) { instance_destroy(i); });
        for (auto [x, y] : walls) instance_create(x, y, obj_wall);
        actor = &test::the(obj_player);
    }
};

const float kDiag = lengthdir_x(1, 45);  // 0.70710677

// Rows of wall blocks reused by several cases.
const std::vector<Cell> kRowAbove = {{64, 32}, {96, 32}, {128, 32}};
const std::vector<Cell> kCornerUpRight = {{96, 32}, {128, 32}, {128, 64}};

TEST(MovementAndCollision, MovesSlidesAndStopsAgainstWallBlocks) {
    struct Case {
        const char* what;
        std::vector<Cell> walls;
        float x, y;
        double direction, speed;
        float want_x, want_y;
        int result;
    } cases[] = {
        {"direction -1 leaves even an overlapping actor alone", {{96, 96}}, 100.3f, 100.6f, -1, 2.5, 100.3f, 100.6f,
         0},
        {"speed 0 against a blocked probe: no move, no slide", {{64, 32}}, 58, 40.5f, 0, 0, 58, 40.5f, 0},
        // Backs out of the row above after one pixel, then slides right with the
        // 1 pixel left and keeps the fraction it had.
        {"a wall nearer than the speed", kRowAbove, 100, 71, 45, 2.5, 102.06066f, 69.93934f, 0},
        {"45 degrees into a wall above slides right", kRowAbove, 100, 70, 45, 2.5, 102.5f, 70, 0},
        // The probe at 45 degrees meets the block's lower left corner; from the
        // rounded (58, 70) both sides are free and the counter-clockwise one wins.
        {"an outside corner slides up", {{64, 32}}, 58.4f, 69.6f, 45, 2.5, 58.4f, 67.1f, 0},
        // Backs out four pixels, slides right into the block on the right, backs
        // out of it and ends on whole pixels.
        {"a slide that has to back out drops the fraction", kCornerUpRight, 118, 71, 45, 6, 122, 70, 0},
        {"straight into a flat wall: result 1 on the rounded spot", {{64, 0}, {64, 32}, {64, 64}}, 57.25f, 48.75f, 0,
         2.5, 58, 49, 1},
        {"45 degrees into an inside corner: result 1", kCornerUpRight, 121.8f, 70.2f, 45, 2.5, 122, 70, 1},
        // Starts 1 pixel inside the left block with a one-pixel gap before the
        // right one: the landing at 60.5 is blocked, backing out goes back
        // through the left block (the half pixels round to even spots and skip
        // the gap), so the actor is put back on the landing and escapes at 135
        // degrees of ring 1 from the rounded (60, 48).
        {"starting inside a wall", {{21, 32}, {65, 32}}, 58, 48, 0, 2.5, 60 - kDiag, 48 - kDiag, 0},
    };
    for (const auto& c : cases) {
        Fixture f(c.walls);
        f.actor->x = c.x;
        f.actor->y = c.y;
        Value result = movement_and_collision(*f.actor, c.direction, c.speed, obj_wall);
        EXPECT_EQ(result.real(), c.result) << c.what;
        EXPECT_NEAR(f.actor->x, c.want_x, 1e-4) << c.what;
        EXPECT_NEAR(f.actor->y, c.want_y, 1e-4) << c.what;
    }
}

// The first probe's point is summed in double precision before it is
// rounded: in single precision 1002.2070923 - 0.7071068 becomes 1001.5 and
// rounds to 1002, a free row, where the true sum rounds to 1001, which meets
// the block above. Blocked at once, the actor slides right instead of moving.
TEST(MovementAndCollision, TheFirstProbeRoundsTheExactSum) {
    Fixture f({{480, 964}});
    f.actor->x = 500;
    f.actor->y = 1002.20709228515625f;
    EXPECT_EQ(movement_and_collision(*f.actor, 45, 2.5, obj_wall), 0);
    EXPECT_FLOAT_EQ(f.actor->x, 502.5f);
    EXPECT_FLOAT_EQ(f.actor->y, 1002.20709228515625f);
}

TEST(WallEscape, ProbesRingsCounterClockwiseFromTheRoundedStart) {
    struct Case {
        const char* what;
        std::vector<Cell> walls;
        float x, y;
        float want_x, want_y;
        int result;
    } cases[] = {
        {"a free actor is not moved, not even rounded", {}, 10.4f, 20.6f, 10.4f, 20.6f, 1},
        // Blocks to the left (x < 64) and above (y < 64): every probe of ring 1
        // but the last, at 315 degrees, is blocked.
        {"free only to the lower right", {{32, 32}, {32, 64}, {64, 32}, {96, 32}}, 69.3f, 68.8f, 69 + kDiag,
         69 + kDiag, 2},
        // Inside a 3 x 3 block of walls the first free probe is straight up, on ring 48.
        {"buried deep",
         {{64, 64}, {96, 64}, {128, 64}, {64, 96}, {96, 96}, {128, 96}, {64, 128}, {96, 128}, {128, 128}},
         112, 112, 112, 64, 48},
    };
    for (const auto& c : cases) {
        Fixture f(c.walls);
        f.actor->x = c.x;
        f.actor->y = c.y;
        Value result = wall_escape(*f.actor, obj_wall, 1);
        EXPECT_EQ(result.real(), c.result) << c.what;
        EXPECT_NEAR(f.actor->x, c.want_x, 1e-4) << c.what;
        EXPECT_NEAR(f.actor->y, c.want_y, 1e-4) << c.what;
    }
}

TEST(WallEscape, ASearchThatCanFreeNothingEndsOnTheRoundedStart) {
    Fixture f({{64, 64}});
    f.actor->x = 80.4f;
    f.actor->y = 80.6f;
    wall_escape(*f.actor, obj_wall, 0);  // every probe of a zero step is the start itself
    EXPECT_EQ(f.actor->x, 80);
    EXPECT_EQ(f.actor->y, 81);
}

}  // namespace
}  // namespace vintra
