// Whole pixels from positions of any size: a script's pointer, a forged
// asset block or an instance that ran away all reach the engine as numbers
// that may be huge, infinite or NaN.
#pragma once

namespace vintra::engine {

// Whole-pixel values are held within +-2^30, so that the sum or difference
// of two of them, or one more or less, still fits an int.
inline constexpr double kPixelLimit = 1073741824.0;

// v toward zero in whole pixels, saturated to +-kPixelLimit; NaN is 0.
// Callers floor or round first where that is the rule.
inline int pixel(double v) {
    if (!(v == v)) return 0;
    if (v >= kPixelLimit) return static_cast<int>(kPixelLimit);
    if (v <= -kPixelLimit) return -static_cast<int>(kPixelLimit);
    return static_cast<int>(v);
}

}  // namespace vintra::engine
