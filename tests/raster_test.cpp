// The drawing layer: blend arithmetic, coverage rules, sprites, quads,
// circles, text and surfaces, checked pixel for pixel against the small PNGs
// in tests/data/raster/ and against values worked out by hand, through each
// build of the span routines.
//
// Goldens: after a deliberate change to what is drawn, run
//   VINTRA_REGEN_GOLDENS=1 ./vintra_tests --gtest_filter='*Raster*'
// which rewrites the PNGs instead of comparing; look at every changed image
// before committing it. The hand-computed pixels in each test still apply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "engine/png.h"
#include "engine/raster.h"
#include "raster_paths.h"

namespace vintra::engine {
namespace {

constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}
constexpr uint32_t colour(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

constexpr uint32_t kWhite = colour(255, 255, 255);
constexpr uint32_t kDark = colour(43, 42, 71);

// Pixels as "r,g,b,a" so a failure reads at a glance.
std::string text(uint32_t p) {
    return std::to_string(p & 255) + "," + std::to_string(p >> 8 & 255) + "," +
           std::to_string(p >> 16 & 255) + "," + std::to_string(p >> 24);
}
#define EXPECT_PIXEL(surface, x, y, expected) EXPECT_EQ(text((surface).pixel(x, y)), text(expected))

Paint paint(BlendMode mode = kBlendNormal) { return Paint{mode}; }

// An image from rows of characters, each character a pixel from the key.
Image picture(std::initializer_list<const char*> rows, const std::map<char, uint32_t>& key) {
    Image img;
    img.height = int(rows.size());
    img.width = int(std::strlen(*rows.begin()));
    for (const char* row : rows)
        for (int x = 0; x < img.width; ++x) img.pixels.push_back(key.at(row[x]));
    return img;
}

void expect_same(const Image& actual, const Image& expected, const std::string& what) {
    ASSERT_EQ(actual.width, expected.width) << what;
    ASSERT_EQ(actual.height, expected.height) << what;
    int wrong = 0;
    for (int i = 0; i < actual.width * actual.height; ++i) {
        if (actual.pixels[i] == expected.pixels[i]) continue;
        if (wrong++ == 0)
            ADD_FAILURE() << what << ": first difference at (" << i % actual.width << ", "
                          << i / actual.width << "): " << text(actual.pixels[i]) << " instead of "
                          << text(expected.pixels[i]);
    }
    EXPECT_EQ(wrong, 0) << what << ": pixels that differ";
}

void expect_golden(const Surface& s, const std::string& name) {
    const std::string path = std::string(VINTRA_TEST_DATA) + "/raster/" + name + ".png";
    if (std::getenv("VINTRA_REGEN_GOLDENS")) {
        write_png(path, s);
        return;
    }
    expect_same(s.to_image(), read_png(path), name);
}

// Every test of drawing runs through each build of the span routines this
// CPU has, so the goldens and the values by hand hold on all of them.
class RasterPath : public ::testing::TestWithParam<raster::SpanPath> {
protected:
    void SetUp() override {
        if (!raster::force_span_path(GetParam())) GTEST_SKIP() << "this CPU lacks it";
    }
    void TearDown() override { raster::force_span_path(widest_span_path()); }
};
using RasterBlend = RasterPath;
using RasterSprite = RasterPath;
using RasterQuad = RasterPath;
using RasterShape = RasterPath;
using RasterText = RasterPath;
using RasterSurface = RasterPath;

TEST_P(RasterBlend, FactorsByHand) {
    using enum BlendFactor;
    // Brown at alpha 0.5 over an opaque blue-grey, unless a case says otherwise.
    const uint32_t brown = rgba(200, 100, 50, 128);
    const uint32_t bg = rgba(20, 40, 60);
    struct Case {
        BlendMode mode;
        uint32_t src, dst, expected;
    } cases[] = {
        // r = round((200 * 128 + 20 * 127) / 255) = round(110.85); a = round((128 * 128 + 255 * 127) / 255)
        {kBlendNormal, brown, bg, rgba(110, 70, 55, 191)},
        // r = round((200 * 128 + 20 * 255) / 255) = round(120.39); b and a pass 255 and clamp
        {kBlendAdd, brown, bg, rgba(120, 90, 85, 255)},
        // r = round(20 * (255 - 200) / 255) = round(4.31); a = 255 * 127 / 255
        {kBlendSubtract, brown, bg, rgba(4, 24, 48, 127)},
        // screen: r = round((200 * 255 + 20 * 55) / 255) = round(204.31)
        {{One, InvSrcColour}, brown, bg, rgba(204, 124, 98, 255)},
        // multiply: r = round(200 * 20 / 255) = round(15.69); alpha uses the alphas
        {{DestColour, Zero}, brown, bg, rgba(16, 16, 12, 128)},
        // saturate: factor min(128, 255 - 200) = 55; r = round((200 * 55 + 20 * 255) / 255)
        {{SrcAlphaSat, One}, brown, rgba(20, 40, 60, 200), rgba(63, 62, 71, 255)},
        // the lighting's dark pool, dark at alpha 0.5 cut from opaque dark:
        // r = round(43 * 212 / 255) = round(35.75), a = round(255 * 127 / 255)
        {kBlendSubtract, rgba(43, 42, 71, 128), rgba(43, 42, 71), rgba(36, 35, 51, 127)},
    };
    for (const Case& c : cases) EXPECT_EQ(text(blend_pixel(c.src, c.dst, c.mode)), text(c.expected));
    EXPECT_EQ(alpha_byte(0.5f), 128u);
    EXPECT_EQ(alpha_byte(0.9f), 230u);
    EXPECT_EQ(alpha_byte(-1.0f), 0u);
}

// Every span loop, tint and alpha included, gives blend_pixel's bytes.
TEST_P(RasterBlend, FastPathsMatchTheReference) {
    using enum BlendFactor;
    std::mt19937 rng(7);
    auto random_pixel = [&] {
        uint32_t a = rng() % 4 == 0 ? (rng() % 2) * 255 : rng() % 256;
        return (rng() & 0xFFFFFF) | a << 24;
    };
    Image frame{64, 1, {}};
    for (int i = 0; i < 64; ++i) frame.pixels.push_back(random_pixel());
    Image under{64, 4, {}};
    for (int i = 0; i < 64 * 4; ++i) under.pixels.push_back(random_pixel());
    const uint32_t tint = colour(180, 90, 255);
    const BlendMode modes[] = {kBlendNormal, kBlendAdd, kBlendSubtract, {One, InvSrcColour},
                               {DestColour, InvSrcAlpha}, {SrcAlphaSat, InvDestColour}};
    auto mul = [](uint32_t a, uint32_t b) { return (a * b + 127) / 255; };
    for (BlendMode mode : modes) {
        Surface s = Surface::from_image(under);
        draw_image({&s}, frame, 0, 0, 0, 0, 1, 1, 0, kWhite, 1, paint(mode));          // row 0: as is
        draw_image({&s}, frame, 0, 0, 0, 1, 1, 1, 0, tint, 0.6f, paint(mode));         // row 1: shaded
        draw_rectangle({&s}, 0, 2, 63, 2, false, tint, 0.6f, paint(mode));             // row 2: a fill
        draw_image({&s}, frame, 0, 0, 0, 3, 1, 1, 0, kWhite, 0.6f, paint(mode));       // row 3: alpha only
        for (int x = 0; x < 64; ++x) {
            uint32_t t = frame.pixels[x];
            uint32_t shaded = mul(t & 255, 180) | mul(t >> 8 & 255, 90) << 8 | mul(t >> 16 & 255, 255) << 16 |
                              mul(t >> 24, 153) << 24;
            ASSERT_EQ(s.pixel(x, 0), blend_pixel(t, under.pixels[x], mode)) << x;
            ASSERT_EQ(s.pixel(x, 1), blend_pixel(shaded, under.pixels[64 + x], mode)) << x;
            ASSERT_EQ(s.pixel(x, 2), blend_pixel(tint | 153u << 24, under.pixels[128 + x], mode)) << x;
            ASSERT_EQ(s.pixel(x, 3), blend_pixel((t & 0xFFFFFF) | mul(t >> 24, 153) << 24,
                                                 under.pixels[192 + x], mode)) << x;
        }
    }
}

// The normal blend, which the game uses most, for every source byte and
// alpha over destination bytes from 0 to 255 in steps of 16.
TEST_P(RasterBlend, NormalBlendExactForEverySourceAndAlpha) {
    Image under{256, 17, {}};
    for (uint32_t y = 0; y < 17; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
            uint32_t d = std::min(255u, 16 * y);
            under.pixels.push_back(rgba(d, 255 - d, x, d));
        }
    Image row{256, 1, {}};
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        row.pixels.clear();
        for (uint32_t x = 0; x < 256; ++x) row.pixels.push_back(rgba(x, x / 3, 255 - x, alpha));
        Surface s = Surface::from_image(under);
        draw_image({&s}, row, 0, 0, 0, 0, 1, 17, 0, kWhite, 1, paint());
        Image got = s.to_image();
        for (int i = 0; i < 256 * 17; ++i)
            if (got.pixels[i] != blend_pixel(row.pixels[i % 256], under.pixels[i], kBlendNormal))
                FAIL() << "alpha " << alpha << " at " << i % 256 << "," << i / 256 << ": " << text(got.pixels[i]);
    }
}

// The background bands of the blend scenes: (20,40,60) opaque, near white,
// transparent, and pink at half alpha; the sprite half brown, half blue.
Surface blend_scene(BlendMode mode) {
    const char* band = "aaaabbbbccccdddd";
    Surface tall = Surface::from_image(picture({band, band, band, band, band, band, band, band},
                                               {{'a', rgba(20, 40, 60)}, {'b', rgba(250, 250, 250)},
                                                {'c', 0}, {'d', rgba(233, 105, 152, 128)}}));
    Image sprite = picture({".bbbbbbggggg",
                            "bbbbbbgggggg",
                            "bbbbbbgggggg",
                            "bbbbbbgggggg",
                            "bbbbbbgggggg",
                            "bbbbbbggggg."},
                           {{'.', 0}, {'b', rgba(200, 100, 50)}, {'g', rgba(157, 204, 232, 128)}});
    draw_image({&tall}, sprite, 0, 0, 2, 1, 1, 1, 0, kWhite, 0.5f, paint(mode));
    return tall;
}

TEST_P(RasterBlend, ModesOverBands) {
    using enum BlendFactor;
    struct Case {
        const char* golden;
        BlendMode mode;
        uint32_t at_2_2;  // brown at alpha 0.5 over (20,40,60): the values of FactorsByHand
    } cases[] = {
        {"blend_normal", kBlendNormal, rgba(110, 70, 55, 191)},
        {"blend_add", kBlendAdd, rgba(120, 90, 85, 255)},
        {"blend_subtract", kBlendSubtract, rgba(4, 24, 48, 127)},
        {"blend_screen", {One, InvSrcColour}, rgba(204, 124, 98, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        Surface s = blend_scene(c.mode);
        EXPECT_PIXEL(s, 2, 2, c.at_2_2);
        EXPECT_PIXEL(s, 2, 1, rgba(20, 40, 60));  // the sprite's transparent corner
        EXPECT_PIXEL(s, 2, 0, rgba(20, 40, 60));  // above the sprite
        expect_golden(s, c.golden);
    }
    // Normal blend onto transparent, blue at 128 x 0.5 = alpha 64 (round(64.25)):
    // r = round(157 * 64 / 255) = round(39.4), a = round(64 * 64 / 255) = round(16.06).
    EXPECT_PIXEL(blend_scene(kBlendNormal), 9, 3, rgba(39, 51, 58, 16));
}

TEST_P(RasterSprite, UnscaledCopiesPixelForPixel) {
    std::mt19937 rng(3);
    Image frame{7, 5, {}};
    for (int i = 0; i < 35; ++i) frame.pixels.push_back(rng());
    Surface s(20, 20);
    const Paint copy = paint({BlendFactor::One, BlendFactor::Zero});
    // Origin (2, 1) at room (10, 7), with the view at (3, 2): frame (0, 0) lands on pixel (5, 4).
    draw_image({&s, 3, 2}, frame, 2, 1, 10, 7, 1, 1, 0, kWhite, 1, copy);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 5 && x < 12 && y >= 4 && y < 9;
            ASSERT_EQ(s.pixel(x, y), inside ? frame.pixels[(y - 4) * 7 + (x - 5)] : 0u) << x << "," << y;
        }
    // A fractional position moves the copy to the pixels whose centres it covers.
    Surface t(20, 20);
    draw_image({&t}, frame, 0, 0, 5.3f, 4.6f, 1, 1, 0, kWhite, 1, copy);
    EXPECT_EQ(t.pixel(5, 5), frame.pixels[0]);
    EXPECT_EQ(t.pixel(11, 9), frame.pixels[34]);
    EXPECT_EQ(t.pixel(5, 4), 0u);
    // At (5.5, 4.5) the left and top edges run through pixel centres, which
    // are inside; the right and bottom edges through centres outside.
    Surface u(20, 20);
    draw_image({&u}, frame, 0, 0, 5.5f, 4.5f, 1, 1, 0, kWhite, 1, copy);
    EXPECT_EQ(u.pixel(5, 4), frame.pixels[0]);
    EXPECT_EQ(u.pixel(11, 8), frame.pixels[34]);
    EXPECT_EQ(u.pixel(12, 4), 0u);
    EXPECT_EQ(u.pixel(5, 9), 0u);
}

TEST_P(RasterSprite, RotationAndMirrorsAboutTheOrigin) {
    // Six by four, every texel its own colour; origin (1, 1) at (8, 8).
    Image frame;
    frame.width = 6;
    frame.height = 4;
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 6; ++u) frame.pixels.push_back(rgba(40 * u + 30, 60 * v + 40, 200));
    auto texel = [&](int u, int v) { return frame.pixels[v * 6 + u]; };
    struct Case {
        const char* golden;
        float xscale, yscale, angle;
        // Where texels (0, 0) and (5, 3) land, worked out from the rotation.
        int x00, y00, x53, y53;
    } cases[] = {
        // 90 degrees counter-clockwise: local (lx, ly) goes to (ly, -lx), texel (u, v) to (7 + v, 8 - u)
        {"sprite_rot90", 1, 1, 90, 7, 8, 10, 3},
        // mirrored in x: texel (u, v) to (8 - u, 7 + v)
        {"sprite_mirror_x", -1, 1, 0, 8, 7, 3, 10},
        // mirrored in y: texel (u, v) to (7 + u, 8 - v)
        {"sprite_mirror_y", 1, -1, 0, 7, 8, 12, 5},
        // a half turn equals both mirrors
        {"sprite_rot180", 1, 1, 180, 8, 8, 3, 5},
        // 30 degrees at twice the size; corners checked below
        {"sprite_rot30_x2", 2, 2, 30, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        Surface s(20, 20);
        s.clear(kDark, 1);
        draw_image({&s}, frame, 1, 1, 8, 8, c.xscale, c.yscale, c.angle, kWhite, 1, paint());
        if (c.x00 >= 0) {
            EXPECT_PIXEL(s, c.x00, c.y00, texel(0, 0));
            EXPECT_PIXEL(s, c.x53, c.y53, texel(5, 3));
        }
        expect_golden(s, c.golden);
    }
    // At 30 degrees and scale 2 the origin's texel (1, 1) covers the pixels
    // around (8, 8), and texel (5, 0), whose local centre (9, -1) rotates to
    // (9 cos 30 - sin 30, -9 sin 30 - cos 30) = (7.29, -5.37), lies up and right.
    Surface s(20, 20);
    draw_image({&s}, frame, 1, 1, 8, 8, 2, 2, 30, kWhite, 1, paint());
    EXPECT_PIXEL(s, 8, 8, texel(1, 1));
    EXPECT_PIXEL(s, 15, 2, texel(5, 0));
}

TEST_P(RasterSprite, FogGivesASilhouette) {
    Image sprite = picture({".rr.",
                            "rggr",
                            "rhhr",
                            ".rr."},
                           {{'.', 0}, {'r', rgba(233, 105, 152)}, {'g', rgba(147, 200, 88)},
                            {'h', rgba(10, 20, 30, 100)}});
    Surface s(8, 6);
    s.clear(colour(253, 213, 209), 1);
    Paint fog{kBlendNormal, true, colour(121, 177, 105)};
    draw_image({&s}, sprite, 0, 0, 2, 1, 1, 1, 0, colour(255, 0, 0), 1, fog);
    EXPECT_PIXEL(s, 3, 1, rgba(121, 177, 105));  // opaque texels: the fog colour whatever their own or the tint
    EXPECT_PIXEL(s, 3, 2, rgba(121, 177, 105));
    EXPECT_PIXEL(s, 2, 1, rgba(253, 213, 209));  // transparent ones leave the floor
    // alpha 100: r = round((121 * 100 + 253 * 155) / 255) = round(201.24),
    // a = round((100 * 100 + 255 * 155) / 255) = round(194.2)
    EXPECT_PIXEL(s, 3, 3, rgba(201, 199, 168, 194));
    expect_golden(s, "fog_silhouette");
}

// Turned sprites where rounding decides: angles a hair from 0, 45 and 90
// degrees, mirrors, scales from a thousandth to thousands, fractional
// positions and origins, many cut by an edge of their 40 x 40 cell. Every
// texel differs, so a pixel at a sprite's rim that takes its neighbour's
// texel shows.
TEST_P(RasterSprite, TurnedAtAwkwardAnglesAndScales) {
    Image frame{32, 24, {}};
    for (int v = 0; v < 24; ++v)
        for (int u = 0; u < 32; ++u) frame.pixels.push_back(rgba(8 * u + 3, 10 * v + 7, 255 - 7 * u, u == 5 ? 140 : 255));
    std::mt19937 rng(7);
    auto pick = [&](std::initializer_list<float> values) { return *(values.begin() + rng() % values.size()); };
    constexpr int kCell = 40, kCols = 10, kRows = 6;
    Image table{kCell * kCols, kCell * kRows, std::vector<uint32_t>(kCell * kCols * kCell * kRows)};
    for (int c = 0; c < kCols * kRows; ++c) {
        Surface s(kCell, kCell);
        s.clear(kDark, 1);
        // Two as the game turns its sprites (whole pixels and degrees, the
        // origin at the centre), then four awkward ones.
        for (int k = 0; k < 2; ++k)
            draw_image({&s}, frame, 16, 12, float(rng() % 40), float(rng() % 40), 1.5f, -1.5f, float(rng() % 360),
                       kWhite, 1, paint());
        for (int k = 0; k < 4; ++k) {
            const float angle = pick({1e-4f, -1e-4f, 0.01f, 45, 44.999f, 45.001f, 90, 89.9999f, 90.0001f, 180.0002f,
                                      269.999f, 359.9999f, 30, -77.25f, 46, 134, 136, 224, 316}) +
                                (rng() % 2 ? float(rng() % 360) : 0);
            const float scale = pick({1, 1.5f, 1.5f, -1.5f, 2.25f, 3.3f, 0.37f, 0.0625f, 1e-3f, 3000});
            const float xscale = scale * pick({1, -1}), yscale = scale * pick({1, -1, -1, 1.25f, -0.8f});
            const float x = float(int(rng() % 60) - 10) + pick({0, 0.5f, 0.001f * float(rng() % 1000)});
            const float y = float(int(rng() % 60) - 10) + pick({0, 0.5f, 0.001f * float(rng() % 1000)});
            const float xorigin = pick({0, 7.5f, 16, 32}), yorigin = pick({0, 5.5f, 12, 24});
            draw_image({&s}, frame, xorigin, yorigin, x, y, xscale, yscale, angle,
                       pick({kWhite, colour(200, 230, 255)}), pick({1, 0.8f}), paint());
        }
        const Image cell = s.to_image();
        for (int row = 0; row < kCell; ++row)
            std::copy_n(&cell.pixels[size_t(row) * kCell], kCell,
                        &table.pixels[size_t((c / kCols) * kCell + row) * table.width + (c % kCols) * kCell]);
    }
    expect_golden(Surface::from_image(table), "sprite_turned_table");
}

// Corners of a 4 x 4 frame: red, green, blue and yellow texels.
Image corner_frame() {
    return picture({"RwwG",
                    "wkkw",
                    "wkkw",
                    "YwwB"},
                   {{'R', rgba(255, 0, 0)}, {'G', rgba(0, 255, 0)}, {'B', rgba(0, 0, 255)},
                    {'Y', rgba(255, 255, 0)}, {'w', rgba(255, 255, 255)}, {'k', rgba(0, 0, 0)}});
}

TEST_P(RasterQuad, SkewedQuadMapsTheCorners) {
    Surface s(32, 32);
    s.clear(kDark, 1);
    // A tapered, leaning quad: top edge 8 wide at y 2, bottom 24 wide at y 30.
    const float corners[8] = {10, 2, 18, 2, 28, 30, 4, 30};
    draw_image_quad({&s}, corner_frame(), corners, 1, paint());
    EXPECT_PIXEL(s, 10, 2, rgba(255, 0, 0));
    EXPECT_PIXEL(s, 17, 2, rgba(0, 255, 0));
    EXPECT_PIXEL(s, 27, 29, rgba(0, 0, 255));
    EXPECT_PIXEL(s, 4, 29, rgba(255, 255, 0));
    EXPECT_PIXEL(s, 9, 2, rgba(43, 42, 71));   // left of the top edge
    EXPECT_PIXEL(s, 16, 30, rgba(43, 42, 71)); // below the bottom edge
    // The projective map puts the frame's rows at y(t) = (8t + 2) / (1 - 2t / 3):
    // the black middle (t from 0.25 to 0.75) spans y 4.8 to 16, where a
    // bilinear or per-triangle stretch would put it at y 9 to 23.
    EXPECT_PIXEL(s, 15, 6, rgba(0, 0, 0));
    EXPECT_PIXEL(s, 15, 10, rgba(0, 0, 0));
    EXPECT_PIXEL(s, 15, 18, rgba(255, 255, 255));
    expect_golden(s, "quad_skewed");
}

// Added at a quarter alpha, a pixel covered twice would show 128, a gap 0.
// The corners sit on pixel centres, so the shared edge x = 20.5, both
// diagonals and the outer edges pass exactly through rows of centres.
TEST_P(RasterQuad, SharedEdgesCoverEachPixelOnce) {
    Image white{1, 1, {rgba(255, 255, 255)}};
    Surface parts(44, 40), whole(44, 40);
    // (20.5, 32.5) halves the bottom edge, so the two quads make the third.
    const float left[8] = {2.5f, 2.5f, 20.5f, 2.5f, 20.5f, 32.5f, 0.5f, 30.5f};
    const float right[8] = {20.5f, 2.5f, 38.5f, 2.5f, 40.5f, 34.5f, 20.5f, 32.5f};
    const float one[8] = {2.5f, 2.5f, 38.5f, 2.5f, 40.5f, 34.5f, 0.5f, 30.5f};
    const Paint add = paint(kBlendAdd);
    draw_image_quad({&parts}, white, left, 0.25f, add);
    draw_image_quad({&parts}, white, right, 0.25f, add);
    draw_image_quad({&whole}, white, one, 0.25f, add);
    int covered = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 44; ++x) {
            uint32_t p = parts.pixel(x, y);
            ASSERT_TRUE(p == 0 || p == rgba(64, 64, 64, 16)) << text(p) << " at " << x << "," << y;
            covered += p != 0;
        }
    EXPECT_GT(covered, 1000);
    expect_same(parts.to_image(), whole.to_image(), "two quads against the one they make");
    // Centres on the top edge (row 2) and on a left edge are inside, on a
    // right edge outside: (2, 2) and (20, 2) are drawn, (38, 2) is not.
    EXPECT_NE(whole.pixel(2, 2), 0u);
    EXPECT_NE(parts.pixel(20, 2), 0u);
    EXPECT_EQ(whole.pixel(38, 2), 0u);
    EXPECT_EQ(whole.pixel(2, 1), 0u);
}

TEST_P(RasterShape, RectanglesIncludeBothCorners) {
    Surface s(10, 8);
    draw_rectangle({&s}, 6, 4, 2, 1, false, kWhite, 1, paint());  // corners in either order
    draw_rectangle({&s, 1, 0}, 1, 6, 8, 6, true, colour(255, 0, 0), 1, paint());  // one row: just that row
    Surface o(10, 8);
    draw_rectangle({&o}, 1, 1, 6, 5, true, kWhite, 0.5f, paint(kBlendAdd));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            bool fill = x >= 2 && x <= 6 && y >= 1 && y <= 4;
            bool row = y == 6 && x <= 7;
            EXPECT_EQ(s.pixel(x, y), fill ? rgba(255, 255, 255) : row ? rgba(255, 0, 0) : 0u) << x << "," << y;
            bool border = ((x == 1 || x == 6) && y >= 1 && y <= 5) || ((y == 1 || y == 5) && x >= 1 && x <= 6);
            // Each border pixel added once: round(255 * 128 / 255) = 128, alpha round(128 * 128 / 255) = 64.
            EXPECT_EQ(o.pixel(x, y), border ? rgba(128, 128, 128, 64) : 0u) << x << "," << y;
        }
}

TEST_P(RasterShape, LinesIncludeBothEnds) {
    Surface s(12, 8);
    draw_line({&s}, 1.5f, 1.2f, 10.9f, 4.0f, kWhite, 1, paint());
    // 9 steps along x from (1, 1) to (10, 4), y rounded half up: 1 + round(3k / 9).
    const int ys[] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) lit += s.pixel(x, y) != 0;
    EXPECT_EQ(lit, 10);
    for (int k = 0; k < 10; ++k) EXPECT_PIXEL(s, 1 + k, ys[k], rgba(255, 255, 255)) << k;
    draw_line({&s}, 3, 7, 3, 7, colour(255, 0, 0), 1, paint());  // a point is one pixel
    EXPECT_PIXEL(s, 3, 7, rgba(255, 0, 0));
}

TEST_P(RasterShape, Circles) {
    for (int precision : {24, 64}) {
        SCOPED_TRACE(precision);
        Surface s(40, 40);
        s.clear(kDark, 1);
        draw_circle({&s}, 20, 20, 15, false, precision, colour(253, 213, 209), 1, paint());
        draw_circle({&s}, 20, 20, 18, true, precision, colour(233, 105, 152), 1, paint());
        // The corners at 0, 90, 180 and 270 degrees are (35, 20), (20, 35), (5, 20), (20, 5).
        EXPECT_PIXEL(s, 34, 20, rgba(253, 213, 209));
        EXPECT_PIXEL(s, 20, 5, rgba(253, 213, 209));
        EXPECT_PIXEL(s, 5, 19, rgba(253, 213, 209));
        EXPECT_PIXEL(s, 35, 20, rgba(43, 42, 71));
        EXPECT_PIXEL(s, 20, 4, rgba(43, 42, 71));
        EXPECT_PIXEL(s, 38, 20, rgba(233, 105, 152));  // the outline's corner pixel at (38, 20)
        // No centre lies on an edge, so the fill is mirror-symmetric about x = 20 and y = 20.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x) {
                bool in = s.pixel(x, y) == rgba(253, 213, 209);
                ASSERT_EQ(in, s.pixel(39 - x, y) == rgba(253, 213, 209)) << x << "," << y;
                ASSERT_EQ(in, s.pixel(x, 39 - y) == rgba(253, 213, 209)) << x << "," << y;
            }
        expect_golden(s, "circle_" + std::to_string(precision));

        // The loop draws each corner pixel once: added, nothing shows twice.
        Surface loop(40, 40);
        draw_circle({&loop}, 20, 20, 18, true, precision, kWhite, 0.25f, paint(kBlendAdd));
        int lit = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                uint32_t p = loop.pixel(x, y);
                ASSERT_TRUE(p == 0 || p == rgba(64, 64, 64, 16)) << text(p) << " at " << x << "," << y;
                lit += p != 0;
            }
        EXPECT_GT(lit, 90);
    }
}

// A font of three 3 x 5 glyphs and a space: "A" and "B" advance 4, "i" and
// the space 2; lines 6 apart.
FontAsset tiny_font() {
    FontAsset f;
    f.line_height = 6;
    f.image = picture({".#.##.#",
                       "#.##.#.",
                       "#####.#",
                       "#.##.##",
                       "#.###.#"},
                      {{'.', 0}, {'#', rgba(255, 255, 255)}});
    f.glyphs = {{' ', 0, 0, 0, 0, 2, 0}, {'A', 0, 0, 3, 5, 4, 0}, {'B', 3, 0, 3, 5, 4, 0},
                {'i', 6, 0, 1, 5, 2, 0}};
    return f;
}

TEST_P(RasterText, AlignedLinesAndCornerColours) {
    const FontAsset font = tiny_font();
    EXPECT_EQ(text_width(font, "AB#i"), 8);
    EXPECT_EQ(text_height(font, "AB#i"), 12);
    EXPECT_EQ(text_width(font, "A i"), 8);
    EXPECT_EQ(text_height(font, ""), 6);
    EXPECT_EQ(text_width(font, "A\xE1\xBA\xA9"), 4);  // a glyph the font lacks takes no room

    Surface s(48, 40);
    s.clear(kDark, 1);
    const uint32_t light = colour(253, 213, 209), green = colour(147, 200, 88);
    draw_text({&s}, font, 1, 1, "AB#i", HAlign::Left, VAlign::Top, kWhite, kWhite, kWhite, kWhite, 1, paint());
    draw_text({&s}, font, 24, 20, "AB#i", HAlign::Center, VAlign::Middle, light, light, light, light, 1, paint());
    draw_text({&s}, font, 47, 39, "AB#i", HAlign::Right, VAlign::Bottom, green, green, green, green, 1, paint());
    draw_text({&s}, font, 1, 30, "AB", HAlign::Left, VAlign::Top, colour(255, 0, 0), colour(0, 255, 0),
              colour(0, 0, 255), kWhite, 1, paint());
    // Left, top: "A" from x 1, "i" on the second line at y 7.
    EXPECT_PIXEL(s, 2, 1, rgba(255, 255, 255));
    EXPECT_PIXEL(s, 1, 1, rgba(43, 42, 71));
    EXPECT_PIXEL(s, 1, 7, rgba(255, 255, 255));
    EXPECT_PIXEL(s, 1, 8, rgba(43, 42, 71));
    // Centred: the 8-wide first line from 24 - 4, the block's 12 rows from 20 - 6; "i" from 24 - 1.
    EXPECT_PIXEL(s, 21, 14, rgba(253, 213, 209));
    EXPECT_PIXEL(s, 20, 14, rgba(43, 42, 71));
    EXPECT_PIXEL(s, 23, 20, rgba(253, 213, 209));
    // Right, bottom: the first line from 47 - 8 and 39 - 12; "i" from 47 - 2 at 33.
    EXPECT_PIXEL(s, 40, 27, rgba(147, 200, 88));
    EXPECT_PIXEL(s, 45, 33, rgba(147, 200, 88));
    EXPECT_PIXEL(s, 45, 32, rgba(43, 42, 71));
    // Corner colours over the 8 x 6 block at (1, 30): the centre of pixel (2, 30)
    // lies 0.1875 across and 0.0833 down; red = 255 - 255 * 0.1875 = 207.19,
    // green = 47.81 + (207.19 - 47.81) * 0.0833 = 61.09, blue = 255 * 0.0833 = 21.25.
    EXPECT_PIXEL(s, 2, 30, rgba(207, 61, 21));
    expect_golden(s, "text_aligned");
}

// A room-sized light layer: darkness with pools cut out under subtraction.
Surface light_layer(int w, int h) {
    Surface s(w, h);
    s.clear(kDark, 0);
    draw_rectangle({&s}, 0, 0, float(w), float(h), false, kDark, 1, paint());
    draw_circle({&s}, 150, 100, 70, false, 64, kDark, 0.5f, paint(kBlendSubtract));
    draw_circle({&s}, 120, 90, 30, false, 48, kWhite, 1, paint(kBlendSubtract));
    return s;
}

TEST_P(RasterSurface, DrawnAtAnAlpha) {
    Surface src(12, 10);
    src.clear(kWhite, 0);
    draw_rectangle({&src}, 0, 0, 11, 9, false, colour(157, 204, 232), 1, paint());
    draw_circle({&src}, 6, 5, 4, false, 24, colour(233, 105, 152), 1, paint());
    Surface s(20, 16);
    s.clear(kDark, 1);
    draw_surface({&s, 1, 2}, src, 5, 5, 1, 1, kWhite, 0.5f, paint());
    // At (4, 3): blue at alpha 128 over dark: r = round((157 * 128 + 43 * 127) / 255) = round(100.21).
    // g = round((204 * 128 + 42 * 127) / 255) = round(123.32), b = round(151.82),
    // a = round((128 * 128 + 255 * 127) / 255) = round(191.25).
    EXPECT_PIXEL(s, 4, 3, rgba(100, 123, 152, 191));
    EXPECT_PIXEL(s, 3, 3, rgba(43, 42, 71));
    EXPECT_PIXEL(s, 15, 12, rgba(100, 123, 152, 191));
    EXPECT_PIXEL(s, 16, 12, rgba(43, 42, 71));
    expect_golden(s, "surface_alpha");
    // Stretched to twice the size, each source pixel covers two by two.
    Surface big(24, 20);
    draw_surface({&big}, src, 0, 0, 2, 2, kWhite, 1, paint({BlendFactor::One, BlendFactor::Zero}));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(big.pixel(x, y), src.pixel(x / 2, y / 2)) << x << "," << y;
}

// Uniform tiles drawn as constants give the pixels of the same surface fully
// materialised, and a uniform result keeps the tile without pixels.
TEST_P(RasterSurface, UniformTilesMatchMaterialisedOnes) {
    const Surface light = light_layer(300, 200);
    // Of its 5 x 4 tiles only those a pool's edge crosses hold pixels: the
    // big pool (x 80..220, y 30..170) touches 3 x 3 tiles and covers the
    // middle one whole, which stays uniform until the small pool cuts into it.
    EXPECT_EQ(light.materialised_tiles(), 9);
    EXPECT_PIXEL(light, 5, 5, rgba(43, 42, 71));
    EXPECT_PIXEL(light, 150, 60, rgba(36, 35, 51, 127));  // the dark pool of FactorsByHand
    EXPECT_PIXEL(light, 120, 90, 0u);                     // white at alpha 1 clears everything
    const Surface slow = Surface::from_image(light.to_image());

    Image floor_img{260, 150, {}};
    for (int i = 0; i < 260 * 150; ++i) floor_img.pixels.push_back(rgba(i % 251, i / 260, 90));
    struct Case {
        float x, y, alpha;
        BlendMode mode;
    } cases[] = {{0, 0, 0.9f, kBlendNormal}, {-37, -21, 0.9f, kBlendNormal}, {64, 64, 1, kBlendNormal},
                 {-70, -30, 0.6f, kBlendAdd}, {-5, -64, 1, kBlendSubtract}};
    for (const Case& c : cases) {
        for (bool cleared_floor : {false, true}) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (cleared_floor ? " cleared" : ""));
            Surface a = cleared_floor ? Surface(260, 150) : Surface::from_image(floor_img);
            if (cleared_floor) a.clear(colour(93, 69, 125), 1);
            Surface b = Surface::from_image(a.to_image());
            draw_surface({&a}, light, c.x, c.y, 1, 1, kWhite, c.alpha, paint(c.mode));
            draw_surface({&b}, slow, c.x, c.y, 1, 1, kWhite, c.alpha, paint(c.mode));
            expect_same(a.to_image(), b.to_image(), "uniform against materialised");
        }
    }
    // A cleared surface over a cleared one it covers stays all uniform.
    Surface dark(400, 300), under(300, 200);
    dark.clear(kDark, 1);
    under.clear(colour(93, 69, 125), 1);
    draw_surface({&under}, dark, -17, -33, 1, 1, kWhite, 0.9f, paint());
    EXPECT_EQ(under.materialised_tiles(), 0);
    // dark at alpha 230 over purple: r = round((43 * 230 + 93 * 25) / 255) = round(47.9),
    // a = round((230 * 230 + 255 * 25) / 255) = round(232.45)
    EXPECT_PIXEL(under, 0, 0, rgba(48, 45, 76, 232));
    EXPECT_PIXEL(under, 299, 199, rgba(48, 45, 76, 232));
}

// A surface drawn onto itself reads what it held before the draw.
TEST_P(RasterSurface, OntoItself) {
    Surface s = light_layer(200, 150);
    Surface copy = s;
    Surface expected = s;
    draw_surface({&expected}, copy, 6, 0, 1, 1, colour(255, 0, 0), 0.25f, paint({BlendFactor::One, BlendFactor::InvSrcColour}));
    draw_surface({&s}, s, 6, 0, 1, 1, colour(255, 0, 0), 0.25f, paint({BlendFactor::One, BlendFactor::InvSrcColour}));
    expect_same(s.to_image(), expected.to_image(), "self draw");
}

// A copy onto a surface of the same size reuses its memory: what it held
// before, in tiles the copied surface has uniform or materialised, never shows.
TEST_P(RasterSurface, CopyOntoASurfaceOfTheSameSize) {
    const Surface light = light_layer(300, 200);
    Surface reused = Surface::from_image(Image{300, 200, std::vector<uint32_t>(300 * 200, rgba(255, 0, 0))});
    reused = light;
    EXPECT_EQ(reused.materialised_tiles(), light.materialised_tiles());
    expect_same(reused.to_image(), light.to_image(), "copy over a materialised surface");
    Surface cleared(300, 200);
    cleared.clear(kDark, 1);
    reused = cleared;
    EXPECT_EQ(reused.materialised_tiles(), 0);
    expect_same(reused.to_image(), cleared.to_image(), "copy of a cleared surface");
    Image into{1, 1, {0}};
    light.to_image(into);
    expect_same(into, light.to_image(), "into an image of another size");
}

TEST(RasterPng, RoundTripAndErrors) {
    Image img{3, 2, {rgba(1, 2, 3, 4), rgba(250, 0, 7), 0, rgba(9, 9, 9, 128), rgba(0, 255, 0), rgba(5, 6, 7, 8)}};
    std::vector<uint8_t> bytes = encode_png(img);
    Image back = decode_png(bytes.data(), bytes.size());
    expect_same(back, img, "decoded");
    EXPECT_THROW(decode_png(bytes.data(), 10), PngError);
    try {
        read_png("/nonexistent/frame.png");
        FAIL() << "no error";
    } catch (const PngError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/frame.png"), std::string::npos);
    }
}

INSTANTIATE_SPAN_PATHS(RasterBlend);
INSTANTIATE_SPAN_PATHS(RasterSprite);
INSTANTIATE_SPAN_PATHS(RasterQuad);
INSTANTIATE_SPAN_PATHS(RasterShape);
INSTANTIATE_SPAN_PATHS(RasterText);
INSTANTIATE_SPAN_PATHS(RasterSurface);

}  // namespace
}  // namespace vintra::engine
