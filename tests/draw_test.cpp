// The draw stage: the room's colour, then tile layers and instances merged by
// depth, higher first, tiles first at equal depth.
#include <gtest/gtest.h>

#include "asset_ids.h"
#include "engine/draw.h"
#include "engine/raster.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

TEST(DrawStage, TilesAndInstancesInterleaveByDepth) {
    test::Game game;
    game.quiet_presentation();
    game.quiet({"gml_Object_obj_cu_bullet_Create_0", "gml_Object_obj_cu_bullet_Step_0"});
    auto& w = game.start();
    for (const auto& p : w.instances())
        if (p->object_index != obj_persistent && p->object_index != obj_randun_controller) instance_destroy(*p);
    w.frame();
    of(obj_randun_controller)[gen_loading] = 0;
    view_xview[0] = 0;
    view_yview[0] = 0;

    // Floor below the bullets, a wall top over them, and a wall front at the
    // same depth as a bullet, which covers it being drawn first.
    tile_add(ts_randuntest, 0, 0, 32, 32, 64, 64, 10000);
    tile_add(ts_randuntest, 32, 32, 32, 32, 80, 64, -50);
    tile_add(ts_randuntest, 0, 32, 32, 32, 160, 64, 7);
    Instance& under = *instance_by_id(instance_create(80, 80, obj_cu_bullet));
    under.depth = 0;
    Instance& same = *instance_by_id(instance_create(176, 80, obj_cu_bullet));
    same.depth = 7;
    game.platform().draw_every_frame(true);
    w.frame();
    engine::Image got = game.platform().last_frame();

    // The same picture drawn by hand in the order the stage must use.
    const auto& a = w.assets();
    const auto& ts = a.backgrounds[ts_randuntest].image;
    const auto& bullet = a.sprites[static_cast<size_t>(under.sprite_index)];
    engine::Surface want(got.width, got.height);
    want.clear(w.room_asset().colour, 1);
    engine::Target t{&want, 0, 0};
    engine::Paint normal;
    auto frame = [&](const Instance& i) {
        return bullet.frames[static_cast<size_t>(i.image_index) % bullet.frames.size()];
    };
    engine::draw_image_part(t, ts, 0, 0, 32, 32, 64, 64, 0xFFFFFF, 1, normal);
    engine::draw_image_part(t, ts, 0, 32, 32, 32, 160, 64, 0xFFFFFF, 1, normal);
    engine::draw_image(t, frame(same), bullet.xorigin, bullet.yorigin, 176, 80, 1, 1, 0, 0xFFFFFF, 1, normal);
    engine::draw_image(t, frame(under), bullet.xorigin, bullet.yorigin, 80, 80, 1, 1, 0, 0xFFFFFF, 1, normal);
    engine::draw_image_part(t, ts, 32, 32, 32, 32, 80, 64, 0xFFFFFF, 1, normal);
    engine::Image expected = want.to_image();
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    EXPECT_TRUE(got.pixels == expected.pixels);
    // And it is not the other order: the bullet under the wall top is hidden.
    EXPECT_EQ(got.pixels[static_cast<size_t>(80 * got.width + 96)], ts.pixels[static_cast<size_t>(48 * ts.width + 48)]);
}

TEST(DrawStage, DrawSelfWithoutASpriteIsARunTimeError) {
    test::Game game;
    game.replace("gml_Object_obj_wall_Draw_0", [](Instance& self, Instance&) { draw_self(self); });
    auto& w = game.start();
    Instance& wall = *instance_by_id(instance_create(0, 0, obj_wall));
    wall.sprite_index = -1;
    EXPECT_THROW(w.frame(), engine::RuntimeError);
}

TEST(DrawStage, MissingSpriteIsARunTimeError) {
    test::Game game;
    game.replace("gml_Object_obj_wall_Draw_0", [](Instance& self, Instance&) { draw_sprite(9999, 0, 0, 0); });
    auto& w = game.start();
    instance_create(0, 0, obj_wall);
    try {
        w.frame();
        FAIL() << "drawing sprite 9999 must fail";
    } catch (const engine::RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Trying to draw non-existing sprite.");
        EXPECT_NE(e.report().find("called from - gml_Object_obj_wall_Draw_0"), std::string::npos);
    }
}

}  // namespace
}  // namespace vintra
