// Paths: polylines with ids of their own, the route search on a path grid
// that fills them, and the motion of instances that follow them.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/mp_grid.h"
#include "engine_api/instance.h"

namespace vintra::engine {

struct PathPoint {
    double x = 0, y = 0;
};

struct Path {
    std::vector<PathPoint> points;

    // The length of the polyline in pixels.
    double length() const;
    // The point `distance` pixels along the polyline, clamped to its ends.
    PathPoint at(double distance) const;
};

// A path made in a handler belongs to the instance whose handler it was and
// is freed when that instance is removed (destroyed, or gone with its room),
// so paths do not pile up over floors and restarts. Ids are never reused.
class Paths {
public:
    // A new, empty path of the owner's (an instance id, or -1 for none).
    int add(int owner);
    // Frees every path the instance owns.
    void release(int owner);
    Path* get(int id);
    const Path* get(int id) const;
    size_t count() const { return paths_.size(); }

    // Moves an instance that follows a path by one step of it; true when its
    // position changed.
    bool follow(Instance& inst) const;

private:
    int next_id_ = 0;
    std::unordered_map<int, std::unique_ptr<Path>> paths_;
    std::unordered_map<int, std::vector<int>> owned_;  // owner id -> its path ids
};

// A* over the grid's free cells from the cell of (xs, ys) to the cell of
// (xg, yg): 4 neighbours, or 8 with diagonals (a diagonal step only where
// both cells beside it are free), costs 1 and sqrt 2. The route runs from
// the start point through the centres of the cells between to the goal
// point. False, with `out` untouched, when either point lies outside the
// grid or in a blocked cell, or when no route exists.
bool grid_route(const MpGrid& grid, double xs, double ys, double xg, double yg, bool diagonal,
                std::vector<PathPoint>& out);

}  // namespace vintra::engine
