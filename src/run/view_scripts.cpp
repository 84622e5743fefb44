// The on-screen test in_view_xy and the view scripts. Every script works on
// its own copies of its arguments; a number argument that holds no number
// counts as 0.
#include "run/view_scripts.h"

#include <cmath>

#include "asset_ids.h"

namespace vintra {
namespace {

using enum Var;

// The argument rule: a value that holds no number becomes `instead`.
double arg(const Value& v, double instead = 0) { return is_real(v) ? v.real() : instead; }

// Edges of a view in room coordinates once the margins are applied, in the left, top, right,
// bottom order that rectangle_in_rectangle takes.
struct Grown {
    double left, top, right, bottom;
};

// View `view` (0 for any index outside 0 to 7) grown by the margins.
Grown grown_view(double view, double hmargin, double vmargin) {
    // The fraction is dropped toward zero, so 1.9 picks view 1 and -0.5 picks view 0.
    int index = static_cast<int>(std::trunc(view));
    // Margins push the edges outward on both sides: a view at x 100, 320 wide, with hmargin 64
    // spans 36 to 484. A negative margin shrinks the view instead.
    return {view_xview[index] - hmargin, view_yview[index] - vmargin,
            view_xview[index] + view_wview[index] + hmargin, view_yview[index] + view_hview[index] + vmargin};
}

// The instance goes first and the view second. Swapped, 1 would mean that the view lies inside the
// instance.
double bbox_in(const Instance& self, const Grown& g) {
    return rectangle_in_rectangle(self.bbox_left(), self.bbox_top(), self.bbox_right(), self.bbox_bottom(), g.left,
                                  g.top, g.right, g.bottom);
}

}  // namespace

Value in_view_xy(Instance& self, const Value& view, const Value& hmargin, const Value& vmargin, const Value& left,
                 const Value& top, const Value& right, const Value& bottom, SourceLocation loc) {
    ScriptEntry entry("gml_Script_in_view_xy", loc);
    double v = arg(view), h = arg(hmargin), m = arg(vmargin);
    double l = arg(left), t = arg(top), r = arg(right), b = arg(bottom);
    Grown g = grown_view(v, h, m);
    // While the flag is set the answer is 0 whatever the box, so culled_draw_visible is false too.
    // in_view and in_view_c have no such gate.
    if (of(obj_randun_controller)[gen_loading].get()) return 0;
    return rectangle_in_rectangle(l, t, r, b, g.left, g.top, g.right, g.bottom);
}

Value in_view(Instance& self, const Value& view, const Value& hmargin, const Value& vmargin, SourceLocation loc) {
    ScriptEntry entry("gml_Script_in_view", loc);
    return bbox_in(self, grown_view(arg(view), arg(hmargin), arg(vmargin)));
}

Value in_view_c(Instance& self, const Value& view, const Value& hmargin, const Value& vmargin, const Value& flag1,
                const Value& flag2, SourceLocation loc) {
    ScriptEntry entry("gml_Script_in_view_c", loc);
    double v = arg(view), h = arg(hmargin), m = arg(vmargin);
    // A flag that holds no number counts as 1, so leaving out both runs the test, while 0 for just
    // one of them makes the result 0.
    bool first = truth(arg(flag1, 1)), second = truth(arg(flag2, 1));
    Grown g = grown_view(v, h, m);
    if (first != second) return 0;
    return bbox_in(self, g);
}

void draw_in_view(Instance& self, const Value& view, const Value& hmargin, const Value& vmargin, SourceLocation loc) {
    ScriptEntry entry("gml_Script_draw_in_view", loc);
    (void)arg(view);
    (void)arg(hmargin);
    (void)arg(vmargin);
}

// Turns a step count into "hh:mm:ss". At 60 steps a second, 219900 steps are 3665 seconds and give
// "01:01:05".
Value time_decode(Instance& self, const Value& steps, SourceLocation loc) {
    ScriptEntry entry("gml_Script_time_decode", loc);
    double t = arg(steps);
    double secs = floor(t / room_speed());
    double mins = floor(secs / 60);
    double hours = floor(mins / 60);
    mins = mins - 60 * hours;
    // Relies on mins being reduced already: 3665 - 3600 - 60 * 1 leaves 5. With the full 61
    // minutes it would go negative.
    secs = secs - 3600 * hours - 60 * mins;
    // Appended to a "0" rather than inserted before the digits: GCC 12 warns
    // (-Wrestrict) about the overlap checks of the insert.
    auto two = [](double n) {
        // Numbers from 10 up stay numbers and are not cut, so 100 hours print as three digits. The
        // negated test also sends NaN this way, unpadded.
        if (!(n < 10)) return Value(n);
        std::string padded = "0";
        padded += string(n);
        return Value(padded);
    };
    Value h = two(hours), m = two(mins), s = two(secs);
    // The parts are numbers or padded strings, so string() brings them all to text before they are
    // joined.
    return Value(string(h) + ":" + string(m) + ":" + string(s));
}

bool culled_draw_visible(Instance& self, SourceLocation loc) {
    // The box is the whole sprite placed by its origin, not the collision box: x 100, offset 8 and
    // width 32 give 92 to 124. Both 1 (inside) and 2 (partly inside) count as visible.
    float x = self.x, y = self.y;
    return truth(in_view_xy(self, 0, 64, 64, x - self.sprite_xoffset(), y - self.sprite_yoffset(),
                            x + self.sprite_width() - self.sprite_xoffset(),
                            y + self.sprite_height() - self.sprite_yoffset(), loc));
}

// ---- Rows ----------------------------------------------------------------------

Value* gml_Script_in_view_xy(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    *result = in_view_xy(self, script_arg(argc, argv, 0), script_arg(argc, argv, 1), script_arg(argc, argv, 2), script_arg(argc, argv, 3),
                         script_arg(argc, argv, 4), script_arg(argc, argv, 5), script_arg(argc, argv, 6));
    // A row unpacks the argument array, stores the script's value in the caller's slot and hands
    // that same slot back.
    return result;
}

Value* gml_Script_in_view(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    *result = in_view(self, script_arg(argc, argv, 0), script_arg(argc, argv, 1), script_arg(argc, argv, 2));
    return result;
}

Value* gml_Script_in_view_c(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    *result = in_view_c(self, script_arg(argc, argv, 0), script_arg(argc, argv, 1), script_arg(argc, argv, 2), script_arg(argc, argv, 3),
                        script_arg(argc, argv, 4));
    return result;
}

Value* gml_Script_draw_in_view(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    // The script returns nothing, so the row stores an empty Value itself; otherwise the slot
    // would keep what it held before.
    draw_in_view(self, script_arg(argc, argv, 0), script_arg(argc, argv, 1), script_arg(argc, argv, 2));
    *result = Value();
    return result;
}

Value* gml_Script_time_decode(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    *result = time_decode(self, script_arg(argc, argv, 0));
    return result;
}

}  // namespace vintra
