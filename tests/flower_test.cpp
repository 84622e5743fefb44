// Flowers and flying debris: the hp flower's roll, what a cut pays out and
// the petals it leaves, the pieces' launch away from the player with a fresh
// seed each, their slowing, fading and expiry, and the on-screen draw.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>

#include "actors/obj_flower.h"
#include "asset_ids.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// The dungeon room as it starts, emptied down to the run state, the
// generation flags (held by the test) and, if asked, the player. The swing
// arc stays where it is put.
struct Room {
    test::Game game;
    engine::World* w = nullptr;

    explicit Room(bool keep_player = true) {
        game.quiet({"gml_Object_obj_randun_controller_Step_0", "gml_Object_obj_sword_hit_Step_0",
                    "gml_Object_obj_sword_hit_Alarm_0"});
        w = &game.start();
        for (const auto& i : w->instances()) {
            int k = i->object_index;
            if (k != obj_persistent && k != obj_randun_controller && !(keep_player && k == obj_player))
                instance_destroy(*i);
        }
        generating(false);
        room_speed(60);
    }
    void generating(bool on) { of(obj_randun_controller)[gen_loading] = on ? 1 : 0; }
    std::vector<Instance*> all(int kind) {
        std::vector<Instance*> list;
        w->collect(kind, list);
        return list;
    }
    // Reads the clock until the next randomize takes a seed whose first
    // irandom_range(0, 100) is `roll`.
    void steer_next_roll(double roll) {
        for (;;) {
            int64_t seed = w->clock().read() + 1;
            w->random().seed(static_cast<uint32_t>(seed));
            if (irandom_range(0, 100) == roll) return;
        }
    }
};

TEST(Flower, OnlyARollAbove97MakesTheHpFlower) {
    struct Case {
        double roll;
        const char* type;
        double frame;
    } cases[] = {{0, "flower", 0}, {97, "flower", 0}, {98, "hp", 1}, {100, "hp", 1}};
    for (const auto& c : cases) {
        Room r;
        r.steer_next_roll(c.roll);
        Instance& f = test::put(obj_flower, 1000, 1000);
        EXPECT_EQ(f[type].text(), c.type) << c.roll;
        EXPECT_EQ(f.image_index, c.frame) << c.roll;
        EXPECT_EQ(f.image_speed, 0) << c.roll;
        Instance& shadow = test::the(obj_flower_shadow);
        EXPECT_EQ(shadow[par_skel].real(), f.id) << c.roll;
        EXPECT_EQ(shadow.x, f.x) << c.roll;
    }
}

TEST(Flower, ACutPaysOutAndBurstsIntoTenPetalsInThatStep) {
    struct Case {
        const char* what;
        const char* type;
        double floors, hp_before;
        double hp_after, flowers_added;
    } cases[] = {
        {"floor 1", "flower", 1, 25, 25, 1},
        {"floor 2", "flower", 2, 25, 25, 3},
        {"floor 3", "flower", 3, 25, 25, 4},
        {"an hp flower heals past the start", "hp", 2, 25, 30, 0},
        {"an hp flower heals from any level", "hp", 1, 3, 8, 0},
    };
    for (const auto& c : cases) {
        Room r;
        of(obj_persistent)[floors] = c.floors;
        Instance& p = test::the(obj_player);
        p[hp] = c.hp_before;
        p[flowers] = 2;
        Instance& f = test::put(obj_flower, 1100, 1000);
        f[type] = c.type;
        Instance& uncut = test::put(obj_flower, 1300, 1000);
        test::put(obj_sword_hit, 1100, 1000);
        r.w->frame();

        EXPECT_EQ(p[hp].real(), c.hp_after) << c.what;
        EXPECT_EQ(p[flowers].real(), 2 + c.flowers_added) << c.what;
        ASSERT_EQ(r.all(obj_flower).size(), 1u) << c.what;
        EXPECT_EQ(r.all(obj_flower)[0], &uncut) << c.what;
        EXPECT_EQ(uncut.depth, -1000) << c.what;
        // The cut flower's shadow followed it out within the same step.
        EXPECT_EQ(r.all(obj_flower_shadow).size(), 1u) << c.what;

        auto petals = r.all(obj_flower_gib);
        ASSERT_EQ(petals.size(), 10u) << c.what;
        std::map<double, int> shadows_of;
        for (Instance* s : r.all(obj_flower_gib_shadow)) ++shadows_of[(*s)[par_skel].real()];
        EXPECT_EQ(shadows_of.size(), 10u) << c.what;
        for (Instance* g : petals) {
            // Made on the flower, then moved 2 by the engine in the same frame.
            EXPECT_NEAR(point_distance(1100, 1000, g->x, g->y), 2, 1e-3) << c.what;
            EXPECT_EQ(shadows_of[g->id], 1) << c.what;
        }
    }
}

TEST(Debris, EveryPetalReseedsBeforeItsOwnRolls) {
    Room r;
    Instance& f = test::put(obj_flower, 1100, 1000);
    test::put(obj_sword_hit, 1100, 1000);
    int64_t first_seed = r.w->clock().read() + 1;
    obj_flower_Step_0(f, f);
    auto petals = r.all(obj_flower_gib);
    ASSERT_EQ(petals.size(), 10u);
    // The k-th petal's frame, start angle, turn and launch speed are the
    // rolls of the generator seeded with the clock's k-th next reading.
    for (size_t k = 0; k < petals.size(); ++k) {
        const Instance& g = *petals[k];
        EXPECT_EQ(g.x, 1100);
        EXPECT_EQ(g.y, 1000);
        r.w->random().seed(static_cast<uint32_t>(first_seed + static_cast<int64_t>(k)));
        EXPECT_EQ(g.image_index, choose({0, 1}).real()) << k;
        EXPECT_EQ(g.image_angle, random_range(0, 359)) << k;
        double turn = random_range(-135, 135);
        EXPECT_NEAR(g.direction, point_direction(1040, 1040, 1100, 1000) + turn, 1e-9) << k;
        EXPECT_EQ(g[spd].real(), random_range(10, 15)) << k;
    }
}

TEST(Debris, EveryKindLeavesAwayFromThePlayerWithItsShadow) {
    struct Case {
        int kind, shadow;
        bool petal;
    } cases[] = {{obj_flower_gib, obj_flower_gib_shadow, true},
                 {obj_bone, obj_bone_shadow, false},
                 {obj_skull, obj_bone_shadow, false},
                 {obj_ribcage, obj_bone_shadow, false}};
    for (const auto& c : cases) {
        Room r;
        Instance& p = test::the(obj_player);
        double widest = 0;
        for (int i = 0; i < 72; ++i) {
            Instance& piece = test::put(c.kind, static_cast<float>(p.x + lengthdir_x(50, i * 5)),
                                    static_cast<float>(p.y + lengthdir_y(50, i * 5)));
            double bearing = point_direction(p.x, p.y, piece.x, piece.y);
            double turn = std::fabs(angle_difference(piece.direction, bearing));
            EXPECT_LE(turn, 135) << c.kind;
            widest = std::max(widest, turn);
            EXPECT_EQ(piece.speed, 2) << c.kind;
            EXPECT_EQ(piece[timer].real(), 0) << c.kind;
            EXPECT_GE(piece[spd].real(), 10) << c.kind;
            EXPECT_LT(piece[spd].real(), 15) << c.kind;
            EXPECT_GE(piece.image_angle, 0) << c.kind;
            EXPECT_LT(piece.image_angle, 359) << c.kind;
            EXPECT_EQ(piece.image_speed, c.petal ? 0 : 1) << c.kind;
            if (c.petal) {
                EXPECT_TRUE(piece.image_index == 0 || piece.image_index == 1) << piece.image_index;
            }
            Instance& shadow = *r.all(c.shadow).back();
            EXPECT_EQ(shadow[par_skel].real(), piece.id) << c.kind;
        }
        EXPECT_GT(widest, 90) << c.kind;  // the spread is wide, not a straight flight outward
        EXPECT_EQ(r.all(c.shadow).size(), 72u) << c.kind;
    }
}

TEST(Debris, APieceSlowsFadesAndExpiresOnTimeWhereverItIs) {
    struct Case {
        const char* what;
        float x, y;
        bool generating, on_wall;
        int last_step;  // the step handler that removes it
    } cases[] = {
        {"on screen", 1000, 1000, false, false, 62},
        {"while a floor is generated", 1000, 1000, true, false, 62},
        {"far outside the view", 200, 200, false, false, 62},
        {"touching a wall block", 1000, 1000, false, true, 1},
    };
    for (const auto& c : cases) {
        Room r;
        r.generating(c.generating);
        if (c.on_wall) test::put(obj_wall, c.x - 16, c.y - 16);
        Instance& piece = test::put(obj_bone, c.x, c.y);
        piece[spd] = 12.3;
        double angle = piece.image_angle;
        int id = piece.id;
        for (int step = 1; step < c.last_step; ++step) {
            r.w->frame();
            ASSERT_TRUE(instance_exists(id)) << c.what << " step " << step;
        }
        if (c.last_step > 1) {
            // Still just above 0.2 pixels a step: 12.3 / 61.
            EXPECT_EQ(piece[timer].real(), 61) << c.what;
            EXPECT_NEAR(piece.speed, 12.3 / 61, 1e-12) << c.what;
            EXPECT_NEAR(piece.image_alpha, 1 - 61 * 0.0125, 1e-9) << c.what;
            EXPECT_NEAR(piece.image_angle, angle + 61 * 0.5, 1e-9) << c.what;
        }
        r.w->frame();
        EXPECT_FALSE(instance_exists(id)) << c.what;
        EXPECT_FALSE(instance_exists(obj_bone_shadow)) << c.what;
    }
}

// Whether anything differs in the frame once the instances are gone.
bool shows(Room& r, std::initializer_list<int> ids) {
    r.w->frame();
    engine::Image with = r.game.platform().last_frame();
    for (int id : ids) instance_destroy(*instance_by_id(id));
    r.w->frame();
    return with.pixels != r.game.platform().last_frame().pixels;
}

TEST(FlowerAndDebris, DrawnOnScreenButNotWhileAFloorIsGenerated) {
    for (bool generating : {false, true}) {
        Room r(false);
        r.game.platform().draw_every_frame(true);
        r.generating(generating);
        // In the middle of the view: (720, 860) to (1360, 1220).
        Instance& f = test::put(obj_flower, 1000, 1000);
        Instance& shadow = test::the(obj_flower_shadow);
        Instance& bone = test::put(obj_skull, 1100, 1000);
        Instance& bone_shadow = test::the(obj_bone_shadow);
        EXPECT_EQ(shows(r, {f.id, shadow.id, bone.id, bone_shadow.id}), !generating) << generating;
    }
}

}  // namespace
}  // namespace vintra
