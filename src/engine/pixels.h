// Whole pixels from positions of any size: a script's pointer, a forged
// asset block or an instance that ran away all reach the engine as numbers
// that may be huge, infinite or NaN.
#pragma once

#include <algorithm>
#include <cmath>

namespace vintra::engine {

// Whole-pixel values are held within +-2^30, so that the sum or difference
// of two of them, or one more or less, still fits an int.
inline constexpr double kPixelLimit = 1073741824.0;

// v within [-limit, limit], NaN as 0: every conversion of a position, scale
// or size to a whole number starts here.
inline double saturate(double v, double limit) {
    return v >= -limit ? (v <= limit ? v : limit) : v < -limit ? -limit : 0.0;
}

// v toward zero in whole pixels, saturated to +-kPixelLimit; NaN is 0.
// Callers floor or round first where that is the rule.
inline int pixel(double v) { return static_cast<int>(saturate(v, kPixelLimit)); }

// The cell that v (in cells) falls in among cells 0 to count - 1, the edge
// cells taking everything beyond them; NaN is cell 0.
inline int clamp_cell(float v, int count) {
    // max(0, NaN) is 0 in this order of the arguments.
    return static_cast<int>(std::min(std::max(0.0f, std::floor(v)), static_cast<float>(count - 1)));
}

}  // namespace vintra::engine
