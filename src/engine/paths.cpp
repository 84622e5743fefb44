#include "engine/paths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>
#include <string>

#include "engine/pixels.h"
#include "engine/world.h"
#include "engine_api/paths.h"

namespace vintra::engine {

// ---- Paths -------------------------------------------------------------------

double Path::length() const {
    double total = 0;
    // Starting at 1 leaves a path of no points or a single point with length 0.
    for (size_t i = 1; i < points.size(); ++i)
        total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return total;
}

// Walks the segments, taking each length off the distance until the rest fits in one. On (0,0),
// (10,0), (10,10) a distance of 15 leaves 5 for the second segment, so t is 0.5 and the point is
// (10,5).
PathPoint Path::at(double distance) const {
    if (points.empty()) return {};
    for (size_t i = 1; i < points.size(); ++i) {
        const PathPoint& a = points[i - 1];
        const PathPoint& b = points[i];
        double seg = std::hypot(b.x - a.x, b.y - a.y);
        // Segments of zero length are passed over, since dividing by seg would fail for them.
        if (distance <= seg && seg > 0) {
            double t = std::max(distance, 0.0) / seg;
            return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
        distance -= seg;
    }
    // Reached when the distance exceeds the length or when all points coincide.
    return points.back();
}

int Paths::add(int owner) {
    int id = next_id_++;
    paths_[id] = std::make_unique<Path>();
    if (owner >= 0) owned_[owner].push_back(id);
    return id;
}

void Paths::release(int owner) {
    auto it = owned_.find(owner);
    if (it == owned_.end()) return;
    for (int id : it->second) paths_.erase(id);
    owned_.erase(it);
}

Path* Paths::get(int id) {
    auto it = paths_.find(id);
    return it == paths_.end() ? nullptr : it->second.get();
}

const Path* Paths::get(int id) const {
    auto it = paths_.find(id);
    return it == paths_.end() ? nullptr : it->second.get();
}

// The instance moves by the change of its point on the path rather than
// being put on it, so that whatever else moved it this step (a push) adds up
// with the path.
bool Paths::follow(Instance& inst) const {
    const Path* path = get(inst.path_index);
    // An id with no path behind it ends the following, and the instance stays where it is.
    if (!path) {
        inst.path_index = -1;
        return false;
    }
    const double length = path->length();
    // The path may have been given a shorter route since the last step, so the stored distance is
    // clamped again.
    const double from = std::clamp(inst.path_distance, 0.0, length);
    const double speed = inst.path_speed;
    const double to = std::clamp(from + speed, 0.0, length);
    // With length 100, distance 98 and speed 5, the step covers only the last 2 pixels and then
    // ends. Backward motion ends at 0. A speed of 0 on a path with some length does not end it.
    const bool at_end = length <= 0 || (speed > 0 && to >= length) || (speed < 0 && to <= 0);
    const PathPoint a = path->at(from), b = path->at(to);
    const bool moved = a.x != b.x || a.y != b.y;
    // Without a move there is no angle to take, so the direction keeps its last value.
    if (moved) {
        inst.x = static_cast<float>(inst.x + (b.x - a.x));
        inst.y = static_cast<float>(inst.y + (b.y - a.y));
        inst.direction = point_direction(a.x, a.y, b.x, b.y);
    }
    inst.path_distance = to;
    if (at_end) inst.path_index = -1;
    return moved;
}

// ---- Route search --------------------------------------------------------------

namespace {

// An entry of the search queue, where f is the cost so far plus the estimate h. One cell can have
// several entries, each pushed with a lower cost than the one before.
struct Open {
    double f, h;
    int cell;
    // The heap's top is the lowest f, then the lowest h (nearer the goal),
    // then the lowest cell number, so that equal routes always resolve alike.
    bool operator<(const Open& o) const {
        // The comparisons are reversed because std::priority_queue puts its largest element on
        // top.
        if (f != o.f) return f > o.f;
        if (h != o.h) return h > o.h;
        return cell > o.cell;
    }
};

// Turns a point into its cell. With left 0 and cells 32 wide, x = 70 falls in column 2. floor()
// sends x = -1 to column -1, which is refused, where plain truncation would have put it in column
// 0.
bool cell_of(const MpGrid& g, double x, double y, int& cx, int& cy) {
    double fx = std::floor((x - g.left) / g.cell_w), fy = std::floor((y - g.top) / g.cell_h);
    // Testing in double before the casts keeps huge values out of the int conversion, and the
    // negated form refuses NaN as well.
    if (!(fx >= 0 && fx < g.cells_x && fy >= 0 && fy < g.cells_y)) return false;
    cx = static_cast<int>(fx);
    cy = static_cast<int>(fy);
    return true;
}

}  // namespace

bool grid_route(const MpGrid& g, double xs, double ys, double xg, double yg, bool diagonal,
                std::vector<PathPoint>& out) {
    int sx, sy, gx, gy;
    if (!cell_of(g, xs, ys, sx, sy) || !cell_of(g, xg, yg, gx, gy)) return false;
    if (g.is_blocked(sx, sy) || g.is_blocked(gx, gy)) return false;

    const double diag_cost = std::numbers::sqrt2;
    auto heuristic = [&](int cx, int cy) {
        double dx = std::abs(cx - gx), dy = std::abs(cy - gy);
        // The estimate is the cost over an empty grid, so it does not exceed the true cost. For dx
        // = 5 and dy = 2 it is 3 + 2 * 1.414, about 5.83, with diagonals and 7 without.
        return diagonal ? std::max(dx, dy) - std::min(dx, dy) + diag_cost * std::min(dx, dy) : dx + dy;
    };
    const size_t cells = static_cast<size_t>(g.cells_x) * static_cast<size_t>(g.cells_y);
    // Infinity marks a cell not reached yet, so the first way into it counts as an improvement.
    std::vector<double> cost(cells, std::numeric_limits<double>::infinity());
    std::vector<int> from(cells, -1);
    std::vector<uint8_t> closed(cells, 0);
    std::priority_queue<Open> open;
    const int start = sy * g.cells_x + sx, goal = gy * g.cells_x + gx;
    cost[static_cast<size_t>(start)] = 0;
    open.push({heuristic(sx, sy), heuristic(sx, sy), start});

    // Straight neighbours first, then the diagonals.
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int kDy[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    // The range is tested before is_blocked(), which indexes the cells unchecked.
    auto free = [&](int cx, int cy) {
        return cx >= 0 && cx < g.cells_x && cy >= 0 && cy < g.cells_y && !g.is_blocked(cx, cy);
    };
    bool found = false;
    while (!open.empty()) {
        const int cell = open.top().cell;
        open.pop();
        // An older, dearer entry of a cell that was already settled.
        if (closed[static_cast<size_t>(cell)]) continue;
        closed[static_cast<size_t>(cell)] = 1;
        // The goal is tested when it is taken off the queue, not when it is pushed, because a
        // cheaper way to it may still turn up in between.
        if (cell == goal) {
            found = true;
            break;
        }
        // Undoes the row-by-row numbering: in a grid 10 cells wide, cell 23 is column 3 of row 2.
        const int cx = cell % g.cells_x, cy = cell / g.cells_x;
        for (int n = 0; n < (diagonal ? 8 : 4); ++n) {
            const int nx = cx + kDx[n], ny = cy + kDy[n];
            if (!free(nx, ny)) continue;
            // A diagonal step may not cut the corner of a blocked cell.
            if (n >= 4 && (!free(nx, cy) || !free(cx, ny))) continue;
            const int next = ny * g.cells_x + nx;
            const double c = cost[static_cast<size_t>(cell)] + (n >= 4 ? diag_cost : 1.0);
            // A way of equal cost does not replace the earlier one, so the first predecessor found
            // is kept.
            if (closed[static_cast<size_t>(next)] || c >= cost[static_cast<size_t>(next)]) continue;
            cost[static_cast<size_t>(next)] = c;
            from[static_cast<size_t>(next)] = cell;
            const double h = heuristic(nx, ny);
            open.push({c + h, h, next});
        }
    }
    if (!found) return false;

    std::vector<int> route;
    // Follows the links back from the goal, leaving out both end cells. If start and goal share a
    // cell the link is -1 at once, and the route is just the two given points.
    for (int c = from[static_cast<size_t>(goal)]; c != -1 && c != start; c = from[static_cast<size_t>(c)])
        route.push_back(c);
    out.clear();
    out.push_back({xs, ys});
    // The links gave the cells from goal to start, hence the reverse walk. Adding 0.5 gives the
    // centre: column 2 of cells 32 wide from left 0 is x = 80.
    for (auto it = route.rbegin(); it != route.rend(); ++it)
        out.push_back({g.left + (*it % g.cells_x + 0.5) * g.cell_w, g.top + (*it / g.cells_x + 0.5) * g.cell_h});
    out.push_back({xg, yg});
    return true;
}

}  // namespace vintra::engine

// ---- The built-ins -----------------------------------------------------------------

namespace vintra {
namespace {

using engine::world;

// The id is cut to a whole number, and an id without a path gives null, which callers must test.
engine::Path* path_of(const Value& path) { return world().paths().get(static_cast<int>(path.real())); }

// Whether the segment meets the box [left, right) x [top, bottom); the
// clipped piece gives where it runs inside.
bool clip_to_box(double x1, double y1, double x2, double y2, double left, double top, double right, double bottom,
                 double& t0, double& t1) {
    const double dx = x2 - x1, dy = y2 - y1;
    t0 = 0;
    t1 = 1;
    // Narrows [t0, t1] by one side of the box. A negative p means the segment enters through that
    // side, a positive p that it leaves. From x = 0 to 10 with left = 4, p is -10 and q is -4, so
    // t0 becomes 0.4.
    auto clip = [&](double p, double q) {
        // Parallel to this side: the segment is either wholly on the inner side or wholly out.
        if (p == 0) return q >= 0;
        const double u = q / p;
        if (p < 0) {
            if (u > t1) return false;
            t0 = std::max(t0, u);
        } else {
            if (u < t0) return false;
            t1 = std::min(t1, u);
        }
        return true;
    };
    if (!clip(-dx, x1 - left) || !clip(dx, right - x1) || !clip(-dy, y1 - top) || !clip(dy, bottom - y1))
        return false;
    // A piece lying only on the right or bottom edge stays outside.
    return std::min(x1 + t0 * dx, x1 + t1 * dx) < right && std::min(y1 + t0 * dy, y1 + t1 * dy) < bottom;
}

// Pixels of a mask along the clipped piece, sampled a quarter pixel apart.
// Far from the origin single-precision bounds round outward; the piece is
// never sampled for more than the mask's own extent.
bool line_meets_mask(const engine::PlacedMask& m, double x1, double y1, double x2, double y2, double t0,
                     double t1) {
    const double extent = 2 * (m.sprite->width * std::abs(m.xscale) + m.sprite->height * std::abs(m.yscale));
    const double span = std::min((t1 - t0) * std::hypot(x2 - x1, y2 - y1), extent);
    const int samples = engine::pixel(std::ceil(span * 4)) + 1;
    for (int i = 0; i <= samples; ++i) {
        const double t = t0 + (t1 - t0) * i / samples;
        if (m.contains(static_cast<float>(x1 + (x2 - x1) * t), static_cast<float>(y1 + (y2 - y1) * t))) return true;
    }
    return false;
}

}  // namespace

int path_add() { return world().paths().add(world().running_instance()); }

void path_start(Instance& self, const Value& path, double speed, double endaction, bool absolute,
                SourceLocation loc) {
    const engine::Path* p = path_of(path);
    // Both checks come before the instance is changed.
    if (!p) engine::raise("path_start: path " + string(path) + " does not exist", loc);
    if (endaction != 0) engine::raise("path_start: end action " + string(endaction) + " is not supported", loc);
    self.path_index = static_cast<int>(path.real());
    self.path_speed = speed;
    // A negative speed starts at the far end and runs back towards the first point.
    self.path_distance = speed < 0 ? p->length() : 0;
    // A relative start leaves the instance in place, and follow() then adds the path's changes to
    // wherever it stands.
    if (absolute && !p->points.empty()) {
        const engine::PathPoint at = p->at(self.path_distance);
        self.x = static_cast<float>(at.x);
        self.y = static_cast<float>(at.y);
        world().touch(self);
    }
}

// Path ids count up from 0, so -1 matches none and follow() returns false.
void path_end(Instance& self) { self.path_index = -1; }

bool mp_grid_path(const Value& grid, const Value& path, double xstart, double ystart, double xgoal, double ygoal,
                  bool allowdiag) {
    const engine::MpGrid* g = world().grids().get(static_cast<int>(grid.real()));
    engine::Path* p = path_of(path);
    if (!g || !p) return false;
    std::vector<engine::PathPoint> route;
    if (!engine::grid_route(*g, xstart, ystart, xgoal, ygoal, allowdiag, route)) return false;
    // The search fills a local list, so a failed one leaves the path's old points as they were.
    p->points = std::move(route);
    return true;
}

void draw_path(const Value& path, double x, double y, bool absolute) {
    const engine::Path* p = path_of(path);
    if (!p || p->points.empty()) return;
    // A relative drawing shifts the whole path so that its first point lands on (x, y).
    const double dx = absolute ? 0 : x - p->points.front().x, dy = absolute ? 0 : y - p->points.front().y;
    for (size_t i = 1; i < p->points.size(); ++i)
        draw_line(p->points[i - 1].x + dx, p->points[i - 1].y + dy, p->points[i].x + dx, p->points[i].y + dy);
}

int collision_line(Instance& self, double x1, double y1, double x2, double y2, const Value& target, bool precise,
                   bool notme) {
    engine::Collision& c = world().collision();
    const engine::World::QueryTarget q = world().query_target(target.real());
    Instance* const only = q.only;

    Instance* best = nullptr;
    auto test = [&](Instance* other) {
        if ((notme && other == &self) || other->destroyed || (only && other != only)) return true;
        if (best && other->id >= best->id) return true;
        const Instance::IndexEntry& e = other->index_entry;
        double t0, t1;
        if (!clip_to_box(x1, y1, x2, y2, e.left, e.top, e.right, e.bottom, t0, t1)) return true;
        if (!precise || e.simple || line_meets_mask(c.place(*other, other->x, other->y), x1, y1, x2, y2, t0, t1))
            best = other;
        return true;
    };
    // A segment with no finite length meets nothing.
    if (!std::isfinite(std::hypot(x2 - x1, y2 - y1))) return noone;
    // The candidates of the part between parameters a and b, asked of the index in one rectangle.
    auto ask = [&](int kind, double a, double b) {
        const double ax = x1 + (x2 - x1) * a, ay = y1 + (y2 - y1) * a;
        const double bx = x1 + (x2 - x1) * b, by = y1 + (y2 - y1) * b;
        c.candidates(kind, static_cast<float>(std::min(ax, bx)), static_cast<float>(std::min(ay, by)),
                     static_cast<float>(std::max(ax, bx)), static_cast<float>(std::max(ay, by)), test);
    };
    // Inside the room the index is asked along the segment piece by piece, so
    // a long line costs the cells it crosses, not the rectangle it spans.
    // Outside it the index keeps everything in its edge cells, so each part
    // of the segment beyond the room is one rectangle there, however long.
    constexpr double kPiece = 32;
    double t0, t1;
    if (!clip_to_box(x1, y1, x2, y2, 0, 0, world().room_width(), world().room_height(), t0, t1)) t0 = t1 = 1;
    const int pieces = t0 < t1 ? std::max(1, engine::pixel(std::ceil((t1 - t0) * std::hypot(x2 - x1, y2 - y1) / kPiece)))
                               : 0;
    for (int k : q.kinds()) {
        if (t0 > 0) ask(k, 0, t0);
        for (int i = 0; i < pieces; ++i) ask(k, t0 + (t1 - t0) * i / pieces, t0 + (t1 - t0) * (i + 1) / pieces);
        if (t1 < 1) ask(k, t1, 1);
    }
    return best ? best->id : noone;
}

}  // namespace vintra
