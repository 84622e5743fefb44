// Paths and the queries along a line that game code may use: route searches
// on the path grid, following a path, drawing one, and the line test.
#pragma once

#include "engine_api/api.h"

namespace vintra {

// A new, empty path; paths have ids of their own. A path made in an
// instance's handler is that instance's and is freed when it is removed.
int path_add();

// The instance follows the path from now on, `speed` pixels per step (a
// negative speed runs it backwards from its end). Relative (absolute false):
// the instance sets out from where it stands; absolute: it is first put on
// the path's starting point. End action 0, the only one there is, stops at
// the end.
void path_start(Instance& self, const Value& path, double speed, double endaction, bool absolute,
                SourceLocation loc = SourceLocation::current());
// Stops the instance's path at once.
void path_end(Instance& self);

// Searches the grid for a route of free cells from the start to the goal,
// with or without diagonal steps. On success the path is emptied and filled
// with the route (start, the centres of the cells between, goal) and the
// result is true; otherwise the path is left as it was.
bool mp_grid_path(const Value& grid, const Value& path, double xstart, double ystart, double xgoal, double ygoal,
                  bool allowdiag);

// Draws the path's lines in the current colour: where it lies (absolute), or
// shifted so that it starts at (x, y).
void draw_path(const Value& path, double x, double y, bool absolute);

// The earliest-created instance of the target (a kind, its children included,
// or an id) whose mask meets the segment, or noone: bounding boxes, or the
// masks' pixels when precise; with notme the caller never counts.
int collision_line(Instance& self, double x1, double y1, double x2, double y2, const Value& target, bool precise,
                   bool notme);

}  // namespace vintra
