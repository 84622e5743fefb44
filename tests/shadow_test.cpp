// The shadow followers: what each kind copies from its owner (one frame's
// motion behind it), removal once the owner is gone, the silhouettes drawn
// with and without culling and the fog switched off after them, and the
// plant's shadow with its swaying stalk and hanging fruit.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "asset_ids.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// The dungeon room with its owners held still and every instance gone but
// the generation flags (held by the test) and, if asked, the player.
struct Room {
    test::Game game;
    engine::World* w = nullptr;

    explicit Room(bool keep_player = true, bool draw = false) {
        game.quiet({"gml_Object_obj_player_Create_0", "gml_Object_obj_player_Step_0", "gml_Object_obj_player_Step_2",
                    "gml_Object_obj_sword_Create_0", "gml_Object_obj_sword_Step_0", "gml_Object_obj_sword_Alarm_0",
                    "gml_Object_obj_flower_Create_0", "gml_Object_obj_flower_Step_0",
                    "gml_Object_obj_flower_gib_Create_0", "gml_Object_obj_flower_gib_Step_0",
                    "gml_Object_obj_skeleton_Create_0", "gml_Object_obj_skeleton_Step_0",
                    "gml_Object_obj_skeleton_Alarm_0", "gml_Object_obj_skeleton_Alarm_1",
                    "gml_Object_obj_skeleton_Draw_0",
                    "gml_Object_obj_bone_Create_0", "gml_Object_obj_bone_Step_0",
                    "gml_Object_obj_cu_base_Create_0", "gml_Object_obj_cu_base_Step_0", "gml_Object_obj_cu_base_Draw_0",
                    "gml_Object_obj_cu_fruit_Create_0", "gml_Object_obj_cu_fruit_Step_0",
                    "gml_Object_obj_cu_fruit_Alarm_0",
                    "gml_Object_obj_cu_bullet_Create_0", "gml_Object_obj_cu_bullet_Step_0",
                    "gml_Object_obj_randun_controller_Step_0"});
        w = &game.start();
        game.platform().draw_every_frame(draw);
        for (const auto& i : w->instances())
            if (i->object_index != obj_randun_controller && !(keep_player && i->object_index == obj_player))
                instance_destroy(*i);
        generating(false);
        room_speed(60);
    }
    void generating(bool on) { of(obj_randun_controller)[gen_loading] = on ? 1 : 0; }
    // A shadow handed its owner's id as the owners hand it over.
    Instance& shadow_of(Instance& owner, int kind) {
        Instance& s = test::put(kind, owner.x, owner.y);
        with(s.id, [&](Instance& i) { i[par_skel] = owner.id; });
        return s;
    }
};

struct Kind {
    const char* what;
    int owner, shadow;
    bool by_id;
    float y_offset;
    std::optional<double> yscale;
    bool xscale, alpha_and_angle, angle;
};
const Kind kKinds[] = {
    {"player", obj_player, obj_player_shadow, false, -2, -0.5, false, false, false},
    {"sword", obj_sword, obj_sword_shadow, false, 8, {}, false, false, true},
    {"flower", obj_flower, obj_flower_shadow, true, -2, -0.5, true, false, false},
    {"skeleton", obj_skeleton, obj_skeleton_shadow, true, -2, -0.5, true, false, false},
    {"plant", obj_cu_base, obj_cu_base_shadow, true, 2, 1, true, false, false},
    {"petal", obj_flower_gib, obj_flower_gib_shadow, true, 1, {}, false, true, false},
    {"bone", obj_bone, obj_bone_shadow, true, 1, {}, false, true, false},
    {"fruit", obj_cu_fruit, obj_cu_fruit_shadow, true, 3, {}, false, true, false},
    {"bullet", obj_cu_bullet, obj_cu_bullet_shadow, true, 3, {}, false, true, false},
};

TEST(Shadows, EachKindTakesItsOwnersLookOneMoveBehind) {
    for (const Kind& k : kKinds) {
        Room r;
        Instance& owner = k.owner == obj_player ? test::the(obj_player) : test::put(k.owner, 0, 0);
        Instance& s = test::put(k.shadow, 0, 0);
        // A par_skel with a fraction names the instance of its whole part,
        // not the shadow itself (the next id).
        if (k.by_id) s[par_skel] = owner.id + 0.9;
        owner.x = 1000.5f;
        owner.y = 1000.25f;
        owner.sprite_index = spr_skeleton_run;
        owner.image_index = 2;
        owner.image_speed = 0.25;
        owner.image_xscale = -1;
        owner.image_yscale = 3;
        owner.image_alpha = 0.4;
        owner.image_angle = 33;
        owner.speed = 2;  // the engine moves it right after the step handlers
        s.image_xscale = 2;
        s.image_yscale = 2;
        s.image_alpha = 0.9;
        s.image_angle = 7;
        r.w->frame();

        EXPECT_EQ(s.x, 1000.5f) << k.what;
        EXPECT_EQ(owner.x, 1002.5f) << k.what;
        EXPECT_EQ(s.y, 1000.25f + k.y_offset) << k.what;
        EXPECT_EQ(s.sprite_index, spr_skeleton_run) << k.what;
        EXPECT_EQ(s.image_index, owner.image_index) << k.what;
        EXPECT_EQ(s.image_speed, 0.25) << k.what;
        EXPECT_EQ(s.image_yscale, k.yscale.value_or(2)) << k.what;
        EXPECT_EQ(s.image_xscale, k.xscale ? -1 : 2) << k.what;
        EXPECT_EQ(s.image_alpha, k.alpha_and_angle ? 0.4 : 0.9) << k.what;
        EXPECT_EQ(s.image_angle, k.alpha_and_angle || k.angle ? 33 : 7) << k.what;
    }
}

TEST(Shadows, ShadowsByIdGoInTheFirstStepWithoutTheirOwnerTheOthersStay) {
    for (const Kind& k : kKinds) {
        Room r;
        Instance& owner = k.owner == obj_player ? test::the(obj_player) : test::put(k.owner, 1000, 1000);
        Instance& s = k.by_id ? r.shadow_of(owner, k.shadow) : test::put(k.shadow, 1000, 1000);
        r.w->frame();
        ASSERT_TRUE(instance_exists(s.id)) << k.what;
        int id = s.id;
        instance_destroy(owner);
        r.w->frame();
        EXPECT_EQ(instance_exists(id), !k.by_id) << k.what;
    }
}

// Pixels of a frame inside a box of view pixels: in the shadow tone, and in
// anything but the tone and the room's background.
struct Count {
    int tone = 0, other = 0;
};
Count count(const engine::Image& f, int left, int top, int right, int bottom) {
    const uint32_t tone = static_cast<uint32_t>(make_colour_rgb(121, 177, 105));
    const uint32_t background = static_cast<uint32_t>(make_colour_rgb(43, 42, 71));
    Count c;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            uint32_t p = f.pixels[static_cast<size_t>(y * f.width + x)] & 0xFFFFFFu;
            if (p == tone)
                ++c.tone;
            else if (p != background)
                ++c.other;
        }
    return c;
}

// Room (x, y) in view pixels, the view standing where the room puts it.
constexpr int kViewX = 720, kViewY = 860;

TEST(Shadows, CulledShadowsHideWhileAFloorIsGeneratedPlainOnesDoNot) {
    for (bool generating : {false, true}) {
        Room r(false, true);
        r.generating(generating);
        Instance& flower = test::put(obj_flower, 1000, 1000);
        r.shadow_of(flower, obj_flower_shadow);
        Instance& fruit = test::put(obj_cu_fruit, 1200, 1000);
        r.shadow_of(fruit, obj_cu_fruit_shadow);
        r.w->frame();
        const engine::Image& f = r.game.platform().last_frame();
        Count under_flower = count(f, 1000 - 8 - kViewX, 1000 - 14 - kViewY, 1000 + 8 - kViewX, 1000 + 6 - kViewY);
        Count under_fruit = count(f, 1200 - 9 - kViewX, 1000 - 9 - kViewY, 1200 + 9 - kViewX, 1000 + 12 - kViewY);
        EXPECT_EQ(under_flower.tone > 0, !generating) << generating;
        EXPECT_GT(under_fruit.tone, 0) << generating;
        // What is drawn after a shadow keeps its own colours.
        EXPECT_EQ(under_flower.other > 0, !generating) << generating;
        EXPECT_GT(under_fruit.other, 0) << generating;
    }
}

TEST(Shadows, ThePlantsShadowSwaysAndLosesItsFruitOnceItIsShot) {
    struct Case {
        double shot, sway;
        bool fruit;
    } cases[] = {{0, 0, true}, {0.5, -6, true}, {0.6, 0, false}, {2, -6, false}};
    for (const auto& c : cases) {
        Room r(false, true);
        Instance& plant = test::put(obj_cu_base, 1000, 998);
        plant[shot] = c.shot;
        plant[sway] = c.sway;
        r.shadow_of(plant, obj_cu_base_shadow);
        Instance& fruit = test::put(obj_cu_fruit, 1100, 1000);  // drawn after the shadow
        fruit.image_speed = 0;
        r.w->frame();
        const engine::Image& f = r.game.platform().last_frame();
        // The shadow stands at (1000, 1000); view pixels from there.
        int sx = 1000 - kViewX, sy = 1000 - kViewY;
        EXPECT_GT(count(f, sx - 11, sy - 5, sx + 11, sy + 6).tone, 100) << c.shot;  // the base, full size
        // The hanging fruit's mirrored shadow lies right of the stalk's and below the base.
        EXPECT_EQ(count(f, sx + 1, sy + 10, sx + 15, sy + 14).tone > 0, c.fruit) << c.shot;
        // The stalk's far end, 9 rows down, is shifted by the sway (to the left, clear of the fruit).
        Count stalk_still = count(f, sx - 1, sy + 9, sx + 1, sy + 10);
        Count stalk_swayed = count(f, sx - 7, sy + 9, sx - 5, sy + 10);
        EXPECT_EQ(stalk_still.tone, c.sway == 0 ? 2 : 0) << c.shot;
        EXPECT_EQ(stalk_swayed.tone, c.sway == 0 ? 0 : 2) << c.shot;
        Count fruit_pixels = count(f, 1100 - 8 - kViewX, 1000 - 8 - kViewY, 1100 + 8 - kViewX, 1000 + 8 - kViewY);
        EXPECT_EQ(fruit_pixels.tone, 0) << c.shot;
        EXPECT_GT(fruit_pixels.other, 0) << c.shot;
    }
}

}  // namespace
}  // namespace vintra
