// Tests that run through each build of the drawing layer's span routines.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/raster_span.h"

namespace vintra::engine {

// Tries the widest path first and takes a null from span_kernels as unavailable, so the order of
// the list matters. Tests call it to put the path back after forcing another.
inline raster::SpanPath widest_span_path() {
    using enum raster::SpanPath;
    for (raster::SpanPath path : {Avx2, Sse2})
        if (raster::span_kernels(path)) return path;
    return Scalar;
}

}  // namespace vintra::engine

namespace vintra::engine::raster {
// Must stay in the namespace of SpanPath, where GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(SpanPath path, std::ostream* os) {
    *os << (path == SpanPath::Scalar ? "scalar" : path == SpanPath::Sse2 ? "SSE2" : "AVX2");
}
}  // namespace vintra::engine::raster

namespace vintra::engine {

inline std::string span_path_name(const ::testing::TestParamInfo<raster::SpanPath>& info) {
    switch (info.param) {
        case raster::SpanPath::Scalar: return "Scalar";
        case raster::SpanPath::Sse2: return "Sse2";
        case raster::SpanPath::Avx2: return "Avx2";
    }
    return "Unknown";
}

}  // namespace vintra::engine

// Lists all three paths whatever the CPU, so a suite has to skip a path that force_span_path
// refuses. Use it inside vintra::engine, as its names are not fully qualified.
#define INSTANTIATE_SPAN_PATHS(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Paths, suite,                                                             \
                             ::testing::Values(raster::SpanPath::Scalar, raster::SpanPath::Sse2,       \
                                               raster::SpanPath::Avx2),                                \
                             span_path_name)
