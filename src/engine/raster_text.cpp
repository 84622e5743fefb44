// Text in bitmap fonts: UTF-8 decoded, "#" starting a new line, each line
// aligned on its own, glyphs drawn as unscaled image cells.
#include <algorithm>
#include <cstdint>

#include "engine/raster.h"
#include "engine/raster_internal.h"

namespace vintra::engine {

namespace {

// The next code point of `s` at `i`; a malformed byte reads as U+FFFD.
uint32_t next_code(std::string_view s, size_t& i) {
    // Needs i < s.size(). At least one byte is consumed on each call, which is what ends the
    // callers' loops.
    uint8_t c = uint8_t(s[i++]);
    // The lead byte's top bits give the number of bytes to follow: 0xC3 >> 5 is 6, so one more.
    // With 0xA9 after it, 3 << 6 | 0x29 gives 0xE9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call reads it as a start
        // of its own.
        if (i >= s.size() || (uint8_t(s[i]) >> 6) != 2) return 0xFFFD;
        code = code << 6 | (uint8_t(s[i++]) & 0x3F);
    }
    return code;
}

const Glyph* find_glyph(const FontAsset& font, uint32_t code) {
    // The binary search relies on the font's glyphs being sorted by ascending code.
    auto it = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                               [](const Glyph& g, uint32_t c) { return g.code < c; });
    return it != font.glyphs.end() && it->code == code ? &*it : nullptr;
}

// Calls f(line) for each "#"-separated line.
template <typename F>
void each_line(std::string_view text, F&& f) {
    // Empty text still gives one empty line, and "a#" gives "a" and "", which matches the count of
    // '#' plus one in text_height.
    for (size_t start = 0;;) {
        size_t hash = text.find('#', start);
        f(text.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
        if (hash == std::string_view::npos) return;
        start = hash + 1;
    }
}

// Sizes from a font's numbers, kept within int.
int to_int(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int line_width(const FontAsset& font, std::string_view line) {
    int64_t w = 0;
    for (size_t i = 0; i < line.size();)
        if (const Glyph* g = find_glyph(font, next_code(line, i))) w += g->shift;
    return to_int(w);
}

}  // namespace

int text_width(const FontAsset& font, std::string_view utf8) {
    int widest = 0;
    each_line(utf8, [&](std::string_view line) { widest = std::max(widest, line_width(font, line)); });
    return widest;
}

int text_height(const FontAsset& font, std::string_view utf8) {
    return to_int(int64_t(std::count(utf8.begin(), utf8.end(), '#') + 1) * font.line_height);
}

void draw_text(const Target& target, const FontAsset& font, float x, float y,
               std::string_view utf8, HAlign halign, VAlign valign, uint32_t c1, uint32_t c2,
               uint32_t c3, uint32_t c4, float alpha, const Paint& paint) {
    Surface& s = *target.surface;
    double px = x - double(target.ox), py = y - double(target.oy);
    const double block_w = text_width(font, utf8), block_h = text_height(font, utf8);
    auto shift_for = [](double size, int align) { return align == 1 ? size / 2 : align == 2 ? size : 0.0; };
    const double top = py - shift_for(block_h, int(valign));
    // The gradient spans the whole text block, not a single line, so its colours run on from line
    // to line.
    const raster::Gradient gradient{{c1, c2, c3, c4}, px - shift_for(block_w, int(halign)), top,
                                    block_w, block_h};
    const bool one_colour = c1 == c2 && c2 == c3 && c3 == c4;
    const raster::Shade shade = raster::make_shade(c1, alpha, paint);
    int line_index = 0;
    each_line(utf8, [&](std::string_view line) {
        double pen = px - shift_for(line_width(font, line), int(halign));
        double line_top = top + double(line_index++) * font.line_height;
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = find_glyph(font, next_code(line, i));
            // A code without a glyph takes no space, just as line_width counts it; the two must
            // agree or alignment drifts.
            if (!g) continue;
            // The offset shifts the picture alone; the pen moves on by shift.
            raster::draw_image_cell(s, font.image, g->x, g->y, g->w, g->h, pen + g->offset, line_top, shade,
                                    one_colour ? nullptr : &gradient, paint.blend);
            pen += g->shift;
        }
    });
}

}  // namespace vintra::engine
