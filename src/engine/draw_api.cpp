// The drawing built-ins over the renderer's global draw state.
#include <algorithm>
#include <cmath>

#include "engine/draw.h"
#include "engine/pixels.h"
#include "engine/world.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

using engine::BlendFactor;
using engine::world;

engine::Renderer& R() { return world().renderer(); }
engine::DrawState& S() { return R().state; }

// Raises instead of returning null, and also refuses a sprite without frames, which frame_of()
// could not take a remainder by.
const engine::SpriteAsset& need_sprite(int sprite, const SourceLocation& loc) {
    const engine::SpriteAsset* s = world().sprite(sprite);
    if (!s || s->frames.empty()) engine::raise("Trying to draw non-existing sprite.", loc);
    return *s;
}

// Wraps the frame number in both directions. With 4 frames, 5.7 floors to 5 and gives frame 1;
// -0.5 floors to -1, whose remainder is negative, and adding 4 gives frame 3.
const engine::Image& frame_of(const engine::SpriteAsset& s, double frame) {
    long n = static_cast<long>(s.frames.size());
    long f = engine::pixel(std::floor(frame)) % n;
    if (f < 0) f += n;
    return s.frames[static_cast<size_t>(f)];
}

float F(double v) { return static_cast<float>(v); }
// Keeps the low 24 bits, so a colour of -1 becomes 0xFFFFFF.
uint32_t C(int colour) { return static_cast<uint32_t>(colour) & 0xFFFFFFu; }

// Clamped before the cast, so a number from the game can't name a factor outside the enum's range.
BlendFactor factor(int f) {
    return static_cast<BlendFactor>(std::clamp(f, static_cast<int>(BlendFactor::Zero),
                                               static_cast<int>(BlendFactor::SrcAlphaSat)));
}

}  // namespace

// Uses the instance's own blend colour and alpha, not the global ones. draw_frame() also calls
// this for a visible instance that has a sprite but no draw handler.
void draw_self(Instance& self, SourceLocation loc) {
    draw_sprite_ext(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                    self.image_angle, self.image_blend, self.image_alpha, loc);
}

void draw_sprite(int sprite, double frame, double x, double y, SourceLocation loc) {
    // The line is recorded and the sprite checked before the pixels test, so a missing sprite
    // raises the same error whether or not the frame is rasterized.
    world().chain().at(loc);
    const engine::SpriteAsset& s = need_sprite(sprite, loc);
    if (!R().pixels()) return;
    engine::draw_image(R().target(), frame_of(s, frame), F(s.xorigin), F(s.yorigin), F(x), F(y), 1, 1, 0, 0xFFFFFF,
                       S().alpha, S().paint);
}

// The alpha given here replaces the global alpha rather than multiplying it; blend factors and fog
// still come from the draw state.
void draw_sprite_ext(int sprite, double frame, double x, double y, double xscale, double yscale, double angle,
                     int colour, double alpha, SourceLocation loc) {
    world().chain().at(loc);
    const engine::SpriteAsset& s = need_sprite(sprite, loc);
    if (!R().pixels()) return;
    engine::draw_image(R().target(), frame_of(s, frame), F(s.xorigin), F(s.yorigin), F(x), F(y), F(xscale), F(yscale),
                       F(angle), C(colour), F(alpha), S().paint);
}

void draw_sprite_pos(int sprite, double frame, double x1, double y1, double x2, double y2, double x3, double y3,
                     double x4, double y4, double alpha, SourceLocation loc) {
    world().chain().at(loc);
    const engine::SpriteAsset& s = need_sprite(sprite, loc);
    if (!R().pixels()) return;
    const float corners[8] = {F(x1), F(y1), F(x2), F(y2), F(x3), F(y3), F(x4), F(y4)};
    engine::draw_image_quad(R().target(), frame_of(s, frame), corners, F(alpha), S().paint);
}

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    if (!R().pixels()) return;
    engine::draw_rectangle(R().target(), F(x1), F(y1), F(x2), F(y2), outline, S().colour, S().alpha, S().paint);
}

void draw_line(double x1, double y1, double x2, double y2) {
    if (!R().pixels()) return;
    engine::draw_line(R().target(), F(x1), F(y1), F(x2), F(y2), S().colour, S().alpha, S().paint);
}

void draw_circle(double x, double y, double r, bool outline) {
    if (!R().pixels()) return;
    engine::draw_circle(R().target(), F(x), F(y), F(r), outline, S().circle_precision, S().colour, S().alpha,
                        S().paint);
}

void draw_set_circle_precision(int precision) { S().circle_precision = std::clamp(precision, 4, 64); }
void draw_set_colour(int colour) { S().colour = C(colour); }
int draw_get_colour() { return static_cast<int>(S().colour); }
void draw_set_alpha(double alpha) { S().alpha = F(alpha); }
double draw_get_alpha() { return S().alpha; }

void draw_set_blend_mode(int mode) {
    switch (mode) {
    case bm_add: S().paint.blend = {BlendFactor::SrcAlpha, BlendFactor::One}; break;
    case bm_max: S().paint.blend = {BlendFactor::SrcAlpha, BlendFactor::InvSrcColour}; break;
    case bm_subtract: S().paint.blend = {BlendFactor::Zero, BlendFactor::InvSrcColour}; break;
    default: S().paint.blend = {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha}; break;
    }
}

void draw_set_blend_mode_ext(int src, int dest) { S().paint.blend = {factor(src), factor(dest)}; }

// Clears the whole current target, which may be a set surface or the GUI layer, without regard to
// the blend mode.
void draw_clear_alpha(int colour, double alpha) {
    if (!R().pixels()) return;
    R().target().surface->clear(C(colour), F(alpha));
}

// Red sits in the lowest byte: (255, 128, 0) gives 255 + 128 * 256 = 33023. Fractions are cut off,
// and each channel is clamped so that it can't spill into the next.
int make_colour_rgb(double red, double green, double blue) {
    auto c = [](double v) { return std::clamp(static_cast<int>(v), 0, 255); };
    return c(red) + c(green) * 256 + c(blue) * 65536;
}

// The last two arguments are ignored, so fog has no range here. The colour is stored even when fog
// is turned off.
void d3d_set_fog(bool enable, int colour, double, double) {
    S().paint.fog = enable;
    S().paint.fog_colour = C(colour);
}

void draw_text(double x, double y, const Value& text) {
    draw_text_colour(x, y, text, static_cast<int>(S().colour), static_cast<int>(S().colour),
                     static_cast<int>(S().colour), static_cast<int>(S().colour), S().alpha);
}

void draw_text_colour(double x, double y, const Value& text, int c1, int c2, int c3, int c4, double alpha) {
    if (!R().pixels()) return;
    const auto& fonts = world().assets().fonts;
    int f = S().font;
    // draw_set_font() stores any number unchecked, so the font is validated here, at the time of
    // drawing. A negative index marks an entry that can't be used.
    if (f < 0 || static_cast<size_t>(f) >= fonts.size() || fonts[static_cast<size_t>(f)].index < 0) {
        // Without a font set, the first font of the asset data draws.
        f = -1;
        for (const auto& font : fonts)
            if (font.index >= 0) { f = font.index; break; }
        // With no usable font at all, the text is skipped without an error.
        if (f < 0) return;
    }
    engine::draw_text(R().target(), fonts[static_cast<size_t>(f)], F(x), F(y), string(text), S().halign, S().valign,
                      C(c1), C(c2), C(c3), C(c4), F(alpha), S().paint);
}

void draw_set_font(int font) { S().font = font; }
void draw_set_halign(int align) { S().halign = static_cast<engine::HAlign>(std::clamp(align, 0, 2)); }
void draw_set_valign(int align) { S().valign = static_cast<engine::VAlign>(std::clamp(align, 0, 2)); }

int surface_create(double w, double h) { return R().surface_create(engine::pixel(w), engine::pixel(h)); }
// A value that is not a number counts as no surface, so it is tested before the conversion.
bool surface_exists(const Value& id) { return id.is_number() && R().surface_exists(static_cast<int>(id.real())); }
void surface_free(const Value& id) { R().surface_free(static_cast<int>(id.real())); }
bool surface_set_target(const Value& id) { return R().surface_set_target(static_cast<int>(id.real())); }
void surface_reset_target() { R().surface_reset_target(); }

// Takes the global alpha but not the global colour: the surface is drawn untinted.
void draw_surface(const Value& id, double x, double y) { draw_surface_ext(id, x, y, 1, 1, 0, c_white, S().alpha); }

// The unnamed argument, between yscale and colour, is ignored. An unknown surface draws nothing
// and raises no error.
void draw_surface_ext(const Value& id, double x, double y, double xscale, double yscale, double, int colour,
                      double alpha) {
    engine::Surface* src = R().surface(static_cast<int>(id.real()));
    if (!src || !R().pixels()) return;
    engine::draw_surface(R().target(), *src, F(x), F(y), F(xscale), F(yscale), C(colour), F(alpha), S().paint);
}

void draw_surface_stretched_ext(const Value& id, double x, double y, double w, double h, int colour, double alpha) {
    engine::Surface* src = R().surface(static_cast<int>(id.real()));
    if (!src) return;
    // Turns the wanted size into a scale: a surface 64 wide stretched to 128 gets 2. Surfaces are
    // created at least 1 pixel wide and high, so the division is defined.
    draw_surface_ext(id, x, y, w / src->width(), h / src->height(), 0, colour, alpha);
}

int application_surface() { return R().application_surface(); }
// A size of 0 or less returns to following view 0. The layer itself is resized in draw_frame()
// between the two stages, so a change made by a draw GUI handler shows in the next frame.
void display_set_gui_size(double w, double h) { R().set_gui_size(engine::pixel(w), engine::pixel(h)); }
double display_get_gui_width() { return R().gui_width(); }
double display_get_gui_height() { return R().gui_height(); }

}  // namespace vintra
