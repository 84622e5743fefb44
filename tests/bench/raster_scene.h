// The sprites of the drawing benchmarks, shared with the peer renderers that
// draw the same scene.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/assets.h"

namespace vintra::engine {

constexpr int kViewW = 640, kViewH = 360;
constexpr float kViewX = 704, kViewY = 876;
constexpr uint32_t kFloor = 93 | 69 << 8 | 125 << 16;

// A 32 x 32 sprite as pixel art has it: an opaque round body with a
// half-transparent rim, transparent corners.
inline Image make_sprite() {
    Image img{32, 32, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int dx = 2 * x - 31, dy = 2 * y - 31, d = dx * dx + dy * dy;
            uint32_t rgb = ((x * 7) & 255) | ((y * 5 + 90) & 255) << 8 | 160u << 16;
            uint32_t a = d < 26 * 26 ? 255 : d < 30 * 30 ? 128 : 0;
            img.pixels.push_back(rgb | a << 24);
        }
    return img;
}

// 500 room positions over the view and up to 16 pixels past its top left.
inline void sprite_positions(std::vector<float>& xs, std::vector<float>& ys) {
    std::mt19937 rng(1);
    for (int i = 0; i < 500; ++i) {
        xs.push_back(kViewX - 16 + float(rng() % (kViewW + 16)));
        ys.push_back(kViewY - 16 + float(rng() % (kViewH + 16)));
    }
}

}  // namespace vintra::engine
