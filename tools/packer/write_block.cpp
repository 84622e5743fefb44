// Writing the asset data block, in the layout README.md gives and
// read_asset_block reads: little-endian, no padding, sections in fixed order.
#include "packer.h"

#include <cstring>
#include <string_view>

namespace vintra::packer {

namespace {

using engine::AssetData;
using engine::Image;

// Append-only byte buffer that the section writers share. Multi-byte values are split by shifts,
// so the output is little-endian whatever the byte order of the machine running the packer.
class Writer {
public:
    std::vector<uint8_t> bytes;

    void u8(uint8_t v) { bytes.push_back(v); }
    // Lowest byte first: 0x11223344 is appended as 44 33 22 11.
    void u32(uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
    }
    // The cast keeps the two's complement bits, so -1 becomes FF FF FF FF.
    void i32(int32_t v) { u32(uint32_t(v)); }
    // Copies the bits unchanged, low word first, so no precision is lost: 1.0 is written as six
    // zero bytes, then F0 3F.
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(uint32_t(bits));
        u32(uint32_t(bits >> 32));
    }
    // A byte count, then the bytes with no terminator: "ab" takes six bytes, an empty string four.
    void str(const std::string& s) {
        u32(uint32_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void tag(std::string_view t) { bytes.insert(bytes.end(), t.begin(), t.end()); }
    void pixels(const std::vector<uint32_t>& px) {
        for (uint32_t p : px) u32(p);
    }
    void image(const Image& im) {
        u32(uint32_t(im.width));
        u32(uint32_t(im.height));
        pixels(im.pixels);
    }
    // Overwrites four bytes already in the buffer and never grows it, so the place must have been
    // reserved by an earlier u32.
    void put_u32(size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + k] = uint8_t(v >> (8 * k));
    }
};

void write_sprites(Writer& w, const AssetData& a) {
    w.tag("SPRT");
    w.u32(uint32_t(a.sprites.size()));
    for (const engine::SpriteAsset& s : a.sprites) {
        w.i32(s.index);
        // An unused slot is its index alone, four bytes. It still counts towards the size above,
        // so later sprites keep their positions.
        if (s.index == -1) continue;
        w.str(s.name);
        w.u32(uint32_t(s.width));
        w.u32(uint32_t(s.height));
        w.i32(s.xorigin);
        w.i32(s.yorigin);
        w.u32(uint32_t(s.frames.size()));
        w.u8(uint8_t(s.mask_kind));
        w.i32(s.bbox_left);
        w.i32(s.bbox_top);
        w.i32(s.bbox_right);
        w.i32(s.bbox_bottom);
        // Frames carry no size of their own, unlike image(). A reader has only the sprite's width
        // and height to go by, so each frame must hold exactly width * height pixels or everything
        // after it shifts.
        for (const Image& f : s.frames) w.pixels(f.pixels);
        for (const std::vector<uint8_t>& m : s.precise) w.bytes.insert(w.bytes.end(), m.begin(), m.end());
    }
}

void write_backgrounds(Writer& w, const AssetData& a) {
    w.tag("BKGD");
    w.u32(uint32_t(a.backgrounds.size()));
    for (const engine::BackgroundAsset& b : a.backgrounds) {
        w.i32(b.index);
        if (b.index == -1) continue;
        w.str(b.name);
        w.image(b.image);
    }
}

void write_fonts(Writer& w, const AssetData& a) {
    w.tag("FONT");
    w.u32(uint32_t(a.fonts.size()));
    for (const engine::FontAsset& f : a.fonts) {
        w.i32(f.index);
        if (f.index == -1) continue;
        w.str(f.name);
        w.image(f.image);
        w.i32(f.line_height);
        w.u32(uint32_t(f.glyphs.size()));
        for (const engine::Glyph& g : f.glyphs) {
            w.u32(g.code);
            for (int v : {g.x, g.y, g.w, g.h, g.shift, g.offset}) w.i32(v);
        }
    }
}

void write_scripts(Writer& w, const AssetData& a) {
    w.tag("SCRP");
    w.u32(uint32_t(a.scripts.size()));
    for (const engine::ScriptAsset& s : a.scripts) {
        w.str(s.name);
        w.i32(s.row);
    }
}

void write_objects(Writer& w, const AssetData& a) {
    w.tag("OBJT");
    w.u32(uint32_t(a.objects.size()));
    for (const engine::ObjectAsset& o : a.objects) {
        w.str(o.name);
        w.i32(o.parent);
        w.i32(o.sprite);
        w.i32(o.mask);
        w.f64(o.depth);
        w.u8(o.visible);
        w.u8(o.solid);
        w.u8(o.persistent);
        // No count precedes the rows, so changing how many an object has changes the block layout.
        for (int row : o.rows) w.i32(row);
    }
}

void write_rooms(Writer& w, const AssetData& a) {
    w.tag("ROOM");
    w.u32(uint32_t(a.rooms.size()));
    for (const engine::RoomAsset& r : a.rooms) {
        w.str(r.name);
        w.i32(r.width);
        w.i32(r.height);
        w.u32(r.colour);
        w.i32(r.speed);
        const engine::ViewAsset& v = r.view0;
        w.u8(v.enabled);
        for (int n : {v.x, v.y, v.w, v.h, v.port_w, v.port_h}) w.i32(n);
        w.u32(uint32_t(r.instances.size()));
        for (const engine::RoomInstanceAsset& inst : r.instances) {
            w.i32(inst.object);
            w.f64(inst.x);
            w.f64(inst.y);
        }
    }
}

}  // namespace

std::vector<uint8_t> write_block(const AssetData& assets) {
    Writer w;
    w.u32(engine::kAssetBlockMagic);
    w.u32(engine::kAssetBlockVersion);
    w.u32(0);  // size and checksum, once the payload is known
    w.u32(0);
    write_sprites(w, assets);
    write_backgrounds(w, assets);
    write_fonts(w, assets);
    write_scripts(w, assets);
    write_objects(w, assets);
    write_rooms(w, assets);
    w.tag("ICON");
    w.image(assets.icon);
    // Checked before the size is narrowed to 32 bits below, where a larger value would wrap
    // unnoticed.
    if (w.bytes.size() > UINT32_MAX) throw PackError("the asset data exceeds the 4 GB a block can hold");
    const size_t header = engine::kAssetBlockHeaderSize;
    // Magic and version fill bytes 0 to 7, so the size goes at 8 and the checksum at 12. The size
    // counts the whole block, header included.
    w.put_u32(8, uint32_t(w.bytes.size()));
    // The checksum covers only the bytes after the header, so it doesn't depend on the fields
    // patched here. It must come after the last section is written.
    w.put_u32(12, engine::asset_block_checksum(w.bytes.data() + header, w.bytes.size() - header));
    return w.bytes;
}

}  // namespace vintra::packer
