// The camera: the focus between the aim anchor and the cursor, the view's
// easing and its bounds, the shake and its alarm, the colour split's fade and
// its screened copies of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "asset_ids.h"
#include "engine/draw.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// The dungeon room with generation over, and the cursor and the sword's aim
// anchor standing where a test puts them.
struct Camera {
    test::Game game;
    engine::World* w = nullptr;

    explicit Camera(std::initializer_list<const char*> silenced = {}) {
        game.quiet({"gml_Object_obj_cursor_Step_1", "gml_Object_obj_cursor_Step_0",
                                "gml_Object_obj_sword_Step_0"});
        game.quiet(silenced);
        w = &game.start();
        test::end_generation();
        if (!instance_exists(obj_cursor)) instance_create(0, 0, obj_cursor);
    }
    Instance& camera() { return test::the(obj_camera); }
    void aim(float px, float py, double anchor_x, double anchor_y, float cx, float cy) {
        test::the(obj_player).x = px;
        test::the(obj_player).y = py;
        test::the(obj_sword)[x_target] = anchor_x;
        test::the(obj_sword)[y_target] = anchor_y;
        test::the(obj_cursor).x = cx;
        test::the(obj_cursor).y = cy;
    }
};

TEST(Camera, FocusLiesFourFifthsOfTheWayFromTheCursorToTheAimAnchor) {
    struct Case {
        float px, py;
        double ax, ay;
        float cx, cy;
        double xmid, ymid;
    };
    const Case cases[] = {
        {1000, 1000, 0, -16, 1100, 950, 1020, 977},  // 1100 - 80, 950 + 27.2
        {1000, 1000, 0, 0, 1001, 1001, 1000, 1000},  // 1000.2: cut down
        {1000, 1000, 3, 0, 900.5f, 1000, 982, 1000}, // 982.5: cut down
        {1000, 1000, 0, 0, 999, 999, 999, 999},      // 999.8: cut down, not rounded
    };
    for (const Case& c : cases) {
        Camera cam;
        cam.aim(c.px, c.py, c.ax, c.ay, c.cx, c.cy);
        cam.w->frame();
        EXPECT_EQ(cam.camera()[xmid].real(), c.xmid) << c.cx;
        EXPECT_EQ(cam.camera()[ymid].real(), c.ymid) << c.cy;
    }
}

TEST(Camera, EasesATenthOfTheRemainingDistanceAndSettlesOnTheFocus) {
    Camera cam;
    cam.aim(1000, 1000, 0, -16, 1100, 950);  // focus (1020, 977)
    view_xview[0] = 100;
    view_yview[0] = 100;
    cam.w->frame();
    EXPECT_FLOAT_EQ(view_xview[0], 100 + (1020 - 320 - 100) * 0.1f);
    EXPECT_FLOAT_EQ(view_yview[0], 100 + (977 - 180 - 100) * 0.1f);
    // Ten more steps leave 0.9^11 of the way; the view keeps fractional positions.
    for (int i = 0; i < 10; ++i) cam.w->frame();
    EXPECT_NEAR(view_xview[0], 700 - 600 * std::pow(0.9, 11), 1e-3);
    EXPECT_NEAR(view_yview[0], 797 - 697 * std::pow(0.9, 11), 1e-3);
    for (int i = 0; i < 300; ++i) cam.w->frame();
    EXPECT_NEAR(view_xview[0], 700, 1e-3);
    EXPECT_NEAR(view_yview[0], 797, 1e-3);
}

TEST(Camera, ViewStaysInsideTheRoom) {
    struct Case {
        float x, y;        // the player, the cursor on it
        float view_w;      // view 0's width
        float want_x, want_y;
    };
    const Case cases[] = {
        {20, 30, 640, 0, 0},             // top-left corner
        {2040, 2030, 640, 1408, 1688},   // bottom-right: the room's size less the view's
        {1024, 1024, 3000, -952, 844},   // a view wider than the room: its right edge on the room's
    };
    for (const Case& c : cases) {
        Camera cam;
        view_wview[0] = c.view_w;
        cam.aim(c.x, c.y, 0, 0, c.x, c.y);
        for (int i = 0; i < 300; ++i) cam.w->frame();
        EXPECT_NEAR(view_xview[0], c.want_x, 1e-3) << c.x;
        EXPECT_NEAR(view_yview[0], c.want_y, 1e-3) << c.y;
        // The focus is not held back with the view.
        EXPECT_EQ(cam.camera()[xmid].real(), std::floor(c.x));
    }
}

TEST(Camera, ShakeJoltsTheTargetUntilTheAlarmEndsIt) {
    Camera cam;
    cam.aim(1000, 1000, 0, 0, 1000, 1000);
    for (int i = 0; i < 300; ++i) cam.w->frame();
    const float rest_x = view_xview[0], rest_y = view_yview[0];
    EXPECT_EQ(cam.camera()[shakeamount].real(), 16);

    // As a swing does: four steps of shake.
    global.screenshake = 1;
    of(obj_camera).alarm[0] = 4;
    std::set<double> seen_x, seen_y;
    for (int step = 1; step <= 4; ++step) {
        double sx = cam.camera()[shakex].real(), sy = cam.camera()[shakey].real();
        float vx = view_xview[0], vy = view_yview[0];
        cam.w->frame();
        if (step < 4) {
            // The offsets chosen last step move the view by a tenth of them.
            EXPECT_NEAR(view_xview[0], vx + (rest_x - vx + sx) * 0.1, 1e-3) << step;
            EXPECT_NEAR(view_yview[0], vy + (rest_y - vy + sy) * 0.1, 1e-3) << step;
            seen_x.insert(cam.camera()[shakex].real());
            seen_y.insert(cam.camera()[shakey].real());
            EXPECT_EQ(global.screenshake.real(), 1);
        } else {
            // The alarm runs before the step: this step eases back with no offset.
            EXPECT_NEAR(view_xview[0], vx + (rest_x - vx) * 0.1, 1e-3);
            EXPECT_EQ(global.screenshake.real(), 0);
            EXPECT_EQ(cam.camera()[shakex].real(), 0);
            EXPECT_EQ(cam.camera()[shakey].real(), 0);
        }
        EXPECT_EQ(cam.camera()[xmid].real(), 1000);  // the focus never shakes
    }
    for (double s : seen_x) EXPECT_EQ(std::abs(s), 16);
    for (double s : seen_y) EXPECT_EQ(std::abs(s), 16);

    // An alarm setting that rounds to 0 never runs: the shake goes on.
    global.screenshake = 1;
    of(obj_camera).alarm[0] = 0.4;
    for (int i = 0; i < 60; ++i) {
        cam.w->frame();
        seen_x.insert(cam.camera()[shakex].real());
        seen_y.insert(cam.camera()[shakey].real());
    }
    EXPECT_EQ(global.screenshake.real(), 1);
    EXPECT_EQ(seen_x, (std::set<double>{-16, 16}));
    EXPECT_EQ(seen_y, (std::set<double>{-16, 16}));
}

TEST(ColourSplit, FadesAPixelAStepAndANewFloorStartsCalm) {
    Camera cam;
    global.rgbsplit = 8;  // a hit, in a step before the camera's
    std::vector<double> widths;
    for (int i = 0; i < 9; ++i) {
        cam.w->frame();
        widths.push_back(global.rgbsplit.real());
    }
    EXPECT_EQ(widths, (std::vector<double>{7, 6, 5, 4, 3, 2, 1, 0, 0}));

    global.screenshake = 1;
    global.rgbsplit = 5;
    room_restart();
    cam.w->frame();
    EXPECT_EQ(global.screenshake.real(), 0);
    EXPECT_EQ(global.rgbsplit.real(), 0);
}

// One channel of a screen blend: the copy's channel added, what lies below
// kept by one minus it.
uint32_t screen(uint32_t top, uint32_t below) {
    return std::min<uint32_t>(255, (top * 255 + below * (255 - top) + 127) / 255);
}
uint32_t channel(uint32_t pixel, int c) { return (pixel >> (8 * c)) & 0xFF; }

TEST(ColourSplit, ScreensRedRightGreenInPlaceAndBlueLeftOverTheFrame) {
    Camera cam({"gml_Object_obj_controller_Draw_0", "gml_Object_obj_cursor_Draw_64", "gml_Object_obj_cursor_Draw_0",
                "gml_Object_obj_lighting_Draw_0", "gml_Object_obj_camera_Step_0"});
    cam.aim(1000, 1000, 0, 0, 1000, 1000);
    view_xview[0] = 680;
    view_yview[0] = 820;
    // A floor of different tiles under the player, so the frame has edges to split.
    for (int ty = 0; ty < 12; ++ty)
        for (int tx = 0; tx < 20; ++tx)
            tile_add(ts_randuntest, 32 * ((tx + ty) % 2), 32 * (ty % 3), 32, 32, 680 + 32 * tx, 820 + 32 * ty, 10000);
    cam.game.platform().draw_every_frame(true);
    const engine::Surface& app = *cam.w->renderer().surface(application_surface());

    // The camera's step is silenced here, so the width is the one drawn.
    global.rgbsplit = 2;
    cam.w->frame();
    const engine::Image& got = cam.game.platform().last_frame();
    ASSERT_EQ(got.width, app.width());
    ASSERT_EQ(got.height, app.height());
    int differs = 0;
    for (int y = 0; y < got.height; y += 7)
        for (int x = 0; x < got.width; ++x) {
            uint32_t below = app.pixel(x, y);
            uint32_t r = channel(below, 0), g = channel(below, 1), b = channel(below, 2);
            if (x - 2 >= 0) r = screen(channel(app.pixel(x - 2, y), 0), r);
            g = screen(g, g);
            if (x + 2 < got.width) b = screen(channel(app.pixel(x + 2, y), 2), b);
            uint32_t want = 0xFF000000u | r | (g << 8) | (b << 16);
            uint32_t px = got.pixels[static_cast<size_t>(y * got.width + x)];
            ASSERT_EQ(px, want) << x << "," << y;
            differs += px != (below | 0xFF000000u);
        }
    EXPECT_GT(differs, 0);
    EXPECT_TRUE(cam.w->renderer().state.paint.blend == engine::kBlendNormal);

    // Below a width of one half nothing is drawn over the frame.
    global.rgbsplit = 0.5;
    cam.w->frame();
    for (int y = 0; y < got.height; y += 7)
        for (int x = 0; x < got.width; ++x)
            ASSERT_EQ(got.pixels[static_cast<size_t>(y * got.width + x)], app.pixel(x, y) | 0xFF000000u);
}

}  // namespace
}  // namespace vintra
