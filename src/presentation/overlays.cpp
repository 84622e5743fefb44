// The draw handler of obj_controller: everything over the dungeon in view 0.
// A backdrop, then the loading screen (while the player lives) or the death
// screen, the HUD, the ladder prompts, the info prompt and credit line, the
// info panel and, with DEBUG on, the debug overlay. The backdrop and screens
// are drawn at load_alpha and the HUD at 1 - load_alpha, so one fades in as
// the other fades out; the info panel and the debug overlay are always opaque.
#include <cmath>
#include <string>

#include "asset_ids.h"
#include "presentation/obj_controller.h"

namespace vintra {
namespace {

using enum Var;

constexpr int kPad = 0;
constexpr double kDotMicros = 250000;  // one dot per quarter second of generation

// The loading screen's progress icons: the floor walker's on the left, the
// wall pass's on the right, each with its done mark below it.
constexpr double kIconInset = 192;
constexpr double kIconRise = 128;
constexpr double kDoneMarkDrop = 48;

constexpr const char* kUseGlyphs = "\u1EA9/\u1E41";
constexpr const char* kInfoPrompt = "\u1E08/\u1E51 Info";
constexpr const char* kCredit = "VINTRA v0.5";
constexpr double kBottomLineRise = 4;  // the info prompt and credit line sit this far above the view's bottom

// The view 0 rectangle every overlay position is measured from.
struct ViewBox {
    double x, y, w, h;
};
ViewBox view0() { return {view_xview[0], view_yview[0], view_wview[0], view_hview[0]}; }

int colour_of(Instance& self, Var v) { return static_cast<int>(self[v].real()); }

// One dot per quarter second that the floor took (or is taking) to generate.
std::string dots() {
    double n = round(of(obj_randun_controller)[gen_timer].get().real() / kDotMicros);
    return n > 0 ? std::string(static_cast<size_t>(n), '.') : std::string();
}

// hh:mm:ss of the run's play time.
std::string play_time() {
    return string(string_zeroes(of(obj_persistent)[phrs], 2)) + ":" +
           string(string_zeroes(of(obj_persistent)[pmin], 2)) + ":" +
           string(string_zeroes(of(obj_persistent)[psec], 2));
}

void loading_screen(Instance& self) {
    ViewBox v = view0();
    std::string title_dots = dots();
    draw_set_colour(colour_of(self, light));
    draw_text(v.x + v.w * 0.5, v.y + 64,
              "Generating Dungeon floor " + string(of(obj_persistent)[floors]) + "#" + title_dots);
    draw_set_colour(c_white);
    draw_set_font(fnt_piczel);
    draw_text(v.x + v.w * 0.5, v.y + v.h - 16, play_time());

    double alpha = self[load_alpha].real();
    double frame = std::trunc(self[load_img].real());
    double ax = v.x + kIconInset, bx = v.x + v.w - kIconInset, icon_y = v.y + v.h - kIconRise;
    draw_sprite_ext(spr_load_floor, frame, ax, icon_y, 1, 1, 0, c_white, alpha);
    draw_sprite_ext(spr_load_wall, frame, bx, icon_y, 1, 1, 0, c_white, alpha);
    bool walker = instance_exists(obj_floor_handler);
    if (!walker) draw_sprite(spr_load_done, 0, ax, icon_y + kDoneMarkDrop);
    if (!walker && !instance_exists(obj_wall_handler)) draw_sprite(spr_load_done, 0, bx, icon_y + kDoneMarkDrop);
}

// The rows start with empty lines so that the four coloured texts stack into one block.
void death_screen(Instance& self) {
    ViewBox v = view0();
    std::string title_dots = dots();
    double cx = v.x + v.w * 0.5, rows_y = v.y + 128;
    draw_set_colour(colour_of(self, light));
    draw_text(cx, v.y + 64, "You died!#" + title_dots);
    draw_set_font(fnt_piczel);
    draw_set_colour(colour_of(self, blue));
    draw_text(cx, rows_y, "Died on floor: " + string(of(obj_persistent)[floors]));
    draw_set_colour(colour_of(self, red));
    draw_text(cx, rows_y, "#Flowers picked: " + string(of(obj_player)[flowers]));
    draw_set_colour(colour_of(self, green));
    draw_text(cx, rows_y, "##Bad guys killed: " + string(of(obj_persistent)[skeletons]));
    draw_set_colour(c_white);
    draw_text(cx, rows_y,
              "###Time: " + play_time() + "##" + kUseGlyphs + " - Try delving into the Voradaz or Uzudeva again!");
}

// Health on the left, flowers on the right, the floor number in the middle;
// each drawn over a dark drop shadow one pixel lower.
void hud(Instance& self, const Value& player_hp) {
    ViewBox v = view0();
    int shade = colour_of(self, dark);
    double alpha = 1 - self[load_alpha].real();
    draw_set_colour(c_white);
    draw_set_font(fnt_piczel);
    draw_set_valign(fa_top);
    draw_set_halign(fa_left);
    draw_set_alpha(alpha);

    std::string health = "x";
    health += string(player_hp);
    draw_sprite_ext(spr_hud_hp, 0, v.x + 8, v.y + 9, 1, 1, 0, shade, alpha);
    draw_sprite(spr_hud_hp, 0, v.x + 8, v.y + 8);
    draw_text_colour(v.x + 28, v.y + 11, health, shade, shade, shade, shade, alpha);
    draw_text(v.x + 28, v.y + 10, health);

    std::string picked = string(of(obj_player)[flowers]) + "x";
    draw_sprite_ext(spr_hud_flowers, 0, v.x + v.w - 8, v.y + 9, 1, 1, 0, shade, alpha);
    draw_sprite(spr_hud_flowers, 0, v.x + v.w - 8, v.y + 8);
    draw_set_halign(fa_right);
    draw_text_colour(v.x + v.w - 28, v.y + 11, picked, shade, shade, shade, shade, alpha);
    draw_text(v.x + v.w - 28, v.y + 10, picked);

    std::string floor_text = "Floor " + string(of(obj_player)[floors]);
    draw_set_halign(fa_center);
    draw_text_colour(v.x + v.w * 0.5, v.y + 11, floor_text, shade, shade, shade, shade, alpha);
    draw_text_colour(v.x + v.w * 0.5, v.y + 10, floor_text, c_white, c_white, c_white, c_white, alpha);
}

// Centred above the view's bottom edge, over a dark drop shadow, at the HUD's alpha.
void ladder_prompt(Instance& self, const std::string& text) {
    ViewBox v = view0();
    draw_set_colour(colour_of(self, dark));
    draw_text(v.x + v.w * 0.5, v.y + v.h - 31, text);
    draw_set_colour(c_white);
    draw_text(v.x + v.w * 0.5, v.y + v.h - 32, text);
}

void ladder_prompts(Instance& self) {
    if (instance_exists(obj_ladder_down) && of(obj_ladder_down)[colliding].get()) {
        if (of(obj_ladder_down)[can_warp].get())
            ladder_prompt(self, std::string(kUseGlyphs) + " Climb to next floor");
        else
            ladder_prompt(self, "Defeat all enemies to unlock next floor");
    }
    if (instance_exists(obj_ladder) && of(obj_ladder)[colliding].get())
        ladder_prompt(self, std::string(kUseGlyphs) + " Leave the dungeon#(Exit the game)");
}

// The info input's glyphs in the bottom left corner, the game and its version
// in the bottom right; they belong to the loading and death screens.
void bottom_lines(Instance& self) {
    ViewBox v = view0();
    double bottom = v.y + v.h - kBottomLineRise;
    draw_set_colour(c_white);
    draw_set_alpha(self[load_alpha].real());
    draw_set_valign(fa_bottom);
    draw_set_halign(fa_left);
    draw_text(v.x + kBottomLineRise, bottom, kInfoPrompt);
    draw_set_halign(fa_right);
    draw_text(v.x + v.w - kBottomLineRise, bottom, kCredit);
}

void debug_overlay(Instance& self) {
    ViewBox v = view0();
    double angle = of(obj_sword).image_angle;
    double lh = gamepad_axis_value(kPad, gp_axislh), lv = gamepad_axis_value(kPad, gp_axislv);
    double rh = gamepad_axis_value(kPad, gp_axisrh), rv = gamepad_axis_value(kPad, gp_axisrv);
    std::string text = "DEBUG VARIABLES#l axis h: " + string(lh);
    text += "#l axis v: " + string(lv);
    text += "#r axis h: " + string(rh);
    text += "#r axis v: " + string(rv);
    text += "#mouse_x: " + string(device_mouse_x_to_gui(0));
    text += "#mouse_y: " + string(device_mouse_y_to_gui(0));
    text += "#cursor state: " + string(of(obj_cursor)[state]);
    text += "#move_dir: " + string(of(obj_player)[move_direction]);
    text += "#left_vib: " + string(self[left_vib]);
    text += "#right_vib: " + string(self[right_vib]);
    text += "#im angle: " + string(angle);
    text += "#im angle mod: " + string(mod(angle, 360));
    text += "#im angle mod: " + string(abs(mod(angle, 360)));
    text += "#current time: " + string(floor(current_time() / 1000) * 1000);
    text += "#ww: " + string(self[ww]);
    text += "#wh: " + string(self[wh]);
    text += "#c_dir: " + string(point_direction(0, 0, rh, rv));
    draw_set_colour(c_white);
    draw_set_font(fnt_piczel);
    draw_text(v.x + 4, v.y + 2, text);
}

}  // namespace

void obj_controller_Draw_0(Instance& self, Instance& other) {
    ViewBox v = view0();
    draw_set_colour(colour_of(self, dark));
    draw_set_alpha(self[load_alpha].real());
    draw_rectangle(v.x, v.y, v.x + v.w, v.y + v.h, false);

    // The titles keep the vertical alignment the previous frame ended with: top.
    draw_set_colour(c_white);
    draw_set_font(fnt_amatic);
    draw_set_halign(fa_center);
    Value player_hp = of(obj_player)[hp];
    if (player_hp)
        loading_screen(self);
    else
        death_screen(self);

    hud(self, player_hp);
    ladder_prompts(self);
    bottom_lines(self);

    draw_set_alpha(1);
    draw_sprite(spr_info, 0, v.x + v.w * 0.5, v.y + v.h - self[panely].real());

    draw_set_colour(c_white);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    if (truth(global.DEBUG)) debug_overlay(self);
}

}  // namespace vintra
