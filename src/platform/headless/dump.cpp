/*
 * Turns the state of a running world into one ordered JSON object, so that runs can be compared as
 * text. dump_world writes the room and globals first, then the live instances, the tiles and the
 * path grid, in the order the world holds them. The small helpers above it decide how a number, a
 * game value or a sprite index looks in JSON, with null standing for whatever has no value. Keys
 * keep their insertion order, so moving a statement changes the output.
 */
#include "platform/headless/dump.h"

#include <cmath>

#include "engine/world.h"
#include "engine_api/api.h"

namespace vintra::headless {
namespace {

using nlohmann::ordered_json;

// Whole numbers are written without a fraction, so dumps read as the game's values.
ordered_json number(double v) {
    // Below 9.0e15 a double still holds each whole number exactly (the limit is 2^53, about
    // 9.007e15) and the cast fits int64_t. So 3.0 is written as 3, while 2.5 falls through and
    // stays a fraction.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15) return static_cast<int64_t>(v);
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(v)) return nullptr;
    return v;
}

ordered_json value(const Value& v) {
    if (v.is_string()) return v.text();
    if (v.is_number()) return number(v.real());
    return nullptr;
}

ordered_json sprite_name(const engine::World& w, int index) {
    const engine::SpriteAsset* s = const_cast<engine::World&>(w).sprite(index);
    return s ? ordered_json(s->name) : ordered_json(nullptr);
}


}  // namespace

ordered_json dump_world(const engine::World& cw) {
    // The cast lets the world's accessors be called through a const reference; the calls below are
    // used only to read.
    auto& w = const_cast<engine::World&>(cw);
    ordered_json j;
    j["frame"] = w.frames_run();
    j["room"] = w.room_asset().name;
    j["room_speed"] = number(w.room_speed());
    j["room_width"] = w.room_width();
    j["room_height"] = w.room_height();
    j["globals"] = {{"DEBUG", value(global.DEBUG)},
                    {"screenshake", value(global.screenshake)},
                    {"rgbsplit", value(global.rgbsplit)},
                    {"GRID", value(global.GRID)}};
    // Only the first view is written, still wrapped in an array.
    const auto& v0 = w.views()[0];
    j["views"] = ordered_json::array(
        {{{"x", number(v0.x)}, {"y", number(v0.y)}, {"w", number(v0.w)}, {"h", number(v0.h)}}});

    ordered_json instances = ordered_json::array();
    for (const auto& p : w.instances()) {
        const Instance& i = *p;
        // A destroyed instance stays in the list until the step's end but no longer counts for the
        // game.
        if (i.destroyed) continue;
        ordered_json o;
        o["id"] = i.id;
        o["object"] = w.assets().objects[static_cast<size_t>(i.object_index)].name;
        o["x"] = number(i.x);
        o["y"] = number(i.y);
        o["depth"] = number(i.depth);
        o["sprite"] = sprite_name(w, i.sprite_index);
        // A negative mask_index means the instance has no mask of its own and collides with its
        // sprite.
        int mask = i.mask_index >= 0 ? i.mask_index : i.sprite_index;
        o["mask"] = sprite_name(w, mask);
        // The bbox functions give 0 without a mask, which would look like a real box at the
        // origin, so the mask's validity is asked first and null is written instead.
        engine::PlacedMask m = w.collision().place(i, i.x, i.y);
        if (m.valid())
            o["bbox"] = {i.bbox_left(), i.bbox_top(), i.bbox_right(), i.bbox_bottom()};
        else
            o["bbox"] = nullptr;
        o["image_index"] = number(i.image_index);
        o["image_speed"] = number(i.image_speed);
        o["image_xscale"] = number(i.image_xscale);
        o["image_yscale"] = number(i.image_yscale);
        o["image_angle"] = number(i.image_angle);
        o["image_alpha"] = number(i.image_alpha);
        o["speed"] = number(i.speed);
        o["direction"] = number(i.direction);
        ordered_json alarms = ordered_json::array();
        for (const Alarm& a : i.alarm) alarms.push_back(a.steps());
        o["alarm"] = alarms;
        ordered_json vars = ordered_json::object();
        // Slots never written are left out, so a variable missing from vars differs from one
        // holding 0.
        for (int s = 0; s < kInstanceSlots; ++s)
            if (!i.vars[static_cast<size_t>(s)].is_undefined()) vars[kVarNames[s]] = value(i.vars[static_cast<size_t>(s)]);
        o["vars"] = vars;
        instances.push_back(o);
    }
    j["instances"] = instances;

    ordered_json tiles = ordered_json::array();
    const auto& backgrounds = w.assets().backgrounds;
    for (const engine::Tile& t : w.tiles().all()) {
        ordered_json o;
        o["id"] = t.id;
        o["background"] = t.background >= 0 && static_cast<size_t>(t.background) < backgrounds.size()
                              ? ordered_json(backgrounds[static_cast<size_t>(t.background)].name)
                              : ordered_json(nullptr);
        o["left"] = t.left;
        o["top"] = t.top;
        o["width"] = t.width;
        o["height"] = t.height;
        o["x"] = number(t.x);
        o["y"] = number(t.y);
        o["depth"] = number(t.depth);
        tiles.push_back(o);
    }
    j["tiles"] = tiles;

    // real() gives 0 for a GRID that was never set, and 0 could be taken for a grid's number,
    // hence the is_number() test.
    const engine::MpGrid* g = global.GRID.is_number() ? w.grids().get(static_cast<int>(global.GRID.real())) : nullptr;
    if (g) {
        ordered_json blocked = ordered_json::array();
        // Cells are listed row by row as [cx, cy]: with (2,0) and (1,1) blocked the list is
        // [[2,0],[1,1]].
        for (int cy = 0; cy < g->cells_y; ++cy)
            for (int cx = 0; cx < g->cells_x; ++cx)
                if (g->is_blocked(cx, cy)) blocked.push_back({cx, cy});
        j["grid"] = {{"cells_x", g->cells_x}, {"cells_y", g->cells_y}, {"cell_w", number(g->cell_w)},
                     {"cell_h", number(g->cell_h)}, {"blocked", blocked}};
    } else {
        j["grid"] = nullptr;
    }
    return j;
}

}  // namespace vintra::headless
