// The drawing layer: our own CPU rasterizer in 8-bit RGBA. Every rule here is
// integer or fixed-point arithmetic with one documented rounding, so a frame
// comes out the same on every machine and tests compare frames pixel by pixel.
//
// Colours and alpha
// - Colours are game colours, red + green * 256 + blue * 65536; pixels are
//   0xAABBGGRR. A draw alpha becomes the byte round(clamp(alpha, 0, 1) * 255),
//   worked in single precision.
// - Source colour = texel x tint, source alpha = texel alpha x alpha, each
//   product of two bytes divided by 255 and rounded to nearest. Fog replaces
//   the source colour by the fog colour and keeps the source alpha.
// - Blending, per channel with channels and factors as bytes:
//   result = min(255, round((src * srcFactor + dest * destFactor) / 255)).
//   For the alpha channel a colour factor takes the alpha instead. Division by
//   255 never meets a tie, so "round to nearest" is exact. Every span routine
//   (plain, SSE2, AVX2; see raster_span.h) gives blend_pixel()'s bytes.
//
// Coverage and sampling
// - A pixel is drawn when its centre (px + 0.5, py + 0.5) lies inside the
//   shape, with the shape's corners snapped to 1/256 pixel. Top-left fill rule:
//   a centre exactly on a left or top edge is inside, on a right or bottom edge
//   outside, so two shapes sharing an edge never both cover a pixel.
// - Nearest-neighbour sampling: the texel is the floor of the inverse-mapped
//   pixel centre, clamped to the image. A sprite at whole coordinates with
//   scale 1 and angle 0 copies its frame pixel for pixel.
// - Rotations use our own sine and cosine in degrees (exact at multiples of
//   90), not the C library's, which may differ between machines.
// - Everything clips to the target surface. Shapes with a corner more than
//   2^20 pixels from the surface are not drawn. Positions, scales and sizes
//   saturate on their way to whole pixels; a NaN coordinate draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets.h"

namespace vintra::engine {

enum class BlendFactor : uint8_t {
    Zero = 1, One, SrcColour, InvSrcColour, SrcAlpha, InvSrcAlpha,
    DestAlpha, InvDestAlpha, DestColour, InvDestColour, SrcAlphaSat
};

struct BlendMode {
    BlendFactor src = BlendFactor::SrcAlpha, dst = BlendFactor::InvSrcAlpha;
    bool operator==(const BlendMode&) const = default;
};

inline constexpr BlendMode kBlendNormal{BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha};
inline constexpr BlendMode kBlendAdd{BlendFactor::SrcAlpha, BlendFactor::One};
inline constexpr BlendMode kBlendSubtract{BlendFactor::Zero, BlendFactor::InvSrcColour};

struct Paint {
    BlendMode blend;
    bool fog = false;
    uint32_t fog_colour = 0;  // a game colour
};

// round(clamp(alpha, 0, 1) * 255) in single precision; NaN counts as 0.
uint32_t alpha_byte(float alpha);

// The blend of one source pixel (tint and alpha already applied) over one
// destination pixel, both 0xAABBGGRR.
uint32_t blend_pixel(uint32_t src, uint32_t dst, BlendMode mode);

// An RGBA8 surface in 64 x 64 tiles. A tile is uniform (one value and no
// pixels) or materialised (its own pixels). clear() makes every tile uniform;
// drawing materialises only the tiles it touches, and a constant colour that
// covers a whole tile (a fill, a circle's inside, a uniform part of a drawn
// surface) leaves a uniform tile uniform, and makes a materialised one uniform
// again when the result does not depend on what was there. So a large surface
// repainted every frame costs what is drawn on it, not its area.
class Surface {
public:
    static constexpr int kTileSize = 64;

    // Transparent black.
    Surface(int width, int height);
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;
    // A surface holding the image, every tile materialised.
    static Surface from_image(const Image& image);

    int width() const { return width_; }
    int height() const { return height_; }
    // draw_clear_alpha: costs one write per tile.
    void clear(uint32_t colour, float alpha);
    // 0xAABBGGRR; 0 outside the surface.
    uint32_t pixel(int x, int y) const;
    Image to_image() const;
    // The same into an image whose memory is reused.
    void to_image(Image& image) const;
    int materialised_tiles() const;

private:
    friend struct SurfaceAccess;
    void materialise(int tile);
    void copy_materialised(const Surface& other);

    int width_ = 0, height_ = 0;
    int tiles_x_ = 0, tiles_y_ = 0;
    std::vector<uint32_t> tile_colour_;   // the value of each uniform tile
    std::vector<uint8_t> tile_uniform_;   // 1 while the tile has no pixels of its own
    std::unique_ptr<uint32_t[]> pixels_;  // row-major; valid inside materialised tiles only
};

// Room coordinates minus (ox, oy) are surface pixels (the view origin when
// drawing onto the application surface).
struct Target {
    Surface* surface;
    float ox = 0, oy = 0;
};

// A sprite frame: its origin goes to (x, y); scaled (negative mirrors), then
// rotated by `angle` degrees counter-clockwise on screen (y grows down) about
// that point; tinted and at an alpha.
void draw_image(const Target& target, const Image& frame, float xorigin, float yorigin, float x,
                float y, float xscale, float yscale, float angle, uint32_t tint, float alpha,
                const Paint& paint);

// A tile: the source rectangle (clipped to the image) at (x, y), unscaled.
void draw_image_part(const Target& target, const Image& image, int left, int top, int width,
                     int height, float x, float y, uint32_t tint, float alpha, const Paint& paint);

// draw_sprite_pos: the frame's top-left, top-right, bottom-right and
// bottom-left corners land on (corners[0], corners[1]) ... (corners[6],
// corners[7]); untinted. Coverage is the two triangles (TL, TR, BR) and (TL,
// BR, BL); texels come from the one projective mapping of the frame onto the
// whole quad, so a skewed or tapered quad shows no seam along the diagonal
// (for a parallelogram it is the plain affine stretch).
void draw_image_quad(const Target& target, const Image& frame, const float corners[8], float alpha,
                     const Paint& paint);

// The pixels x1..x2 by y1..y2, both corners included, corners in any order;
// an outline is the one-pixel border of that area.
void draw_rectangle(const Target& target, float x1, float y1, float x2, float y2, bool outline,
                    uint32_t colour, float alpha, const Paint& paint);

// One pixel wide: from the pixel holding (x1, y1) to the pixel holding
// (x2, y2), both included, one pixel per step along the longer axis.
void draw_line(const Target& target, float x1, float y1, float x2, float y2, uint32_t colour,
               float alpha, const Paint& paint);

// A regular polygon of `precision` segments (3 to 1024), its first corner at
// angle 0: filled, or its outline as a one-pixel line loop, each of its
// pixels drawn once.
void draw_circle(const Target& target, float x, float y, float r, bool outline, int precision,
                 uint32_t colour, float alpha, const Paint& paint);

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

// "#" starts a new line; each line is aligned on its own. c1..c4 are the
// colours at the text block's top-left, top-right, bottom-right and
// bottom-left corners, blended bilinearly across it; glyph alpha x alpha.
// Characters the font lacks are skipped and take no room.
void draw_text(const Target& target, const FontAsset& font, float x, float y,
               std::string_view utf8, HAlign halign, VAlign valign, uint32_t c1, uint32_t c2,
               uint32_t c3, uint32_t c4, float alpha, const Paint& paint);
// The widest line in pixels (the sum of its glyphs' advances).
int text_width(const FontAsset& font, std::string_view utf8);
// Lines x line height; any text, even an empty one, has at least one line.
int text_height(const FontAsset& font, std::string_view utf8);

// The whole surface with its top-left corner at (x, y), scaled; also serves
// draw_surface_stretched_ext. Uniform tiles of `src` are blended as constant
// spans. Drawing a surface onto itself reads it as it was before the draw.
void draw_surface(const Target& target, const Surface& src, float x, float y, float xscale,
                  float yscale, uint32_t tint, float alpha, const Paint& paint);

}  // namespace vintra::engine
