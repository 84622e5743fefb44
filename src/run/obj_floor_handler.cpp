// obj_floor_handler, the floor walker: from the player's cell it takes one
// random 32-pixel step per game step, carving every new cell (a floor marker)
// and maybe putting a skeleton, a flower, a plant, grass or the down ladder
// on it; after 150 new cells it hands its walk's bounding box to the wall pass.
#include "asset_ids.h"
#include "engine_api/api.h"
#include "run/handlers.h"

namespace vintra {

using enum Var;

namespace {

constexpr double kSkeletonNear = 148;     // no skeleton this close to the player
constexpr double kSkeletonFar = 256;      // beyond it skeletons come more often
constexpr int kPlantMargin = 25;          // plants only on cells 26 to max_floors - 26

// A new cell: carve it and furnish it. k is floors_placed on entry.
void carve(Instance& self, double k) {
    float x = self.x, y = self.y;
    instance_create(x, y, obj_dfloor);
    randomize();
    double roll = irandom_range(0, 100);
    double distance = point_distance(x, y, of(obj_player).x, of(obj_player).y);

    if ((distance > kSkeletonNear && distance < kSkeletonFar && roll > 95) || (distance > kSkeletonFar && roll > 93))
        instance_create(x + 16, y + 16, obj_skeleton);

    if (roll < 10) instance_create(x + 16, y + 16, obj_flower);

    // Grass on every fourth cell: a cell just carved has no floor tile yet,
    // its marker lays one at its first step.
    self[tile] = tile_layer_find(10000, x, y);
    if (self[tile] == -1 && mod(k, 4) == 0) {
        // The left of the source cell is chosen before its top.
        double left_of_cell = choose({0, 32}).real();
        double top_of_cell = choose({0, 32}).real();
        tile_add(ts_grass, left_of_cell, top_of_cell, 32, 32, x, y, 9999);
    }

    if (k > 2 && !instance_exists(obj_ladder_down)) instance_create(x, y, obj_ladder_down);

    // The down ladder follows every cell strictly farther from the player.
    if (instance_exists(obj_ladder_down)) {
        double a = point_distance(of(obj_player).x, of(obj_player).y, of(obj_ladder_down).x, of(obj_ladder_down).y);
        double b = point_distance(of(obj_player).x, of(obj_player).y, x, y);
        if (b > a) {
            of(obj_ladder_down).x = x;
            of(obj_ladder_down).y = y;
        }
    }

    if (k > kPlantMargin && k < self[max_floors].real() - kPlantMargin && roll > 10 && roll < 15 &&
        !place_meeting(self, x + 16, y + 16, obj_cu_base))
        instance_create(x + 16, y + 16, obj_cu_base);

    self[floors_placed] = k + 1;
}

}  // namespace

void obj_floor_handler_Create_0(Instance& self, Instance& other) {
    self[floors_placed] = 0;
    display_reset(0, false);
    self[tile_size] = 32;
    self[max_floors] = 150;
    self[dir] = 0;
    randomize();
    self[rand_x] = of(obj_player).x.get();
    self[rand_y] = of(obj_player).y.get();
    self.x = static_cast<float>(self[rand_x].real() - mod(self[rand_x].real(), self[tile_size].real()));
    self.y = static_cast<float>(self[rand_y].real() - mod(self[rand_y].real(), self[tile_size].real()));
    self[x_left] = self.x;
    self[y_upper] = self.y;
    self[x_right] = 0;
    self[y_lower] = 0;
    room_speed(9999);
}

void obj_floor_handler_Step_0(Instance& self, Instance& other) {
    if (instance_place(self, self.x, self.y, obj_dfloor) == noone) carve(self, self[floors_placed].real());

    // Straight on 4 times in 9, a turn either way 2 times in 9 each, back once.
    if (self[floors_placed] < 3)
        self[dir] = 270;
    else
        self[dir] += choose({0, 0, 0, 0, 90, 90, 270, 270, 180});

    const double size = self[tile_size].real();
    double a = abs(mod(self[dir].real(), 360));
    if (a == 0) self.x += static_cast<float>(size);
    if (a == 90) self.y -= static_cast<float>(size);
    if (a == 180) self.x -= static_cast<float>(size);
    if (a == 270) self.y += static_cast<float>(size);

    // A step past the edge leaves the walker where it was.
    if (self.x < size) self.x = static_cast<float>(size);
    if (self.x > room_width() - 2 * size) self.x = static_cast<float>(room_width() - 2 * size);
    if (self.y < size) self.y = static_cast<float>(size);
    if (self.y > room_height() - 2 * size) self.y = static_cast<float>(room_height() - 2 * size);

    if (self.x < self[x_left].real()) self[x_left] = self.x;
    if (self.x > self[x_right].real()) self[x_right] = self.x;
    if (self.y < self[y_upper].real()) self[y_upper] = self.y;
    if (self.y > self[y_lower].real()) self[y_lower] = self.y;

    if (self[floors_placed] == self[max_floors]) {
        self[wall_h] = instance_create(self[x_left].real(), self[y_upper].real(), obj_wall_handler);
        of(self[wall_h])[stop_x] = self[x_right];
        of(self[wall_h])[stop_y] = self[y_lower];
        instance_destroy(self);
    }
}

}  // namespace vintra
