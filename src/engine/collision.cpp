/*
 * Places an instance's sprite mask in the room, tests whether two placed masks meet, and keeps a
 * grid per object index that lists the instances whose bounds reach each cell. A placed mask
 * carries its bounds, so overlap can reject or accept most simply from those and turns to
 * contains, pixel by pixel, only for rotated or precise masks. refresh places an instance again
 * when it has changed and relists it only if its range of cells differs. That range is stored in
 * the instance and is what erase walks, so it must always match the cells that list it. reset
 * sizes the grid and has to come before any indexing.
 */
#include "engine/collision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/pixels.h"

namespace vintra::engine {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// A mask whose bounds came out as no numbers (a NaN position, scale or
// angle) is nowhere: it meets nothing and has no bounding box.
PlacedMask ordered(const PlacedMask& m) {
    return m.left <= m.right && m.top <= m.bottom ? m : PlacedMask{};
}

}  // namespace

bool PlacedMask::contains(float px, float py) const {
    // Back from room space into the frame's pixels.
    double dx = px - x, dy = py - y;
    // Undoes the rotation made in place. At 90 degrees a point 10 above the origin, (0, -10),
    // comes back as (10, 0), 10 to the right in the frame.
    if (angle != 0) {
        double c = std::cos(angle * kRad), s = std::sin(angle * kRad);
        double rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    // place refuses a zero scale, so the division is sound. A negative scale mirrors: at xscale -1
    // a point 3 left of the origin maps to 3 right of it.
    double u = dx / xscale + sprite->xorigin, v = dy / yscale + sprite->yorigin;
    // Written so that a NaN lies outside.
    if (!(u >= sprite->bbox_left && v >= sprite->bbox_top && u < sprite->bbox_right + 1 && v < sprite->bbox_bottom + 1))
        return false;
    if (sprite->mask_kind == MaskKind::Box) return true;
    // The rectangle test above must come first, as it keeps these indices inside the frame. Rows
    // follow one another: column 3 of row 2 in a frame 16 wide is element 35.
    int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
    const auto& bits = sprite->precise[static_cast<size_t>(frame)];
    return bits[static_cast<size_t>(iv * sprite->width + iu)] != 0;
}

PlacedMask Collision::place(const Instance& inst, float x, float y) const {
    PlacedMask m;
    int index = inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index;
    if (!sprites_ || index < 0 || static_cast<size_t>(index) >= sprites_->size()) return m;
    const SpriteAsset& s = (*sprites_)[static_cast<size_t>(index)];
    // An empty mask rectangle or a zero scale covers nothing, so the default mask is returned.
    if (s.index < 0 || s.frames.empty() || s.bbox_right < s.bbox_left || inst.image_xscale == 0 ||
        inst.image_yscale == 0)
        return m;
    m.sprite = &s;
    m.x = x;
    m.y = y;
    m.xscale = inst.image_xscale;
    m.yscale = inst.image_yscale;
    m.angle = inst.image_angle;
    // fmod keeps the sign, hence the second step: -90 becomes 270, and 450 becomes 90. A full turn
    // comes out as 0 and takes the unrotated path below.
    if (m.angle < 0 || m.angle >= 360) {
        m.angle = std::fmod(m.angle, 360.0);
        if (m.angle < 0) m.angle += 360.0;
    }
    if (!s.precise.empty()) {
        long frames = static_cast<long>(s.precise.size());
        // Wraps the frame in both directions. With 4 frames, 5.7 is floored to 5 and gives 1,
        // while -1 leaves a remainder of -1 and gives 3.
        long f = pixel(std::floor(inst.image_index)) % frames;
        m.frame = static_cast<int>(f < 0 ? f + frames : f);
    }

    // The mask rectangle relative to the origin, scaled, rotated, bounded.
    double l = (s.bbox_left - s.xorigin) * m.xscale, r = (s.bbox_right + 1 - s.xorigin) * m.xscale;
    double t = (s.bbox_top - s.yorigin) * m.yscale, b = (s.bbox_bottom + 1 - s.yorigin) * m.yscale;
    // A negative scale reverses the edges. Columns 0 to 15 with origin 0 and scale -1 give 0 and
    // -16, swapped to -16 and 0. The + 1 above turns the inclusive last pixel into its outer edge.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (m.angle == 0) {
        m.left = static_cast<float>(x + l);
        m.right = static_cast<float>(x + r);
        m.top = static_cast<float>(y + t);
        m.bottom = static_cast<float>(y + b);
        // An unrotated box fills its bounds exactly, so overlap needs no pixel test for it.
        m.simple = s.mask_kind == MaskKind::Box;
        return ordered(m);
    }
    double c = std::cos(m.angle * kRad), sn = std::sin(m.angle * kRad);
    // Starts inverted so that the first corner replaces each value. NaN corners replace none of
    // them, leaving the minimum above the maximum, which ordered then rejects.
    double minx = 1e30, miny = 1e30, maxx = -1e30, maxy = -1e30;
    for (double cx : {l, r})
        for (double cy : {t, b}) {
            // Counter-clockwise on screen, with y growing down.
            double rx = cx * c + cy * sn, ry = -cx * sn + cy * c;
            minx = std::min(minx, rx);
            maxx = std::max(maxx, rx);
            miny = std::min(miny, ry);
            maxy = std::max(maxy, ry);
        }
    m.left = static_cast<float>(x + minx);
    m.right = static_cast<float>(x + maxx);
    m.top = static_cast<float>(y + miny);
    m.bottom = static_cast<float>(y + maxy);
    m.simple = false;
    return ordered(m);
}

bool Collision::overlap(const PlacedMask& a, const PlacedMask& b) {
    if (!a.valid() || !b.valid()) return false;
    float l = std::max(a.left, b.left), r = std::min(a.right, b.right);
    float t = std::max(a.top, b.top), btm = std::min(a.bottom, b.bottom);
    // Strict, so masks that only share an edge do not meet: 0 to 16 and 16 to 32 give l = r = 16.
    if (!(l < r && t < btm)) return false;
    if (a.simple && b.simple) return true;
    // Pixel centres of the shared bounds, tested against both masks; bounds
    // beyond the whole-pixel range are walked only up to it.
    constexpr float kLimit = static_cast<float>(kPixelLimit);
    l = std::max(l, -kLimit);
    t = std::max(t, -kLimit);
    r = std::min(r, kLimit);
    btm = std::min(btm, kLimit);
    for (int py = pixel(std::floor(t)); static_cast<float>(py) < btm; ++py) {
        float cy = static_cast<float>(py) + 0.5f;
        // Flooring may start the walk at a pixel whose centre lies before the shared bounds. A
        // strip from 10.6 to 11.4 holds no centre, since 10.5 and 11.5 are both outside, and so
        // gives no overlap.
        if (cy < t || cy >= btm) continue;
        for (int px = pixel(std::floor(l)); static_cast<float>(px) < r; ++px) {
            float cx = static_cast<float>(px) + 0.5f;
            if (cx < l || cx >= r) continue;
            if (a.contains(cx, cy) && b.contains(cx, cy)) return true;
        }
    }
    return false;
}

void Collision::reset(int room_width, int room_height, int kinds) {
    // Rounds up so a partial cell at the edge is still covered, and keeps at least one cell.
    cells_x_ = std::max(1, (room_width + kCell - 1) / kCell);
    cells_y_ = std::max(1, (room_height + kCell - 1) / kCell);
    cells_.assign(static_cast<size_t>(std::max(kinds, 0)), {});
}

std::vector<Collision::Cell>& Collision::grid(int kind) {
    auto& cells = cells_[static_cast<size_t>(kind)];
    // A kind's grid is allocated on first use, so kinds that are never indexed cost only an empty
    // vector. kind must be below the count given to reset.
    if (cells.empty()) cells.resize(static_cast<size_t>(cells_x_ * cells_y_));
    return cells;
}

void Collision::cell_range(float left, float top, float right, float bottom, int& cx0, int& cy0, int& cx1,
                           int& cy1) const {
    cx0 = clamp_cell(left / kCell, cells_x_);
    cx1 = clamp_cell(right / kCell, cells_x_);
    cy0 = clamp_cell(top / kCell, cells_y_);
    cy1 = clamp_cell(bottom / kCell, cells_y_);
}

void Collision::insert(Instance& inst) {
    Instance::IndexEntry& e = inst.index_entry;
    // An inverted range marks an instance with no mask, which is listed nowhere.
    if (e.cx1 < e.cx0) return;
    auto& cells = grid(inst.object_index);
    for (int cy = e.cy0; cy <= e.cy1; ++cy)
        for (int cx = e.cx0; cx <= e.cx1; ++cx) cells[static_cast<size_t>(cy * cells_x_ + cx)].items.push_back(&inst);
}

void Collision::erase(Instance& inst) {
    Instance::IndexEntry& e = inst.index_entry;
    if (e.cx1 < e.cx0) return;
    // The instance must still have the object_index it was inserted under, or the search goes
    // through another kind's cells.
    auto& cells = grid(inst.object_index);
    for (int cy = e.cy0; cy <= e.cy1; ++cy)
        for (int cx = e.cx0; cx <= e.cx1; ++cx) {
            auto& items = cells[static_cast<size_t>(cy * cells_x_ + cx)].items;
            auto it = std::find(items.begin(), items.end(), &inst);
            // The last entry fills the gap, which avoids shifting the rest but does not keep the
            // order of items.
            if (it != items.end()) {
                *it = items.back();
                items.pop_back();
            }
        }
}

void Collision::refresh(Instance& inst) {
    Instance::IndexEntry& e = inst.index_entry;
    int mask = inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index;
    // image_index is not compared, because the bounds come from one rectangle shared by all
    // frames.
    if (e.indexed && e.x == inst.x && e.y == inst.y && e.mask == mask && e.xscale == inst.image_xscale &&
        e.yscale == inst.image_yscale && e.angle == inst.image_angle)
        return;
    PlacedMask m = place(inst, inst.x, inst.y);
    // Stays inverted when there is no valid mask, so insert adds nothing.
    int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
    if (m.valid()) cell_range(m.left, m.top, m.right, m.bottom, cx0, cy0, cx1, cy1);
    bool same_cells = e.indexed && cx0 == e.cx0 && cy0 == e.cy0 && cx1 == e.cx1 && cy1 == e.cy1;
    if (!same_cells) {
        // erase walks the stored range, so it has to run before the new one overwrites it.
        if (e.indexed) erase(inst);
        e.cx0 = cx0;
        e.cy0 = cy0;
        e.cx1 = cx1;
        e.cy1 = cy1;
        insert(inst);
    }
    // Set even without a mask, so an unchanged instance is not placed again on the next call.
    e.indexed = true;
    e.left = m.left;
    e.top = m.top;
    e.right = m.right;
    e.bottom = m.bottom;
    e.simple = m.valid() && m.simple;
    e.x = inst.x;
    e.y = inst.y;
    e.mask = mask;
    e.xscale = inst.image_xscale;
    e.yscale = inst.image_yscale;
    e.angle = inst.image_angle;
}

void Collision::remove(Instance& inst) {
    if (inst.index_entry.indexed) erase(inst);
    inst.index_entry.indexed = false;
    // Empties the range only after erase has used it, so a second removal finds nothing to do.
    inst.index_entry.cx1 = inst.index_entry.cx0 - 1;
}

}  // namespace vintra::engine
