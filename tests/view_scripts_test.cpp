// The on-screen test and the view scripts.
#include <gtest/gtest.h>

#include "asset_ids.h"
#include "harness.h"
#include "run/view_scripts.h"

namespace vintra {
namespace {

using enum Var;

TEST(InView, BoxAgainstTheGrownViewAndDuringGeneration) {
    test::Game game;
    game.start();
    Instance& self = test::the(obj_camera);
    view_xview[0] = 1000;
    view_yview[0] = 500;
    view_wview[0] = 640;
    view_hview[0] = 360;
    // Generation is running: every box is hidden.
    ASSERT_TRUE(of(obj_randun_controller)[gen_loading].get());
    EXPECT_EQ(in_view_xy(self, 0, 64, 64, 1100, 600, 1132, 632), 0);

    of(obj_randun_controller)[gen_loading] = 0;
    struct Case { double l, t, r, b; int result; } cases[] = {
        {1100, 600, 1132, 632, 1},   // inside
        {936, 436, 1000, 500, 1},    // on the grown corner, inside
        {900, 600, 940, 640, 2},     // crosses the grown left edge
        {900, 600, 936, 640, 2},     // touches it from outside
        {900, 600, 935, 640, 0},     // one pixel short
        {1132, 632, 1100, 600, 1},   // corners in the other order
        {1704, 924, 1800, 1000, 2},  // touches the grown bottom-right corner
        {0, 0, 3000, 3000, 2},       // covers it
    };
    for (const auto& c : cases)
        EXPECT_EQ(in_view_xy(self, 0, 64, 64, c.l, c.t, c.r, c.b), c.result) << c.l << "," << c.t;
    // A text as the view tests view 0; a text as a margin adds none; view 9 reads view 0.
    EXPECT_EQ(in_view_xy(self, "two", 64, 64, 1100, 600, 1132, 632), 1);
    EXPECT_EQ(in_view_xy(self, 0, "wide", 64, 900, 600, 998, 640), 0);
    EXPECT_EQ(in_view_xy(self, 0, 64, 64, 900, 600, 998, 640), 2);
    EXPECT_EQ(in_view_xy(self, 9, 64, 64, 1100, 600, 1132, 632), 1);
}

TEST(InView, BoundingBoxVariantsAndTheirFlags) {
    test::Game game;
    game.start();
    of(obj_randun_controller)[gen_loading] = 1;  // in_view and in_view_c do not look at it
    Instance& player = test::the(obj_player);
    view_xview[0] = 704;
    view_yview[0] = 844;
    EXPECT_EQ(in_view(player, 0, 0, 0), 1);
    EXPECT_EQ(in_view_c(player, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(in_view_c(player, 0, 0, 0, 1, 1), 1);
    EXPECT_EQ(in_view_c(player, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(in_view_c(player, 0, 0, 0, "a", Value()), 1);
    view_xview[0] = 0;
    EXPECT_EQ(in_view(player, 0, 0, 0), 0);
}

TEST(TimeDecode, StepsAtSixtyASecond) {
    test::Game game;
    auto& w = game.start();
    w.set_room_speed(60);
    Instance& self = test::the(obj_camera);
    struct Case { double steps; const char* text; } cases[] = {
        {0, "00:00:00"},
        {(3600 + 2 * 60 + 3) * 60.0, "01:02:03"},
        {(99 * 3600 + 59 * 60 + 59) * 60.0 + 59.9, "99:59:59"},
        {100 * 3600 * 60.0, "100:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(time_decode(self, c.steps).text(), c.text);
}

}  // namespace
}  // namespace vintra
