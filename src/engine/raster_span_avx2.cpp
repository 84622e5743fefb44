// The span routines eight pixels a step in AVX2, for CPUs that have it. This
// file alone is compiled with AVX2 on; it is only called once the CPU has
// been asked.
#include "engine/raster_span.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "engine/raster_span_simd.h"

namespace vintra::engine::raster {
namespace {

// Unpacking and packing work within each 128-bit half alike, so a pack of
// lo8 and hi8 puts the pixels back in their order.
struct Avx2 {
    using R = __m256i;
    VINTRA_SPAN_OPS(_mm256, si256)
    static constexpr int kPixels = 8;
    static R first(int n) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)); }
    static R load_n(const uint32_t* p, int n) { return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), first(n)); }
    static void store_n(uint32_t* p, R v, int n) { _mm256_maskstore_epi32(reinterpret_cast<int*>(p), first(n), v); }
    static bool all(R m) { return _mm256_movemask_epi8(m) == -1; }

    // Eight texels a step by gather. The coordinates step in 64-bit lanes,
    // pixels 0-3 in one register and 4-7 in the other; inside the image
    // their whole parts are below 2^31, as is each texel's index.
    struct Walker {
        const int* px;
        R u0, v0, u4, v4, stride;
        static R lanes(int64_t c, int64_t dc) {
            uint64_t a = uint64_t(c), d = uint64_t(dc);
            return _mm256_setr_epi64x(int64_t(a), int64_t(a + d), int64_t(a + 2 * d), int64_t(a + 3 * d));
        }
        explicit Walker(const TexelWalk& t)
            : px(reinterpret_cast<const int*>(t.px)), u0(lanes(t.u, t.du)), v0(lanes(t.v, t.dv)),
              u4(_mm256_set1_epi64x(int64_t(uint64_t(t.du) * 4))), v4(_mm256_set1_epi64x(int64_t(uint64_t(t.dv) * 4))),
              stride(_mm256_set1_epi32(t.w)) {}
        // The whole parts of two registers' lanes, as pixels 0 1 4 5 2 3 6 7.
        static R whole(R a, R b) {
            return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0xDD));
        }
        R next(int count) {
            R u1 = _mm256_add_epi64(u0, u4), v1 = _mm256_add_epi64(v0, v4);
            R index = _mm256_add_epi32(_mm256_mullo_epi32(whole(v0, v1), stride), whole(u0, u1));
            index = _mm256_permutevar8x32_epi32(index, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
            u0 = _mm256_add_epi64(u1, u4);
            v0 = _mm256_add_epi64(v1, v4);
            if (count == kPixels) return _mm256_i32gather_epi32(px, index, 4);
            return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), px, index, first(count), 4);
        }
    };
};

}  // namespace

const SpanKernels* avx2_span_kernels() { return &simd::Kernels<Avx2>::table; }

}  // namespace vintra::engine::raster
#else
namespace vintra::engine::raster {
const SpanKernels* avx2_span_kernels() { return nullptr; }
}  // namespace vintra::engine::raster
#endif
