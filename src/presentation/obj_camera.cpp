// obj_camera: the only thing that moves view 0. It eases the view toward a
// focus point between the player's aim anchor and the cursor, keeps it inside
// the room, jolts it while the global screenshake is on and lets the colour
// split fade. The controller's draw GUI handler, which draws that split, is
// here too: it is the same effect.
#include "presentation/obj_camera.h"

#include "asset_ids.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

using enum Var;

constexpr double kShakeAmount = 16;
constexpr double kEase = 0.1;           // of the remaining distance per step
constexpr double kCursorPull = 1.25;    // the focus lies a fifth of the way from the anchor to the cursor
constexpr int kSplitRed = 255, kSplitGreen = 65280, kSplitBlue = 16711680;

}  // namespace

void obj_camera_Create_0(Instance& self, Instance& other) {
    self[xmid] = 0;
    self[ymid] = 0;
    self[shakex] = 0;
    self[shakey] = 0;
    self[shakeamount] = kShakeAmount;
    global.screenshake = 0;
    global.rgbsplit = 0;
}

// The shake is over.
void obj_camera_Alarm_0(Instance& self, Instance& other) {
    global.screenshake = 0;
    self[shakex] = 0;
    self[shakey] = 0;
}

void obj_camera_Step_0(Instance& self, Instance& other) {
    double cx = of(obj_cursor).x, cy = of(obj_cursor).y;
    double ax = of(obj_player).x + of(obj_sword)[x_target].get().real();
    double ay = of(obj_player).y + of(obj_sword)[y_target].get().real();
    self[xmid] = floor(cx + (ax - cx) / kCursorPull);
    self[ymid] = floor(cy + (ay - cy) / kCursorPull);

    // The shake offset moves the target, not the focus, so the focus light stays steady.
    view_xview[0] = static_cast<float>(
        ((view_wview[0] * -0.5 + self[xmid].real()) - view_xview[0] + self[shakex].real()) * kEase + view_xview[0]);
    view_yview[0] = static_cast<float>(
        ((view_hview[0] * -0.5 + self[ymid].real()) - view_yview[0] + self[shakey].real()) * kEase + view_yview[0]);

    view_xview[0] = static_cast<float>(clamp(view_xview[0], 0, room_width() - view_wview[0]));
    view_yview[0] = static_cast<float>(clamp(view_yview[0], 0, room_height() - view_hview[0]));

    // Fresh offsets act in the next step's easing.
    if (global.screenshake == 1) {
        self[shakex] = choose({-self[shakeamount].real(), self[shakeamount].real()});
        self[shakey] = choose({-self[shakeamount].real(), self[shakeamount].real()});
    }

    if (global.rgbsplit) global.rgbsplit -= 1;
}

// The colour split: red, green and blue copies of the finished frame screened
// over it, red shifted right and blue left by rgbsplit pixels.
void obj_controller_Draw_64(Instance& self, Instance& other) {
    if (!global.rgbsplit) return;
    double w = display_get_gui_width();
    double h = display_get_gui_height();
    draw_set_blend_mode_ext(bm_one, bm_inv_src_colour);
    draw_surface_stretched_ext(application_surface(), round(global.rgbsplit), 0, w, h, kSplitRed, 0.25);
    draw_surface_stretched_ext(application_surface(), 0, 0, w, h, kSplitGreen, 0.25);
    draw_surface_stretched_ext(application_surface(), -round(global.rgbsplit), 0, w, h, kSplitBlue, 0.5);
    draw_set_blend_mode(bm_normal);
}

}  // namespace vintra
