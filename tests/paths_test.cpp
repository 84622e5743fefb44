// Paths: route searches on a path grid (round walls, the diagonal corner
// rule, failures that leave the path alone), following a path in the motion
// stage, drawing one; and the line test against masks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "engine/draw.h"
#include "engine_api/paths.h"
#include "harness.h"

namespace vintra {
namespace {

using engine::PathPoint;

// The dungeon room with nothing generated, for the engine's own calls.
struct Engine {
    test::Game game;
    engine::World* w = nullptr;
    Engine() {
        game.quiet_presentation();
        w = &game.start();
        // These kinds exist only once the game has started, so they are destroyed after start().
        // The player is not in the list and stays, since the line tests search from it.
        for (int kind : {obj_floor_handler, obj_dfloor, obj_skeleton, obj_flower, obj_cu_base, obj_ladder_down})
            with(kind, [](Instance& i) { instance_destroy(i); });
    }
    // A grid from rows of text, '#' for a blocked cell, 32-pixel cells from (0, 0).
    int grid(const std::vector<std::string>& rows) {
        // The first row sets the width of the grid, so the other rows must have the same length.
        int id = mp_grid_create(0, 0, static_cast<double>(rows[0].size()), static_cast<double>(rows.size()), 32, 32);
        engine::MpGrid& g = *w->grids().get(id);
        // Cells are stored row after row: in a grid 8 wide, column 3 of row 1 is index 1 * 8 + 3 =
        // 11. Row 0 is the top one, so the text reads like the map.
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                g.blocked[y * rows[y].size() + x] = rows[y][x] == '#';
        return id;
    }
    // The reference is to the path's own list: tests write a path through it without any search,
    // and a later search shows through it. Copy the list to keep an earlier route.
    std::vector<PathPoint>& points(int path) { return w->paths().get(path)->points; }
};

// Works for columns and rows alike, as cells are square: cell 5 starts at 160, so its centre is
// 176.
double centre(int cell) { return cell * 32 + 16; }

// The cells a route visits between its two end points, which must be cell centres.
std::vector<std::pair<int, int>> cells_between(const std::vector<PathPoint>& pts) {
    std::vector<std::pair<int, int>> cells;
    // Both ends are left out because they keep the exact coordinates asked for, which need not be
    // centres. Writing the bound as i + 1 keeps it right for an empty list, where size() - 1 would
    // wrap round.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        EXPECT_EQ(std::fmod(pts[i].x, 32), 16);
        EXPECT_EQ(std::fmod(pts[i].y, 32), 16);
        // Dividing the whole pixel by 32 gives the cell: 48 is a centre, as 48 mod 32 is 16, and
        // lies in cell 1.
        cells.emplace_back(static_cast<int>(pts[i].x) / 32, static_cast<int>(pts[i].y) / 32);
    }
    return cells;
}

// The wall fills column 3 down to row 2, which leaves row 3 as the only way through. The test
// checks each step for legality and then the total cost, so any of several equally short routes
// would pass.
TEST(GridRoute, GoesRoundAWallTheShortestWayWithoutCuttingCorners) {
    Engine e;
    const std::vector<std::string> rows = {
        "...#....",
        "...#....",
        "...#....",
        "........",
    };
    int g = e.grid(rows);
    int p = path_add();
    ASSERT_TRUE(mp_grid_path(g, p, 5, 7, centre(5), centre(1), true));
    const auto& pts = e.points(p);
    // The ends are the given points, not the centres of their cells: (5, 7) stays although cell
    // (0, 0) has its centre at (16, 16).
    EXPECT_EQ(pts.front().x, 5);
    EXPECT_EQ(pts.front().y, 7);
    EXPECT_EQ(pts.back().x, centre(5));
    EXPECT_EQ(pts.back().y, centre(1));

    // cells_between leaves out the ends, so their cells are added by hand; without them the first
    // and last steps would go unchecked.
    std::vector<std::pair<int, int>> cells = {{0, 0}};
    for (auto c : cells_between(pts)) cells.push_back(c);
    cells.emplace_back(5, 1);
    // The cheapest legal route takes two diagonals and a straight step from (0, 0) to (2, 3), two
    // straight steps along row 3 to (4, 3), then a diagonal and a straight step up to (5, 1): four
    // straight steps and three diagonals.
    double cost = 0;
    for (size_t i = 1; i < cells.size(); ++i) {
        auto [ax, ay] = cells[i - 1];
        auto [bx, by] = cells[i];
        ASSERT_EQ(rows[by][bx], '.');
        ASSERT_LE(std::abs(bx - ax), 1);
        ASSERT_LE(std::abs(by - ay), 1);
        // A step that changes both column and row is diagonal, and both cells beside it must be
        // free. From (2, 2) to (3, 3) it would pass the blocked (3, 2), so that short cut is not
        // allowed.
        if (ax != bx && ay != by) {
            EXPECT_EQ(rows[ay][bx], '.') << "cuts a corner";
            EXPECT_EQ(rows[by][ax], '.') << "cuts a corner";
            cost += std::numbers::sqrt2;
        } else {
            cost += 1;
        }
    }
    // Under the wall's foot: the corner rule forces straight steps on each side of it.
    EXPECT_NEAR(cost, 4 + 3 * std::numbers::sqrt2, 1e-9);

    // The same search again gives the same route.
    std::vector<PathPoint> first = pts;
    // This writes into the list that pts refers to, which is why the first route was copied.
    ASSERT_TRUE(mp_grid_path(g, p, 5, 7, centre(5), centre(1), true));
    ASSERT_EQ(e.points(p).size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(e.points(p)[i].x, first[i].x);
        EXPECT_EQ(e.points(p)[i].y, first[i].y);
    }
}

// The goal is diagonally across a grid of 2 by 2, so the cells between the ends show how the
// corner was taken: none for a direct step, one for a detour. In the open grid without diagonals
// both detours cost the same and the one through (1, 0) is expected, so this case also fixes how
// ties are broken.
TEST(GridRoute, DiagonalStepsOnlyBetweenTwoFreeCells) {
    struct Case {
        std::vector<std::string> rows;
        bool diagonal;
        std::vector<std::pair<int, int>> between;
    } cases[] = {
        {{"..", ".."}, true, {}},
        {{".#", ".."}, true, {{0, 1}}},
        {{"..", "#."}, true, {{1, 0}}},
        {{"..", ".."}, false, {{1, 0}}},
        {{".#", ".."}, false, {{0, 1}}},
    };
    for (const auto& c : cases) {
        Engine e;
        int p = path_add();
        ASSERT_TRUE(mp_grid_path(e.grid(c.rows), p, centre(0), centre(0), centre(1), centre(1), c.diagonal));
        EXPECT_EQ(cells_between(e.points(p)), c.between) << c.rows[0] << "/" << c.rows[1] << " " << c.diagonal;
    }
}

TEST(GridRoute, FailuresLeaveThePathAsItWas) {
    Engine e;
    // The grid covers x from 0 up to 192 and y from 0 up to 96, with the far edges outside: a goal
    // at x = 192 is already off it. Cell (5, 0) is free, but its three neighbours are all blocked.
    int g = e.grid({
        "....#.",
        "....##",
        "......",
    });
    struct Case {
        const char* what;
        double grid, xs, ys, xg, yg;
    } cases[] = {
        {"start left of the grid", static_cast<double>(g), -1, 16, 16, 16},
        {"goal below the grid", static_cast<double>(g), 16, 16, 16, 96},
        {"goal right of the grid", static_cast<double>(g), 16, 16, 192, 16},
        {"start in a blocked cell", static_cast<double>(g), centre(4), 16, 16, 16},
        {"goal in a blocked cell", static_cast<double>(g), 16, 16, centre(5), centre(1)},
        {"no route: the corner cell is walled in", static_cast<double>(g), 16, 16, centre(5), centre(0)},
        {"no such grid", static_cast<double>(g + 1), 16, 16, 48, 16},
    };
    int p = path_add();
    // A successful search first gives the path points that a failure could spoil; an empty path
    // would hide a search that clears it before giving up.
    ASSERT_TRUE(mp_grid_path(g, p, 16, 16, centre(3), centre(2), true));
    const std::vector<PathPoint> before = e.points(p);
    for (const auto& c : cases) {
        EXPECT_FALSE(mp_grid_path(c.grid, p, c.xs, c.ys, c.xg, c.yg, true)) << c.what;
        ASSERT_EQ(e.points(p).size(), before.size()) << c.what;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(e.points(p)[i].x, before[i].x) << c.what;
            EXPECT_EQ(e.points(p)[i].y, before[i].y) << c.what;
        }
    }
    // Start and goal in one cell: the straight line between them.
    ASSERT_TRUE(mp_grid_path(g, p, 3, 4, 20, 30, true));
    // Both points lie in cell (0, 0), and no cell centre is put between them.
    ASSERT_EQ(e.points(p).size(), 2u);
    EXPECT_EQ(e.points(p)[1].x, 20);
    EXPECT_EQ(e.points(p)[1].y, 30);
}

TEST(PathMotion, FollowsAtItsSpeedHeadingAlongEachMoveAndEndsAtTheEnd) {
    Engine e;
    Instance& a = test::put(obj_dwall, 100.5f, 200);
    int p = path_add();
    e.points(p) = {{0, 0}, {30, 0}, {30, -30}};
    path_start(a, p, 4, 0, false);  // relative: from where it stands
    EXPECT_EQ(a.x, 100.5f);
    e.w->frame();
    EXPECT_FLOAT_EQ(a.x, 104.5f);
    EXPECT_FLOAT_EQ(a.y, 200);
    EXPECT_EQ(a.direction, 0);
    // Seven steps make 28 pixels, 2 short of the corner at 30, so the next step has to be split
    // between the two legs.
    e.game.frames(6);
    EXPECT_FLOAT_EQ(a.x, 128.5f);
    // This step rounds the corner: 2 pixels right, then 2 up; it heads along the chord.
    e.w->frame();
    EXPECT_FLOAT_EQ(a.x, 130.5f);
    EXPECT_FLOAT_EQ(a.y, 198);
    EXPECT_FLOAT_EQ(a.direction, 45);
    e.w->frame();
    EXPECT_FLOAT_EQ(a.y, 194);
    EXPECT_FLOAT_EQ(a.direction, 90);
    e.game.frames(5);  // 56 of 60 pixels
    EXPECT_EQ(a.path_index, p);
    e.w->frame();  // the path ends in the step that reaches its end
    EXPECT_EQ(a.path_index, -1);
    EXPECT_FLOAT_EQ(a.x, 130.5f);
    EXPECT_FLOAT_EQ(a.y, 170);
    // One more step shows that nothing keeps moving the instance after the path has ended.
    e.w->frame();
    EXPECT_FLOAT_EQ(a.y, 170);

    // Absolute: put on the path's start first. path_end stops at once.
    Instance& b = test::put(obj_dwall, 7, 7);
    path_start(b, p, 1.5, 0, true);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
    e.w->frame();
    EXPECT_FLOAT_EQ(b.x, 1.5f);
    path_end(b);
    e.w->frame();
    EXPECT_FLOAT_EQ(b.x, 1.5f);
    EXPECT_EQ(b.path_index, -1);
}

TEST(PathMotion, AddsUpWithWhatElseMovedTheInstance) {
    Engine e;
    Instance& a = test::put(obj_dwall, 50, 50);
    int p = path_add();
    e.points(p) = {{0, 0}, {100, 0}};
    path_start(a, p, 2, 0, false);
    // The path adds its own move to the current position: 50 + 3 + 2 = 55. Placing the instance by
    // its distance from the start would lose the push and give 52.
    a.x += 3;  // a push in the step stage
    e.w->frame();
    EXPECT_FLOAT_EQ(a.x, 55);
}

TEST(PathDraw, DrawsTheLinesInTheCurrentColourWhereThePathLiesOrFromAPoint) {
    Engine e;
    int p = path_add();
    // Drawn from (10, 10), the first point (0, 4) must land there, which shifts the whole path by
    // 10 and 6; those are ox and oy in the second case.
    e.points(p) = {{0, 4}, {20, 4}, {20, 24}};
    int red = make_colour_rgb(233, 105, 152);
    struct Case {
        bool absolute;
        int ox, oy;
    } cases[] = {{true, 0, 0}, {false, 10, 6}};
    for (const auto& c : cases) {
        int surf = surface_create(64, 64);
        ASSERT_TRUE(surface_set_target(surf));
        draw_set_colour(red);
        draw_path(p, 10, 10, c.absolute);
        surface_reset_target();
        const engine::Surface& s = *e.w->renderer().surface(surf);
        // The colour number fills the low three bytes and the top byte is the opacity, full for a
        // drawn line.
        const uint32_t want = 0xFF000000u | static_cast<uint32_t>(red);
        EXPECT_EQ(s.pixel(c.ox + 10, c.oy + 4), want) << c.absolute;
        EXPECT_EQ(s.pixel(c.ox + 20, c.oy + 14), want) << c.absolute;
        // This pixel is halfway between the last point and the first, so it also shows that the
        // open path is not closed with a third line.
        EXPECT_EQ(s.pixel(c.ox + 10, c.oy + 14), 0u) << c.absolute;
        surface_free(surf);
    }
}

// A path made in a handler is its instance's: it goes when the instance is
// removed, and ids are not used again. One made outside any handler stays.
TEST(PathRelease, ASkeletonsPathGoesWithItAtTheEndOfTheStep) {
    Engine e;
    const int loose = path_add();
    const size_t before = e.w->paths().count();
    Instance& skeleton = test::put(obj_skeleton, 1024, 1024);
    const int path = static_cast<int>(skeleton[Var::path].real());
    EXPECT_GT(path, loose);
    EXPECT_EQ(e.w->paths().count(), before + 1);
    instance_destroy(skeleton);
    EXPECT_NE(e.w->paths().get(path), nullptr);  // its handlers may still run to their end
    e.w->frame();
    EXPECT_EQ(e.w->paths().get(path), nullptr);
    EXPECT_EQ(e.w->paths().count(), before);
    EXPECT_NE(e.w->paths().get(loose), nullptr);
    EXPECT_GT(path_add(), path);
}

// A box holds its left and top edges but not its right and bottom ones, so a line along x = 96
// misses A. The line from (106, 22) to (86, 42) touches A only at (96, 32), which is outside on
// both counts.
TEST(CollisionLine, BoundingBoxesHalfOpenEarliestCreatedNotMe) {
    Engine e;
    // A covers x 64 to 95 and y 0 to 31; C lies further right on the same row.
    Instance& a = test::put(obj_wall, 64, 0);
    Instance& c = test::put(obj_wall, 128, 0);
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        int want;
    } cases[] = {
        {"stops short of the left edge", 0, 16, 63.9, 16, noone},
        {"ends on the left edge", 0, 16, 64, 16, a.id},
        {"along the right edge", 96, -10, 96, 40, noone},
        {"just inside the right edge", 95.9, -10, 95.9, 40, a.id},
        {"along the bottom edge", 0, 32, 300, 32, noone},
        {"just inside the bottom edge", 0, 31.9, 300, 31.9, a.id},
        {"through the bottom-right corner only", 106, 22, 86, 42, noone},
        {"meets both: the earlier one", 300, 16, 0, 16, a.id},
        {"a point inside", 140, 10, 140, 10, c.id},
        {"a long diagonal", 1000, -920, 80, 0, a.id},
    };
    Instance& player = test::the(obj_player);
    // The first flag asks for boxes rather than exact masks, the second leaves out the caller. The
    // line from x = 300 reaches C first and still gives A, so creation order decides, not
    // distance.
    for (const auto& k : cases)
        EXPECT_EQ(collision_line(player, k.x1, k.y1, k.x2, k.y2, obj_wall, false, true), k.want) << k.what;
    // Searching for one id passes over A, although the line crosses it too.
    EXPECT_EQ(collision_line(player, 0, 16, 300, 16, c.id, false, true), c.id);
    // The line lies wholly inside A, so with A as the caller the last flag alone decides between
    // noone and A itself.
    EXPECT_EQ(collision_line(a, 70, 16, 80, 16, obj_wall, false, true), noone);
    EXPECT_EQ(collision_line(a, 70, 16, 80, 16, obj_wall, false, false), a.id);
}

TEST(CollisionLine, PreciseLooksAtTheTurnedMaskNotItsBox) {
    Engine e;
    Instance& d = test::put(obj_wall, 300, 300);
    d.image_angle = 45;  // a diamond from (300, 300) to (345.25, 300), 22.6 up and down
    e.w->touch(d);
    Instance& player = test::the(obj_player);
    // The line is inside the box, whose top is near y = 277.4, but three pixels right of the tip
    // the diamond reaches only up to about 297. Only the box test may find it.
    EXPECT_EQ(collision_line(player, 301, 279, 303, 279, obj_wall, false, true), d.id);
    EXPECT_EQ(collision_line(player, 301, 279, 303, 279, obj_wall, true, true), noone);
    // This line runs through the left tip, so the exact test has to find the turned wall as well.
    EXPECT_EQ(collision_line(player, 290, 300, 310, 300, obj_wall, true, true), d.id);
}

}  // namespace
}  // namespace vintra
