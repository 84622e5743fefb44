// What the rasterizer's source files share: the surface's tiles, the shade
// and the span routines a draw picks, and the convex-shape scanner.
// Not for use outside src/engine/raster*.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/pixels.h"
#include "engine/raster.h"
#include "engine/raster_span.h"

namespace vintra::engine {

struct SurfaceAccess {
    static constexpr int kShift = 6;
    static int tiles_x(const Surface& s) { return s.tiles_x_; }
    static int tiles_y(const Surface& s) { return s.tiles_y_; }
    static bool uniform(const Surface& s, int tile) { return s.tile_uniform_[tile] != 0; }
    static uint32_t tile_colour(const Surface& s, int tile) { return s.tile_colour_[tile]; }
    static void set_uniform(Surface& s, int tile, uint32_t colour) {
        s.tile_uniform_[tile] = 1;
        s.tile_colour_[tile] = colour;
    }
    // Row y of the pixel buffer; valid only inside materialised tiles.
    static uint32_t* row(Surface& s, int y) { return s.pixels_.get() + size_t(y) * s.width_; }
    static const uint32_t* row(const Surface& s, int y) {
        return s.pixels_.get() + size_t(y) * s.width_;
    }
    // Materialises the tiles that pixels x0..x1-1 of row y lie in.
    static void ensure_row(Surface& s, int y, int x0, int x1) {
        int base = (y >> kShift) * s.tiles_x_;
        for (int t = x0 >> kShift, e = (x1 - 1) >> kShift; t <= e; ++t)
            if (s.tile_uniform_[base + t]) s.materialise(base + t);
    }
    // Materialises the tiles of the rectangle [x0, x1) x [y0, y1).
    static void ensure_rect(Surface& s, int x0, int y0, int x1, int y1) {
        for (int ty = y0 >> kShift, ey = (y1 - 1) >> kShift; ty <= ey; ++ty)
            ensure_row(s, ty << kShift, x0, x1);
    }
};

namespace raster {

constexpr uint32_t div255(uint32_t x) { return (x + 127) / 255; }

// Texel to source pixel: tint, alpha and fog.
struct Shade {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool fog = false;
    uint32_t fog_rgb = 0;
    bool identity() const { return !fog && (r & g & b & a) == 255; }
    uint32_t operator()(uint32_t t) const {
        uint32_t ta = div255((t >> 24) * a) << 24;
        if (fog) return fog_rgb | ta;
        return div255((t & 255) * r) | div255(((t >> 8) & 255) * g) << 8 |
               div255(((t >> 16) & 255) * b) << 16 | ta;
    }
};
Shade make_shade(uint32_t tint, float alpha, const Paint& paint);

// A draw's span routines and their constants, chosen once per draw.
struct Blender {
    SpanParams p;
    SpanFn span_fn;
    FillFn fill_fn;
    WalkFn walk_fn;
    explicit Blender(BlendMode mode, const Shade& shade = Shade{});
    // d[i] = blend(shade(s[i]), d[i]).
    void span(uint32_t* d, const uint32_t* s, int n) const { span_fn(d, 0, s, 0, n, 1, p); }
    // The same over `rows` rows of n, each the last one's plus the strides.
    void rect(uint32_t* d, ptrdiff_t d_stride, const uint32_t* s, ptrdiff_t s_stride, int n, int rows) const {
        span_fn(d, d_stride, s, s_stride, n, rows, p);
    }
    // d[i] = blend(shade(texel i of the walk), d[i]).
    void walk(uint32_t* d, const TexelWalk& t, int n) const { walk_fn(d, t, n, p); }
    // d[i] = blend(s, d[i]) for an already shaded s.
    void fill(uint32_t* d, uint32_t s, int n) const { fill_fn(d, s, n, p); }
    // Blends s over a whole tile when the tile stays (or becomes) uniform:
    // it is uniform, or the result does not depend on what was there.
    bool settle(Surface& s, int tile, uint32_t src) const;
};

// A per-row buffer of source pixels, reused between draws.
uint32_t* scratch(size_t n, int which = 0);

// 1/256-pixel fixed point.
struct FixedPoint {
    int64_t x, y;
};
constexpr int64_t kSub = 256;
constexpr double kMaxCoord = 1 << 20;

inline int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int64_t ceil_div(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }
// The first pixel whose centre lies at or beyond the fixed-point edge e.
inline int64_t first_pixel(int64_t e) { return ceil_div(e - kSub / 2, kSub); }
// A NaN coordinate draws nothing (an infinite one draws what it clips to).
inline bool any_nan(std::initializer_list<double> values) {
    for (double v : values)
        if (std::isnan(v)) return true;
    return false;
}
// std::floor for |v| < 2^63, inline; with saturate() (pixels.h) every
// conversion of a position, scale or size to a whole number.
inline int64_t floor_whole(double v) {
    int64_t i = int64_t(v);
    return i - (double(i) > v);
}
// v in fixed point, rounded to nearest; v is clamped far beyond any surface.
inline int64_t snap(double v) { return floor_whole(saturate(v, 1e12) * kSub + 0.5); }

// Covered pixels of a convex shape, row by row: row y0 + i spans [l[i], r[i]),
// already clipped to the surface (an empty row has l >= r).
struct Spans {
    int y0 = 0, y1 = 0;
    std::vector<int> l, r;
};

// Scans a convex polygon (either winding); false when nothing is covered.
bool scan_convex(const FixedPoint* v, int n, int width, int height, Spans& out);

// Blends the constant pixel `src` over the spans, keeping fully covered tiles
// uniform where the result allows it.
void fill_spans(Surface& s, const Spans& spans, uint32_t src, BlendMode mode);

// A rectangle of texels inside an image.
struct ImageRect {
    const uint32_t* px;
    int stride, w, h;
};

// Four corner colours blended bilinearly over a box (text colours).
struct Gradient {
    uint32_t c[4];  // top-left, top-right, bottom-right, bottom-left
    double left, top, width, height;
    uint32_t at(double x, double y) const;
};

// Draws `src` unrotated with its top-left corner at (x0, y0) in surface
// pixels, each texel xs by ys pixels (negative mirrors). A gradient, when
// given, takes the place of the shade's tint.
void draw_rect_image(Surface& s, const ImageRect& src, double x0, double y0, double xs, double ys,
                     const Shade& shade, const Gradient* gradient, BlendMode mode);

// The part [left, left + width) x [top, top + height) of the image, clipped
// to it, unscaled with the part's top-left corner at (x, y) in surface pixels.
void draw_image_cell(Surface& s, const Image& image, int64_t left, int64_t top, int64_t width, int64_t height,
                     double x, double y, const Shade& shade, const Gradient* gradient, BlendMode mode);

// Deterministic sine and cosine of an angle in degrees.
void sin_cos_degrees(double degrees, double& s, double& c);

}  // namespace raster
}  // namespace vintra::engine
