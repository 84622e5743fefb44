// The builds of the span routines (plain integers, SSE2, AVX2) against each
// other and against the blend model written out plainly here: every factor
// pair, tints, alphas and fog, and a seeded scene of every kind of draw.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/raster.h"
#include "raster_paths.h"

namespace vintra::engine {
namespace {

using enum BlendFactor;
// Eleven entries: random_scene picks with rng() % 11, so a change in the length must be made there
// too.
constexpr BlendFactor kFactors[] = {Zero,     One,         SrcColour,  InvSrcColour,  SrcAlpha,   InvSrcAlpha,
                                    DestAlpha, InvDestAlpha, DestColour, InvDestColour, SrcAlphaSat};

// The model, one channel at a time: for the alpha channel a colour factor
// takes the alpha, and the saturation factor is one.
uint32_t model_factor(BlendFactor f, uint32_t s, uint32_t d, uint32_t sa, uint32_t da, bool alpha) {
    switch (f) {
        case Zero: return 0;
        case One: return 255;
        case SrcColour: return s;
        case InvSrcColour: return 255 - s;
        case SrcAlpha: return sa;
        case InvSrcAlpha: return 255 - sa;
        case DestAlpha: return da;
        case InvDestAlpha: return 255 - da;
        case DestColour: return d;
        case InvDestColour: return 255 - d;
        // With source alpha 128 over destination alpha 200 the colour factor is min(128, 55) = 55.
        case SrcAlphaSat: return alpha ? 255 : std::min(sa, 255 - da);
    }
    return 0;
}

// Works in doubles and rounds once, after adding both products, since rounding each product by
// itself could be off by one. With SrcAlpha and One, a source byte of 200 at alpha 128 over 20
// gives (200 * 128 + 20 * 255) / 255 = 120.39, so 120.
uint32_t model_blend(uint32_t s, uint32_t d, BlendMode m) {
    uint32_t sa = s >> 24, da = d >> 24, out = 0;
    for (int c = 0; c < 4; ++c) {
        uint32_t sc = (s >> (8 * c)) & 255, dc = (d >> (8 * c)) & 255;
        double v = (sc * model_factor(m.src, sc, dc, sa, da, c == 3) +
                    dc * model_factor(m.dst, sc, dc, sa, da, c == 3)) / 255.0;
        // Two factors of 255 can add up to 510. The clamp comes before the shift, or the excess
        // would spill into the next channel.
        out |= std::min(uint32_t(v + 0.5), 255u) << (8 * c);
    }
    return out;
}

// texel x tint, texel alpha x alpha, each rounded to nearest; fog takes the colour's place.
uint32_t model_shade(uint32_t t, uint32_t tint, uint32_t alpha, const Paint& paint) {
    auto mul = [](uint32_t a, uint32_t b) { return uint32_t(a * b / 255.0 + 0.5); };
    uint32_t a = mul(t >> 24, alpha) << 24;
    // Fog replaces both the texel's colour and the tint, but the alpha is still the texel's times
    // the draw's, so transparent texels stay transparent.
    if (paint.fog) return (paint.fog_colour & 0xFFFFFF) | a;
    return mul(t & 255, tint & 255) | mul(t >> 8 & 255, tint >> 8 & 255) << 8 |
           mul(t >> 16 & 255, tint >> 16 & 255) << 16 | a;
}

// Scalar comes first and the wider paths follow, leaving out those for which span_kernels returns
// null.
std::vector<raster::SpanPath> available_paths() {
    std::vector<raster::SpanPath> paths;
    for (raster::SpanPath p : {raster::SpanPath::Scalar, raster::SpanPath::Sse2, raster::SpanPath::Avx2})
        if (raster::span_kernels(p)) paths.push_back(p);
    return paths;
}

// The forced path is shared by the whole process, and a failed ASSERT leaves a test early.
// Restoring in a destructor covers that exit too, so later tests don't run on whichever path was
// forced last.
struct Restore {
    ~Restore() { raster::force_span_path(widest_span_path()); }
};

// Texels and backgrounds with many alphas of 0 and 255, as sprites have.
uint32_t random_pixel(std::mt19937& rng) {
    // One alpha in three is 0 or 255 with equal odds, and the rest are uniform. Each pixel takes
    // three numbers from the generator in a fixed order, so the same seed gives the same pixels
    // again.
    uint32_t a = rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256;
    return (rng() & 0xFFFFFF) | a << 24;
}

// Each factor pair, through each build: a row of 37 texels (past whole
// registers) shaded four ways, and a constant fill, over random rows.
TEST(RasterPaths, EveryFactorPairFollowsTheModel) {
    Restore restore;
    std::mt19937 rng(11);
    // 37 is 4 * 8 + 5 and 9 * 4 + 1, so pixels are left over after both eight-pixel and four-pixel
    // registers.
    constexpr int kW = 37;
    // Five background rows: one for each of the four shadings and the last for the fill.
    Image row{kW, 1, {}}, under{kW, 5, {}};
    for (int i = 0; i < kW; ++i) row.pixels.push_back(random_pixel(rng));
    for (int i = 0; i < kW * 5; ++i) under.pixels.push_back(random_pixel(rng));
    struct Shading {
        uint32_t tint;
        float alpha;
        // The byte the float alpha has to become, rounded to nearest: 0.3 * 255 = 76.5 gives 77.
        uint32_t alpha_byte;
        bool fog;
    } shadings[] = {{0xFFFFFF, 1, 255, false}, {0xC0E0FF, 0.8f, 204, false}, {0x3080F0, 0.3f, 77, false},
                    {0xFFFFFF, 0.6f, 153, true}};
    const uint32_t fill_colour = 0x5A2DC8;
    for (raster::SpanPath path : available_paths()) {
        ASSERT_TRUE(raster::force_span_path(path));
        for (BlendFactor sf : kFactors)
            for (BlendFactor df : kFactors) {
                const BlendMode mode{sf, df};
                // A fresh copy of the background for each pair, because the model blends over the
                // original pixels.
                Surface s = Surface::from_image(under);
                for (int k = 0; k < 4; ++k) {
                    const Paint paint{mode, shadings[k].fog, 0x4477AA};
                    draw_image({&s}, row, 0, 0, 0, float(k), 1, 1, 0, shadings[k].tint, shadings[k].alpha, paint);
                }
                // Both corners are included, so y from 4 to 4 is one row and x ends at kW - 1.
                // Alpha 0.6 is the byte 153 used in the check.
                draw_rectangle({&s}, 0, 4, kW - 1, 4, false, fill_colour, 0.6f, Paint{mode});
                for (int x = 0; x < kW; ++x) {
                    for (int k = 0; k < 4; ++k) {
                        const Shading& sh = shadings[k];
                        uint32_t src = model_shade(row.pixels[x], sh.tint, sh.alpha_byte, Paint{mode, sh.fog, 0x4477AA});
                        ASSERT_EQ(s.pixel(x, k), model_blend(src, under.pixels[k * kW + x], mode))
                            << span_path_name({path, 0}) << " factors " << int(sf) << "," << int(df) << " row " << k
                            << " x " << x;
                    }
                    ASSERT_EQ(s.pixel(x, 4), model_blend(fill_colour | 153u << 24, under.pixels[4 * kW + x], mode))
                        << span_path_name({path, 0}) << " fill, factors " << int(sf) << "," << int(df) << " x " << x;
                    // The single-pixel function is held to the model as well, on raw texels
                    // without tint or alpha.
                    ASSERT_EQ(blend_pixel(row.pixels[x], under.pixels[x], mode),
                              model_blend(row.pixels[x], under.pixels[x], mode));
                }
            }
    }
}

// A font of two glyphs for the scene's text.
FontAsset scene_font() {
    FontAsset f;
    f.line_height = 7;
    f.image = Image{8, 6, {}};
    for (int i = 0; i < 48; ++i) f.image.pixels.push_back(i % 3 ? 0xFFFFFFFFu : 0x80FFFFFFu);
    f.glyphs = {{'A', 0, 0, 4, 6, 5, 0}, {'B', 4, 0, 4, 6, 5, 1}};
    return f;
}

// Many draws of every kind with random settings, many of them half off an
// edge, some of them tiny or huge.
Image random_scene(uint32_t seed) {
    std::mt19937 rng(seed);
    // A value listed twice is twice as likely.
    auto pick = [&](std::initializer_list<float> values) { return *(values.begin() + rng() % values.size()); };
    // Gives -30 to size + 29 plus up to seven eighths, so for 101 from -30 to 130.875. The
    // remainder is made an int before 30 is taken off, as the generator's numbers are unsigned and
    // would wrap.
    auto coord = [&](int size) { return float(int(rng() % (size + 60)) - 30) + float(rng() % 8) / 8; };
    Image under{101, 67, {}};
    // These pixels must be the first numbers taken from the generator: the test below rebuilds the
    // background from the same seed to count what changed.
    for (int i = 0; i < 101 * 67; ++i) under.pixels.push_back(random_pixel(rng));
    Surface s = Surface::from_image(under);
    Surface layer(90, 70);
    layer.clear(0x203040, 0.7f);
    // White at alpha 1 under subtraction cuts a fully transparent disc into the layer.
    draw_circle({&layer}, 40, 30, 25, false, 32, 0xFFFFFF, 1, Paint{kBlendSubtract});
    Image frame{13, 9, {}};
    for (int i = 0; i < 13 * 9; ++i) frame.pixels.push_back(random_pixel(rng));
    const FontAsset font = scene_font();
    for (int i = 0; i < 400; ++i) {
        BlendMode mode{kFactors[rng() % 11], kFactors[rng() % 11]};
        const BlendMode game_modes[] = {kBlendNormal, kBlendAdd, kBlendSubtract, {One, InvSrcColour}};
        // Half the draws use one of these four modes, the rest any pair of factors.
        if (rng() % 2) mode = game_modes[rng() % 4];
        const Paint paint{mode, rng() % 8 == 0, uint32_t(rng() & 0xFFFFFF)};
        const uint32_t tint = rng() % 2 ? 0xFFFFFF : rng() & 0xFFFFFF;
        const float alpha = pick({1, 1, 0.8f, 0.3f, 0});
        const float x = coord(101), y = coord(67);
        switch (rng() % 8) {
            case 0:
            case 1:
                draw_image({&s}, frame, pick({0, 6.5f, 13}), pick({0, 4, 9}), x, y,
                           pick({1, -1, 1.5f, -2.5f, 0.37f, 1e-3f, 40}), pick({1, -1, 1.5f, 3, 0.5f, 1e-4f, 60}),
                           pick({0, 0, 90, 180, 270, 30, -77.25f, float(rng() % 3600) / 10}), tint, alpha, paint);
                break;
            case 2:
                // Starts at -2 to 5 and -2 to 3 with sizes of 0 to 15 and 0 to 11, so on the 13 x
                // 9 frame parts can be empty or run past any side.
                draw_image_part({&s}, frame, int(rng() % 8) - 2, int(rng() % 6) - 2, int(rng() % 16), int(rng() % 12),
                                x, y, tint, alpha, paint);
                break;
            case 3:
                draw_rectangle({&s}, x, y, coord(101), coord(67), rng() % 3 == 0, tint, alpha, paint);
                break;
            case 4:
                draw_circle({&s}, x, y, pick({2, 9, 30, 80}), rng() % 3 == 0, int(pick({3, 12, 64})), tint, alpha,
                            paint);
                draw_line({&s}, x, y, coord(101), coord(67), tint, alpha, paint);
                break;
            case 5:
                draw_text({&s}, font, x, y, "AB#BAB", HAlign(rng() % 3), VAlign(rng() % 3), tint, rng() & 0xFFFFFF,
                          rng() & 0xFFFFFF, tint, alpha, paint);
                break;
            case 6:
                draw_surface({&s}, layer, x, y, pick({1, 1, 0.5f, 2, -1}), pick({1, 1, 1.5f, -0.75f}), tint, alpha,
                             paint);
                break;
            default: {
                // The far corners are picked independently, so a quad may be mirrored, crossed or
                // almost flat.
                const float corners[8] = {x, y, coord(101), y + 3, coord(101), coord(67), x - 5, coord(67)};
                draw_image_quad({&s}, frame, corners, alpha, paint);
            }
        }
    }
    return s.to_image();
}

TEST(RasterPaths, RandomScenesAreTheSameOnEveryPath) {
    Restore restore;
    const std::vector<raster::SpanPath> paths = available_paths();
#if defined(__x86_64__)
    ASSERT_GE(paths.size(), 2u) << "SSE2 is part of every x86-64 CPU";
#endif
    for (uint32_t seed : {1u, 2u, 3u}) {
        ASSERT_TRUE(raster::force_span_path(raster::SpanPath::Scalar));
        const Image expected = random_scene(seed);
        // The scene is no blank: most pixels end up changed.
        std::mt19937 rng(seed);
        int changed = 0;
        // A second generator with the scene's seed replays the background pixel by pixel, in the
        // order random_scene drew it.
        for (int i = 0; i < 101 * 67; ++i) changed += expected.pixels[i] != random_pixel(rng);
        EXPECT_GT(changed, 101 * 67 / 2) << seed;
        // Scalar is in this list too, so it is drawn a second time, which shows that the scene
        // itself repeats for a seed.
        for (raster::SpanPath path : paths) {
            ASSERT_TRUE(raster::force_span_path(path));
            const Image got = random_scene(seed);
            int wrong = 0;
            for (size_t i = 0; i < got.pixels.size(); ++i) wrong += got.pixels[i] != expected.pixels[i];
            EXPECT_EQ(wrong, 0) << span_path_name({path, 0}) << " seed " << seed;
        }
    }
}

}  // namespace
}  // namespace vintra::engine
