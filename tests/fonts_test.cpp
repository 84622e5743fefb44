// The game's fonts cover every text the overlays draw, the button glyphs
// included; the texts are also rendered to a sheet for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "engine/assets.h"
#include "engine/png.h"
#include "engine/raster.h"

namespace vintra {
namespace {

const char* const kTexts[] = {
    "DEBUG VARIABLES#l axis h: ", "#l axis v: ", "#r axis h: ", "#r axis v: ", "#left_vib: ", "#right_vib: ",
    "#mouse_x: ", "#mouse_y: ", "#ww: ", "#wh: ", "#move_dir: ", "#c_dir: ", "#im angle: ", "#im angle mod: ",
    "#cursor state: ", "#current time: ", "keyboard_mouse", "gamepad", "Generating Dungeon floor ", "Floor ",
    "You died!#", "Died on floor: ", "#Flowers picked: ", "##Bad guys killed: ", "###Time: ",
    "##\u1EA9/\u1E41 - Try delving into the Voradaz or Uzudeva again!", "Defeat all enemies to unlock next floor",
    "\u1EA9/\u1E41 Climb to next floor", "\u1EA9/\u1E41 Leave the dungeon#(Exit the game)", "\u1E08/\u1E51",
    "VINTRA v0.5", "0123456789:./x !?",
};

// Decodes UTF-8 by the length each lead byte announces. The input must be well formed, since
// continuation bytes are neither checked nor bounded against the end of the string.
std::vector<uint32_t> code_points(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        // Where plain char is signed, a lead byte would be negative and pass the one-byte test
        // below; the cast prevents that.
        auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The shifted mask strips the length marker from the lead byte, then each further byte
        // adds six bits. For E1 BA A9, n is 3 and the mask 0x0F: 0x1, then 0x7A, then 0x1EA9.
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

TEST(Fonts, EveryOverlayTextHasItsGlyphsAndDraws) {
    engine::AssetData assets = engine::read_asset_block(asset_block, asset_block_size);
    engine::Surface sheet(720, 40 * static_cast<int>(std::size(kTexts)));
    sheet.clear(0x472A2B, 1);
    int row = 0;
    for (int font : {fnt_piczel, fnt_amatic}) {
        const engine::FontAsset& f = assets.fonts.at(static_cast<size_t>(font));
        // Fonts are fetched by position, so the id must equal the table index or the wrong font
        // would be tested.
        ASSERT_EQ(f.index, font);
        for (const char* text : kTexts) {
            for (uint32_t cp : code_points(text)) {
                // A '#' needs no glyph, so it is left out of the lookup.
                if (cp == '#') continue;
                // The binary search relies on glyphs sorted by ascending code. It yields the first
                // code not below cp, which may be a different one, hence the equality test.
                auto it = std::lower_bound(f.glyphs.begin(), f.glyphs.end(), cp,
                                           [](const engine::Glyph& g, uint32_t c) { return g.code < c; });
                bool found = it != f.glyphs.end() && it->code == cp;
                EXPECT_TRUE(found) << f.name << " lacks U+" << std::hex << cp << " of \"" << text << "\"";
            }
            engine::Surface one(720, 80);
            engine::draw_text({&one, 0, 0}, f, 0, 0, text, engine::HAlign::Left, engine::VAlign::Top, 0xFFFFFF,
                              0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1, {});
            // Counts pixels with non-zero alpha, which detects text only because this surface is
            // new for each string and never cleared to a colour.
            int lit = 0;
            for (int y = 0; y < one.height(); ++y)
                for (int x = 0; x < one.width(); ++x) lit += (one.pixel(x, y) >> 24) != 0;
            EXPECT_GT(lit, 0) << f.name << ": \"" << text << "\" draws nothing";
            EXPECT_GT(engine::text_width(f, text), 0);
            // Only the first font goes on the sheet, one text every 40 pixels: y is 4, 44, 84 and
            // so on.
            if (font == fnt_piczel && row < static_cast<int>(std::size(kTexts)))
                engine::draw_text({&sheet, 0, 0}, f, 4, static_cast<float>(4 + 40 * row++), text,
                                  engine::HAlign::Left, engine::VAlign::Top, 0xD1D5FD, 0xD1D5FD, 0xD1D5FD,
                                  0xD1D5FD, 1, {});
        }
    }
    engine::write_png(testing::TempDir() + "vintra_overlay_texts.png", sheet);
}

}  // namespace
}  // namespace vintra
