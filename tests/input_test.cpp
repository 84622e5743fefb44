// The input state: keys and buttons pressed in the frame they went down and
// held after; gamepad axes through the dead zone, buttons through the threshold.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

TEST(Input, PressedOnlyInTheFrameItWentDown) {
    engine::Input in;
    in.key_down(87);
    in.mouse_down(mb_right);
    EXPECT_TRUE(in.key(87));
    EXPECT_TRUE(in.key_pressed(87));
    EXPECT_TRUE(in.mouse_button_pressed(mb_right));
    in.end_frame();
    in.key_down(87);  // still held: a repeat is no new press
    EXPECT_TRUE(in.key(87));
    EXPECT_FALSE(in.key_pressed(87));
    EXPECT_TRUE(in.mouse_button(mb_right));
    EXPECT_FALSE(in.mouse_button_pressed(mb_right));
    in.key_up(87);
    EXPECT_FALSE(in.key(87));
    // Down and up again within one frame still counts as a press.
    in.key_down(vk_f11);
    in.key_up(vk_f11);
    EXPECT_TRUE(in.key_pressed(vk_f11));
}

TEST(Input, PadAxesThroughTheDeadZoneButtonsThroughTheThreshold) {
    engine::Input in;
    in.set_deadzone(0.2f);
    in.set_threshold(0.25f);
    EXPECT_EQ(in.pad_axis_value(gp_axislh), 0);  // no pad, no value
    in.pad_connect(true);
    struct Case { float raw, value; } axes[] = {
        {0, 0}, {0.2f, 0}, {-0.2f, 0}, {0.3f, 0.125f}, {0.6f, 0.5f}, {-1, -1}, {1, 1},
    };
    for (const auto& c : axes) {
        in.pad_axis(gp_axisrv, c.raw);
        EXPECT_NEAR(in.pad_axis_value(gp_axisrv), c.value, 1e-6) << c.raw;
    }
    in.pad_button(gp_shoulderlb, 0.2f);  // an analogue trigger below the threshold
    EXPECT_FALSE(in.pad_held(gp_shoulderlb));
    in.end_frame();
    in.pad_button(gp_shoulderlb, 0.3f);
    EXPECT_TRUE(in.pad_held(gp_shoulderlb));
    EXPECT_TRUE(in.pad_pressed(gp_shoulderlb));
    in.end_frame();
    in.pad_button(gp_shoulderlb, 0.9f);
    EXPECT_TRUE(in.pad_held(gp_shoulderlb));
    EXPECT_FALSE(in.pad_pressed(gp_shoulderlb));
    in.pad_connect(false);
    EXPECT_FALSE(in.pad_held(gp_shoulderlb));
}

}  // namespace
}  // namespace vintra
