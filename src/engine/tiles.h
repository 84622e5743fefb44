// Tile layers by depth: tiles from a background's cell, placed in the room,
// found by the point they cover.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace vintra::engine {

struct Tile {
    int id = 0;
    int background = -1;
    int left = 0, top = 0, width = 0, height = 0;  // the cell in the background
    float x = 0, y = 0;
    double depth = 0;
    bool live = true;
};

class TileLayer {
public:
    TileLayer(double depth, int room_width, int room_height);
    // Adds a tile; returns its place in the layer, which stays until it is removed.
    uint32_t add(const Tile& t);
    void remove_at(uint32_t place);
    // The earliest-added live tile covering (x, y), or null.
    const Tile* find(float x, float y) const;
    // Live tiles in the order they were added.
    template <typename F> void each(F&& f) const {
        for (const Tile& t : tiles_) if (t.live) f(t);
    }
    // Live tiles meeting the rectangle, in the order they were added.
    template <typename F> void each_in(float left, float top, float right, float bottom, F&& f) const;
    double depth() const { return depth_; }
    size_t live_count() const { return live_; }

private:
    void bucket_range(float l, float t, float r, float b, int& x0, int& y0, int& x1, int& y1) const;
    void tile_buckets(const Tile& t, int& x0, int& y0, int& x1, int& y1) const;

    static constexpr int kBucket = 32;
    double depth_;
    int buckets_x_, buckets_y_;
    std::vector<Tile> tiles_;                      // a removed tile's place is reused
    std::vector<uint32_t> free_;                   // places of removed tiles
    std::vector<std::vector<uint32_t>> buckets_;   // places in tiles_
    size_t live_ = 0;
};

class Tiles {
public:
    void reset(int room_width, int room_height);
    int add(int background, int left, int top, int width, int height, float x, float y, double depth);
    int find(double depth, float x, float y) const;  // id or -1
    void remove(int id);
    // Layers from the highest depth (drawn first) to the lowest.
    const std::map<double, TileLayer, std::greater<double>>& layers() const { return layers_; }
    std::vector<Tile> all() const;  // live tiles in id order

private:
    int room_w_ = 0, room_h_ = 0;
    int next_id_ = 10000001;
    std::map<double, TileLayer, std::greater<double>> layers_;
    struct Place {
        TileLayer* layer;
        uint32_t place;
    };
    std::unordered_map<int, Place> where_;  // id -> its layer and place there
};

template <typename F>
void TileLayer::each_in(float left, float top, float right, float bottom, F&& f) const {
    // Tiles spanning several buckets are met more than once; keep the first.
    int x0, y0, x1, y1;
    bucket_range(left, top, right, bottom, x0, y0, x1, y1);
    std::vector<const Tile*> hits;
    for (int by = y0; by <= y1; ++by)
        for (int bx = x0; bx <= x1; ++bx)
            for (uint32_t p : buckets_[static_cast<size_t>(by * buckets_x_ + bx)]) {
                const Tile& t = tiles_[p];
                if (t.x < right && t.x + static_cast<float>(t.width) > left && t.y < bottom &&
                    t.y + static_cast<float>(t.height) > top)
                    hits.push_back(&t);
            }
    std::sort(hits.begin(), hits.end(), [](const Tile* a, const Tile* b) { return a->id < b->id; });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (const Tile* t : hits) f(*t);
}

}  // namespace vintra::engine
