// An instance: an object kind's live copy, with the engine's built-in
// properties and the game's variable slots.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine_api/variables.h"

namespace vintra {

// An alarm counter; a setting is rounded to a whole step, a half to even.
class Alarm {
public:
    Alarm& operator=(double steps) { steps_ = static_cast<int>(std::nearbyint(steps)); return *this; }
    Alarm& operator=(const Value& steps) { return *this = steps.real(); }
    operator int() const { return steps_; }
    int steps() const { return steps_; }
    void tick() { --steps_; }
private:
    int steps_ = -1;
};

struct Instance {
    // Identity, fixed at creation.
    int id = 0;
    int object_index = -1;

    // Built-in properties. Positions are single precision.
    float x = 0, y = 0;
    // Where the instance stood when the step began.
    float xprevious = 0, yprevious = 0;
    double depth = 0;
    int sprite_index = -1;
    int mask_index = -1;
    double image_index = 0;
    double image_speed = 1;
    double image_xscale = 1, image_yscale = 1;
    double image_angle = 0;
    double image_alpha = 1;
    int image_blend = 0xFFFFFF;
    std::array<Alarm, 12> alarm{};
    double speed = 0;
    double direction = 0;
    int path_index = -1;
    // The path being followed: pixels travelled along it and pixels per step.
    double path_distance = 0;
    double path_speed = 0;
    bool visible = true;
    bool solid = false;
    bool persistent = false;

    // Set by instance_destroy: gone for every query at once, freed at the end of the step.
    bool destroyed = false;

    // The engine's record of where the spatial index holds this instance.
    struct IndexEntry {
        bool indexed = false;
        int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
        float x = 0, y = 0;
        int mask = -1;
        double xscale = 0, yscale = 0, angle = 0;
        // The mask's bounds as indexed; for an unrotated box they are the mask.
        float left = 0, top = 0, right = 0, bottom = 0;
        bool simple = false;
    } index_entry;

    std::array<Value, kInstanceSlots> vars{};


    Value& operator[](Var v) { return vars[static_cast<size_t>(v)]; }
    const Value& operator[](Var v) const { return vars[static_cast<size_t>(v)]; }

    // Sprite metrics of the current sprite at the instance's scales (0 without a sprite).
    float sprite_width() const;
    float sprite_height() const;
    float sprite_xoffset() const;
    float sprite_yoffset() const;

    // The transformed collision mask's bounds in whole pixels (0 without a mask).
    int bbox_left() const;
    int bbox_top() const;
    int bbox_right() const;
    int bbox_bottom() const;
};

}  // namespace vintra
