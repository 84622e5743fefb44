// The shadow followers: one instance per shadow that copies its owner's
// position (a few pixels lower or higher), sprite and frame every step and
// draws it as a flat silhouette in the shadow tone. Standing actors cast a
// shadow mirrored downward at half height; flying things one that turns and
// fades with them, a pixel or three lower. The player's and the sword's
// shadows follow their owner by kind and never go; the rest follow the id
// their owner hands them and remove themselves once it is gone.
#include "actors/shadows.h"

#include <cmath>
#include <optional>

#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/view_scripts.h"

namespace vintra {
namespace {

using enum Var;

constexpr int kToneRed = 121, kToneGreen = 177, kToneBlue = 105;

// What a kind copies beyond place, sprite and frame, in this order: a fixed
// vertical scale and the owner's horizontal one, or the owner's alpha and angle.
struct Look {
    double y_offset = 0;
    std::optional<double> yscale = std::nullopt;
    bool xscale = false;
    bool alpha = false;
    bool angle = false;
};

constexpr Look kPlayer{.y_offset = -2, .yscale = -0.5};
constexpr Look kSword{.y_offset = 8, .angle = true};
constexpr Look kStanding{.y_offset = -2, .yscale = -0.5, .xscale = true};
constexpr Look kPlant{.y_offset = 2, .yscale = 1, .xscale = true};
constexpr Look kDebris{.y_offset = 1, .alpha = true, .angle = true};
constexpr Look kMissile{.y_offset = 3, .alpha = true, .angle = true};

// The plant's stalk shadow runs half the stalk's length downward; the
// hanging fruit's lies mirrored below the point where the fruit hangs.
constexpr double kStalkHalfWidth = 1, kStalkShadowLength = 10;
constexpr double kFruitShadowX = 6, kFruitShadowY = 9;

// Copies the owner's look; the owner is a kind or an instance id.
void take_look(Instance& self, double owner, const Look& look) {
    Target o = of(owner);
    self.x = static_cast<float>(o.x.get());
    self.y = static_cast<float>(o.y.get() + look.y_offset);
    self.sprite_index = static_cast<int>(o.field(Field::sprite_index).get());
    self.image_index = o.image_index;
    self.image_speed = o.field(Field::image_speed);
    if (look.yscale) self.image_yscale = *look.yscale;
    if (look.xscale) self.image_xscale = o.field(Field::image_xscale);
    if (look.alpha) self.image_alpha = o.image_alpha;
    if (look.angle) self.image_angle = o.image_angle;
}

// The owner named by par_skel, taken as a whole number.
double owner_of(const Instance& self) { return std::trunc(self[par_skel].real()); }

// Follows the owner by id, or removes the shadow once the owner is gone.
void follow_owner(Instance& self, const Look& look) {
    double owner = owner_of(self);
    if (!instance_exists(owner)) {
        instance_destroy(self);
        return;
    }
    take_look(self, owner, look);
}

void fog_on() { d3d_set_fog(true, make_colour_rgb(kToneRed, kToneGreen, kToneBlue), 0, 1); }
// Later draws of any kind keep their colours.
void fog_off() { d3d_set_fog(false, 0, 0, 0); }

}  // namespace

void shadow_Create_0(Instance& self, Instance& other) { self[par_skel] = 0; }

void obj_player_shadow_Step_0(Instance& self, Instance& other) { take_look(self, obj_player, kPlayer); }
void obj_sword_shadow_Step_0(Instance& self, Instance& other) { take_look(self, obj_sword, kSword); }
void standing_shadow_Step_0(Instance& self, Instance& other) { follow_owner(self, kStanding); }
void obj_cu_base_shadow_Step_0(Instance& self, Instance& other) { follow_owner(self, kPlant); }
void debris_shadow_Step_0(Instance& self, Instance& other) { follow_owner(self, kDebris); }
void missile_shadow_Step_0(Instance& self, Instance& other) { follow_owner(self, kMissile); }

void shadow_Draw_0(Instance& self, Instance& other) {
    fog_on();
    draw_self(self);
    fog_off();
}

void culled_shadow_Draw_0(Instance& self, Instance& other) {
    if (culled_draw_visible(self)) shadow_Draw_0(self, other);
}

void obj_cu_base_shadow_Draw_0(Instance& self, Instance& other) {
    fog_on();
    draw_self(self);
    double x = self.x, y = self.y;
    double sway_x = of(owner_of(self))[sway].get().real();
    draw_sprite_pos(spr_cu_stalk, 0, x - kStalkHalfWidth, y, x + kStalkHalfWidth, y, x + kStalkHalfWidth + sway_x,
                    y + kStalkShadowLength, x - kStalkHalfWidth + sway_x, y + kStalkShadowLength, 1);
    if (!of(owner_of(self))[shot].get())
        draw_sprite_ext(spr_cu_fruit, 0, x + kFruitShadowX, y + kFruitShadowY, 1, -0.5, 0, c_white, 1);
    fog_off();
}

}  // namespace vintra
