// The span routines four pixels a step in SSE2, the x86-64 baseline.
#include "engine/raster_span.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "engine/raster_span_simd.h"

namespace vintra::engine::raster {
namespace {

struct Sse2 {
    using R = __m128i;
    static constexpr int kPixels = 4;
    static R load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const R*>(p)); }
    static void store(uint32_t* p, R v) { _mm_storeu_si128(reinterpret_cast<R*>(p), v); }
    static R load_n(const uint32_t* p, int n) {
        alignas(16) uint32_t b[4] = {};
        for (int i = 0; i < n; ++i) b[i] = p[i];
        return _mm_load_si128(reinterpret_cast<const R*>(b));
    }
    static void store_n(uint32_t* p, R v, int n) {
        alignas(16) uint32_t b[4];
        _mm_store_si128(reinterpret_cast<R*>(b), v);
        for (int i = 0; i < n; ++i) p[i] = b[i];
    }
    static R set32(uint32_t v) { return _mm_set1_epi32(int(v)); }
    static R set64(uint64_t v) { return _mm_set1_epi64x(int64_t(v)); }
    static R zero() { return _mm_setzero_si128(); }
    static R lo8(R v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static R hi8(R v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static R pack(R lo, R hi) { return _mm_packus_epi16(lo, hi); }
    static R add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R mul16(R a, R b) { return _mm_mullo_epi16(a, b); }
    static R mulhi16(R a, R b) { return _mm_mulhi_epu16(a, b); }
    template <int K>
    static R srl16(R a) { return _mm_srli_epi16(a, K); }
    static R adds16(R a, R b) { return _mm_adds_epu16(a, b); }
    static R min16(R a, R b) { return _mm_min_epi16(a, b); }
    static R and_(R a, R b) { return _mm_and_si128(a, b); }
    static R or_(R a, R b) { return _mm_or_si128(a, b); }
    static R xor_(R a, R b) { return _mm_xor_si128(a, b); }
    static R alpha16(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
    static R eq32(R a, R b) { return _mm_cmpeq_epi32(a, b); }
    static bool all(R m) { return _mm_movemask_epi8(m) == 0xFFFF; }
    // SSE2 has no gather: four texels read one by one.
    struct Walker {
        TexelWalk t;
        explicit Walker(const TexelWalk& walk) : t(walk) {}
        R next(int count) {
            alignas(16) uint32_t b[4] = {};
            for (int k = 0; k < count; ++k, t.u += t.du, t.v += t.dv) b[k] = clamped_texel(t, t.u, t.v);
            return _mm_load_si128(reinterpret_cast<const R*>(b));
        }
    };
};

}  // namespace

const SpanKernels* sse2_span_kernels() { return &simd::Kernels<Sse2>::table; }

}  // namespace vintra::engine::raster
#else
namespace vintra::engine::raster {
const SpanKernels* sse2_span_kernels() { return nullptr; }
}  // namespace vintra::engine::raster
#endif
