// The engine built-ins that game code calls: instances, rooms, collision,
// tiles, the path grid, time, input, the window and the views.
#include "engine_api/api.h"

#include <algorithm>
#include <cmath>

#include "engine/draw.h"
#include "engine/pixels.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace vintra {

// The one definition of the state that game scripts share by name: the skeletons read
// `global.GRID` and `global.DEBUG` from it, and the sword sets `global.screenshake`.
Globals global;

namespace {

using engine::world;

// Splits the number line that targets are given in: `instance_by_id` looks up values from 100000
// upward as instance ids and answers null for anything lower, such as a kind number.
constexpr double kIdBase = 100000;

// Every live instance of a kind (children included) or the one of an id, as it is now.
std::vector<Instance*> live(double target) {
    // The pointers are gathered before the caller does any work, so a loop over the list is not
    // disturbed when its body creates or destroys instances. Instances made during the loop are
    // not visited.
    std::vector<Instance*> list;
    world().collect(target, list);
    return list;
}

}  // namespace

// Scope guard for the script call chain. The call site is noted first, while the caller is still
// the current entry, and only then is the new row entered.
ScriptEntry::ScriptEntry(const char* row_name, SourceLocation caller) {
    world().chain().at(caller);
    world().chain().enter(row_name);
}

// Undoes the constructor's `enter`, also on an early return or an exception, so the chain stays
// balanced as long as guards are plain locals.
ScriptEntry::~ScriptEntry() { world().chain().leave(); }

const Value& script_arg(int argc, const Value* argv, int i) {
    // Static because the function returns a reference: a missing argument must still refer to
    // something that outlives the call. With `argc` 2, index 2 gets this value. Only the upper end
    // is checked, so `i` must not be negative.
    static const Value kNone;
    return i < argc ? argv[i] : kNone;
}

// ---- Instances -------------------------------------------------------------

int instance_create(double x, double y, int kind) { return world().instance_create(x, y, kind); }
void instance_destroy(Instance& self) { world().instance_destroy(self); }
bool instance_exists(const Value& target) { return world().exists(target.real()); }
int instance_number(int kind) { return world().count(kind); }
Instance* instance_by_id(const Value& id) {
    // The fraction is dropped before the lookup, so 100003.7 asks for id 100003.
    return id.real() >= kIdBase ? world().by_id(static_cast<int>(id.real())) : nullptr;
}

void with(const Value& target, FunctionRef<void(Instance&)> body) {
    for (Instance* inst : live(target.real())) {
        // An earlier pass of this loop may have destroyed an instance that is still in the list.
        // The flag is read through the stored pointer, so destroyed instances have to stay
        // allocated until the loop ends.
        if (inst->destroyed) continue;
        body(*inst);
        // The body may have changed any field directly on the instance, without going through
        // `FieldRef`, so the world is told here. An instance that its own body destroyed is left
        // out.
        if (!inst->destroyed) world().touch(*inst);
    }
}

Target::VarRef::operator Value() const {
    // A read through a kind takes one instance, the world's first for that target, while writes go
    // to all of them. With no instance the result is a default `Value`, not an error.
    Instance* inst = world().first(t_);
    return inst ? (*inst)[v_] : Value();
}

Target::VarRef& Target::VarRef::operator=(const Value& value) {
    // Reaches every live instance and does nothing when there are none, unlike a `FieldRef` write,
    // which raises an error. No `touch` follows, because a script variable changes here and not a
    // built-in field.
    for (Instance* inst : live(t_)) (*inst)[v_] = value;
    return *this;
}

Target::VarRef& Target::VarRef::operator+=(const Value& d) {
    // Each instance adds to its own value: with 3 and 5 stored, adding 1 leaves 4 and 6. The first
    // instance's value is not spread to the rest.
    for (Instance* inst : live(t_)) (*inst)[v_] += d;
    return *this;
}

Target::VarRef& Target::VarRef::operator-=(const Value& d) {
    for (Instance* inst : live(t_)) (*inst)[v_] -= d;
    return *this;
}

namespace {

double read_field(const Instance& i, Field f) {
    switch (f) {
    case Field::x: return i.x;
    case Field::y: return i.y;
    case Field::depth: return i.depth;
    case Field::sprite_index: return i.sprite_index;
    case Field::mask_index: return i.mask_index;
    case Field::image_index: return i.image_index;
    case Field::image_speed: return i.image_speed;
    case Field::image_xscale: return i.image_xscale;
    case Field::image_yscale: return i.image_yscale;
    case Field::image_angle: return i.image_angle;
    case Field::image_alpha: return i.image_alpha;
    case Field::image_blend: return i.image_blend;
    case Field::speed: return i.speed;
    case Field::direction: return i.direction;
    case Field::visible: return i.visible ? 1 : 0;
    // Whatever is not listed above is taken for an alarm, indexed by its distance from `alarm0`,
    // so `alarm0` + 1 reads `alarm[1]`. The alarm enumerators must stay consecutive, and a new
    // field needs its own case here and in `write_field`.
    default: return i.alarm[static_cast<size_t>(static_cast<int>(f) - static_cast<int>(Field::alarm0))];
    }
}

// Mirror of `read_field`, narrowing each double to the field's own type: positions round to float,
// and sprite, mask and blend lose their fraction, so 2.9 is stored as 2. It does not notify the
// world; the callers do that with `touch`.
void write_field(Instance& i, Field f, double v) {
    switch (f) {
    case Field::x: i.x = static_cast<float>(v); break;
    case Field::y: i.y = static_cast<float>(v); break;
    case Field::depth: i.depth = v; break;
    case Field::sprite_index: i.sprite_index = static_cast<int>(v); break;
    case Field::mask_index: i.mask_index = static_cast<int>(v); break;
    case Field::image_index: i.image_index = v; break;
    case Field::image_speed: i.image_speed = v; break;
    case Field::image_xscale: i.image_xscale = v; break;
    case Field::image_yscale: i.image_yscale = v; break;
    case Field::image_angle: i.image_angle = v; break;
    case Field::image_alpha: i.image_alpha = v; break;
    case Field::image_blend: i.image_blend = static_cast<int>(v); break;
    case Field::speed: i.speed = v; break;
    case Field::direction: i.direction = v; break;
    // Follows the engine's rule for truth: 0.5 and below, negatives included, hides the instance,
    // and 1 shows it.
    case Field::visible: i.visible = v > 0.5; break;
    default: i.alarm[static_cast<size_t>(static_cast<int>(f) - static_cast<int>(Field::alarm0))] = v; break;
    }
}

// Every live instance of the target, or the run-time error of a write to nobody.
std::vector<Instance*> write_targets(double t, const SourceLocation& loc) {
    std::vector<Instance*> list = live(t);
    // Checked before anything is written. `loc` is the position kept in the `FieldRef`, so the
    // error points at the game code and not at this helper.
    if (list.empty())
        engine::raise("Unable to find any instance for object index '" + std::to_string(static_cast<long>(t)) + "'",
                      loc);
    return list;
}

}  // namespace

Target::FieldRef::operator double() const {
    Instance* inst = world().first(t_);
    // Reading a field of nobody gives 0 without an error, whereas writing one raises. Code that
    // must tell a missing instance from one at 0 has to ask `instance_exists` first.
    return inst ? read_field(*inst, f_) : 0.0;
}

Target::FieldRef& Target::FieldRef::operator=(double value) {
    for (Instance* inst : write_targets(t_, loc_)) {
        write_field(*inst, f_, value);
        // A new position, sprite, scale or angle can alter where the instance collides, so the
        // world hears of each write at once, before the next instance is handled.
        world().touch(*inst);
    }
    return *this;
}

Target::FieldRef& Target::FieldRef::operator+=(double d) {
    for (Instance* inst : write_targets(t_, loc_)) {
        // Read and written per instance: two at x 10 and 20 moved by 5 end at 15 and 25.
        write_field(*inst, f_, read_field(*inst, f_) + d);
        world().touch(*inst);
    }
    return *this;
}

// ---- Rooms and game ----------------------------------------------------------

void room_goto_next() { world().request(engine::RoomRequest::GotoNext); }
// Like its neighbours, it only hands the world a request, so the calling event carries on after
// this line.
void room_restart() { world().request(engine::RoomRequest::Restart); }
void game_restart() { world().request(engine::RoomRequest::GameRestart); }
void game_end() { world().request(engine::RoomRequest::GameEnd); }
double room_speed() { return world().room_speed(); }
void room_speed(double steps_per_second) { world().set_room_speed(steps_per_second); }
double room_width() { return world().room_width(); }
double room_height() { return world().room_height(); }

// ---- Collision -------------------------------------------------------------

namespace {

// The earliest-created instance of the target that the caller's mask meets at
// (x, y); the caller itself never counts.
Instance* meeting(Instance& self, double x, double y, const Value& target) {
    engine::Collision& c = world().collision();
    // The mask is placed at the position asked about while the instance itself stays where it is,
    // which lets movement code test a step before taking it.
    engine::PlacedMask mine = c.place(self, static_cast<float>(x), static_cast<float>(y));
    if (!mine.valid()) return nullptr;
    const engine::World::QueryTarget q = world().query_target(target.real());
    // Set when the target names a single instance. The scan still goes by kind, and the callback
    // then turns away every other instance.
    Instance* const only = q.only;
    Instance* best = nullptr;
    for (int kind : q.kinds())
        c.candidates(kind, mine.left, mine.top, mine.right, mine.bottom, [&](Instance* other) {
            if (other == &self || other->destroyed || (only && other != only)) return true;
            // The lowest id wins. Testing this before the overlap saves the costlier check: with
            // 100005 already found, 100009 is skipped and 100002 is still tested.
            if (best && other->id >= best->id) return true;
            const Instance::IndexEntry& e = other->index_entry;
            // When both masks are simple, comparing the boxes is enough; otherwise the placed
            // masks are tested against each other. The comparisons are strict, so a box ending at
            // 32 does not meet one starting at 32.
            bool hit = mine.simple && e.simple
                           ? mine.left < e.right && e.left < mine.right && mine.top < e.bottom && e.top < mine.bottom
                           : engine::Collision::overlap(mine, c.place(*other, other->x, other->y));
            if (hit) best = other;
            // Keeps the scan going even after a hit, since a later candidate may have a lower id.
            // `place_free` can stop early because any hit settles its answer.
            return true;
        });
    return best;
}

}  // namespace

bool place_meeting(Instance& self, double x, double y, const Value& target) {
    return meeting(self, x, y, target) != nullptr;
}

bool place_free(Instance& self, double x, double y) {
    engine::Collision& c = world().collision();
    engine::PlacedMask mine = c.place(self, static_cast<float>(x), static_cast<float>(y));
    // An instance without a usable mask cannot be blocked, so every place is free to it, just as
    // `meeting` finds nothing for it.
    if (!mine.valid()) return true;
    bool hit = false;
    // No target is given, so all kinds are searched and the `solid` flag decides. The loop
    // condition ends the search over kinds once something is hit.
    for (int kind = 0; kind < static_cast<int>(world().assets().objects.size()) && !hit; ++kind)
        c.candidates(kind, mine.left, mine.top, mine.right, mine.bottom, [&](Instance* other) {
            if (other == &self || other->destroyed || !other->solid) return true;
            hit = engine::Collision::overlap(mine, c.place(*other, other->x, other->y));
            return !hit;
        });
    return !hit;
}

int instance_place(Instance& self, double x, double y, const Value& target) {
    Instance* hit = meeting(self, x, y, target);
    // `noone` stands for no hit; otherwise this is the id of the earliest-created instance met.
    return hit ? hit->id : noone;
}

int rectangle_in_rectangle(double sx1, double sy1, double sx2, double sy2, double dx1, double dy1, double dx2,
                           double dy2) {
    // Everything is compared in single precision, so two doubles that differ only beyond float
    // accuracy count as the same edge.
    auto f = [](double v) { return static_cast<float>(v); };
    float sl = std::min(f(sx1), f(sx2)), sr = std::max(f(sx1), f(sx2));
    float st = std::min(f(sy1), f(sy2)), sb = std::max(f(sy1), f(sy2));
    float dl = std::min(f(dx1), f(dx2)), dr = std::max(f(dx1), f(dx2));
    float dt = std::min(f(dy1), f(dy2)), db = std::max(f(dy1), f(dy2));
    // Tested first because a contained rectangle would also pass the overlap test below. Only the
    // first rectangle inside the second gives 1: 10..20 within 0..30 does, but 0..30 around 10..20
    // gives 2.
    if (sl >= dl && sr <= dr && st >= dt && sb <= db) return 1;
    // Shared edges count here, unlike in `meeting`: rectangles spanning 0..10 and 10..20 give 2.
    if (sl <= dr && sr >= dl && st <= db && sb >= dt) return 2;
    return 0;
}

// ---- Tiles -------------------------------------------------------------------

int tile_add(int background, double left, double top, double width, double height, double x, double y,
             double depth) {
    return world().tiles().add(background, engine::pixel(left), engine::pixel(top), engine::pixel(width),
                               engine::pixel(height), static_cast<float>(x), static_cast<float>(y), depth);
}

int tile_layer_find(double depth, double x, double y) {
    return world().tiles().find(depth, static_cast<float>(x), static_cast<float>(y));
}

void tile_delete(int id) { world().tiles().remove(id); }

// ---- Path grid ---------------------------------------------------------------

int mp_grid_create(double left, double top, double hcells, double vcells, double cellw, double cellh) {
    return world().grids().create(static_cast<float>(left), static_cast<float>(top), engine::pixel(hcells),
                                  engine::pixel(vcells), static_cast<float>(cellw), static_cast<float>(cellh));
}

void mp_grid_add_instances(const Value& grid, const Value& target, bool precise) {
    engine::MpGrid* g = world().grids().get(static_cast<int>(grid.real()));
    if (!g) return;
    for (Instance* inst : live(target.real())) {
        engine::PlacedMask m = world().collision().place(*inst, inst->x, inst->y);
        // Without a valid mask there is no area to block, so the grid is left as it was.
        if (!m.valid()) continue;
        // Every cell that the bounding box touches (whole pixels, right and bottom included).
        int l = inst->bbox_left(), t = inst->bbox_top(), r = inst->bbox_right(), b = inst->bbox_bottom();
        // Rounding down matters left of the grid. With the grid at 0 and 32-pixel cells, a box
        // from -40 to -5 gives cells -2 to -1 and blocks nothing; rounding toward zero would turn
        // the -1 into 0 and block the first column.
        int cx0 = engine::pixel(std::floor((l - g->left) / g->cell_w));
        int cx1 = engine::pixel(std::floor((r - g->left) / g->cell_w));
        int cy0 = engine::pixel(std::floor((t - g->top) / g->cell_h));
        int cy1 = engine::pixel(std::floor((b - g->top) / g->cell_h));
        // The limits cut the range to the grid, so an instance partly outside blocks only the
        // cells that exist and the index below stays in bounds.
        for (int cy = std::max(cy0, 0); cy <= std::min(cy1, g->cells_y - 1); ++cy)
            for (int cx = std::max(cx0, 0); cx <= std::min(cx1, g->cells_x - 1); ++cx) {
                if (precise) {
                    // Blocked only where a mask pixel lies in the cell.
                    bool any = false;
                    // Samples pixel centres: a cell from 0 to 32 is probed at 0.5, 1.5 and so on
                    // to 31.5. Both loops stop at the first pixel found, since one is enough to
                    // block the cell.
                    for (float py = g->top + cy * g->cell_h + 0.5f; !any && py < g->top + (cy + 1) * g->cell_h; ++py)
                        for (float px = g->left + cx * g->cell_w + 0.5f; !any && px < g->left + (cx + 1) * g->cell_w;
                             ++px)
                            any = m.contains(px, py);
                    if (!any) continue;
                }
                // Cells are stored row by row: with 20 cells across, column 3 of row 2 is entry
                // 43. Cells are only ever set here, so repeated calls add to what is already
                // blocked.
                g->blocked[static_cast<size_t>(cy * g->cells_x + cx)] = 1;
            }
    }
}

void mp_grid_destroy(const Value& grid) { world().grids().destroy(static_cast<int>(grid.real())); }

// ---- Time ------------------------------------------------------------------

double get_timer() { return static_cast<double>(world().clock().read()); }
double delta_time() { return static_cast<double>(world().clock().delta_time()); }
// The engine counts `get_timer` in microseconds and `current_time` in milliseconds, hence the
// division.
double current_time() { return static_cast<double>(world().clock().read() / 1000); }
double fps() { return world().clock().fps(); }
double fps_real() { return world().clock().fps_real(); }

// ---- Input -----------------------------------------------------------------

bool keyboard_check(int key) { return world().input().key(key); }
bool keyboard_check_pressed(int key) { return world().input().key_pressed(key); }
bool mouse_check_button(int button) { return world().input().mouse_button(button); }
bool mouse_check_button_pressed(int button) { return world().input().mouse_button_pressed(button); }

// The device number is ignored: every device reports the same pointer.
double device_mouse_x_to_gui(int) { return world().input().mouse_gui_x(); }
double device_mouse_y_to_gui(int) { return world().input().mouse_gui_y(); }

// The room position under the pointer, through view 0 and the GUI layer's size.
double mouse_x() {
    const auto& v = world().views()[0];
    // Scales the pointer from GUI size to view size, then adds the view's corner. With a view at
    // 100 that is 320 wide and a GUI 640 wide, a pointer at 320 lands at 100 + 320 * 320 / 640 =
    // 260.
    return v.x + world().input().mouse_gui_x() * v.w / static_cast<float>(world().renderer().gui_width());
}
double mouse_y() {
    const auto& v = world().views()[0];
    return v.y + world().input().mouse_gui_y() * v.h / static_cast<float>(world().renderer().gui_height());
}

// Only pad 0 is served. Any other device number reads as a pad at rest, with no button held and
// its axes at 0, and settings for it are dropped.
bool gamepad_button_check(int device, int button) { return device == 0 && world().input().pad_held(button); }
bool gamepad_button_check_pressed(int device, int button) {
    return device == 0 && world().input().pad_pressed(button);
}
double gamepad_axis_value(int device, int axis) { return device == 0 ? world().input().pad_axis_value(axis) : 0.0; }
void gamepad_set_axis_deadzone(int device, double d) {
    if (device == 0) world().input().set_deadzone(static_cast<float>(d));
}
void gamepad_set_button_threshold(int device, double t) {
    if (device == 0) world().input().set_threshold(static_cast<float>(t));
}
void gamepad_set_vibration(int device, double left, double right) {
    if (device == 0)
        world().input().set_vibration(static_cast<float>(std::clamp(left, 0.0, 1.0)),
                                      static_cast<float>(std::clamp(right, 0.0, 1.0)));
}

// ---- Display and window ------------------------------------------------------

void display_reset(int, bool vsync) { world().platform().display_reset(vsync); }
void window_set_fullscreen(bool full) { world().platform().set_fullscreen(full); }
bool window_get_fullscreen() { return world().platform().fullscreen(); }
void window_set_caption(const std::string& caption) { world().platform().set_caption(caption); }
void window_set_cursor(int cursor) { world().platform().set_cursor(cursor); }

// ---- Views -------------------------------------------------------------------

float& ViewArray::operator[](int view) const {
    // A view number outside 0 to 7 falls back to view 0 instead of reading past the array. The
    // result refers to the live view, so assigning through it moves or resizes that view.
    auto& v = world().views()[static_cast<size_t>(view >= 0 && view < 8 ? view : 0)];
    switch (field) {
    case 0: return v.x;
    case 1: return v.y;
    case 2: return v.w;
    case 3: return v.h;
    case 4: return v.port_w;
    // Any selector other than 0 to 4 ends up here, so a further view property needs its own case
    // above.
    default: return v.port_h;
    }
}

int view_current() { return world().view_current(); }

}  // namespace vintra
