// The span routines in plain integers, for CPUs without the SIMD builds and
// as their twin in tests, and the choice of build.
#include "engine/raster_span.h"

#include <algorithm>

namespace vintra::engine::raster {
namespace {

uint32_t lane(Lanes l, int c) { return uint32_t(l >> (16 * c)) & 0xFFFF; }

// Rounds each product to the nearest whole number: channel 200 under a multiplier of 128 gives
// (25600 + 127) / 255 = 100. With bytes on both sides a quotient is at most 255, so no channel
// spills into the next.
uint32_t shade(uint32_t t, const SpanParams& p) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= ((((t >> (8 * c)) & 255) * lane(p.mul, c) + 127) / 255) << (8 * c);
    // With fog on, keep lets only the shaded alpha through and the colour comes from fog, whose
    // alpha byte span_params leaves 0.
    return (out & p.keep) | p.fog;
}

// The normal blend, two channels to a 32-bit word. Each 16-bit lane holds
// c_src * a + c_dest * (255 - a) + 127 <= 65152, and (y + 1 + (y >> 8)) >> 8
// equals y / 255 for every y < 65279.
uint32_t normal_lanes(uint32_t rb, uint32_t ga) {
    // Adds the 1 to both lanes at once; the inner mask drops the upper lane's bits that the shift
    // moves into the lower one. At the top of the range, 65152 + 1 + 254 = 65407, and 65407 >> 8 =
    // 255.
    rb = ((rb + 0x10001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    // Green and alpha belong in the high byte of their lanes, where the quotient already sits, so
    // this word is masked but not shifted down.
    ga = (ga + 0x10001 + ((ga >> 8) & 0xFF00FF)) & 0xFF00FF00;
    return rb | ga;
}

// The two weights sum to 255, which keeps a lane from carrying into its neighbour. Alpha 255
// returns s and alpha 0 returns d exactly, so neither needs a branch.
uint32_t blend_normal(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24, inv = 255 - a;
    return normal_lanes((s & 0xFF00FF) * a + (d & 0xFF00FF) * inv + 0x7F007F,
                        ((s >> 8) & 0xFF00FF) * a + ((d >> 8) & 0xFF00FF) * inv + 0x7F007F);
}

}  // namespace

uint32_t factor(const SpanParams& p, int which, int c, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da) {
    // The order is the candidate numbering that factor_lanes uses to set its masks; change both
    // together.
    const uint32_t candidates[5] = {sc, sa, dc, da, std::min(sa, 255 - da)};
    uint32_t f = 0;
    for (int j = 0; j < 5; ++j) f |= candidates[j] & lane(p.select[which][j], c);
    // With no candidate selected f is 0, so the inversion alone yields the constants 0 and 255.
    // For an inverted source alpha of 64 it gives 64 ^ 255 = 191.
    return f ^ lane(p.invert[which], c);
}

uint32_t blend_generic(uint32_t s, uint32_t d, const SpanParams& p) {
    uint32_t sa = s >> 24, da = d >> 24, out = 0;
    for (int c = 0; c < 4; ++c) {
        uint32_t sc = (s >> (8 * c)) & 255, dc = (d >> (8 * c)) & 255;
        uint32_t v = (sc * factor(p, 0, c, sc, sa, dc, da) + dc * factor(p, 1, c, sc, sa, dc, da) + 127) / 255;
        // Two full factors can push a sum past a byte: 200 and 100, each at factor 255, give 300,
        // clamped to 255 before it could reach the next channel.
        out |= std::min(v, 255u) << (8 * c);
    }
    return out;
}

namespace {

template <bool Normal>
uint32_t blend(uint32_t s, uint32_t d, const SpanParams& p) {
    if constexpr (Normal) return blend_normal(s, d);
    else return blend_generic(s, d, p);
}

template <bool Shaded, bool Normal>
void span(uint32_t* d, ptrdiff_t d_stride, const uint32_t* s, ptrdiff_t s_stride, int n, int rows,
          const SpanParams& p) {
    for (int row = 0; row < rows; ++row, d += d_stride, s += s_stride)
        for (int i = 0; i < n; ++i) {
            uint32_t sp = Shaded ? shade(s[i], p) : s[i];
            d[i] = blend<Normal>(sp, d[i], p);
        }
}

template <bool Shaded, bool Normal>
void walk(uint32_t* d, const TexelWalk& t, int n, const SpanParams& p) {
    // A negative step works too: added modulo 2^64, a du of -2^32 moves one texel left.
    uint64_t u = uint64_t(t.u), v = uint64_t(t.v);
    for (int i = 0; i < n; ++i, u += uint64_t(t.du), v += uint64_t(t.dv)) {
        uint32_t texel = texel_at(t, u, v);
        d[i] = blend<Normal>(Shaded ? shade(texel, p) : texel, d[i], p);
    }
}

void fill(uint32_t* d, uint32_t s, int n, const SpanParams& p) {
    if (p.normal)
        for (int i = 0; i < n; ++i) d[i] = blend_normal(s, d[i]);
    else
        for (int i = 0; i < n; ++i) d[i] = blend_generic(s, d[i], p);
}

// The fill slots are indexed by whether the factors are fixed; the integer fill handles both
// cases, so it stands in each.
constexpr SpanKernels kScalar{
    {{span<false, false>, span<false, true>}, {span<true, false>, span<true, true>}},
    {fill, fill},
    {{walk<false, false>, walk<false, true>}, {walk<true, false>, walk<true, true>}}};

// Tries the wider build first; a null table means it can't run here, and the integer one is the
// fallback.
const SpanKernels* widest() {
    for (SpanPath path : {SpanPath::Avx2, SpanPath::Sse2})
        if (const SpanKernels* k = span_kernels(path)) return k;
    return &kScalar;
}

// Returns the pointer by reference so that force_span_path can replace it. The choice of build is
// made once, on the first call.
const SpanKernels*& active() {
    static const SpanKernels* k = widest();
    return k;
}

// The lanes of one factor: which candidate it takes (none for the
// constants) and whether it is 255 minus that.
void factor_lanes(BlendFactor f, Lanes select[5], Lanes& invert) {
    using enum BlendFactor;
    int candidate = -1;
    bool inv = false;
    switch (f) {
        case One: inv = true; break;
        case SrcColour: candidate = 0; break;
        case InvSrcColour: candidate = 0; inv = true; break;
        case SrcAlpha: candidate = 1; break;
        case InvSrcAlpha: candidate = 1; inv = true; break;
        case DestColour: candidate = 2; break;
        case InvDestColour: candidate = 2; inv = true; break;
        case DestAlpha: candidate = 3; break;
        case InvDestAlpha: candidate = 3; inv = true; break;
        case SrcAlphaSat: candidate = 4; break;
        // Zero ends here: no candidate and no inversion make a factor of 0.
        default: break;
    }
    for (int c = 0; c < 4; ++c) {
        // The saturation factor is one for the alpha channel.
        bool sat_alpha = c == 3 && f == SrcAlphaSat;
        // Masks are ORed in, so select and invert must arrive zeroed, as a fresh SpanParams has
        // them.
        if (candidate >= 0 && !sat_alpha) select[candidate] |= Lanes(0xFFFF) << (16 * c);
        if (inv || sat_alpha) invert |= Lanes(255) << (16 * c);
    }
}

}  // namespace

SpanParams span_params(BlendMode mode, uint32_t tint, uint32_t alpha, bool fog, uint32_t fog_rgb) {
    using enum BlendFactor;
    SpanParams p;
    p.mul = Lanes(tint & 255) | Lanes((tint >> 8) & 255) << 16 | Lanes((tint >> 16) & 255) << 32 |
            Lanes(alpha) << 48;
    p.keep = fog ? 0xFF000000u : 0xFFFFFFFFu;
    p.fog = fog ? fog_rgb & 0xFFFFFF : 0;
    factor_lanes(mode.src, p.select[0], p.invert[0]);
    factor_lanes(mode.dst, p.select[1], p.invert[1]);
    p.normal = mode == kBlendNormal;
    // Candidates 2, 3 and 4 are the ones computed from the destination, the last through its
    // alpha.
    p.fixed = (p.select[0][2] | p.select[0][3] | p.select[0][4] | p.select[1][2] | p.select[1][3] |
               p.select[1][4]) == 0;
    // At source alpha 0 these source factors add nothing in any lane, and these destination
    // factors are 255, giving (255 * d + 127) / 255 = d. A source factor of One is left out
    // because a pixel with alpha 0 may still carry colour.
    p.clear_is_noop = (mode.src == Zero || mode.src == SrcAlpha || mode.src == SrcAlphaSat) &&
                      (mode.dst == One || mode.dst == InvSrcAlpha);
    return p;
}

// Meant for p.fixed only: factor is handed zeros for the destination, which is right just when no
// mask selects it. On false, k and f are left unwritten.
bool fixed_factors(uint32_t s, const SpanParams& p, Lanes& k, Lanes& f) {
    if (p.clear_is_noop && (s >> 24) == 0) return false;
    uint32_t sa = s >> 24;
    k = f = 0;
    for (int c = 0; c < 4; ++c) {
        uint32_t sc = (s >> (8 * c)) & 255;
        k |= Lanes(sc * factor(p, 0, c, sc, sa, 0, 0) + 127) << (16 * c);
        f |= Lanes(factor(p, 1, c, sc, sa, 0, 0)) << (16 * c);
    }
    return true;
}

bool ignores_dest(uint32_t s, const SpanParams& p) {
    Lanes k, f;
    // The order of the tests matters: f may be read only after fixed_factors returns true. In the
    // normal mode alpha 255 gives a destination factor of 0, hence true; alpha 254 gives 1, hence
    // false.
    return p.fixed && fixed_factors(s, p, k, f) && f == 0;
}

const SpanKernels* span_kernels(SpanPath path) {
    switch (path) {
        case SpanPath::Scalar: return &kScalar;
        case SpanPath::Sse2: return sse2_span_kernels();
        case SpanPath::Avx2:
#if defined(__x86_64__) || defined(__i386__)
            __builtin_cpu_init();
            // Asked before the table is handed out, since a build that contains AVX2 code may
            // still run on a CPU without it.
            if (!__builtin_cpu_supports("avx2")) return nullptr;
#endif
            return avx2_span_kernels();
    }
    return nullptr;
}

const SpanKernels& active_span_kernels() { return *active(); }

bool force_span_path(SpanPath path) {
    const SpanKernels* k = span_kernels(path);
    // Stores only a non-null table, which active_span_kernels relies on when it dereferences the
    // pointer.
    if (k) active() = k;
    return k != nullptr;
}

}  // namespace vintra::engine::raster
