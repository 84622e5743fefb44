// What the rasterizer's source files share: the surface's tiles, the blend
// and tint arithmetic as inlined span loops, and the convex-shape scanner.
// Not for use outside src/engine/raster*.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/raster.h"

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

constexpr uint32_t colour_factor(BlendFactor f, uint32_t s, uint32_t d, uint32_t sa, uint32_t da) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 255;
        case BlendFactor::SrcColour: return s;
        case BlendFactor::InvSrcColour: return 255 - s;
        case BlendFactor::SrcAlpha: return sa;
        case BlendFactor::InvSrcAlpha: return 255 - sa;
        case BlendFactor::DestAlpha: return da;
        case BlendFactor::InvDestAlpha: return 255 - da;
        case BlendFactor::DestColour: return d;
        case BlendFactor::InvDestColour: return 255 - d;
        case BlendFactor::SrcAlphaSat: return std::min(sa, 255 - da);
    }
    return 0;
}

constexpr uint32_t alpha_factor(BlendFactor f, uint32_t sa, uint32_t da) {
    return f == BlendFactor::SrcAlphaSat ? 255 : colour_factor(f, sa, da, sa, da);
}

[[gnu::always_inline]] inline uint32_t blend_with(BlendFactor sf, BlendFactor df, uint32_t s,
                                                  uint32_t d) {
    uint32_t sa = s >> 24, da = d >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        uint32_t v = div255(sc * colour_factor(sf, sc, dc, sa, da) +
                            dc * colour_factor(df, sc, dc, sa, da));
        out |= std::min(v, 255u) << shift;
    }
    uint32_t a = div255(sa * alpha_factor(sf, sa, da) + da * alpha_factor(df, sa, da));
    return out | std::min(a, 255u) << 24;
}

// Factors that never look at the destination, so that with a constant source
// each channel's result depends on that channel below alone.
constexpr bool reads_dest(BlendFactor f) {
    return f == BlendFactor::DestAlpha || f == BlendFactor::InvDestAlpha ||
           f == BlendFactor::DestColour || f == BlendFactor::InvDestColour ||
           f == BlendFactor::SrcAlphaSat;
}

// The normal blend, two channels to a 32-bit word. Each 16-bit lane holds
// c_src * a + c_dest * (255 - a) + 127 <= 65152 (the alpha channel has a
// itself as c_src), and (y + 1 + (y >> 8)) >> 8 equals y / 255 for every
// y < 65535, so the bytes are blend_with's.
[[gnu::always_inline]] inline uint32_t normal_lanes(uint32_t rb, uint32_t ga) {
    rb = ((rb + 0x10001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    ga = (ga + 0x10001 + ((ga >> 8) & 0xFF00FF)) & 0xFF00FF00;
    return rb | ga;
}
[[gnu::always_inline]] inline uint32_t blend_normal(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24, inv = 255 - a;
    return normal_lanes((s & 0xFF00FF) * a + (d & 0xFF00FF) * inv + 0x7F007F,
                        ((s >> 8) & 0xFF00FF) * a + ((d >> 8) & 0xFF00FF) * inv + 0x7F007F);
}

// A blend mode known when compiling, so the factor switches fold away.
template <BlendFactor S, BlendFactor D>
struct FixedBlend {
    static constexpr bool kNormal = S == BlendFactor::SrcAlpha && D == BlendFactor::InvSrcAlpha;
    // Source alpha 0 leaves the destination as it is.
    static constexpr bool kClearIsNoop =
        S == BlendFactor::SrcAlpha && (D == BlendFactor::InvSrcAlpha || D == BlendFactor::One);
    static constexpr bool kPerChannel = !reads_dest(S) && !reads_dest(D);
    static constexpr BlendFactor src() { return S; }
    static constexpr BlendFactor dst() { return D; }
    uint32_t operator()(uint32_t s, uint32_t d) const {
        if constexpr (kNormal) return blend_normal(s, d);
        else return blend_with(S, D, s, d);
    }
};

struct AnyBlend {
    static constexpr bool kNormal = false;
    static constexpr bool kClearIsNoop = false;
    static constexpr bool kPerChannel = false;
    BlendMode mode;
    uint32_t operator()(uint32_t s, uint32_t d) const { return blend_with(mode.src, mode.dst, s, d); }
};

// Calls f with the blender for `mode`: a folded one for the game's modes.
template <typename F>
void with_blend(BlendMode mode, F&& f) {
    using enum BlendFactor;
    if (mode == kBlendNormal) f(FixedBlend<SrcAlpha, InvSrcAlpha>{});
    else if (mode == kBlendAdd) f(FixedBlend<SrcAlpha, One>{});
    else if (mode == kBlendSubtract) f(FixedBlend<Zero, InvSrcColour>{});
    else if (mode == BlendMode{One, InvSrcColour}) f(FixedBlend<One, InvSrcColour>{});
    else f(AnyBlend{mode});
}

#if defined(__SSE2__)
// Four normal blends at once in 16-bit lanes: the same sums and the same
// division as blend_normal, so the same bytes.
[[gnu::always_inline]] inline __m128i div255_lanes(__m128i t) {
    t = _mm_add_epi16(t, _mm_add_epi16(_mm_set1_epi16(1), _mm_srli_epi16(t, 8)));
    return _mm_srli_epi16(t, 8);
}
[[gnu::always_inline]] inline __m128i normal_half(__m128i s, __m128i d) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)),
                              _mm_set1_epi16(127));
    return div255_lanes(t);
}
[[gnu::always_inline]] inline __m128i blend_normal4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = normal_half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = normal_half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}
#endif

template <typename B>
void blend_span(uint32_t* d, const uint32_t* s, int n, const B& blend) {
    int i = 0;
    if constexpr (B::kNormal) {
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) {
            __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), blend_normal4(sp, dp));
        }
#endif
    }
    for (; i < n; ++i) {
        uint32_t p = s[i];
        if constexpr (B::kClearIsNoop) {
            if ((p >> 24) == 0) continue;
        }
        d[i] = blend(p, d[i]);
    }
}

template <typename B>
void blend_fill(uint32_t* d, uint32_t s, int n, const B& blend) {
    if constexpr (B::kClearIsNoop) {
        if ((s >> 24) == 0) return;
    }
    if constexpr (B::kNormal) {
        uint32_t a = s >> 24;
        if (a == 255) {
            std::fill(d, d + n, s);
            return;
        }
        int i = 0;
#if defined(__SSE2__)
        const __m128i src = _mm_set1_epi32(int(s));
        for (; i + 4 <= n; i += 4) {
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), blend_normal4(src, dp));
        }
#endif
        uint32_t inv = 255 - a;
        uint32_t rb = (s & 0xFF00FF) * a + 0x7F007F, ga = ((s >> 8) & 0xFF00FF) * a + 0x7F007F;
        for (; i < n; ++i)
            d[i] = normal_lanes(rb + (d[i] & 0xFF00FF) * inv, ga + ((d[i] >> 8) & 0xFF00FF) * inv);
    } else if constexpr (B::kPerChannel) {
        int i = 0;
#if defined(__SSE2__)
        // With the factors fixed per channel, each lane is k + dest * f + 127;
        // when that cannot pass 65152 the lane division is exact and needs no
        // clamp (as for the subtraction, whose k is 0).
        alignas(16) int16_t k[8], f[8];
        bool fits = true;
        for (int c = 0; c < 4; ++c) {
            uint32_t sa = s >> 24, sc = c == 3 ? sa : (s >> (8 * c)) & 255;
            uint32_t fs = c == 3 ? alpha_factor(blend.src(), sa, 0) : colour_factor(blend.src(), sc, 0, sa, 0);
            uint32_t fd = c == 3 ? alpha_factor(blend.dst(), sa, 0) : colour_factor(blend.dst(), sc, 0, sa, 0);
            fits = fits && sc * fs + 255 * fd + 127 <= 65152;
            k[c] = k[c + 4] = int16_t(sc * fs + 127);
            f[c] = f[c + 4] = int16_t(fd);
        }
        if (fits) {
            const __m128i kk = _mm_load_si128(reinterpret_cast<const __m128i*>(k));
            const __m128i ff = _mm_load_si128(reinterpret_cast<const __m128i*>(f));
            const __m128i zero = _mm_setzero_si128();
            for (; i + 4 <= n; i += 4) {
                __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                __m128i lo = div255_lanes(_mm_add_epi16(kk, _mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), ff)));
                __m128i hi = div255_lanes(_mm_add_epi16(kk, _mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), ff)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
            }
        }
#endif
        // A long run looks each channel up in a table of the 256 results.
        if (n - i < 256) {
            for (; i < n; ++i) d[i] = blend(s, d[i]);
            return;
        }
        uint32_t table[256];
        for (uint32_t v = 0; v < 256; ++v) table[v] = blend(s, v * 0x01010101u);
        for (; i < n; ++i) {
            uint32_t p = d[i];
            d[i] = (table[p & 255] & 0xFF) | (table[(p >> 8) & 255] & 0xFF00) |
                   (table[(p >> 16) & 255] & 0xFF0000) | (table[p >> 24] & 0xFF000000);
        }
    } else {
        for (int i = 0; i < n; ++i) d[i] = blend(s, d[i]);
    }
}

// Whether blending `src` gives the same result whatever lies below.
bool ignores_dest(BlendMode mode, uint32_t src);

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

// out[i] = shade(in[i]); in and out may be the same.
inline void shade_row(uint32_t* out, const uint32_t* in, int n, const Shade& shade) {
    if (!shade.fog && (shade.r & shade.g & shade.b) == 255) {
        for (int i = 0; i < n; ++i) out[i] = (in[i] & 0xFFFFFF) | div255((in[i] >> 24) * shade.a) << 24;
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = shade(in[i]);
}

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
// v in fixed point, rounded to nearest; v is clamped far beyond any surface.
inline int64_t snap(double v) {
    v = std::clamp(v, -1e12, 1e12);
    return int64_t(std::floor(v * kSub + 0.5));
}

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

// Deterministic sine and cosine of an angle in degrees.
void sin_cos_degrees(double degrees, double& s, double& c);

}  // namespace raster
}  // namespace vintra::engine
