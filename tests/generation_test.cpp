// Floor generation: the walker's rules, the wall pass's walls and tiles, the
// finished floor as a whole.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "asset_ids.h"
#include "harness.h"
#include "run/handlers.h"

namespace vintra {
namespace {

using enum Var;
using Cell = std::pair<int, int>;

// A seed whose first draw makes irandom_range(0, 100) give `roll`.
uint32_t seed_for_roll(int roll) {
    for (uint32_t s = 0;; ++s) {
        std::mt19937 g(s);
        if (static_cast<int>(static_cast<double>(g()) / 4294967296.0 * 101) == roll) return s;
    }
}

// A world whose dungeon room has no generator running, for driving one piece by hand.
struct Bench {
    test::Game game;
    engine::World* w = nullptr;
    Bench() {
        w = &game.start();
        for (int kind : {obj_floor_handler, obj_dfloor, obj_wall_handler, obj_skeleton, obj_flower, obj_cu_base,
                         obj_ladder_down})
            with(kind, [](Instance& i) { instance_destroy(i); });
    }
    // One walker step on a new cell at (x, y), with the roll chosen.
    Instance& walker_step(float x, float y, int roll, double placed = 10) {
        Instance& walker = *instance_by_id(instance_create(0, 0, obj_floor_handler));
        walker.x = x;
        walker.y = y;
        walker[floors_placed] = placed;
        w->clock().start(engine::ClockMode::Virtual, seed_for_roll(roll));
        obj_floor_handler_Step_0(walker, walker);
        return walker;
    }
    int count_at(int kind, float x, float y) {
        int n = 0;
        with(kind, [&](Instance& i) { n += i.x == x && i.y == y; });
        return n;
    }
};

TEST(Walker, StartsOnThePlayersCellAndGoesDownFirst) {
    test::Game game;
    game.replace("gml_Object_obj_player_Create_0", [](Instance& p, Instance&) {
        p.x = 100;
        p.y = 200;
    });
    auto& w = game.start();
    Instance& walker = test::the(obj_floor_handler);
    EXPECT_EQ(walker.x, 96);
    EXPECT_EQ(walker.y, 192);
    EXPECT_EQ(w.room_speed(), 9999);
    game.frames(1);
    EXPECT_EQ(of(obj_randun_controller)[gen_loading].get(), 1);  // from the first step
    game.frames(2);
    std::vector<Cell> carved;
    with(obj_dfloor, [&](Instance& m) { carved.emplace_back(m.x, m.y); });
    EXPECT_EQ(carved, (std::vector<Cell>{{96, 192}, {96, 224}, {96, 256}}));
}

TEST(Walker, OneRollDecidesSkeletonFlowerAndPlant) {
    struct Case { double distance; int roll; double k; int skeletons, flowers, plants; } cases[] = {
        {200, 96, 10, 1, 0, 0}, {200, 95, 10, 0, 0, 0},  {148, 100, 10, 0, 0, 0}, {149, 100, 10, 1, 0, 0},
        {256, 100, 10, 0, 0, 0}, {300, 94, 10, 1, 0, 0}, {300, 93, 10, 0, 0, 0},  {300, 9, 10, 0, 1, 0},
        {300, 10, 10, 0, 0, 0}, {300, 11, 26, 0, 0, 1},  {300, 14, 124, 0, 0, 1}, {300, 14, 25, 0, 0, 0},
        {300, 12, 125, 0, 0, 0}, {300, 15, 60, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Bench b;
        Instance& player = test::the(obj_player);
        player.x = static_cast<float>(640 + c.distance);
        player.y = 640;
        b.walker_step(640, 640, c.roll, c.k);
        EXPECT_EQ(b.count_at(obj_skeleton, 656, 656), c.skeletons) << c.distance << " roll " << c.roll;
        EXPECT_EQ(b.count_at(obj_flower, 656, 656), c.flowers) << c.distance << " roll " << c.roll;
        EXPECT_EQ(b.count_at(obj_cu_base, 656, 656), c.plants) << "k " << c.k << " roll " << c.roll;
        EXPECT_EQ(b.count_at(obj_dfloor, 640, 640), 1);
        EXPECT_EQ(test::the(obj_floor_handler)[floors_placed], c.k + 1);
    }
}

TEST(Walker, GrassCellLeftIsChosenBeforeItsTop) {
    // A seed whose draws give the roll 50, then a left and a top that differ.
    auto pick = [](std::mt19937& g) { return static_cast<double>(g()) / 4294967296.0 * 2 < 1 ? 0 : 32; };
    uint32_t seed = 0;
    int want_left = 0, want_top = 0;
    for (;; ++seed) {
        std::mt19937 g(seed);
        if (static_cast<int>(static_cast<double>(g()) / 4294967296.0 * 101) != 50) continue;
        want_left = pick(g);
        want_top = pick(g);
        if (want_left != want_top) break;
    }
    Bench b;
    Instance& walker = *instance_by_id(instance_create(0, 0, obj_floor_handler));
    walker.x = 640;
    walker.y = 640;
    walker[floors_placed] = 0;
    b.w->clock().start(engine::ClockMode::Virtual, seed);
    obj_floor_handler_Step_0(walker, walker);
    int grass = tile_layer_find(9999, 640, 640);
    ASSERT_NE(grass, -1);
    for (const auto& t : b.w->tiles().all())
        if (t.id == grass) {
            EXPECT_EQ(t.left, want_left);
            EXPECT_EQ(t.top, want_top);
        }
}

TEST(Walker, DownLadderFromTheFourthCellToStrictlyFartherCells) {
    Bench b;
    Instance& player = test::the(obj_player);
    player.x = 1024;
    player.y = 1024;
    b.walker_step(1024, 1088, 50, 2);
    EXPECT_FALSE(instance_exists(obj_ladder_down));
    b.walker_step(1024, 1120, 50, 3);  // cell 3 receives it
    ASSERT_TRUE(instance_exists(obj_ladder_down));
    EXPECT_EQ(of(obj_ladder_down).y.get(), 1120);
    b.walker_step(1120, 1024, 50, 4);  // exactly as far: stays
    EXPECT_EQ(of(obj_ladder_down).y.get(), 1120);
    b.walker_step(1024, 1152, 50, 5);  // farther: follows
    EXPECT_EQ(of(obj_ladder_down).y.get(), 1152);
    b.walker_step(1024, 1056, 50, 6);  // nearer: stays
    EXPECT_EQ(of(obj_ladder_down).y.get(), 1152);
}

TEST(Walker, HeldAtTheClampItCarvesNothingNew) {
    Bench b;
    Instance& walker = b.walker_step(32, 640, 50, 3);
    EXPECT_GE(walker.x, 32);
    // Turned back towards the edge on every step: it stays on the clamp line.
    walker.x = 32;
    walker[dir] = 180;
    // choose() of nine gives 0 (straight on) for draws below 4/9.
    for (uint32_t s = 0;; ++s) {
        std::mt19937 g(s);
        if (static_cast<double>(g()) / 4294967296.0 * 9 < 4) {
            b.w->random().seed(s);
            break;
        }
    }
    int markers = b.w->count(obj_dfloor);
    obj_floor_handler_Step_0(walker, walker);
    EXPECT_EQ(walker.x, 32);
    EXPECT_EQ(walker.y, 640);
    obj_floor_handler_Step_0(walker, walker);  // back on a carved cell
    EXPECT_EQ(b.w->count(obj_dfloor), markers);
}

// The wall pass over a hand-carved fixture: a lone cell, and two cells of one
// row with an uncarved cell between them.
TEST(WallPass, WallsTilesAndOverhangsAroundCarvedCells) {
    Bench b;
    for (auto [x, y] : std::vector<Cell>{{320, 320}, {448, 320}, {512, 320}}) instance_create(x, y, obj_dfloor);
    int pass = instance_create(320, 320, obj_wall_handler);
    of(pass)[stop_x] = 512;
    of(pass)[stop_y] = 320;
    for (int i = 0; i < 20 && instance_exists(obj_wall_handler); ++i) b.w->frame();
    ASSERT_FALSE(instance_exists(obj_wall_handler));

    auto walls = [&](float x, float y) { return b.count_at(obj_wall, x, y); };
    auto tiles = [&](double depth, float x, float y, int left, int top) {
        int n = 0;
        for (const auto& t : b.w->tiles().all())
            n += t.depth == depth && t.x == x && t.y == y && t.left == left && t.top == top;
        return n;
    };
    // The lone cell: four wall blocks, three wall tops, a wall front above.
    EXPECT_EQ(walls(352, 320) + walls(288, 320) + walls(320, 352) + walls(320, 288), 4);
    EXPECT_EQ(tiles(3333, 352, 320, 32, 32) + tiles(3333, 288, 320, 32, 32) + tiles(3333, 320, 352, 32, 32), 3);
    EXPECT_EQ(tiles(2222, 320, 288, 0, 32), 1);
    EXPECT_EQ(tiles(3333, 320, 288, 32, 32), 0);  // the fill skips a wall-front cell
    // Between two carved cells of a row: two blocks and two wall tops.
    EXPECT_EQ(walls(480, 320), 2);
    EXPECT_EQ(tiles(3333, 480, 320, 32, 32), 2);
    // The overhang over each wall block below a carved cell, once.
    EXPECT_EQ(tiles(-352, 320, 320, 0, 64), 1);
    EXPECT_EQ(tiles(-352, 448, 320, 0, 64), 1);
    // A cell touching carved cells only at a corner is rock from the fill.
    EXPECT_EQ(walls(352, 352), 0);
    EXPECT_EQ(tiles(3333, 352, 352, 32, 32), 1);
    // The fill covers every other cell of the room once.
    EXPECT_EQ(tiles(3333, 0, 0, 32, 32), 1);
    EXPECT_EQ(tiles(3333, 2016, 2016, 32, 32), 1);
    // The markers leave once the pass is gone; the tiles stay.
    b.w->frame();
    EXPECT_FALSE(instance_exists(obj_dfloor));
    EXPECT_EQ(tiles(10000, 320, 320, 32, 0), 1);
}

TEST(Floor, AFinishedFloorFromAnySeed) {
    for (int64_t seed : {0, 77, 123456789}) {
        test::Game game;
        auto& w = game.start(seed);
        Instance& player = test::the(obj_player);
        const float start_x = player.x, start_y = player.y;
        for (int i = 0; i < 3000 && of(obj_randun_controller)[gen_loading].get(); ++i) w.frame();
        ASSERT_EQ(of(obj_randun_controller)[gen_loading].get(), 0) << seed;
        EXPECT_EQ(w.room_speed(), 60);
        EXPECT_GT(of(obj_randun_controller)[gen_timer].get().real(), 0);
        w.frame();
        for (int kind : {obj_floor_handler, obj_wall_handler, obj_dfloor}) EXPECT_FALSE(instance_exists(kind));

        std::set<Cell> floor, walls, grass, covered;
        for (const auto& t : w.tiles().all()) {
            Cell c{static_cast<int>(t.x), static_cast<int>(t.y)};
            if (t.depth == 10000) floor.insert(c);
            if (t.depth == 9999) grass.insert(c);
            if (t.depth == 10000 || t.depth == 3333 || t.depth == 2222) covered.insert(c);
        }
        with(obj_wall, [&](Instance& i) { walls.emplace(static_cast<int>(i.x), static_cast<int>(i.y)); });
        EXPECT_EQ(floor.size(), 150u);
        EXPECT_EQ(grass.size(), 38u);  // cells 0, 4, ... 148
        for (const Cell& g : grass) EXPECT_TRUE(floor.count(g));
        EXPECT_EQ(covered.size(), 64u * 64u);
        for (const Cell& c : floor)
            for (Cell n : {Cell{c.first + 32, c.second}, Cell{c.first - 32, c.second}, Cell{c.first, c.second + 32},
                           Cell{c.first, c.second - 32}})
                EXPECT_TRUE(floor.count(n) || walls.count(n));

        // The player one cell lower; the down ladder on a carved cell farthest from the start.
        EXPECT_EQ(player.x, start_x);
        EXPECT_EQ(player.y, start_y + 32);
        ASSERT_TRUE(instance_exists(obj_ladder));
        EXPECT_EQ(test::the(obj_ladder).x, start_x);
        EXPECT_EQ(test::the(obj_ladder).y, start_y - 8);  // 8 above the start, 40 above the player now
        Instance& down = test::the(obj_ladder_down);
        EXPECT_TRUE(floor.count({static_cast<int>(down.x), static_cast<int>(down.y)}));
        float farthest = 0;
        for (const Cell& c : floor) farthest = std::max(farthest, point_distance(start_x, start_y, c.first, c.second));
        EXPECT_EQ(point_distance(start_x, start_y, down.x, down.y), farthest);

        // The grid's blocked cells are exactly the wall blocks' cells.
        const engine::MpGrid* grid = w.grids().get(static_cast<int>(global.GRID.real()));
        ASSERT_NE(grid, nullptr);
        std::set<Cell> blocked;
        for (int cy = 0; cy < grid->cells_y; ++cy)
            for (int cx = 0; cx < grid->cells_x; ++cx)
                if (grid->is_blocked(cx, cy)) blocked.emplace(cx * 32, cy * 32);
        EXPECT_EQ(blocked, walls);
        EXPECT_EQ(w.grids().count(), 1u);
    }
}

TEST(Floor, NextFloorsReleaseWhatTheLastOneUsed) {
    test::Game game;
    auto& w = game.start(5);
    size_t tiles = 0;
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 3000 && of(obj_randun_controller)[gen_loading].get(); ++i) w.frame();
        w.frame();
        EXPECT_EQ(w.grids().count(), 1u);
        if (f == 0) tiles = w.tiles().all().size();
        EXPECT_LT(w.tiles().all().size(), tiles * 2);
        // Every path left is a live skeleton's.
        EXPECT_EQ(w.paths().count(), size_t(w.count(obj_skeleton) + w.count(obj_skeleton_old)));
        room_restart();
        w.frame();
    }
}

TEST(Walls, DrawnOnlyInDebug) {
    test::Game game;
    game.quiet_presentation();
    auto& w = game.start();
    for (int i = 0; i < 3000 && of(obj_randun_controller)[gen_loading].get(); ++i) w.frame();
    game.platform().draw_every_frame(true);
    Instance& wall = test::the(obj_wall);
    // The pixel of the wall block's centre, with the view's corner 100 pixels up and left of the block.
    auto centre_pixel = [&] {
        view_xview[0] = wall.x - 100;
        view_yview[0] = wall.y - 100;
        w.frame();
        const engine::Image& img = game.platform().last_frame();
        return img.pixels[static_cast<size_t>(116 * img.width + 116)];
    };
    global.DEBUG = 0;
    uint32_t off = centre_pixel();
    global.DEBUG = 1;
    uint32_t on = centre_pixel();
    global.DEBUG = 0;
    EXPECT_EQ(centre_pixel(), off);
    EXPECT_NE(on, off);
}

}  // namespace
}  // namespace vintra
