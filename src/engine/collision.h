// Collision masks and the spatial index behind place_meeting,
// instance_place and collision_line: a query costs the instances near it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets.h"
#include "engine_api/instance.h"

namespace vintra::engine {

// An instance's mask placed somewhere: the sprite and transform it came from
// and its bounds in room pixels (right and bottom exclusive).
struct PlacedMask {
    const SpriteAsset* sprite = nullptr;
    float x = 0, y = 0;
    double xscale = 1, yscale = 1, angle = 0;
    int frame = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    bool simple = true;  // an unrotated box: its bounds are the mask

    bool valid() const { return sprite != nullptr; }
    // Whether the room point lies inside the mask.
    bool contains(float px, float py) const;
};

class Collision {
public:
    void set_sprites(const std::vector<SpriteAsset>* sprites) { sprites_ = sprites; }
    // Sizes the index to a room and a number of object kinds; every instance
    // must be inserted again.
    void reset(int room_width, int room_height, int kinds);

    // The mask of an instance as if it stood at (x, y).
    PlacedMask place(const Instance& inst, float x, float y) const;
    static bool overlap(const PlacedMask& a, const PlacedMask& b);

    // Brings the index up to date with the instance's position and mask.
    void refresh(Instance& inst);
    void remove(Instance& inst);

    // Calls visit(candidate) for each indexed instance of exactly this kind
    // whose cells meet the rectangle; an instance may be visited more than
    // once. visit returns false to stop.
    template <typename F> bool candidates(int kind, float left, float top, float right, float bottom, F&& visit) const;

private:
    struct Cell { std::vector<Instance*> items; };
    void cell_range(float left, float top, float right, float bottom, int& cx0, int& cy0, int& cx1, int& cy1) const;
    void insert(Instance& inst);
    void erase(Instance& inst);

    static constexpr int kCell = 64;
    const std::vector<SpriteAsset>* sprites_ = nullptr;
    int cells_x_ = 1, cells_y_ = 1;
    // One grid of cells per object kind, made when the kind is first indexed,
    // so that a query by kind meets only that kind's instances.
    std::vector<std::vector<Cell>> cells_;
    std::vector<Cell>& grid(int kind);
};

template <typename F>
bool Collision::candidates(int kind, float left, float top, float right, float bottom, F&& visit) const {
    if (kind < 0 || static_cast<size_t>(kind) >= cells_.size() || cells_[static_cast<size_t>(kind)].empty())
        return true;
    const std::vector<Cell>& cells = cells_[static_cast<size_t>(kind)];
    int cx0, cy0, cx1, cy1;
    cell_range(left, top, right, bottom, cx0, cy0, cx1, cy1);
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx)
            for (Instance* inst : cells[static_cast<size_t>(cy * cells_x_ + cx)].items)
                if (!visit(inst)) return false;
    return true;
}

}  // namespace vintra::engine
