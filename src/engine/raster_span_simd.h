// The span routines written once over a vector of pixels V, for the SSE2 and
// AVX2 builds. Each build's file defines its V in an unnamed namespace, so
// every instance here stays inside the file compiled for its instruction set
// (nothing from the standard library either, whose inline copies the linker
// may share between files).
//
// V gives: R (the register), kPixels, load, store, load_n and store_n (the
// first n pixels only, the rest loaded as 0), set32, set64, zero, lo8/hi8
// (bytes to 16-bit lanes) and pack (back, saturating), add16, mul16 (low
// half), mulhi16 (unsigned high half), srl16, adds16 (unsigned, saturating),
// min16, and_/or_/xor_, alpha16 (each pixel's alpha lane in all four of its
// lanes), eq32, all (every byte of a comparison set) and Walker (a TexelWalk
// read a register at a time: next(count) gives the next count <= N texels).
#pragma once

#include "engine/raster_span.h"

// The operations SSE2 and AVX2 spell alike, for a V with its R: P is the
// prefix of their intrinsics (_mm, _mm256), SI the suffix of the
// whole-register ones (si128, si256).
#define VINTRA_SPAN_OPS(P, SI)                                                                          \
    static R load(const uint32_t* p) { return P##_loadu_##SI(reinterpret_cast<const R*>(p)); }          \
    static void store(uint32_t* p, R v) { P##_storeu_##SI(reinterpret_cast<R*>(p), v); }              \
    static R set32(uint32_t v) { return P##_set1_epi32(int(v)); }                                      \
    static R set64(uint64_t v) { return P##_set1_epi64x(int64_t(v)); }                                 \
    static R zero() { return P##_setzero_##SI(); }                                                      \
    static R lo8(R v) { return P##_unpacklo_epi8(v, P##_setzero_##SI()); }                             \
    static R hi8(R v) { return P##_unpackhi_epi8(v, P##_setzero_##SI()); }                             \
    static R pack(R lo, R hi) { return P##_packus_epi16(lo, hi); }                                     \
    static R add16(R a, R b) { return P##_add_epi16(a, b); }                                           \
    static R mul16(R a, R b) { return P##_mullo_epi16(a, b); }                                         \
    static R mulhi16(R a, R b) { return P##_mulhi_epu16(a, b); }                                       \
    template <int K>                                                                                    \
    static R srl16(R a) { return P##_srli_epi16(a, K); }                                               \
    static R adds16(R a, R b) { return P##_adds_epu16(a, b); }                                         \
    static R min16(R a, R b) { return P##_min_epi16(a, b); }                                           \
    static R and_(R a, R b) { return P##_and_##SI(a, b); }                                             \
    static R or_(R a, R b) { return P##_or_##SI(a, b); }                                               \
    static R xor_(R a, R b) { return P##_xor_##SI(a, b); }                                             \
    static R alpha16(R v) { return P##_shufflehi_epi16(P##_shufflelo_epi16(v, 0xFF), 0xFF); }          \
    static R eq32(R a, R b) { return P##_cmpeq_epi32(a, b); }

namespace vintra::engine::raster::simd {

template <typename V>
struct Kernels {
    using R = typename V::R;
    static constexpr int N = V::kPixels;

    // The draw's lane constants in registers.
    struct Consts {
        R mul, keep, fog, select[2][5], invert[2], k127, k255, k8081, opaque;
        bool clear_is_noop;
        explicit Consts(const SpanParams& p)
            : mul(V::set64(p.mul)), keep(V::set32(p.keep)), fog(V::set32(p.fog)),
              invert{V::set64(p.invert[0]), V::set64(p.invert[1])},
              k127(V::set64(0x007F007F007F007Full)), k255(V::set64(0x00FF00FF00FF00FFull)),
              k8081(V::set64(0x8081808180818081ull)), opaque(V::set32(0xFF000000u)),
              clear_is_noop(p.clear_is_noop) {
            for (int k = 0; k < 2; ++k)
                for (int j = 0; j < 5; ++j) select[k][j] = V::set64(p.select[k][j]);
        }
    };

    // t / 255 rounded down, exact for every 16-bit t.
    static R div255(R t, const Consts& c) { return V::template srl16<7>(V::mulhi16(t, c.k8081)); }

    static R shade(R s, const Consts& c) {
        R lo = div255(V::add16(V::mul16(V::lo8(s), c.mul), c.k127), c);
        R hi = div255(V::add16(V::mul16(V::hi8(s), c.mul), c.k127), c);
        return V::or_(V::and_(V::pack(lo, hi), c.keep), c.fog);
    }

    // s * a + d * (255 - a) + 127 stays below 65536, so no saturation.
    static R normal_half(R s, R d, const Consts& c) {
        R a = V::alpha16(s);
        R t = V::add16(V::add16(V::mul16(s, a), V::mul16(d, V::xor_(a, c.k255))), c.k127);
        return div255(t, c);
    }

    static R factor(int k, R s, R sa, R d, R da, R sat, const Consts& c) {
        R f = V::or_(V::or_(V::and_(s, c.select[k][0]), V::and_(sa, c.select[k][1])),
                     V::or_(V::or_(V::and_(d, c.select[k][2]), V::and_(da, c.select[k][3])),
                            V::and_(sat, c.select[k][4])));
        return V::xor_(f, c.invert[k]);
    }

    // A sum past 65535 saturates there, which still divides to above 255 and
    // packs to 255: the clamp of the model.
    static R generic_half(R s, R d, const Consts& c) {
        R sa = V::alpha16(s), da = V::alpha16(d);
        R sat = V::min16(sa, V::xor_(da, c.k255));
        R fs = factor(0, s, sa, d, da, sat, c), fd = factor(1, s, sa, d, da, sat, c);
        return div255(V::adds16(V::adds16(V::mul16(s, fs), V::mul16(d, fd)), c.k127), c);
    }

    // Loads and stores of whole registers, and of the last n < N pixels.
    struct Whole {
        static constexpr int count = N;
        R load(const uint32_t* p) const { return V::load(p); }
        void store(uint32_t* p, R v) const { V::store(p, v); }
    };
    struct Part {
        int count;
        R load(const uint32_t* p) const { return V::load_n(p, count); }
        void store(uint32_t* p, R v) const { V::store_n(p, v, count); }
    };
    // f(mem, i) for each register of the n pixels from pixel i.
    template <typename F>
    static void each(int n, F&& f) {
        int i = 0;
        for (; i + N <= n; i += N) f(Whole{}, i);
        if (i < n) f(Part{n - i}, i);
    }

    static bool clear(R s, const Consts& c) { return V::all(V::eq32(V::and_(s, c.opaque), V::zero())); }

    template <bool Normal, typename Mem>
    static void step(const Mem& mem, uint32_t* d, R s, const Consts& c) {
        if ((Normal || c.clear_is_noop) && clear(s, c)) return;
        if (Normal && V::all(V::eq32(V::and_(s, c.opaque), c.opaque))) {
            mem.store(d, s);
            return;
        }
        mem.store(d, blend<Normal>(s, mem.load(d), c));
    }

    template <bool Normal>
    static R blend(R s, R dp, const Consts& c) {
        if constexpr (Normal)
            return V::pack(normal_half(V::lo8(s), V::lo8(dp), c), normal_half(V::hi8(s), V::hi8(dp), c));
        else
            return V::pack(generic_half(V::lo8(s), V::lo8(dp), c), generic_half(V::hi8(s), V::hi8(dp), c));
    }

    template <bool Shaded, bool Normal, typename Mem>
    static void shade_step(const Mem& mem, uint32_t* d, R sp, const Consts& c) {
        if constexpr (Shaded) {
            // Transparent texels stay transparent: no need to shade them.
            if ((Normal || c.clear_is_noop) && clear(sp, c)) return;
            sp = shade(sp, c);
        }
        step<Normal>(mem, d, sp, c);
    }

    template <bool Shaded, bool Normal>
    static void span(uint32_t* d, ptrdiff_t d_stride, const uint32_t* s, ptrdiff_t s_stride, int n, int rows,
                     const SpanParams& p) {
        const Consts c(p);
        for (int row = 0; row < rows; ++row, d += d_stride, s += s_stride)
            each(n, [&](const auto& mem, int i) { shade_step<Shaded, Normal>(mem, d + i, mem.load(s + i), c); });
    }

    // The texels of a stretch gathered first, then blended: a branch on
    // them right after the gather would wait for it.
    template <bool Shaded, bool Normal>
    static void walk(uint32_t* d, const TexelWalk& t, int n, const SpanParams& p) {
        constexpr int kStretch = 64;
        alignas(32) uint32_t texels[kStretch];
        typename V::Walker walker(t);
        for (int i = 0; i < n; i += kStretch) {
            const int m = n - i < kStretch ? n - i : kStretch;
            each(m, [&](const auto& mem, int j) { V::store(texels + j, walker.next(mem.count)); });
            span<Shaded, Normal>(d + i, 0, texels, 0, m, 1, p);
        }
    }

    // Factors that read the destination: the whole model each step.
    static void fill_generic(uint32_t* d, uint32_t s, int n, const SpanParams& p) {
        const Consts c(p);
        const R sp = V::set32(s);
        each(n, [&](const auto& mem, int i) { step<false>(mem, d + i, sp, c); });
    }

    // Factors fixed by the source alone: each lane is k + d * f.
    static void fill_fixed(uint32_t* d, uint32_t s, int n, const SpanParams& p) {
        Lanes k, f;
        if (!fixed_factors(s, p, k, f)) return;
        const Consts c(p);
        if (f == 0) {
            const R out = V::set32(blend_generic(s, 0, p));
            each(n, [&](const auto& mem, int i) { mem.store(d + i, out); });
            return;
        }
        const R kk = V::set64(k), ff = V::set64(f);
        each(n, [&](const auto& mem, int i) {
            R dp = mem.load(d + i);
            R lo = div255(V::adds16(kk, V::mul16(V::lo8(dp), ff)), c);
            R hi = div255(V::adds16(kk, V::mul16(V::hi8(dp), ff)), c);
            mem.store(d + i, V::pack(lo, hi));
        });
    }

    static constexpr SpanKernels table{
        {{span<false, false>, span<false, true>}, {span<true, false>, span<true, true>}},
        {fill_generic, fill_fixed},
        {{walk<false, false>, walk<false, true>}, {walk<true, false>, walk<true, true>}}};
};

}  // namespace vintra::engine::raster::simd
