/*
 * Stores a room's tiles by depth and finds them by point or area through a grid of 32-unit buckets
 * in each layer. Tiles hands out the ids and remembers the layer and place behind each; TileLayer
 * holds the tiles and lists a place in the buckets its tile touches. A layer is made by the first
 * tile at its depth and dropped with the last. Call reset before adding a room's tiles, since it
 * clears the old ones and sets the size that new layers build their grids from.
 */
#include "engine/tiles.h"

#include <cmath>

#include "engine/pixels.h"

namespace vintra::engine {

// Sizes round up, so a room 33 wide gets (33 + 31) / 32 = 2 columns, and an empty room still has
// one bucket.
TileLayer::TileLayer(double depth, int room_width, int room_height)
    : depth_(depth),
      buckets_x_(std::max(1, (room_width + kBucket - 1) / kBucket)),
      buckets_y_(std::max(1, (room_height + kBucket - 1) / kBucket)),
      buckets_(static_cast<size_t>(buckets_x_ * buckets_y_)) {}

void TileLayer::bucket_range(float l, float t, float r, float b, int& x0, int& y0, int& x1, int& y1) const {
    x0 = clamp_cell(l / kBucket, buckets_x_);
    x1 = clamp_cell(r / kBucket, buckets_x_);
    y0 = clamp_cell(t / kBucket, buckets_y_);
    y1 = clamp_cell(b / kBucket, buckets_y_);
}

// The right and bottom edges are exclusive.
void TileLayer::tile_buckets(const Tile& t, int& x0, int& y0, int& x1, int& y1) const {
    // Without the 0.001 a tile 32 wide at x = 0 would end at 32 and be listed in the second column
    // as well.
    bucket_range(t.x, t.y, t.x + static_cast<float>(t.width) - 0.001f, t.y + static_cast<float>(t.height) - 0.001f, x0,
                 y0, x1, y1);
}

uint32_t TileLayer::add(const Tile& t) {
    uint32_t pos;
    if (!free_.empty()) {
        // Reusing a free place leaves the others where they are, as the buckets and Tiles::where_
        // refer to tiles by place.
        pos = free_.back();
        free_.pop_back();
        tiles_[pos] = t;
    } else {
        pos = static_cast<uint32_t>(tiles_.size());
        tiles_.push_back(t);
    }
    ++live_;
    int x0, y0, x1, y1;
    tile_buckets(t, x0, y0, x1, y1);
    for (int by = y0; by <= y1; ++by)
        for (int bx = x0; bx <= x1; ++bx) buckets_[static_cast<size_t>(by * buckets_x_ + bx)].push_back(pos);
    return pos;
}

void TileLayer::remove_at(uint32_t pos) {
    Tile& t = tiles_[pos];
    int x0, y0, x1, y1;
    // The buckets are worked out again from the stored tile, so its position and size must not
    // change after add, or the erase below would be given end().
    tile_buckets(t, x0, y0, x1, y1);
    for (int by = y0; by <= y1; ++by)
        for (int bx = x0; bx <= x1; ++bx) {
            auto& b = buckets_[static_cast<size_t>(by * buckets_x_ + bx)];
            b.erase(std::find(b.begin(), b.end(), pos));
        }
    t.live = false;
    free_.push_back(pos);
    --live_;
}

const Tile* TileLayer::find(float x, float y) const {
    int bx0, by0, bx1, by1;
    bucket_range(x, y, x, y, bx0, by0, bx1, by1);
    const Tile* best = nullptr;
    for (uint32_t p : buckets_[static_cast<size_t>(by0 * buckets_x_ + bx0)]) {
        const Tile& t = tiles_[p];
        if (x >= t.x && x < t.x + static_cast<float>(t.width) && y >= t.y &&
            y < t.y + static_cast<float>(t.height) && (!best || t.id < best->id))
            best = &t;
    }
    return best;
}

void Tiles::reset(int room_width, int room_height) {
    room_w_ = room_width;
    room_h_ = room_height;
    // where_ points into layers_, so both are cleared together. next_id_ runs on, so an id from an
    // earlier room does not come back.
    layers_.clear();
    where_.clear();
}

int Tiles::add(int background, int left, int top, int width, int height, float x, float y, double depth) {
    Tile t;
    t.id = next_id_++;
    t.background = background;
    t.left = left;
    t.top = top;
    t.width = width;
    t.height = height;
    t.x = x;
    t.y = y;
    t.depth = depth;
    auto it = layers_.find(depth);
    if (it == layers_.end()) it = layers_.emplace(depth, TileLayer(depth, room_w_, room_h_)).first;
    // The pointer stays good while other layers come and go, because std::map does not move its
    // elements.
    where_[t.id] = {&it->second, it->second.add(t)};
    return t.id;
}

int Tiles::find(double depth, float x, float y) const {
    auto it = layers_.find(depth);
    if (it == layers_.end()) return -1;
    const Tile* t = it->second.find(x, y);
    return t ? t->id : -1;
}

void Tiles::remove(int id) {
    auto it = where_.find(id);
    if (it == where_.end()) return;
    TileLayer* layer = it->second.layer;
    layer->remove_at(it->second.place);
    where_.erase(it);
    if (layer->live_count() == 0) layers_.erase(layer->depth());
}

std::vector<Tile> Tiles::all() const {
    std::vector<Tile> out;
    for (const auto& [depth, layer] : layers_) layer.each([&](const Tile& t) { out.push_back(t); });
    // Layers come in depth order and reused places mix old and new tiles, so the sort restores id
    // order.
    std::sort(out.begin(), out.end(), [](const Tile& a, const Tile& b) { return a.id < b.id; });
    return out;
}

}  // namespace vintra::engine
