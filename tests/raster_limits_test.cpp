// Draws with positions, scales and sizes far out of range, infinite or NaN
// (a runaway instance, a forged asset): each is defined, quick, and draws
// nothing or the part that lands on the surface. The sanitizer build runs
// these too.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>

#include "engine/raster.h"

namespace vintra::engine {
namespace {

// Finite, but arithmetic on it soon leaves the range of a float: kHuge - (-kHuge) is already
// infinity. The two below enter the arithmetic as they are, and a NaN makes every ordered
// comparison false, so a test for "outside" does not catch it.
constexpr float kHuge = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Red is the low byte: red 0x10, green 0x20, blue 0x40, alpha 255. The texels of frame() have no
// blue, so a texel that was drawn can't be mistaken for the background.
constexpr uint32_t kUnder = 0xFF402010;
constexpr int kW = 40, kH = 30;
// Source times one plus destination times zero: a pixel that is drawn holds exactly the texel or
// colour given, so the expected values below need no blending.
const Paint kCopy{{BlendFactor::One, BlendFactor::Zero}};

// Four by three, each texel its own opaque colour.
Image frame() {
    Image img{4, 3, {}};
    // Only the green term is shifted, as << binds tighter than |. Texel i has red 20i + 10 and
    // green 200 - 10i, from (10, 200) for the first to (230, 90) for the last. Rows follow one
    // another, so texel (u, v) is pixels[v * 4 + u], the index the expectations use.
    for (uint32_t i = 0; i < 12; ++i) img.pixels.push_back(0xFF000000u | (i * 20 + 10) | (200 - i * 10) << 8);
    return img;
}

FontAsset forged_font() {
    FontAsset f;
    // Two lines of this height already overflow an int.
    f.line_height = INT_MAX;
    f.image = frame();
    // Left edge plus width is INT_MIN + INT_MAX = -1 for "A"; for "B" it is 1 + INT_MAX, which
    // does not fit an int, so a cell has to be clipped without forming that sum in 32 bits.
    f.glyphs = {{'A', INT_MIN, 0, INT_MAX, 3, INT_MAX, INT_MIN},  // a cell that ends left of the image
                {'B', 1, 0, INT_MAX, INT_MAX, 2, 0}};               // one that runs past its right and bottom
    return f;
}

// Each case pairs a draw with a function giving the colour expected at every pixel, so a stray
// pixel anywhere on the surface fails it, as does a missing one. The lambdas hold the image and
// the font by reference, so both are declared before the table and outlive it.
TEST(RasterLimits, FarOutDrawsAreDefined) {
    const Image img = frame();
    const FontAsset font = forged_font();
    const uint32_t t00 = img.pixels[0];
    // Some shapes that would cover the whole surface are expected to draw nothing too: the filled
    // circle of radius kHuge and the turned sprite at scale kHuge. The unturned sprite at that
    // same scale does draw.
    auto nothing = [](int, int) { return kUnder; };
    struct Case {
        const char* what;
        std::function<void(Surface&)> draw;
        std::function<uint32_t(int, int)> expected;
    } cases[] = {
        {"sprite at the float limit", [&](Surface& s) { draw_image({&s}, img, 0, 0, kHuge, 5, 1, 1, 0, 0xFFFFFF, 1, kCopy); }, nothing},
        {"sprite at minus infinity", [&](Surface& s) { draw_image({&s}, img, 0, 0, -kInf, 5, 1, 1, 0, 0xFFFFFF, 1, kCopy); }, nothing},
        {"sprite at NaN", [&](Surface& s) { draw_image({&s}, img, 0, 0, 5, kNaN, 1, 1, 30, 0xFFFFFF, 1, kCopy); }, nothing},
        {"sprite with its origin at the limit", [&](Surface& s) { draw_image({&s}, img, -kHuge, 0, 5, 5, 1, 1, 45, 0xFFFFFF, 1, kCopy); }, nothing},
        {"sprite with an infinite scale", [&](Surface& s) { draw_image({&s}, img, 0, 0, 5, 5, kInf, 1, 0, 0xFFFFFF, 1, kCopy); }, nothing},
        {"turned sprite with a NaN scale", [&](Surface& s) { draw_image({&s}, img, 0, 0, 5, 5, 1, kNaN, 10, 0xFFFFFF, 1, kCopy); }, nothing},
        {"sprite a billionth of a pixel", [&](Surface& s) { draw_image({&s}, img, 0, 0, 5, 5, 1e-9f, 1e-9f, 0, 0xFFFFFF, 1, kCopy); }, nothing},
        {"turned sprite a trillionth of a pixel", [&](Surface& s) { draw_image({&s}, img, 2, 1, 5, 5, 1e-12f, 1e-30f, 33, 0xFFFFFF, 1, kCopy); }, nothing},
        {"turned sprite past 2^20 pixels", [&](Surface& s) { draw_image({&s}, img, 0, 0, 5, 5, kHuge, kHuge, 30, 0xFFFFFF, 1, kCopy); }, nothing},
        // Its first texel covers everything right of and below (10, 10).
        {"sprite scaled to the float limit", [&](Surface& s) { draw_image({&s}, img, 0, 0, 10, 10, kHuge, kHuge, 0, 0xFFFFFF, 1, kCopy); },
         [&](int x, int y) { return x >= 10 && y >= 10 ? t00 : kUnder; }},
        {"infinite angle draws unturned", [&](Surface& s) { draw_image({&s}, img, 0, 0, 3, 4, 1, 1, kInf, 0xFFFFFF, 1, kCopy); },
         [&](int x, int y) { return x >= 3 && x < 7 && y >= 4 && y < 7 ? img.pixels[(y - 4) * 4 + x - 3] : kUnder; }},
        {"view at the float limit", [&](Surface& s) { draw_image({&s, kHuge, 0}, img, 0, 0, 5, 5, 1, 1, 0, 0xFFFFFF, 1, kCopy); }, nothing},
        {"part from INT_MIN", [&](Surface& s) { draw_image_part({&s}, img, INT_MIN, 0, INT_MAX, 3, 0, 0, 0xFFFFFF, 1, kCopy); }, nothing},
        // The part's corner (-5, 1) at (0, 0): texel (0, 1) lands on (5, 0).
        {"part of INT_MAX texels", [&](Surface& s) { draw_image_part({&s}, img, -5, 1, INT_MAX, INT_MAX, 0, 0, 0xFFFFFF, 1, kCopy); },
         [&](int x, int y) { return x >= 5 && x < 9 && y < 2 ? img.pixels[(y + 1) * 4 + x - 5] : kUnder; }},
        {"rectangle over infinities", [&](Surface& s) { draw_rectangle({&s}, -kInf, -kInf, kInf, 5, false, 0xFFFFFF, 1, kCopy); },
         [&](int, int y) { return y <= 5 ? 0xFFFFFFFFu : kUnder; }},
        {"rectangle outline at the limits", [&](Surface& s) { draw_rectangle({&s}, -kHuge, -kHuge, kHuge, kHuge, true, 0xFFFFFF, 1, kCopy); }, nothing},
        {"rectangle at NaN", [&](Surface& s) { draw_rectangle({&s}, 0, 0, kNaN, 10, false, 0xFFFFFF, 1, kCopy); }, nothing},
        {"line between infinities", [&](Surface& s) { draw_line({&s}, -kInf, 10, kInf, 10, 0xFFFFFF, 1, kCopy); },
         [&](int, int y) { return y == 10 ? 0xFFFFFFFFu : kUnder; }},
        {"line to the limit", [&](Surface& s) { draw_line({&s}, 0, 0, kHuge, kHuge, 0xFFFFFF, 1, kCopy); },
         [&](int x, int y) { return x == y ? 0xFFFFFFFFu : kUnder; }},
        {"line to NaN", [&](Surface& s) { draw_line({&s}, 0, 0, kNaN, 5, 0xFFFFFF, 1, kCopy); }, nothing},
        {"circle past 2^20 pixels", [&](Surface& s) { draw_circle({&s}, 20, 15, kHuge, false, 64, 0xFFFFFF, 1, kCopy); }, nothing},
        {"circle at NaN", [&](Surface& s) { draw_circle({&s}, kNaN, 15, 5, true, 24, 0xFFFFFF, 1, kCopy); }, nothing},
        {"quad with an infinite corner", [&](Surface& s) {
             // Corners run top left, top right, bottom right, bottom left. Three of them are
             // finite and on the surface, but one infinite corner drops the whole quad.
             const float c[8] = {0, 0, kInf, 0, 20, 20, 0, 20};
             draw_image_quad({&s}, img, c, 1, kCopy); }, nothing},
        {"quad at the limits", [&](Surface& s) {
             // Every corner is finite, yet the width, 2 * kHuge, overflows a float. The quad
             // surrounds the surface and still draws nothing.
             const float c[8] = {-kHuge, -kHuge, kHuge, -kHuge, kHuge, kHuge, -kHuge, kHuge};
             draw_image_quad({&s}, img, c, 1, kCopy); }, nothing},
        {"text at NaN", [&](Surface& s) { draw_text({&s}, font, kNaN, 0, "BB", HAlign::Left, VAlign::Top, 0xFFFFFF, 0xFF, 0xFF00, 0xFF0000, 1, kCopy); }, nothing},
        {"text at the limit", [&](Surface& s) { draw_text({&s}, font, kHuge, 0, "BB", HAlign::Right, VAlign::Bottom, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1, kCopy); }, nothing},
        // "A" draws nothing and advances INT_MAX; "B"'s cell is the image from
        // texel column 1 on, at the pen.
        {"forged glyphs", [&](Surface& s) { draw_text({&s}, font, 2, 3, "B#A", HAlign::Left, VAlign::Top, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1, kCopy); },
         [&](int x, int y) { return x >= 2 && x < 5 && y >= 3 && y < 6 ? img.pixels[(y - 3) * 4 + x - 1] : kUnder; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new surface for each case, so no case sees pixels left by the one before.
        Surface s(kW, kH);
        // Colour and alpha go in separately; alpha 1 becomes the byte 255, which gives kUnder
        // back.
        s.clear(kUnder & 0xFFFFFF, 1);
        c.draw(s);
        // One count over the 1200 pixels, so a bad case reports once and not once per pixel.
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) wrong += s.pixel(x, y) != c.expected(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RasterLimits, SurfacesFarOut) {
    Surface src(6, 4);
    src.clear(0x00FF00, 1);
    // Each value serves first as the x position at natural size, then as the y position at twice
    // the size.
    for (float x : {kNaN, -kHuge, kHuge, -kInf}) {
        Surface s(kW, kH);
        s.clear(kUnder & 0xFFFFFF, 1);
        draw_surface({&s}, src, x, 0, 1, 1, 0xFFFFFF, 1, kCopy);
        draw_surface({&s}, src, 0, x, 2, 2, 0xFFFFFF, 1, kCopy);
        // A cleared surface keeps its tiles as single colours without pixels, so a count of zero
        // shows that neither draw made a tile allocate them. The pixel check below catches a draw
        // that recoloured a whole tile and left it uniform.
        EXPECT_EQ(s.materialised_tiles(), 0) << x;
        EXPECT_EQ(s.pixel(0, 0), kUnder) << x;
    }
    // Stretched to the float limit, the surface's first pixel covers all
    // right of and below (7, 7).
    Surface s(kW, kH);
    s.clear(kUnder & 0xFFFFFF, 1);
    // The source is a single colour, so the checks below show where the draw lands, not which
    // source pixel it read: column 6 is just left of the edge, (7, 7) is the first pixel inside
    // and (39, 29) the last of the surface.
    draw_surface({&s}, src, 7, 7, kHuge, kHuge, 0xFFFFFF, 1, kCopy);
    EXPECT_EQ(s.pixel(6, 20), kUnder);
    EXPECT_EQ(s.pixel(7, 7), 0xFF00FF00u);
    EXPECT_EQ(s.pixel(kW - 1, kH - 1), 0xFF00FF00u);
}

TEST(RasterLimits, TextSizesSaturate) {
    const FontAsset font = forged_font();
    // Four advances of INT_MAX must stop at INT_MAX and not wrap round to a negative width.
    EXPECT_EQ(text_width(font, "AAAA"), INT_MAX);
    // The width comes from the advances, 2 + 2, and not from the INT_MAX wide cell of "B".
    EXPECT_EQ(text_width(font, "BB"), 4);
    // Each # starts a new line, so this is three lines of INT_MAX.
    EXPECT_EQ(text_height(font, "A#A#A"), INT_MAX);
}

}  // namespace
}  // namespace vintra::engine
