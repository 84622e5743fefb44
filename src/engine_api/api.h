// What the game's code may use of the engine: instance access, rooms,
// collision, tiles, the path grid, input, time, randomness, drawing and the
// window, under the engine's own names.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>

#include "engine_api/instance.h"
#include "engine_api/source_location.h"
#include "engine_api/value.h"
#include "engine_api/variables.h"

namespace vintra {

inline constexpr int noone = -4;

// ---- Scripts -----------------------------------------------------------------
// Every script enters the chain of running code with its row name for the
// length of the call; the caller's line is the call's.
class ScriptEntry {
public:
    ScriptEntry(const char* row_name, SourceLocation caller);
    ~ScriptEntry();
    ScriptEntry(const ScriptEntry&) = delete;
    ScriptEntry& operator=(const ScriptEntry&) = delete;
};

// A script row's argument i, or no value past the last one given.
const Value& script_arg(int argc, const Value* argv, int i);

// ---- The global instance -------------------------------------------------
extern Globals global;

// ---- Math and values -------------------------------------------------------
double round(double r);                    // half to even
inline double round(const Value& v) { return round(v.real()); }
double floor(double r);
inline double floor(const Value& v) { return floor(v.real()); }
double abs(double r);
inline double abs(const Value& v) { return abs(v.real()); }
double sign(double r);
inline double sign(const Value& v) { return sign(v.real()); }
double min(double a, double b);
double max(double a, double b);
double clamp(double v, double lo, double hi);
double lerp(double a, double b, double t);
// Both operands cut to whole numbers, divided toward zero.
double div(double a, double b, SourceLocation loc = SourceLocation::current());
// The floating remainder, with the sign of the left operand.
double mod(double a, double b, SourceLocation loc = SourceLocation::current());
bool is_real(const Value& v);
std::string string(const Value& v);
int string_length(const Value& v);

float lengthdir_x(double len, double dir);
float lengthdir_y(double len, double dir);
float point_direction(double x1, double y1, double x2, double y2);
float point_distance(double x1, double y1, double x2, double y2);
float angle_difference(double a, double b);

// ---- Randomness --------------------------------------------------------------
double randomize();
double random_range(double lo, double hi);
double irandom_range(double lo, double hi);
Value choose(std::initializer_list<Value> options);

// ---- Instances -------------------------------------------------------------
// Creates an instance and runs its create handler before returning its id.
int instance_create(double x, double y, int kind);
void instance_destroy(Instance& self);
// A kind (children count for a parent), or an instance id (100000 and up).
bool instance_exists(const Value& target);
int instance_number(int kind);
// The instance with this id, or null when it does not exist or is destroyed.
Instance* instance_by_id(const Value& id);

// A non-owning reference to a callable, for with-blocks.
template <typename Sig> class FunctionRef;
template <typename R, typename... A> class FunctionRef<R(A...)> {
public:
    template <typename F>
    FunctionRef(F&& f) : obj_(&f), call_([](void* o, A... a) -> R { return (*static_cast<std::remove_reference_t<F>*>(o))(a...); }) {}
    R operator()(A... a) const { return call_(obj_, a...); }
private:
    void* obj_;
    R (*call_)(void*, A...);
};

// Runs the body as every live instance of a kind (or as the one instance of an
// id) that exists when the block starts; `other` inside is the caller.
void with(const Value& target, FunctionRef<void(Instance&)> body);

// The built-in properties reachable through a kind or an id.
enum class Field : uint8_t {
    x, y, depth, sprite_index, mask_index, image_index, image_speed, image_xscale, image_yscale,
    image_angle, image_alpha, image_blend, speed, direction, visible, alarm0,
};

// Reading through a kind reads its first live instance; writing writes every
// live one. Writing a built-in property when none exists is a run-time error.
class Target {
public:
    class VarRef {
    public:
        VarRef(double t, Var v) : t_(t), v_(v) {}
        operator Value() const;
        Value get() const { return *this; }
        VarRef& operator=(const Value& value);
        VarRef& operator=(const VarRef& o) { return *this = o.get(); }
        VarRef& operator+=(const Value& d);
        VarRef& operator-=(const Value& d);
    private:
        double t_;
        Var v_;
    };
    class FieldRef {
    public:
        FieldRef(double t, Field f, SourceLocation loc) : t_(t), f_(f), loc_(loc) {}
        operator double() const;
        double get() const { return *this; }
        FieldRef& operator=(double value);
        FieldRef& operator=(const Value& value) { return *this = value.real(); }
        FieldRef& operator=(const FieldRef& o) { return *this = o.get(); }
        FieldRef& operator+=(double d);
        FieldRef& operator-=(double d) { return *this += -d; }
    private:
        double t_;
        Field f_;
        SourceLocation loc_;
    };
    class AlarmRef {
    public:
        AlarmRef(double t, SourceLocation loc) : t_(t), loc_(loc) {}
        FieldRef operator[](int i) const { return {t_, static_cast<Field>(static_cast<int>(Field::alarm0) + i), loc_}; }
    private:
        double t_;
        SourceLocation loc_;
    };

    Target(double t, SourceLocation loc) : t_(t), loc_(loc), x(t, Field::x, loc), y(t, Field::y, loc),
        depth(t, Field::depth, loc), image_index(t, Field::image_index, loc),
        image_alpha(t, Field::image_alpha, loc), image_angle(t, Field::image_angle, loc), alarm(t, loc) {}

    VarRef operator[](Var v) const { return {t_, v}; }
    FieldRef field(Field f) const { return {t_, f, loc_}; }

private:
    double t_;
    SourceLocation loc_;

public:
    FieldRef x, y, depth, image_index, image_alpha, image_angle;
    AlarmRef alarm;
};
inline Target of(const Value& target, SourceLocation loc = SourceLocation::current()) {
    return Target(target.real(), loc);
}

// ---- Rooms and game ----------------------------------------------------------
void room_goto_next();
void room_restart();
void game_restart();
void game_end();
double room_speed();
void room_speed(double steps_per_second);
double room_width();
double room_height();

// ---- Collision -------------------------------------------------------------
bool place_meeting(Instance& self, double x, double y, const Value& target);
bool place_free(Instance& self, double x, double y);
int instance_place(Instance& self, double x, double y, const Value& target);
int rectangle_in_rectangle(double sx1, double sy1, double sx2, double sy2,
                           double dx1, double dy1, double dx2, double dy2);

// ---- Tiles -------------------------------------------------------------------
int tile_add(int background, double left, double top, double width, double height,
             double x, double y, double depth);
// The tile on the layer of this depth that covers (x, y), or -1.
int tile_layer_find(double depth, double x, double y);
void tile_delete(int id);

// ---- Path grid ---------------------------------------------------------------
int mp_grid_create(double left, double top, double hcells, double vcells, double cellw, double cellh);
void mp_grid_add_instances(const Value& grid, const Value& target, bool precise);
void mp_grid_destroy(const Value& grid);

// ---- Time ------------------------------------------------------------------
double get_timer();
double delta_time();
double current_time();
double fps();
double fps_real();

// ---- Input -----------------------------------------------------------------
bool keyboard_check(int key);
bool keyboard_check_pressed(int key);
bool mouse_check_button(int button);
bool mouse_check_button_pressed(int button);
double mouse_x();
double mouse_y();
double device_mouse_x_to_gui(int device);
double device_mouse_y_to_gui(int device);
bool gamepad_button_check(int device, int button);
bool gamepad_button_check_pressed(int device, int button);
double gamepad_axis_value(int device, int axis);
void gamepad_set_axis_deadzone(int device, double deadzone);
void gamepad_set_button_threshold(int device, double threshold);
void gamepad_set_vibration(int device, double left, double right);

// ---- Display and window ------------------------------------------------------
void display_reset(int antialias, bool vsync);
void window_set_fullscreen(bool full);
bool window_get_fullscreen();
void window_set_caption(const std::string& caption);
void window_set_cursor(int cursor);

// ---- Drawing -----------------------------------------------------------------
// Draw state is global: it stays as the last handler left it.
void draw_self(Instance& self, SourceLocation loc = SourceLocation::current());
void draw_sprite(int sprite, double frame, double x, double y,
                 SourceLocation loc = SourceLocation::current());
void draw_sprite_ext(int sprite, double frame, double x, double y, double xscale, double yscale,
                     double angle, int colour, double alpha, SourceLocation loc = SourceLocation::current());
void draw_sprite_pos(int sprite, double frame, double x1, double y1, double x2, double y2, double x3,
                     double y3, double x4, double y4, double alpha,
                     SourceLocation loc = SourceLocation::current());
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
void draw_line(double x1, double y1, double x2, double y2);
void draw_circle(double x, double y, double r, bool outline);
void draw_set_circle_precision(int precision);
void draw_set_colour(int colour);
int draw_get_colour();
void draw_set_alpha(double alpha);
double draw_get_alpha();
void draw_set_blend_mode(int mode);
void draw_set_blend_mode_ext(int src, int dest);
void draw_clear_alpha(int colour, double alpha);
int make_colour_rgb(double red, double green, double blue);
void d3d_set_fog(bool enable, int colour, double start, double end);
void draw_text(double x, double y, const Value& text);
void draw_text_colour(double x, double y, const Value& text, int c1, int c2, int c3, int c4, double alpha);
void draw_set_font(int font);
void draw_set_halign(int align);
void draw_set_valign(int align);
int surface_create(double w, double h);
bool surface_exists(const Value& id);
void surface_free(const Value& id);
bool surface_set_target(const Value& id);
void surface_reset_target();
void draw_surface(const Value& id, double x, double y);
void draw_surface_ext(const Value& id, double x, double y, double xscale, double yscale, double angle,
                      int colour, double alpha);
void draw_surface_stretched_ext(const Value& id, double x, double y, double w, double h, int colour, double alpha);
int application_surface();
void display_set_gui_size(double w, double h);
double display_get_gui_width();
double display_get_gui_height();

inline constexpr int bm_normal = 0, bm_add = 1, bm_max = 2, bm_subtract = 3;
inline constexpr int bm_zero = 1, bm_one = 2, bm_src_colour = 3, bm_inv_src_colour = 4, bm_src_alpha = 5,
                     bm_inv_src_alpha = 6, bm_dest_alpha = 7, bm_inv_dest_alpha = 8, bm_dest_colour = 9,
                     bm_inv_dest_colour = 10, bm_src_alpha_sat = 11;
inline constexpr int fa_left = 0, fa_center = 1, fa_right = 2, fa_top = 0, fa_middle = 1, fa_bottom = 2;
inline constexpr int c_black = 0x000000, c_white = 0xFFFFFF, c_red = 0x0000FF, c_green = 0x008000,
                     c_blue = 0xFF0000, c_yellow = 0x00FFFF, c_gray = 0x808080;

// ---- Keys, buttons and other constants --------------------------------------
inline constexpr int vk_left = 37, vk_up = 38, vk_right = 39, vk_down = 40;
inline constexpr int vk_delete = 46, vk_f4 = 115, vk_f5 = 116, vk_f11 = 122;
inline constexpr int vk_enter = 13, vk_escape = 27, vk_space = 32, vk_shift = 16, vk_control = 17;
inline constexpr int mb_left = 1, mb_right = 2, mb_middle = 3;
inline constexpr int gp_face1 = 32769, gp_face2 = 32770, gp_face3 = 32771, gp_face4 = 32772;
inline constexpr int gp_shoulderl = 32773, gp_shoulderr = 32774;
inline constexpr int gp_shoulderlb = 32775, gp_shoulderrb = 32776;
inline constexpr int gp_select = 32777, gp_start = 32778, gp_stickl = 32779, gp_stickr = 32780;
inline constexpr int gp_padu = 32781, gp_padd = 32782, gp_padl = 32783, gp_padr = 32784;
inline constexpr int gp_axislh = 32785, gp_axislv = 32786, gp_axisrh = 32787, gp_axisrv = 32788;
inline constexpr int cr_default = 0, cr_none = -1;

// ---- Views -------------------------------------------------------------------
// view_xview[0] and friends. Views 0 to 7; any other index reads view 0.
struct ViewArray {
    int field;
    float& operator[](int view) const;
    float& operator[](const Value& view) const { return (*this)[static_cast<int>(view.real())]; }
};
inline constexpr ViewArray view_xview{0}, view_yview{1}, view_wview{2}, view_hview{3},
    view_wport{4}, view_hport{5};
int view_current();

}  // namespace vintra
