// The surface and its tiles, the blend arithmetic, the convex-shape scanner
// and the plain shapes: rectangles, lines and circles.
#include "engine/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/raster_internal.h"

namespace vintra::engine {

using raster::FixedPoint;
using raster::Spans;

// ---------------------------------------------------------------- surface

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      tiles_x_((width_ + kTileSize - 1) / kTileSize),
      tiles_y_((height_ + kTileSize - 1) / kTileSize),
      tile_colour_(size_t(tiles_x_) * tiles_y_, 0),
      tile_uniform_(size_t(tiles_x_) * tiles_y_, 1) {}

Surface::Surface(const Surface& other)
    : width_(other.width_),
      height_(other.height_),
      tiles_x_(other.tiles_x_),
      tiles_y_(other.tiles_y_),
      tile_colour_(other.tile_colour_),
      tile_uniform_(other.tile_uniform_) {
    if (!other.pixels_) return;
    pixels_.reset(new uint32_t[size_t(width_) * height_]);
    copy_materialised(other);
}

// A copy onto a surface of the same size keeps its pixel memory: the GUI
// layer starts as a copy of the application surface every frame.
Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    if (width_ != other.width_ || height_ != other.height_ || !pixels_) return *this = Surface(other);
    tile_colour_ = other.tile_colour_;
    tile_uniform_ = other.tile_uniform_;
    copy_materialised(other);
    return *this;
}

// Only materialised tiles have pixels worth copying; the tile arrays are already other's.
void Surface::copy_materialised(const Surface& other) {
    for (int t = 0; t < tiles_x_ * tiles_y_; ++t) {
        if (tile_uniform_[t]) continue;
        int x0 = (t % tiles_x_) * kTileSize, y0 = (t / tiles_x_) * kTileSize;
        int w = std::min(kTileSize, width_ - x0), y1 = std::min(height_, y0 + kTileSize);
        for (int y = y0; y < y1; ++y) {
            size_t at = size_t(y) * width_ + x0;
            std::memcpy(pixels_.get() + at, other.pixels_.get() + at, w * sizeof(uint32_t));
        }
    }
}

Surface Surface::from_image(const Image& image) {
    Surface s(image.width, image.height);
    if (s.width_ == 0 || s.height_ == 0) return s;
    s.pixels_.reset(new uint32_t[size_t(s.width_) * s.height_]);
    // The image must hold at least width * height pixels, as nothing here checks it.
    std::copy(image.pixels.begin(), image.pixels.begin() + size_t(s.width_) * s.height_,
              s.pixels_.get());
    // Clearing the flags makes every tile read from the buffer, even one whose pixels happen to be
    // alike.
    std::fill(s.tile_uniform_.begin(), s.tile_uniform_.end(), 0);
    return s;
}

// Gives a uniform tile real pixels by filling it with its colour. Calling it on a tile that
// already has pixels would overwrite what was drawn there.
void Surface::materialise(int tile) {
    // Left uninitialised: a tile's pixels are written when it materialises,
    // so a large surface only ever touches the memory of the tiles drawn on.
    if (!pixels_) pixels_.reset(new uint32_t[size_t(width_) * height_]);
    int x0 = (tile % tiles_x_) * kTileSize, y0 = (tile / tiles_x_) * kTileSize;
    int w = std::min(kTileSize, width_ - x0), y1 = std::min(height_, y0 + kTileSize);
    uint32_t c = tile_colour_[tile];
    for (int y = y0; y < y1; ++y) std::fill_n(pixels_.get() + size_t(y) * width_ + x0, w, c);
    tile_uniform_[tile] = 0;
}

// Changes only the tile state, so the cost follows the number of tiles, not of pixels. A buffer
// that exists is kept; its old contents no longer count, and materialise() overwrites them tile by
// tile.
void Surface::clear(uint32_t colour, float alpha) {
    // The alpha replaces the top byte of the colour: 0x0000FF at alpha 1 becomes 0xFF0000FF.
    std::fill(tile_colour_.begin(), tile_colour_.end(), (colour & 0xFFFFFF) | alpha_byte(alpha) << 24);
    std::fill(tile_uniform_.begin(), tile_uniform_.end(), 1);
}

// Outside the surface the result is 0, which is transparent black.
uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    int tile = (y / kTileSize) * tiles_x_ + x / kTileSize;
    // The flag decides first, since the buffer may not exist or may hold stale pixels under a
    // uniform tile.
    return tile_uniform_[tile] ? tile_colour_[tile] : pixels_[size_t(y) * width_ + x];
}

Image Surface::to_image() const {
    Image image;
    to_image(image);
    return image;
}

void Surface::to_image(Image& image) const {
    image.width = width_;
    image.height = height_;
    image.pixels.resize(size_t(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* out = image.pixels.data() + size_t(y) * width_;
        for (int tx = 0; tx < tiles_x_; ++tx) {
            int tile = (y / kTileSize) * tiles_x_ + tx, x0 = tx * kTileSize;
            int w = std::min(kTileSize, width_ - x0);
            if (tile_uniform_[tile]) std::fill_n(out + x0, w, tile_colour_[tile]);
            else std::memcpy(out + x0, pixels_.get() + size_t(y) * width_ + x0, w * sizeof(uint32_t));
        }
    }
}

int Surface::materialised_tiles() const {
    return int(std::count(tile_uniform_.begin(), tile_uniform_.end(), 0));
}

// ---------------------------------------------------------------- blending

uint32_t alpha_byte(float alpha) {
    // The negated test sends NaN to 0 together with zero and negative values.
    if (!(alpha > 0)) return 0;
    if (alpha >= 1) return 255;
    // In single precision, as the game's alphas are: 0.9 gives 230, not the
    // 229 of the exact product 0.899999976 * 255.
    return uint32_t(std::floor(alpha * 255.0f + 0.5f));
}

uint32_t blend_pixel(uint32_t src, uint32_t dst, BlendMode mode) {
    return raster::blend_generic(src, dst, raster::span_params(mode, 0, 0, false, 0));
}

namespace raster {

Blender::Blender(BlendMode mode, const Shade& shade)
    : p(span_params(mode, shade.r | shade.g << 8 | shade.b << 16, shade.a, shade.fog, shade.fog_rgb)) {
    const SpanKernels& k = active_span_kernels();
    span_fn = k.span[!shade.identity()][p.normal];
    fill_fn = k.fill[p.fixed];
    walk_fn = k.walk[!shade.identity()][p.normal];
}

bool Blender::settle(Surface& s, int tile, uint32_t src) const {
    if (SurfaceAccess::uniform(s, tile))
        SurfaceAccess::set_uniform(s, tile, blend_generic(src, SurfaceAccess::tile_colour(s, tile), p));
    else if (ignores_dest(src, p))
        SurfaceAccess::set_uniform(s, tile, blend_generic(src, 0, p));
    else
        return false;
    return true;
}

// Splits the tint into its channels and turns the alpha into a byte once, so this is not repeated
// for each pixel.
Shade make_shade(uint32_t tint, float alpha, const Paint& paint) {
    Shade s;
    s.r = tint & 255;
    s.g = (tint >> 8) & 255;
    s.b = (tint >> 16) & 255;
    s.a = alpha_byte(alpha);
    s.fog = paint.fog;
    s.fog_rgb = paint.fog_colour & 0xFFFFFF;
    return s;
}

// Lends one of three buffers per thread; `which` must be 0, 1 or 2. The contents are left over
// from earlier use, and a larger request for the same slot on the same thread may invalidate the
// pointer given before.
uint32_t* scratch(size_t n, int which) {
    thread_local std::vector<uint32_t> buffers[3];
    std::vector<uint32_t>& b = buffers[which];
    if (b.size() < n) b.resize(n);
    return b.data();
}

// Turns a convex polygon, wound either way, into one run [l, r) per pixel row, clipped to the
// surface. The result is false when there is nothing to scan. A row may still come out with l >=
// r, which means empty, so users of the spans must test for it.
bool scan_convex(const FixedPoint* v, int n, int width, int height, Spans& out) {
    if (n < 3 || width <= 0 || height <= 0) return false;
    // Bounds the coordinates before they enter the 64-bit products of the edge loop.
    const int64_t limit = int64_t(kMaxCoord + std::max(width, height)) * kSub;
    for (int i = 0; i < n; ++i)
        if (std::abs(v[i].x) > limit || std::abs(v[i].y) > limit) return false;
    // Twice the signed area. Its sign tells the winding, and 0 means that the corners enclose
    // nothing.
    __int128 area = 0;
    for (int i = 0; i < n; ++i) {
        const FixedPoint& a = v[i];
        const FixedPoint& b = v[(i + 1) % n];
        area += __int128(a.x) * b.y - __int128(b.x) * a.y;
    }
    if (area == 0) return false;
    int64_t ymin = v[0].y, ymax = v[0].y;
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, v[i].y);
        ymax = std::max(ymax, v[i].y);
    }
    // The first row counts and the last is exclusive, so two shapes sharing a horizontal edge do
    // not both cover a row.
    int64_t py0 = std::max<int64_t>(0, first_pixel(ymin));
    int64_t py1 = std::min<int64_t>(height, first_pixel(ymax));
    if (py0 >= py1) return false;
    out.y0 = int(py0);
    out.y1 = int(py1);
    // Each row starts at full width, and the edges then only narrow it.
    out.l.assign(size_t(py1 - py0), 0);
    out.r.assign(size_t(py1 - py0), width);
    // With positive area the inside is where every edge function
    // dx * (Y - y0) - dy * (X - x0) is positive: edges going up the screen
    // bound a row on the left (a centre on them is inside), edges going down
    // bound it on the right (a centre on them is outside). Horizontal edges
    // only end the rows, which first_pixel() already does by the same rule.
    for (int i = 0; i < n; ++i) {
        FixedPoint a = v[i], b = v[(i + 1) % n];
        // Turning each edge round makes the other winding follow the rule for positive area.
        if (area < 0) std::swap(a, b);
        int64_t dx = b.x - a.x, dy = b.y - a.y;
        if (dy == 0) continue;
        int64_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        int64_t r0 = std::max<int64_t>(py0, first_pixel(top));
        int64_t r1 = std::min<int64_t>(py1, first_pixel(bottom));
        for (int64_t py = r0; py < r1; ++py) {
            // Edges are evaluated at the row's centre, in units of 1/kSub pixel.
            int64_t yc = py * kSub + kSub / 2;
            size_t row = size_t(py - py0);
            if (dy < 0) {
                int64_t d = -dy;
                // Solves the edge function for the first pixel whose centre is on or right of the
                // edge. For a vertical edge at x = 10 the quotient is 9.5 and rounds up to 10, so
                // pixel 10 is the first inside.
                int64_t bound = ceil_div((a.x - kSub / 2) * d - dx * (yc - a.y), kSub * d);
                out.l[row] = std::max<int64_t>(out.l[row], std::min<int64_t>(bound, width));
            } else {
                // The same division gives the first pixel outside: a vertical edge at x = 10 ends
                // the run before pixel 10, so two shapes meeting there neither overlap nor leave a
                // gap.
                int64_t bound = ceil_div((a.x - kSub / 2) * dy + dx * (yc - a.y), kSub * dy);
                out.r[row] = std::min<int64_t>(out.r[row], std::max<int64_t>(bound, 0));
            }
        }
    }
    return true;
}

void fill_spans(Surface& s, const Spans& spans, uint32_t src, BlendMode mode) {
    constexpr int kT = Surface::kTileSize, kShift = SurfaceAccess::kShift;
    if (spans.y0 >= spans.y1) return;
    const int tx_count = SurfaceAccess::tiles_x(s);
    const int ty0 = spans.y0 >> kShift, ty1 = ((spans.y1 - 1) >> kShift) + 1;
    const Blender blend(mode);
    // Tiles the constant covers whole: settled at once, skipped below. The
    // covered set is convex, so a tile whose four corner pixels are covered
    // is covered throughout.
    std::vector<uint8_t> settled(size_t(ty1 - ty0) * tx_count, 0);
    // Per tile row: 0 nothing settled, 1 some tiles, 2 every tile its rows reach.
    std::vector<uint8_t> row_settled(size_t(ty1 - ty0), 0);
    for (int ty = ty0; ty < ty1; ++ty) {
        int a = ty * kT, b = std::min(s.height(), a + kT);
        if (a < spans.y0 || b > spans.y1) continue;
        int reach_l = s.width(), reach_r = 0;
        for (int y = a; y < b; ++y) {
            reach_l = std::min(reach_l, spans.l[y - spans.y0]);
            reach_r = std::max(reach_r, spans.r[y - spans.y0]);
        }
        int la = spans.l[a - spans.y0], ra = spans.r[a - spans.y0];
        int lb = spans.l[b - 1 - spans.y0], rb = spans.r[b - 1 - spans.y0];
        int l = std::max(la, lb), r = std::min(ra, rb);
        for (int tx = (l + kT - 1) >> kShift; tx < tx_count; ++tx) {
            int c = tx * kT, e = std::min(s.width(), c + kT);
            if (e > r) break;
            if (!blend.settle(s, ty * tx_count + tx, src)) continue;
            settled[size_t(ty - ty0) * tx_count + tx] = 1;
            row_settled[ty - ty0] = 1;
        }
        if (row_settled[ty - ty0] && reach_l < reach_r) {
            bool all = true;
            for (int tx = reach_l >> kShift; all && tx <= (reach_r - 1) >> kShift; ++tx)
                all = settled[size_t(ty - ty0) * tx_count + tx];
            if (all) row_settled[ty - ty0] = 2;
        }
    }
    for (int y = spans.y0; y < spans.y1; ++y) {
        int l = spans.l[y - spans.y0], r = spans.r[y - spans.y0];
        if (l >= r) continue;
        int ty = y >> kShift;
        if (row_settled[ty - ty0] == 2) {
            y = std::min(spans.y1, (ty + 1) << kShift) - 1;
            continue;
        }
        if (!row_settled[ty - ty0]) {
            SurfaceAccess::ensure_row(s, y, l, r);
            blend.fill(SurfaceAccess::row(s, y) + l, src, r - l);
            continue;
        }
        const uint8_t* done = &settled[size_t(ty - ty0) * tx_count];
        int x = l;
        while (x < r) {
            int tile_end = std::min(r, ((x >> kShift) + 1) << kShift);
            if (done[x >> kShift]) {
                x = tile_end;
                continue;
            }
            int e = tile_end;
            while (e < r && !done[e >> kShift]) e = std::min(r, e + kT);
            SurfaceAccess::ensure_row(s, y, x, e);
            blend.fill(SurfaceAccess::row(s, y) + x, src, e - x);
            x = e;
        }
    }
}

void sin_cos_degrees(double degrees, double& s, double& c) {
    // Most sprites are not turned; the series below gives the same for 0.
    if (degrees == 0) {
        s = 0;
        c = 1;
        return;
    }
    double d = std::fmod(degrees, 360.0);
    if (!std::isfinite(d)) {
        s = 0;
        c = 1;
        return;
    }
    if (d < 0) d += 360.0;
    // Fold into the first octant: d = 90 * q + r with 0 <= r < 90.
    int q = int(d / 90.0);
    if (q > 3) q = 3;
    double r = d - 90.0 * q;
    bool swap = r > 45.0;
    if (swap) r = 90.0 - r;
    double x = r * (3.14159265358979323846 / 180.0), x2 = x * x;
    double sn = x * (1 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 +
                x2 * (-1.0 / 39916800 + x2 * (1.0 / 6227020800 + x2 * (-1.0 / 1307674368000))))))));
    double cs = 1 + x2 * (-1.0 / 2 + x2 * (1.0 / 24 + x2 * (-1.0 / 720 + x2 * (1.0 / 40320 +
                x2 * (-1.0 / 3628800 + x2 * (1.0 / 479001600 + x2 * (-1.0 / 87178291200 +
                x2 * (1.0 / 20922789888000))))))));
    if (swap) std::swap(sn, cs);
    switch (q) {
        case 0: s = sn; c = cs; break;
        case 1: s = cs; c = -sn; break;
        case 2: s = -sn; c = -cs; break;
        default: s = -cs; c = sn; break;
    }
}

}  // namespace raster

// ---------------------------------------------------------------- shapes

namespace {

using raster::first_pixel;
using raster::snap;

// A plain shape has no texture, so its colour is the shade applied to one opaque white pixel,
// worked out once per shape.
uint32_t shape_source(uint32_t colour, float alpha, const Paint& paint) {
    return raster::make_shade(colour, alpha, paint)(0xFFFFFFFF);
}

// Pixel x of the pixel holding coordinate v, kept far from overflow.
int64_t pixel_of(double v) { return raster::floor_whole(saturate(v, 1e9)); }

// Blends `src` over pixels x0..x1-1 of row y, clipped to the surface.
void fill_row(Surface& s, int64_t y, int64_t x0, int64_t x1, uint32_t src, const raster::Blender& blend) {
    if (y < 0 || y >= s.height()) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, s.width());
    if (x0 >= x1) return;
    SurfaceAccess::ensure_row(s, int(y), int(x0), int(x1));
    blend.fill(SurfaceAccess::row(s, int(y)) + x0, src, int(x1 - x0));
}

// The pixels of a line between two pixels, one per step along the longer
// axis, the other coordinate rounded half up; the last pixel only when asked.
// Only pixels on a surface of the given size reach `f`.
template <typename F>
void line_pixels(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool last, int w, int h, F&& f) {
    int64_t dx = bx - ax, dy = by - ay;
    bool along_x = std::llabs(dx) >= std::llabs(dy);
    int64_t n = along_x ? std::llabs(dx) : std::llabs(dy);
    int64_t end = last ? n : n - 1;
    // A line within one pixel has n = 0, so without its last pixel it draws nothing.
    if (end < 0) return;
    int64_t major0 = along_x ? ax : ay, step = (along_x ? dx : dy) < 0 ? -1 : 1;
    int64_t minor0 = along_x ? ay : ax, dminor = along_x ? dy : dx;
    int64_t size = along_x ? w : h, minor_size = along_x ? h : w;
    // Only the steps whose major coordinate lies on the surface.
    int64_t k0 = 0, k1 = end;
    // Solves 0 <= major0 + k * step < size for k. A line going right from x = -5 starts at k = 5,
    // so a long line costs only its steps on the surface.
    if (step > 0) {
        k0 = std::max<int64_t>(k0, -major0);
        k1 = std::min<int64_t>(k1, size - 1 - major0);
    } else {
        k0 = std::max<int64_t>(k0, major0 - (size - 1));
        k1 = std::min<int64_t>(k1, major0);
    }
    for (int64_t k = k0; k <= k1; ++k) {
        int64_t major = major0 + k * step;
        // This is floor(k * dminor / n + 1/2) in whole numbers: for dminor = 3, n = 4 and k = 2,
        // 1.5 gives 2. Ends within 1e9, as pixel_of() gives them, keep 2 * k * dminor at or below
        // 8e18, which fits 64 bits. The test for n = 0 avoids a division by zero.
        int64_t minor = n == 0 ? minor0 : minor0 + raster::floor_div(2 * k * dminor + n, 2 * n);
        if (minor < 0 || minor >= minor_size) continue;
        // Puts the two coordinates back in x, y order.
        if (along_x) f(int(major), int(minor));
        else f(int(minor), int(major));
    }
}

}  // namespace

void draw_rectangle(const Target& target, float x1, float y1, float x2, float y2, bool outline,
                    uint32_t colour, float alpha, const Paint& paint) {
    if (raster::any_nan({x1, y1, x2, y2})) return;
    Surface& s = *target.surface;
    uint32_t src = shape_source(colour, alpha, paint);
    double left = std::min(x1, x2) - double(target.ox), right = std::max(x1, x2) + 1.0 - target.ox;
    double top = std::min(y1, y2) - double(target.oy), bottom = std::max(y1, y2) + 1.0 - target.oy;
    int64_t l = first_pixel(snap(left)), r = first_pixel(snap(right));
    int64_t t = first_pixel(snap(top)), b = first_pixel(snap(bottom));
    if (l >= r || t >= b) return;
    if (!outline) {
        Spans spans;
        spans.y0 = int(std::max<int64_t>(t, 0));
        spans.y1 = int(std::min<int64_t>(b, s.height()));
        if (spans.y0 >= spans.y1) return;
        int cl = int(std::clamp<int64_t>(l, 0, s.width())), cr = int(std::clamp<int64_t>(r, 0, s.width()));
        spans.l.assign(size_t(spans.y1 - spans.y0), cl);
        spans.r.assign(size_t(spans.y1 - spans.y0), cr);
        raster::fill_spans(s, spans, src, paint.blend);
        return;
    }
    const raster::Blender blend(paint.blend);
    fill_row(s, t, l, r, src, blend);
    if (b - 1 > t) fill_row(s, b - 1, l, r, src, blend);
    int64_t side0 = std::max<int64_t>(t + 1, 0), side1 = std::min<int64_t>(b - 1, s.height());
    for (int64_t y = side0; y < side1; ++y) {
        fill_row(s, y, l, l + 1, src, blend);
        if (r - 1 > l) fill_row(s, y, r - 1, r, src, blend);
    }
}

void draw_line(const Target& target, float x1, float y1, float x2, float y2, uint32_t colour,
               float alpha, const Paint& paint) {
    if (raster::any_nan({x1, y1, x2, y2})) return;
    Surface& s = *target.surface;
    uint32_t src = shape_source(colour, alpha, paint);
    const raster::Blender blend(paint.blend);
    line_pixels(pixel_of(x1 - double(target.ox)), pixel_of(y1 - double(target.oy)),
                pixel_of(x2 - double(target.ox)), pixel_of(y2 - double(target.oy)), true, s.width(),
                s.height(), [&](int x, int y) { fill_row(s, y, x, x + 1, src, blend); });
}

void draw_circle(const Target& target, float x, float y, float r, bool outline, int precision,
                 uint32_t colour, float alpha, const Paint& paint) {
    constexpr int kMaxPrecision = 1024;
    if (raster::any_nan({x, y, r})) return;
    int n = std::clamp(precision, 3, kMaxPrecision);
    double cx = x - double(target.ox), cy = y - double(target.oy);
    std::vector<double> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        double sn, cs;
        raster::sin_cos_degrees(360.0 * i / n, sn, cs);
        px[i] = cx + r * cs;
        py[i] = cy + r * sn;
    }
    Surface& s = *target.surface;
    uint32_t src = shape_source(colour, alpha, paint);
    if (!outline) {
        // The polygon itself: the same pixels as its triangle fan from the
        // centre, since the fill rule gives each shared edge to one side.
        std::vector<FixedPoint> v(n);
        for (int i = 0; i < n; ++i) v[i] = {snap(px[i]), snap(py[i])};
        Spans spans;
        if (raster::scan_convex(v.data(), n, s.width(), s.height(), spans))
            raster::fill_spans(s, spans, src, paint.blend);
        return;
    }
    // Each segment stops short of the next corner, and a pixel two segments
    // share (at a tight bend) is still drawn once.
    std::vector<std::pair<int, int>> pixels;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        line_pixels(pixel_of(px[i]), pixel_of(py[i]), pixel_of(px[j]), pixel_of(py[j]), false, s.width(),
                    s.height(), [&](int x, int y) { pixels.emplace_back(y, x); });
    }
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    const raster::Blender blend(paint.blend);
    for (auto [y, x] : pixels) fill_row(s, y, x, x + 1, src, blend);
}

}  // namespace vintra::engine
