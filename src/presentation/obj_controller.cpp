// obj_controller: sets up the gamepad, the palette and the overlay state,
// creates the aiming cursor and sizes the draw GUI layer to view 0; every
// step it sets the window caption, handles the Delete, F4 and F5 keys, fades
// the loading and death overlay, blinks the loading icons and slides the
// info panel. The overlays themselves are drawn in overlays.cpp.
#include "presentation/obj_controller.h"

#include <cmath>
#include <string>

#include "asset_ids.h"

namespace vintra {
namespace {

using enum Var;

constexpr int kPad = 0;
constexpr double kDeadzone = 0.2;
constexpr double kButtonThreshold = 0.25;
constexpr int kKeyInfo = 73;  // I

constexpr double kFade = 0.1;            // the overlay eases by a tenth of the remainder a step
constexpr double kFocusLightOut = 1;     // below this radius the lights count as gone
constexpr double kEpsilon = 1e-10;       // the engine's comparison tolerance
constexpr double kBlinkMicros = 250000;  // the loading icons change frame every quarter second
constexpr double kPanelSlide = 208;      // the info panel's height
constexpr double kPanelEase = 0.125;

constexpr const char* kCaption = "VINTRA v0.5 - ";
constexpr const char* kDebugCaption = " --- DEBUG turned ON. Press DEL to turn off.";

bool info_held() { return keyboard_check(kKeyInfo) || gamepad_button_check(kPad, gp_select); }

}  // namespace

void obj_controller_Create_0(Instance& self, Instance& other) {
    gamepad_set_axis_deadzone(kPad, kDeadzone);
    gamepad_set_button_threshold(kPad, kButtonThreshold);
    self[left_vib] = 0;
    self[right_vib] = 0;
    self[ww] = view_wport[0];
    self[wh] = view_hport[0];
    self[dark] = make_colour_rgb(43, 42, 71);
    self[purple] = make_colour_rgb(93, 69, 125);
    self[light] = make_colour_rgb(253, 213, 209);
    self[red] = make_colour_rgb(233, 105, 152);
    self[green] = make_colour_rgb(147, 200, 88);
    self[blue] = make_colour_rgb(157, 204, 232);
    self[load_alpha] = 1;
    self[load_img] = 1;
    self[panely] = 0;
    if (!instance_exists(obj_cursor)) instance_create(mouse_x(), mouse_y(), obj_cursor);
    // A GUI position plus view 0's origin is then a room position.
    display_set_gui_size(view_wview[0], view_hview[0]);
}

void obj_controller_Step_0(Instance& self, Instance& other) {
    std::string caption = kCaption + string(fps()) + " / " + string(fps_real());
    if (truth(global.DEBUG)) caption += kDebugCaption;
    window_set_caption(caption);

    if (truth(max(0, keyboard_check_pressed(vk_delete)))) global.DEBUG = truth(global.DEBUG) ? 0 : 1;
    if (keyboard_check_pressed(vk_f4)) game_end();
    // Made after the end request, so pressing both restarts.
    if (keyboard_check_pressed(vk_f5)) game_restart();

    // The overlay is opaque while a floor is generated and fades out in play;
    // after death it comes back once the lighting layer has gone dark.
    if (of(obj_randun_controller)[gen_loading].get())
        self[load_alpha] = 1;
    else if (of(obj_player)[hp].get())
        self[load_alpha] = lerp(self[load_alpha].real(), 0, kFade);
    if (of(obj_player)[hp].get().real() <= kEpsilon && of(obj_lighting)[rc].get().real() < kFocusLightOut - kEpsilon)
        self[load_alpha] = lerp(self[load_alpha].real(), 1, kFade);

    // Frozen once generation stops, since gen_timer does.
    double quarters = round(of(obj_randun_controller)[gen_timer].get().real() / kBlinkMicros);
    self[load_img] = Value(mod(quarters, 2)) == 0 ? 1 : 0;

    self[panely] = lerp(self[panely].real(), info_held() ? kPanelSlide : 0, kPanelEase);
}

Value string_zeroes(const Value& value, const Value& width, SourceLocation loc) {
    ScriptEntry entry("gml_Script_string_zeroes", loc);
    std::string result;
    double length = string_length(value);
    if (length < width.real()) result.append(static_cast<size_t>(std::trunc(width.real() - length)), '0');
    result += string(value);
    return Value(std::move(result));
}

Value* gml_Script_string_zeroes(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    *result = string_zeroes(script_arg(argc, argv, 0), script_arg(argc, argv, 1));
    return result;
}

}  // namespace vintra
