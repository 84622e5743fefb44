// The span routines every draw ends in: source pixels shaded (tint, alpha,
// fog) and blended over a run of destination pixels. Each draw works its
// shade and blend mode into lane constants once (SpanParams) and picks one
// routine; the routines hold no branch on the mode or the tint. They come in
// three builds that give the same bytes: plain integers, SSE2 (four pixels a
// step) and AVX2 (eight), the widest the CPU runs chosen at start.
//
// The factor model per channel lane c (the alpha lane takes the alphas):
//   factor = (s_c & m0 | s_a & m1 | d_c & m2 | d_a & m3 | min(s_a, 255 - d_a) & m4) ^ inv
// with the masks 0 or 0xFFFF and inv 0 or 255 (255 - x == x ^ 255 for a byte),
// result = min(255, (s_c * src_factor + d_c * dst_factor + 127) / 255).
// Not for use outside src/engine/raster*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/raster.h"

namespace vintra::engine::raster {

// Four 16-bit lanes, red green blue alpha from the low end.
using Lanes = uint64_t;

struct SpanParams {
    Lanes mul = 0;      // the shade's factors: tint red, green, blue, draw alpha
    uint32_t keep = 0;  // shaded pixel & keep | fog: fog takes the colour's place
    uint32_t fog = 0;
    Lanes select[2][5] = {};  // [source, destination factor][candidate m0..m4]
    Lanes invert[2] = {};
    bool normal = false;      // (src alpha, inv src alpha): its own shorter routine
    bool fixed = false;       // neither factor reads the destination
    bool clear_is_noop = false;  // a source alpha of 0 leaves the destination as it is
};

// The constants of a blend mode and a shade: tint red, green and blue, the
// alpha byte, and the fog colour when fog is on.
SpanParams span_params(BlendMode mode, uint32_t tint, uint32_t alpha, bool fog, uint32_t fog_rgb);
// Factor `which` (0 source, 1 destination) of lane c.
uint32_t factor(const SpanParams& p, int which, int c, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da);
// The factor model for one pixel over another, s already shaded.
uint32_t blend_generic(uint32_t s, uint32_t d, const SpanParams& p);
// For factors that do not read the destination: the lanes k = s * src factor
// + 127 and f = dst factor, so that a lane's result is (k + d * f) / 255;
// false when s leaves the destination as it is.
bool fixed_factors(uint32_t s, const SpanParams& p, Lanes& k, Lanes& f);
// Whether blending s gives the same result whatever lies below.
bool ignores_dest(uint32_t s, const SpanParams& p);

// `rows` runs of n pixels, each the last one's plus the strides.
using SpanFn = void (*)(uint32_t* d, ptrdiff_t d_stride, const uint32_t* s, ptrdiff_t s_stride, int n, int rows,
                        const SpanParams& p);
using FillFn = void (*)(uint32_t* d, uint32_t s, int n, const SpanParams& p);

// Texel i of a run at (u + i du, v + i dv) in 32.32 fixed point; every one
// of the run's texels lies inside the w x h image.
struct TexelWalk {
    const uint32_t* px;
    int w, h;
    int64_t u, v, du, dv;
};
// d[i] = blend(shade(texel i), d[i]).
using WalkFn = void (*)(uint32_t* d, const TexelWalk& walk, int n, const SpanParams& p);

// The texel at (u, v), inside the image; the coordinates step as unsigned
// numbers, so that a step past the run's last texel wraps harmlessly.
// Internal to each file that uses it, so each build keeps its own copy.
static inline uint32_t texel_at(const TexelWalk& t, uint64_t u, uint64_t v) {
    return t.px[size_t(v >> 32) * size_t(t.w) + size_t(u >> 32)];
}

// One build's routines. span: d[i] = blend(shade(s[i]), d[i]), [shaded][normal];
// fill: d[i] = blend(s, d[i]) for an already shaded s, [fixed]; walk: the
// span over texels walked across an image, [shaded][normal].
struct SpanKernels {
    SpanFn span[2][2];
    FillFn fill[2];
    WalkFn walk[2][2];
};

enum class SpanPath : uint8_t { Scalar, Sse2, Avx2 };

// The build's routines; nullptr where this build or CPU lacks them.
const SpanKernels* span_kernels(SpanPath path);
// The routines draws use: the widest available unless a test forced one.
const SpanKernels& active_span_kernels();
// For tests: draw through `path` from now on; false (and no change) when it
// is not available here.
bool force_span_path(SpanPath path);

// The SIMD builds, each in its own file compiled for its instruction set.
const SpanKernels* sse2_span_kernels();
const SpanKernels* avx2_span_kernels();

}  // namespace vintra::engine::raster
