// obj_lighting: darkens the dungeon. A surface as large as the room is
// repainted every step as opaque darkness with pools of light cut out of it
// by subtraction: half-dark at the camera's focus, clear at every ladder and
// at the player. The pools grow once the floor is ready and shrink when the
// player dies; the draw handler lays the surface over the room.
#include "presentation/obj_lighting.h"

#include <cmath>

#include "asset_ids.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kFocusRadius = 192, kLadderRadius = 64, kPlayerRadius = 128;
constexpr double kFocusGrowth = 0.1, kLadderGrowth = 0.05, kPlayerGrowth = 0.05;
constexpr double kFadeOut = 0.1;  // every pool shrinks by a tenth a step after death
constexpr double kFocusAlpha = 0.5;
constexpr double kLoadingFaded = 0.05;  // the loading screen is gone at this opacity
constexpr int kFocusPrecision = 64, kLadderPrecision = 32, kPlayerPrecision = 48, kDefaultPrecision = 24;
constexpr double kPlayerLightRise = 16;  // the player's pool is centred above its feet
constexpr double kCellCentre = 16;  // a down ladder lights its cell from the centre

// The lights are on once the floor is generated and the loading screen has faded.
bool lights_on() {
    return !of(obj_randun_controller)[gen_loading].get() &&
           of(obj_controller)[load_alpha].get().real() <= kLoadingFaded;
}

// Each pool's radius flickers by up to a pixel from step to step.
double flicker(double radius) { return radius + random_range(-1, 1); }

// A new surface of the layer's size, transparent.
void recreate_surface(Instance& self) {
    self[surf] = surface_create(self[sw].real(), self[sh].real());
    surface_set_target(self[surf]);
    draw_clear_alpha(static_cast<int>(self[dark].real()), 0);
    surface_reset_target();
}

}  // namespace

void obj_lighting_Create_0(Instance& self, Instance& other) {
    self[sw] = room_width();
    self[sh] = room_height();
    self[dark] = make_colour_rgb(43, 42, 71);
    recreate_surface(self);
    self[rp] = 0;
    self[rc] = 0;
    self[rl] = 0;
}

void obj_lighting_Step_0(Instance& self, Instance& other) {
    double player_hp = of(obj_player)[hp].get().real();
    if (std::trunc(player_hp) > 0 && lights_on()) {
        self[rc] = lerp(self[rc].real(), kFocusRadius, kFocusGrowth);
        self[rl] = lerp(self[rl].real(), kLadderRadius, kLadderGrowth);
        self[rp] = lerp(self[rp].real(), kPlayerRadius, kPlayerGrowth);
    }
    if (player_hp <= 0) {
        self[rc] = lerp(self[rc].real(), 0, kFadeOut);
        self[rl] = lerp(self[rl].real(), 0, kFadeOut);
        self[rp] = lerp(self[rp].real(), 0, kFadeOut);
    }

    if (!surface_exists(self[surf])) {
        // Lost with the graphics device: this step the layer stays transparent.
        recreate_surface(self);
        return;
    }
    int dark_colour = static_cast<int>(self[dark].real());
    surface_set_target(self[surf]);
    draw_set_colour(dark_colour);
    draw_set_alpha(1);
    draw_rectangle(0, 0, self[sw].real(), self[sh].real(), false);

    // Under subtraction the focus pool halves the darkness and a white pool clears it.
    draw_set_blend_mode(bm_subtract);
    draw_set_colour(dark_colour);
    draw_set_alpha(kFocusAlpha);
    with(obj_camera, [&](Instance& camera) {
        draw_set_circle_precision(kFocusPrecision);
        if (lights_on()) draw_circle(camera[xmid].real(), camera[ymid].real(), flicker(self[rc].real()), false);
    });
    draw_set_colour(c_white);
    draw_set_alpha(1);
    with(obj_ladder_down, [&](Instance& ladder) {
        draw_set_circle_precision(kLadderPrecision);
        if (lights_on())
            draw_circle(ladder.x + kCellCentre, ladder.y + kCellCentre, flicker(self[rl].real()), false);
    });
    with(obj_ladder, [&](Instance& ladder) {
        draw_set_circle_precision(kLadderPrecision);
        if (lights_on()) draw_circle(ladder.x, ladder.y, flicker(self[rl].real()), false);
    });
    with(obj_player, [&](Instance& player) {
        draw_set_circle_precision(kPlayerPrecision);
        if (lights_on()) draw_circle(player.x, player.y - kPlayerLightRise, flicker(self[rp].real()), false);
    });
    draw_set_blend_mode(bm_normal);
    draw_set_alpha(1);
    surface_reset_target();
    draw_set_circle_precision(kDefaultPrecision);
}

// A new floor or the end of the game: the surface goes with the room.
void obj_lighting_Other_5(Instance& self, Instance& other) {
    if (surface_exists(self[surf])) surface_free(self[surf]);
}

void obj_lighting_Draw_0(Instance& self, Instance& other) {
    if (surface_exists(self[surf])) {
        if (view_current() == 0) draw_surface(self[surf], 0, 0);
    } else {
        // Lost: the next step paints the new surface whole.
        self[surf] = surface_create(self[sw].real(), self[sh].real());
    }
}

}  // namespace vintra
