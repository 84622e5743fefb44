// obj_wall_handler, the wall pass: scans the walk's bounding box one cell per
// step, walling in every carved cell and laying overhangs over the walls'
// tops; then fills the rest of the room with rock, places the up ladder,
// moves the player down a cell, builds the path grid and restores the speed.
#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/handlers.h"

namespace vintra {

using enum Var;

namespace {

constexpr double kFloorLayer = 10000;
constexpr double kWallTopLayer = 3333;
constexpr double kWallFrontLayer = 2222;

// A wall block with its wall-top tile, beside or below a carved cell.
void wall_with_top(float x, float y) {
    instance_create(x, y, obj_wall);
    tile_add(ts_randuntest, 32, 32, 32, 32, x, y, kWallTopLayer);
}

// Fill every cell of the room that holds no floor, wall-top or wall-front tile.
void fill_with_rock(Instance& self) {
    for (double i = 0; i < room_width(); i += 32)
        for (double j = 0; j < room_height(); j += 32) {
            self[tile1] = tile_layer_find(kFloorLayer, i, j);
            self[tile2] = tile_layer_find(kWallTopLayer, i, j);
            self[tile3] = tile_layer_find(kWallFrontLayer, i, j);
            if (self[tile1] == -1 && self[tile2] == -1 && self[tile3] == -1)
                tile_add(ts_randuntest, 32, 32, 32, 32, i, j, kWallTopLayer);
        }
}

void end_of_pass(Instance& self) {
    fill_with_rock(self);
    if (!instance_exists(obj_ladder)) instance_create(of(obj_player).x, of(obj_player).y, obj_ladder);
    of(obj_player).y += 32;
    instance_create(self.x, self.y, obj_grid);
    room_speed(60);
    display_reset(0, true);
    instance_destroy(self);
}

}  // namespace

void obj_wall_handler_Create_0(Instance& self, Instance& other) {
    self[stop_x] = 0;
    self[stop_y] = 0;
    self[tile_size] = 32;
    self[start_x] = self.x - self[tile_size].real();
}

void obj_wall_handler_Step_0(Instance& self, Instance& other) {
    const float x = self.x, y = self.y;
    self[target] = instance_place(self, x, y, obj_dfloor);
    if (instance_exists(self[target])) {
        if (!place_meeting(self, x + 32, y, obj_dfloor)) wall_with_top(x + 32, y);
        if (!place_meeting(self, x - 32, y, obj_dfloor)) wall_with_top(x - 32, y);
        if (!place_meeting(self, x, y + 32, obj_dfloor)) wall_with_top(x, y + 32);
        // Above a carved cell the wall shows its front.
        if (!place_meeting(self, x, y - 32, obj_dfloor)) {
            instance_create(x, y - 32, obj_wall);
            tile_add(ts_randuntest, 0, 32, 32, 32, x, y - 32, kWallFrontLayer);
        }
    }

    // Every wall block whose top is open and stands below a floor tile gets
    // one overhang, drawn at minus the block's y.
    with(obj_wall, [&](Instance& wall) {
        wall[tile_size] = of(obj_wall_handler)[tile_size];
        if (place_meeting(wall, wall.x, wall.y - 1, obj_wall)) return;
        const double size = wall[tile_size].real();
        wall[tile] = tile_layer_find(-wall.y, wall.x, wall.y - size);
        if (wall[tile] != -1) return;
        wall[tile1] = tile_layer_find(kFloorLayer, wall.x, wall.y - size);
        if (!wall[tile1]) return;
        tile_add(ts_randuntest, 0, 64, 32, 32, wall.x, wall.y - size, -wall.y);
    });

    if (self.x < self[start_x].real()) self.x = static_cast<float>(self[start_x].real());
    if (!(Value(self.x) == self[stop_x])) {
        self.x += static_cast<float>(self[tile_size].real());
    } else {
        self.x = 0;
        self.y += static_cast<float>(self[tile_size].real());
    }
    if (self.y > self[stop_y].real()) end_of_pass(self);
}

}  // namespace vintra
