// The span routines four pixels a step in SSE2, the x86-64 baseline.
#include "engine/raster_span.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "engine/raster_span_simd.h"

namespace vintra::engine::raster {
namespace {

struct Sse2 {
    using R = __m128i;
    VINTRA_SPAN_OPS(_mm, si128)
    static constexpr int kPixels = 4;
    // Reads just n pixels, so the end of a row is not overrun; lanes from n up are zero. n must be
    // 0 to 4.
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
    // The mask holds one bit per byte, so 0xFFFF means the top bit is set in all 16 bytes.
    static bool all(R m) { return _mm_movemask_epi8(m) == 0xFFFF; }
    // SSE2 has no gather: four texels read one by one.
    struct Walker {
        const TexelWalk& t;
        // Unsigned, so stepping past 64 bits wraps instead of being signed overflow, and a
        // negative du or dv still steps backwards.
        uint64_t u, v;
        explicit Walker(const TexelWalk& walk) : t(walk), u(uint64_t(walk.u)), v(uint64_t(walk.v)) {}
        R next(int count) {
            alignas(16) uint32_t b[4] = {};
            for (int k = 0; k < count; ++k, u += uint64_t(t.du), v += uint64_t(t.dv)) b[k] = texel_at(t, u, v);
            return _mm_load_si128(reinterpret_cast<const R*>(b));
        }
    };
};

}  // namespace

const SpanKernels* sse2_span_kernels() { return &simd::Kernels<Sse2>::table; }

}  // namespace vintra::engine::raster
#else
namespace vintra::engine::raster {
// Built without SSE2 there is no table, so callers have to test for null.
const SpanKernels* sse2_span_kernels() { return nullptr; }
}  // namespace vintra::engine::raster
#endif
