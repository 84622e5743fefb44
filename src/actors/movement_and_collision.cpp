// How the player and the skeletons move through the dungeon: a straight move
// backed out of whatever it ran into, a 45-degree slide along a wall with the
// distance left, and a last search for a free spot if the actor is still stuck.
// The scripts keep nothing between calls but the actor's position.
#include <algorithm>
#include <cmath>

#include "actors/actors.h"

namespace vintra {
namespace {

// Every probe, every step of backing out and every ring of the escape is one pixel.
constexpr double kUnitStep = 1;
constexpr double kSlideAngle = 45;

// The rings wall_escape may search: far enough that the probe straight to the
// right clears every wall block of the room, whatever the actor's mask.
double last_ring(const Instance& self, double step) {
    if (step == 0) return 1;
    double mask = std::max(self.bbox_right() - self.bbox_left(), self.bbox_bottom() - self.bbox_top()) + 1;
    return std::ceil((std::max(room_width(), room_height()) + mask) / std::fabs(step));
}

// Backs the actor out of `kind` one unit step at a time against `dir`; true when it had to.
bool back_out(Instance& self, double dir, const Value& kind) {
    bool backed = false;
    while (place_meeting_round(self, self.x, self.y, kind)) {
        self.x -= lengthdir_x(kUnitStep, dir);
        self.y -= lengthdir_y(kUnitStep, dir);
        backed = true;
    }
    return backed;
}

// An actor that backed out farther than the whole speed was overlapping
// before it moved: it goes back to where the move put it.
void undo_long_back_out(Instance& self, float land_x, float land_y, double speed) {
    if (point_distance(land_x, land_y, self.x, self.y) > speed) {
        self.x = land_x;
        self.y = land_y;
    }
}

}  // namespace

Value place_meeting_round(Instance& self, const Value& x, const Value& y, const Value& kind, SourceLocation loc) {
    ScriptEntry entry("gml_Script_place_meeting_round", loc);
    return place_meeting(self, round(x), round(y), kind);
}

Value movement_and_collision(Instance& self, const Value& direction, const Value& speed, const Value& kind,
                             SourceLocation loc) {
    ScriptEntry entry("gml_Script_movement_and_collision", loc);
    if (direction == -1) return 0;
    double dir = direction.real();  // a slide turns it for the rest of the call only
    const double spd = speed.real();
    const float start_x = self.x, start_y = self.y;
    bool collided = false;
    double remaining = spd;
    Value result = 0;

    // Probe points are summed in double precision, as the game's arithmetic is;
    // only positions and lengthdir results are single precision.
    if (place_meeting_round(self, double{self.x} + lengthdir_x(kUnitStep, dir),
                            double{self.y} + lengthdir_y(kUnitStep, dir), kind)) {
        collided = true;
    } else {
        self.x += lengthdir_x(spd, dir);
        self.y += lengthdir_y(spd, dir);
        const float land_x = self.x, land_y = self.y;
        if (back_out(self, dir, kind)) collided = true;
        undo_long_back_out(self, land_x, land_y, spd);
        remaining = spd - point_distance(self.x, self.y, start_x, start_y);
    }

    if (collided && remaining > 0) {
        // The side probes start from whole pixels; the slide puts the fraction back.
        const double frac_x = self.x - round(self.x), frac_y = self.y - round(self.y);
        self.x = static_cast<float>(round(self.x));
        self.y = static_cast<float>(round(self.y));
        auto side_free = [&](double d) {
            return !place_meeting_round(self, double{self.x} + lengthdir_x(kUnitStep, d),
                                        double{self.y} + lengthdir_y(kUnitStep, d), kind);
        };
        bool slid = false;
        if (side_free(dir + kSlideAngle)) {
            dir += kSlideAngle;
            slid = true;
        } else if (side_free(dir - kSlideAngle)) {
            dir -= kSlideAngle;
            slid = true;
        }
        if (slid) {
            self.x += lengthdir_x(remaining, dir);
            self.y += lengthdir_y(remaining, dir);
            self.x += frac_x;
            self.y += frac_y;
            const float land_x = self.x, land_y = self.y;
            collided = back_out(self, dir, kind);
            undo_long_back_out(self, land_x, land_y, spd);
            if (collided) {
                self.x = static_cast<float>(round(self.x));
                self.y = static_cast<float>(round(self.y));
            }
        } else {
            result = 1;
        }
    }

    wall_escape(self, kind, kUnitStep);
    return result;
}

Value wall_escape(Instance& self, const Value& kind, const Value& step, SourceLocation loc) {
    ScriptEntry entry("gml_Script_wall_escape", loc);
    const double start_x = round(self.x), start_y = round(self.y);
    const double s = step.real();
    const double rings = last_ring(self, s);
    double radius = 1, angle = 0;
    while (place_meeting_round(self, self.x, self.y, kind)) {
        if (radius > rings) {
            // Nothing within reach is free: the actor stays on its rounded spot.
            self.x = static_cast<float>(start_x);
            self.y = static_cast<float>(start_y);
            break;
        }
        self.x = static_cast<float>(start_x);
        self.y = static_cast<float>(start_y);
        self.x += lengthdir_x(s * radius, angle);
        self.y += lengthdir_y(s * radius, angle);
        angle += 45;
        if (angle >= 360) {
            angle = 0;
            radius += 1;
        }
    }
    return radius;
}

// ---- Rows ----------------------------------------------------------------------

Value* gml_Script_movement_and_collision(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    *result = movement_and_collision(self, script_arg(argc, argv, 0), script_arg(argc, argv, 1),
                                     script_arg(argc, argv, 2));
    return result;
}

Value* gml_Script_wall_escape(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    *result = wall_escape(self, script_arg(argc, argv, 0), script_arg(argc, argv, 1));
    return result;
}

Value* gml_Script_place_meeting_round(Instance& self, Instance&, Value* result, int argc, const Value* argv) {
    *result = place_meeting_round(self, script_arg(argc, argv, 0), script_arg(argc, argv, 1),
                                  script_arg(argc, argv, 2));
    return result;
}

}  // namespace vintra
