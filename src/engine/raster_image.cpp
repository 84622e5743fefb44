// Images onto surfaces: sprites (scaled, mirrored, rotated), tiles, the
// four-cornered draw_sprite_pos and whole surfaces. The pipeline per row is
// gather texels -> shade (tint, alpha, fog) -> blend, each a tight loop; an
// unscaled untinted sprite skips the first two.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/raster.h"
#include "engine/raster_internal.h"

namespace vintra::engine {

using raster::FixedPoint;
using raster::first_pixel;
using raster::ImageRect;
using raster::Shade;
using raster::snap;
using raster::Spans;

namespace {

constexpr int kShift = SurfaceAccess::kShift;

int64_t floor_to_int(double v) { return raster::floor_whole(saturate(v, 1e15)); }

// Needs size >= 1, so callers reject empty images first. With size 4, -1 becomes 0 and 4 becomes
// 3.
int clamp_index(int64_t i, int size) { return int(std::clamp<int64_t>(i, 0, size - 1)); }

// 32.32 fixed point, for stepping texel coordinates along a row.
int64_t to_fixed(double v) { return raster::floor_whole(saturate(v, 1e9) * 4294967296.0); }

struct ImageRows {
    const ImageRect& rect;
    void prepare(int, int) {}
    const uint32_t* row(int v) { return rect.px + size_t(v) * rect.stride; }
    // Rows one stride apart.
    int stride() const { return rect.stride; }
};

// Rows of a surface with its uniform tiles written out, for scaled draws.
struct SurfaceRows {
    const Surface& s;
    int u0 = 0, u1 = 0, cached = -1;
    uint32_t* buf = nullptr;
    void prepare(int first, int last) {
        u0 = first;
        u1 = last + 1;
        buf = raster::scratch(size_t(u1 - u0), 1);
    }
    const uint32_t* row(int v) {
        if (v != cached) {
            cached = v;
            int base = (v >> kShift) * SurfaceAccess::tiles_x(s);
            for (int u = u0; u < u1;) {
                int e = std::min(u1, ((u >> kShift) + 1) << kShift), tile = base + (u >> kShift);
                if (SurfaceAccess::uniform(s, tile))
                    std::fill(buf + (u - u0), buf + (e - u0), SurfaceAccess::tile_colour(s, tile));
                else
                    std::memcpy(buf + (u - u0), SurfaceAccess::row(s, v) + u, (e - u) * sizeof(uint32_t));
                u = e;
            }
        }
        return buf - u0;
    }
    // Rows written out one at a time, not one stride apart.
    int stride() const { return 0; }
};

template <typename Rows>
void draw_axis(Surface& s, Rows& rows, int w, int h, double x0, double y0, double xs, double ys,
               const Shade& shade, const raster::Gradient* gradient, BlendMode mode) {
    if (w <= 0 || h <= 0 || !(xs != 0) || !(ys != 0) || !std::isfinite(x0 + y0 + xs + ys)) return;
    // Snap the corner first and map from the snapped corner, so coverage and
    // texels agree exactly (an unscaled image never needs its edges clamped).
    int64_t sx0 = snap(x0), sy0 = snap(y0);
    double fx0 = double(sx0) / raster::kSub, fy0 = double(sy0) / raster::kSub;
    int64_t sx1 = snap(fx0 + w * xs), sy1 = snap(fy0 + h * ys);
    int64_t l = std::max<int64_t>(0, first_pixel(std::min(sx0, sx1)));
    int64_t r = std::min<int64_t>(s.width(), first_pixel(std::max(sx0, sx1)));
    int64_t t = std::max<int64_t>(0, first_pixel(std::min(sy0, sy1)));
    int64_t b = std::min<int64_t>(s.height(), first_pixel(std::max(sy0, sy1)));
    if (l >= r || t >= b) return;
    int n = int(r - l);
    uint32_t* cols = raster::scratch(size_t(n), 2);
    int64_t u_first = floor_to_int(double(l) + 0.5 - fx0);
    bool contiguous = xs == 1 && u_first >= 0 && u_first + n <= w;
    int umin = w - 1, umax = 0;
    if (contiguous) {
        umin = int(u_first);
        umax = int(u_first) + n - 1;
    } else {
        for (int i = 0; i < n; ++i) {
            int u = clamp_index(floor_to_int((double(l + i) + 0.5 - fx0) / xs), w);
            cols[i] = uint32_t(u);
            umin = std::min(umin, u);
            umax = std::max(umax, u);
        }
    }
    rows.prepare(umin, umax);
    // Fog keeps the one fog colour; otherwise a gradient tints pixel by pixel.
    const bool per_pixel_tint = gradient && !shade.fog;
    const raster::Blender blend(mode, per_pixel_tint ? Shade{} : shade);
    SurfaceAccess::ensure_rect(s, int(l), int(t), int(r), int(b));
    // Unscaled rows follow each other: (py + 0.5 - fy0) is exact for a
    // corner snapped to 1/256, so each row's texel row is one more.
    const int64_t v_first = floor_to_int(double(t) + 0.5 - fy0);
    const int d_stride = s.width();
    if (contiguous && ys == 1 && v_first >= 0 && v_first + (b - t) <= h && !per_pixel_tint && rows.stride() > 0) {
        blend.rect(SurfaceAccess::row(s, int(t)) + l, d_stride, rows.row(int(v_first)) + u_first, rows.stride(), n,
                   int(b - t));
        return;
    }
    uint32_t* buf = raster::scratch(size_t(n), 0);
    for (int64_t py = t; py < b; ++py) {
        int v = clamp_index(ys == 1 ? v_first + (py - t) : floor_to_int((double(py) + 0.5 - fy0) / ys), h);
        const uint32_t* texels = rows.row(v);
        const uint32_t* line;
        if (contiguous) {
            line = texels + u_first;
        } else {
            for (int i = 0; i < n; ++i) buf[i] = texels[cols[i]];
            line = buf;
        }
        if (per_pixel_tint) {
            Shade tinted = shade;
            for (int i = 0; i < n; ++i) {
                uint32_t c = gradient->at(double(l + i) + 0.5, double(py) + 0.5);
                tinted.r = c & 255;
                tinted.g = (c >> 8) & 255;
                tinted.b = (c >> 16) & 255;
                buf[i] = tinted(line[i]);
            }
            line = buf;
        }
        blend.span(SurfaceAccess::row(s, int(py)) + l, line, n);
    }
}

// Blends the rows of `spans`: row(y, l, n, d, blend) blends the n pixels
// from pixel l of row y, d pointing at the first.
template <typename Row>
void draw_spans(Surface& s, const Spans& spans, const Shade& shade, BlendMode mode, Row&& row) {
    const raster::Blender blend(mode, shade);
    for (int y = spans.y0; y < spans.y1; ++y) {
        int l = spans.l[y - spans.y0], r = spans.r[y - spans.y0];
        if (l >= r) continue;
        SurfaceAccess::ensure_row(s, y, l, r);
        row(y, l, r - l, SurfaceAccess::row(s, y) + l, blend);
    }
}

ImageRect whole(const Image& image) { return {image.pixels.data(), image.width, image.width, image.height}; }

// An unscaled surface at a whole-pixel offset: tiles of `src` that are
// uniform blend as constants, and a destination tile that a uniform source
// region covers whole stays (or becomes) uniform where the blend allows.
void draw_surface_unscaled(Surface& d, const Surface& src, double x, double y, const Shade& shade,
                           BlendMode mode) {
    constexpr int kT = Surface::kTileSize;
    const int64_t ox = first_pixel(snap(x)), oy = first_pixel(snap(y));
    const int l = int(std::clamp<int64_t>(ox, 0, d.width()));
    const int r = int(std::clamp<int64_t>(ox + src.width(), 0, d.width()));
    const int t = int(std::clamp<int64_t>(oy, 0, d.height()));
    const int b = int(std::clamp<int64_t>(oy + src.height(), 0, d.height()));
    if (l >= r || t >= b) return;
    const int dtx = SurfaceAccess::tiles_x(d), stx = SurfaceAccess::tiles_x(src);
    const int ty0 = t >> kShift, ty1 = ((b - 1) >> kShift) + 1;
    const int tx0 = l >> kShift, tx1 = ((r - 1) >> kShift) + 1;

    // The one colour of source pixels [u0, u1) x [v0, v1), if they share one.
    auto uniform_colour = [&](int u0, int v0, int u1, int v1, uint32_t& colour) {
        bool first = true;
        for (int ty = v0 >> kShift; ty <= (v1 - 1) >> kShift; ++ty)
            for (int tx = u0 >> kShift; tx <= (u1 - 1) >> kShift; ++tx) {
                int tile = ty * stx + tx;
                if (!SurfaceAccess::uniform(src, tile)) return false;
                uint32_t c = SurfaceAccess::tile_colour(src, tile);
                if (!first && c != colour) return false;
                colour = c;
                first = false;
            }
        return true;
    };

    const raster::Blender blend(mode, shade);
    std::vector<uint8_t> settled(size_t(ty1 - ty0) * (tx1 - tx0), 0);
    std::vector<uint8_t> row_settled(size_t(ty1 - ty0), 0);
    for (int ty = ty0; ty < ty1; ++ty) {
        int a = ty * kT, e = std::min(d.height(), a + kT);
        if (a < t || e > b) continue;
        for (int tx = tx0; tx < tx1; ++tx) {
            int c = tx * kT, f = std::min(d.width(), c + kT);
            if (c < l || f > r) continue;
            uint32_t colour = 0;
            if (!uniform_colour(int(c - ox), int(a - oy), int(f - ox), int(e - oy), colour)) continue;
            if (!blend.settle(d, ty * dtx + tx, shade(colour))) continue;
            settled[size_t(ty - ty0) * (tx1 - tx0) + (tx - tx0)] = 1;
            row_settled[ty - ty0] = 1;
        }
    }

    // Pixels [x, e) of row py, split where the source's tiles change.
    auto blend_piece = [&](int py, int x, int e) {
        SurfaceAccess::ensure_row(d, py, x, e);
        uint32_t* out = SurfaceAccess::row(d, py);
        int v = int(py - oy), base = (v >> kShift) * stx;
        for (int px = x; px < e;) {
            int u = int(px - ox);
            int n = std::min(e - px, kT - (u & (kT - 1)));
            int tile = base + (u >> kShift);
            if (SurfaceAccess::uniform(src, tile))
                blend.fill(out + px, shade(SurfaceAccess::tile_colour(src, tile)), n);
            else
                blend.span(out + px, SurfaceAccess::row(src, v) + u, n);
            px += n;
        }
    };
    for (int py = t; py < b; ++py) {
        int ty = py >> kShift;
        if (!row_settled[ty - ty0]) {
            blend_piece(py, l, r);
            continue;
        }
        const uint8_t* done = &settled[size_t(ty - ty0) * (tx1 - tx0)];
        for (int x = l; x < r;) {
            int tile_end = std::min(r, ((x >> kShift) + 1) << kShift);
            if (done[(x >> kShift) - tx0]) {
                x = tile_end;
                continue;
            }
            int e = tile_end;
            while (e < r && !done[(e >> kShift) - tx0]) e = std::min(r, e + kT);
            blend_piece(py, x, e);
            x = e;
        }
    }
}

}  // namespace

namespace raster {

uint32_t Gradient::at(double x, double y) const {
    auto unit = [](double f) { return f >= 0 ? std::min(f, 1.0) : 0.0; };  // NaN as 0
    double fx = width > 0 ? unit((x - left) / width) : 0.0;
    double fy = height > 0 ? unit((y - top) / height) : 0.0;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        double tl = (c[0] >> shift) & 255, tr = (c[1] >> shift) & 255;
        double br = (c[2] >> shift) & 255, bl = (c[3] >> shift) & 255;
        double top_edge = tl + (tr - tl) * fx, bottom_edge = bl + (br - bl) * fx;
        double v = top_edge + (bottom_edge - top_edge) * fy;
        out |= uint32_t(std::floor(v + 0.5)) << shift;
    }
    return out;
}

void draw_image_cell(Surface& s, const Image& image, int64_t left, int64_t top, int64_t width, int64_t height,
                     double x, double y, const Shade& shade, const Gradient* gradient, BlendMode mode) {
    int64_t l = std::max<int64_t>(left, 0), t = std::max<int64_t>(top, 0);
    int64_t r = std::min<int64_t>(left + width, image.width), b = std::min<int64_t>(top + height, image.height);
    if (l >= r || t >= b) return;
    ImageRect rect{image.pixels.data() + size_t(t) * image.width + size_t(l), image.width, int(r - l), int(b - t)};
    draw_rect_image(s, rect, x + double(l - left), y + double(t - top), 1, 1, shade, gradient, mode);
}

void draw_rect_image(Surface& s, const ImageRect& src, double x0, double y0, double xs, double ys,
                     const Shade& shade, const Gradient* gradient, BlendMode mode) {
    ImageRows rows{src};
    draw_axis(s, rows, src.w, src.h, x0, y0, xs, ys, shade, gradient, mode);
}

}  // namespace raster

void draw_image(const Target& target, const Image& frame, float xorigin, float yorigin, float x,
                float y, float xscale, float yscale, float angle, uint32_t tint, float alpha,
                const Paint& paint) {
    Surface& s = *target.surface;
    Shade shade = raster::make_shade(tint, alpha, paint);
    double sn, cs;
    raster::sin_cos_degrees(angle, sn, cs);
    double px = x - double(target.ox), py = y - double(target.oy);
    // A position, origin or scale that is not finite draws nothing.
    if (!std::isfinite(px + py + double(xorigin) + yorigin + xscale + yscale)) return;
    if (sn == 0) {
        // 0 or 180 degrees: a half turn is both scales negated.
        double xs = cs * xscale, ys = cs * yscale;
        raster::draw_rect_image(s, whole(frame), px - xorigin * xs, py - yorigin * ys, xs, ys, shade,
                                nullptr, paint.blend);
        return;
    }
    if (frame.width <= 0 || frame.height <= 0 || xscale == 0 || yscale == 0) return;
    // The origin snapped, and corners and texels both taken from it.
    double ox = double(snap(px)) / raster::kSub, oy = double(snap(py)) / raster::kSub;
    const double us[4] = {0, double(frame.width), double(frame.width), 0};
    const double vs[4] = {0, 0, double(frame.height), double(frame.height)};
    FixedPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        double lx = (us[i] - xorigin) * xscale, ly = (vs[i] - yorigin) * yscale;
        corners[i] = {snap(ox + lx * cs + ly * sn), snap(oy - lx * sn + ly * cs)};
    }
    Spans spans;
    if (!raster::scan_convex(corners, 4, s.width(), s.height(), spans)) return;
    const double du = cs / xscale, dv = sn / yscale;
    const int64_t du_fixed = to_fixed(du), dv_fixed = to_fixed(dv);
    // |start| <= 2^62 (to_fixed's bound) and n * |step| <= 2^62.
    const int64_t max_step = (int64_t(1) << 62) / (s.width() + 1);
    const bool small_steps = std::max(std::abs(du_fixed), std::abs(dv_fixed)) <= max_step;
    const uint32_t* texels = frame.pixels.data();
    const int w = frame.width, h = frame.height;
    draw_spans(s, spans, shade, paint.blend, [&](int row, int l, int n, uint32_t* d, const raster::Blender& blend) {
        double dx = double(l) + 0.5 - ox, dy = double(row) + 0.5 - oy;
        const int64_t u = to_fixed((cs * dx - sn * dy) / xscale + xorigin);
        const int64_t v = to_fixed((sn * dx + cs * dy) / yscale + yorigin);
        // The whole part of pixel i's texel coordinate, exact for any step:
        // wide only for a frame squeezed below a billionth of a pixel.
        auto whole = [&](int64_t start, int64_t step, int i) {
            if (small_steps) return (start + i * step) >> 32;
            return int64_t((__int128(start) + __int128(i) * step) >> 32);
        };
        auto inside = [&](int i) {
            int64_t x = whole(u, du_fixed, i), y = whole(v, dv_fixed, i);
            return x >= 0 && x < w && y >= 0 && y < h;
        };
        // The samples inside the frame are one run [a, b) of the row. Before
        // and after it lie the few covered pixels whose centres the snapped
        // corners let in though they sample just past an edge: those take the
        // edge's texel, and the scans that find them take a step for each.
        int a = 0, b = n;
        while (a < b && !inside(a)) ++a;
        while (b > a && !inside(b - 1)) --b;
        if (a < b) {
            // Inside the frame the coordinate is below 2^63, so the sum wrapped
            // in 64 bits is exact.
            auto start = [&](int64_t c, int64_t step) { return int64_t(uint64_t(c) + uint64_t(a) * uint64_t(step)); };
            blend.walk(d + a, {texels, w, h, start(u, du_fixed), start(v, dv_fixed), du_fixed, dv_fixed}, b - a);
        }
        if (a == 0 && b == n) return;
        uint32_t* buf = raster::scratch(size_t(n), 0);
        auto edge_texel = [&](int i) {
            auto clamped = [&](int64_t c, int64_t step, int size) {
                return size_t(std::clamp<int64_t>(whole(c, step, i), 0, size - 1));
            };
            return texels[clamped(v, dv_fixed, h) * w + clamped(u, du_fixed, w)];
        };
        for (int i = 0; i < a; ++i) buf[i] = edge_texel(i);
        for (int i = b; i < n; ++i) buf[i] = edge_texel(i);
        blend.span(d, buf, a);
        blend.span(d + b, buf + b, n - b);
    });
}

void draw_image_part(const Target& target, const Image& image, int left, int top, int width,
                     int height, float x, float y, uint32_t tint, float alpha, const Paint& paint) {
    raster::draw_image_cell(*target.surface, image, left, top, width, height, x - double(target.ox),
                            y - double(target.oy), raster::make_shade(tint, alpha, paint), nullptr, paint.blend);
}

void draw_image_quad(const Target& target, const Image& frame, const float corners[8], float alpha,
                     const Paint& paint) {
    if (frame.width <= 0 || frame.height <= 0) return;
    Surface& s = *target.surface;
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = corners[2 * i] - double(target.ox);
        y[i] = corners[2 * i + 1] - double(target.oy);
        if (!std::isfinite(x[i] + y[i])) return;
    }
    // The projective map of the unit square onto the quad, (0,0), (1,0),
    // (1,1), (0,1) to corners 0..3: x = (a s + b t + c) / (g s + h t + 1).
    double g = 0, h = 0;
    double sx = x[0] - x[1] + x[2] - x[3], sy = y[0] - y[1] + y[2] - y[3];
    if (sx != 0 || sy != 0) {
        double dx1 = x[1] - x[2], dx2 = x[3] - x[2], dy1 = y[1] - y[2], dy2 = y[3] - y[2];
        double den = dx1 * dy2 - dx2 * dy1;
        if (den == 0) return;
        g = (sx * dy2 - dx2 * sy) / den;
        h = (dx1 * sy - sx * dy1) / den;
    }
    double a = x[1] - x[0] + g * x[1], b = x[3] - x[0] + h * x[3], c = x[0];
    double d = y[1] - y[0] + g * y[1], e = y[3] - y[0] + h * y[3], f = y[0];
    // Its inverse, up to scale: the adjugate.
    const double m[9] = {e - f * h, c * h - b, b * f - c * e,
                         f * g - d, a - c * g, c * d - a * f,
                         d * h - e * g, b * g - a * h, a * e - b * d};
    if (m[8] == 0 && m[6] == 0 && m[7] == 0) return;
    FixedPoint v[4];
    for (int i = 0; i < 4; ++i) v[i] = {snap(x[i]), snap(y[i])};
    const FixedPoint triangles[2][3] = {{v[0], v[1], v[2]}, {v[0], v[2], v[3]}};
    const int w = frame.width, hh = frame.height;
    const uint32_t* px = frame.pixels.data();
    auto gather = [&](int row, int l, int n, uint32_t* d, const raster::Blender& blend) {
        uint32_t* out = raster::scratch(size_t(n), 0);
        double yc = double(row) + 0.5;
        for (int i = 0; i < n; ++i) {
            double xc = double(l + i) + 0.5;
            double q = m[6] * xc + m[7] * yc + m[8];
            double u = (m[0] * xc + m[1] * yc + m[2]) / q * w;
            double t = (m[3] * xc + m[4] * yc + m[5]) / q * hh;
            int tu = u >= 0 ? int(std::min(u, double(w - 1))) : 0;
            int tv = t >= 0 ? int(std::min(t, double(hh - 1))) : 0;
            out[i] = px[size_t(tv) * w + tu];
        }
        blend.span(d, out, n);
    };
    Shade shade = raster::make_shade(0xFFFFFF, alpha, paint);
    for (const auto& tri : triangles) {
        Spans spans;
        if (raster::scan_convex(tri, 3, s.width(), s.height(), spans))
            draw_spans(s, spans, shade, paint.blend, gather);
    }
}

void draw_surface(const Target& target, const Surface& src, float x, float y, float xscale,
                  float yscale, uint32_t tint, float alpha, const Paint& paint) {
    if (target.surface == &src) {
        const Surface before(src);
        draw_surface(target, before, x, y, xscale, yscale, tint, alpha, paint);
        return;
    }
    Surface& s = *target.surface;
    Shade shade = raster::make_shade(tint, alpha, paint);
    double px = x - double(target.ox), py = y - double(target.oy);
    if (raster::any_nan({px, py})) return;
    if (xscale == 1 && yscale == 1) {
        draw_surface_unscaled(s, src, px, py, shade, paint.blend);
        return;
    }
    SurfaceRows rows{src};
    draw_axis(s, rows, src.width(), src.height(), px, py, xscale, yscale, shade, nullptr, paint.blend);
}

}  // namespace vintra::engine
