// Reading the asset data block. Every count, length, size and reference is
// checked against the block before it is used, so a damaged block ends in an
// AssetError that says what broke, never in a read past its end or an
// allocation it cannot back. tools/packer/README.md lays the block out.
#include "engine/assets.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vintra::engine {

namespace {

// The order must follow the Event enumerators, because event_row_suffix indexes this table by the
// enumerator's value. Event::Step is 2 and finds "Step_0"; Event::Draw is 16, after twelve alarms,
// and finds "Draw_0". A new event needs its suffix at the same position.
constexpr std::array<const char*, kEventCount> kEventRowSuffixes = {
    "Create_0", "Step_1",   "Step_0",  "Step_2",  "Alarm_0", "Alarm_1", "Alarm_2",
    "Alarm_3",  "Alarm_4",  "Alarm_5", "Alarm_6", "Alarm_7", "Alarm_8", "Alarm_9",
    "Alarm_10", "Alarm_11", "Draw_0",  "Draw_64", "Other_5", "Other_3"};

// Entry i is what byte i becomes after eight shift-and-reduce steps, so the checksum can take a
// whole byte per lookup. For i = 128, seven plain shifts bring c down to 1, and the eighth step
// finds the low bit set and gives 0xEDB88320.
constexpr std::array<uint32_t, 256> make_crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = make_crc_table();

// Packs the first character into the low byte, the same order load_u32 uses, so a tag can be
// compared with a word read from the block. "SPRT" becomes 0x54525053. The tag must have at least
// four characters, as nothing here checks its length.
constexpr uint32_t section_tag(std::string_view s) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: 10 27
// 00 00 in hex reads as 10000. The casts come before the shifts so the top byte never lands in the
// sign bit of an int. The caller must already know that four bytes are there.
uint32_t load_u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The ranges the engine can run, with room to spare for any real asset;
// assets/FORMAT.md lists them. Sizes bound every pixel walk and buffer, and
// places keep positions far from where single precision loses whole pixels.
constexpr int64_t kMaxSize = 16384;     // image, frame, room, view and port sides; line heights
constexpr int64_t kMaxPlace = 1000000;  // origins, view positions, instance placements
constexpr int64_t kMaxFrames = 4096;
constexpr int64_t kMaxSlots = 65536;    // sprite, background and font indices; glyphs of a font; scripts
constexpr int64_t kMaxObjects = 4096;   // the engine keeps a table of every kind against every kind
constexpr int64_t kMaxRooms = 4096;
constexpr int64_t kMaxInstances = 1000000;  // placed in one room
constexpr int64_t kMaxSpeed = 9999;     // frames a second
constexpr uint32_t kMaxCode = 0x10FFFF; // the last Unicode code point

[[noreturn]] void damaged(const std::string& what) {
    throw AssetError("asset data damaged: " + what);
}

// A cursor over the block that knows which item it is in ("sprite 12"), so
// a failed check can say where it failed.
class Reader {
public:
    // The block is not copied, so it must outlive the Reader and the pointers that bytes() hands
    // out.
    Reader(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}

    size_t remaining() const { return size_t(end_ - p_); }

    // Only the pointer to kind is kept, so pass a string literal or something else that outlives
    // the Reader's use of it.
    void item(const char* kind, size_t index) {
        kind_ = kind;
        index_ = index;
    }

    // Builds messages such as "asset data damaged: sprite 12 width is 0, outside 1 to 16384". With
    // no item set, the field name comes first.
    [[noreturn]] void fail(const char* field, const std::string& problem) const {
        std::string where = kind_ ? std::string(kind_) + " " + std::to_string(index_) + " " : "";
        damaged(where + field + " " + problem);
    }

    // The one place where the cursor moves, so the bounds check here covers the other reads. It
    // compares n with the bytes left instead of forming p_ + n first, since a pointer past the end
    // would be invalid before it could be compared. A request for zero bytes succeeds, even at the
    // end.
    const uint8_t* bytes(uint64_t n, const char* field) {
        if (n > remaining()) fail(field, "runs past the end of the block");
        const uint8_t* at = p_;
        p_ += n;
        return at;
    }

    uint8_t u8(const char* field) { return *bytes(1, field); }
    uint32_t u32(const char* field) { return load_u32(bytes(4, field)); }
    // Four FF bytes read as -1, the value the block uses for "none" in indices, references and
    // event rows.
    int32_t i32(const char* field) { return int32_t(u32(field)); }

    // A number the engine can run: lo to hi.
    int32_t i32(const char* field, int64_t lo, int64_t hi) { return int32_t(within(field, i32(field), lo, hi)); }
    // The value is widened to 64 bits before the comparison, so 0xFFFFFFFF is tested as 4294967295
    // and not as -1.
    uint32_t u32(const char* field, int64_t lo, int64_t hi) { return uint32_t(within(field, u32(field), lo, hi)); }
    double f64(const char* field, double lo, double hi) {
        double v = f64(field);
        // A NaN would pass both comparisons, but the one-argument f64 has already refused it.
        if (v < lo || v > hi) {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", v);
            fail(field, std::string("is ") + text + ", outside " + range(lo, hi));
        }
        return v;
    }
    // Both ends are allowed. Taking int64_t lets signed and unsigned 32-bit fields share this
    // check without changing their value.
    int64_t within(const char* field, int64_t v, int64_t lo, int64_t hi) const {
        if (v < lo || v > hi) fail(field, "is " + std::to_string(v) + ", outside " + range(lo, hi));
        return v;
    }

    bool flag(const char* field) {
        uint8_t v = u8(field);
        if (v > 1) fail(field, "is " + std::to_string(v) + ", not 0 or 1");
        return v == 1;
    }

    // The low word comes first. The bits are copied with memcpy because reading them through a
    // double pointer would break the aliasing rules. Infinities and NaN are refused here, so
    // fields read without a range, such as an object's depth, are finite too.
    double f64(const char* field) {
        const uint8_t* b = bytes(8, field);
        uint64_t bits = uint64_t(load_u32(b)) | uint64_t(load_u32(b + 4)) << 32;
        double v;
        static_assert(sizeof v == sizeof bits);
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) fail(field, "is not a finite number");
        return v;
    }

    // A length followed by that many bytes, with no terminator. bytes() checks the length before
    // the string is allocated, and a length of zero gives an empty string.
    std::string str(const char* field) {
        uint32_t n = u32(field);
        const uint8_t* b = bytes(n, field);
        return std::string(reinterpret_cast<const char*>(b), n);
    }

    // A count of items that each take at least min_size bytes: one the rest
    // of the block cannot hold is damage, caught before anything is reserved.
    uint32_t count(const char* field, size_t min_size, int64_t most) {
        uint32_t n = u32(field);
        // Dividing what is left avoids a product that could overflow. With 100 bytes left and 28
        // per item, 3 items pass and 4 fail. min_size must not be zero, and it must not exceed the
        // smallest real item, or good blocks would be refused.
        if (n > remaining() / min_size) fail(field, std::to_string(n) + " is more than the block can hold");
        return uint32_t(within(field, n, 0, most));
    }

    // Prints bounds as whole numbers, which loses nothing for the limits used here.
    static std::string range(double lo, double hi) {
        return std::to_string(int64_t(lo)) + " to " + std::to_string(int64_t(hi));
    }

    // Clears the item first, so a missing section is not blamed on the last item of the section
    // before it.
    void expect_section(std::string_view tag, const char* what) {
        item(nullptr, 0);
        if (u32(what) != section_tag(tag)) damaged(std::string(what) + " is missing");
    }

private:
    // Never passes end_, which keeps remaining() from going negative.
    const uint8_t* p_;
    const uint8_t* end_;
    // Null while no item is being read, as between sections.
    const char* kind_ = nullptr;
    size_t index_ = 0;
};

// width x height RGBA pixels into 0xAABBGGRR words.
std::vector<uint32_t> read_pixels(Reader& r, uint32_t width, uint32_t height, const char* field) {
    uint64_t n = uint64_t(width) * height;
    // Tested by division so that n * 4 below cannot wrap, whatever the sides. The failure comes
    // before the pixel buffer is allocated.
    if (n > r.remaining() / 4) r.fail(field, "runs past the end of the block");
    const uint8_t* b = r.bytes(n * 4, field);
    std::vector<uint32_t> pixels(n);
    // Bytes 11 22 33 FF in hex become 0xFF332211, with red in the low byte.
    for (uint64_t i = 0; i < n; ++i) pixels[i] = load_u32(b + i * 4);
    return pixels;
}

Image read_image(Reader& r) {
    uint32_t w = r.u32("image width", 1, kMaxSize);
    uint32_t h = r.u32("image height", 1, kMaxSize);
    Image image;
    image.pixels = read_pixels(r, w, h, "image data");
    image.width = int(w);
    image.height = int(h);
    return image;
}

// Slot position i holds the asset of index i, or -1 for an unused index.
bool read_slot_index(Reader& r, size_t slot) {
    // An unused slot stores nothing after its -1, so the caller must go straight on to the next
    // slot. Its asset keeps the default index of -1, which is how later checks recognise a gap.
    int32_t index = r.i32("index");
    if (index == -1) return false;
    if (index < 0 || size_t(index) != slot) r.fail("index", "is " + std::to_string(index));
    return true;
}

// The one empty form accepted is 0, 0, -1, -1, the defaults of SpriteAsset. Otherwise the edges
// are inclusive, so a frame 16 wide allows a right edge of 15 at most. Width and height must be
// set before this is called.
bool valid_bbox(const SpriteAsset& s) {
    bool empty = s.bbox_left == 0 && s.bbox_top == 0 && s.bbox_right == -1 && s.bbox_bottom == -1;
    return empty || (0 <= s.bbox_left && s.bbox_left <= s.bbox_right && s.bbox_right < s.width &&
                     0 <= s.bbox_top && s.bbox_top <= s.bbox_bottom && s.bbox_bottom < s.height);
}

void read_sprites(Reader& r, AssetData& data) {
    r.expect_section("SPRT", "sprite section");
    // Four bytes is the index alone, all that an unused slot takes up.
    uint32_t slots = r.count("sprite count", 4, kMaxSlots);
    data.sprites.resize(slots);
    for (uint32_t i = 0; i < slots; ++i) {
        r.item("sprite", i);
        SpriteAsset& s = data.sprites[i];
        if (!read_slot_index(r, i)) continue;
        s.index = int(i);
        s.name = r.str("name");
        uint32_t w = r.u32("width", 1, kMaxSize);
        uint32_t h = r.u32("height", 1, kMaxSize);
        s.xorigin = r.i32("x origin", -kMaxPlace, kMaxPlace);
        s.yorigin = r.i32("y origin", -kMaxPlace, kMaxPlace);
        uint32_t frames = r.u32("frame count", 1, kMaxFrames);
        uint8_t kind = r.u8("mask kind");
        s.bbox_left = r.i32("mask left");
        s.bbox_top = r.i32("mask top");
        s.bbox_right = r.i32("mask right");
        s.bbox_bottom = r.i32("mask bottom");
        // Checked as a raw byte, before it is turned into a MaskKind.
        if (kind > uint8_t(MaskKind::Precise)) r.fail("mask kind", "is " + std::to_string(kind));
        uint64_t frame_pixels = uint64_t(w) * h;
        // Four colour bytes a pixel, plus one mask byte when the mask is precise. The test below
        // covers all frames at once, before any are allocated, and divides so nothing overflows.
        // Two precise 16 x 16 frames need 256 * 5 * 2 = 2560 bytes; with 2559 left, 2559 / 5 / 2
        // is 255, less than 256, and the sprite is refused.
        uint64_t pixel_bytes = kind == uint8_t(MaskKind::Precise) ? 5 : 4;
        if (frame_pixels > r.remaining() / pixel_bytes / frames)
            r.fail("frame data", "runs past the end of the block");
        s.width = int(w);
        s.height = int(h);
        s.mask_kind = MaskKind(kind);
        if (!valid_bbox(s)) r.fail("mask rectangle", "lies outside the frame");
        // The pixels of all frames come first in the block, then the masks of all frames, so the
        // two loops cannot be merged.
        s.frames.resize(frames);
        for (Image& f : s.frames) {
            f.width = s.width;
            f.height = s.height;
            f.pixels = read_pixels(r, w, h, "frame data");
        }
        // A box mask leaves precise empty, and Collision::place then keeps the mask's default
        // frame.
        if (s.mask_kind != MaskKind::Precise) continue;
        s.precise.resize(frames);
        for (std::vector<uint8_t>& m : s.precise) {
            const uint8_t* b = r.bytes(frame_pixels, "precise mask");
            m.assign(b, b + frame_pixels);
            for (uint8_t v : m)
                if (v > 1) r.fail("precise mask", "holds " + std::to_string(v) + ", not 0 or 1");
        }
    }
}

void read_backgrounds(Reader& r, AssetData& data) {
    r.expect_section("BKGD", "background section");
    uint32_t slots = r.count("background count", 4, kMaxSlots);
    data.backgrounds.resize(slots);
    for (uint32_t i = 0; i < slots; ++i) {
        r.item("background", i);
        BackgroundAsset& b = data.backgrounds[i];
        if (!read_slot_index(r, i)) continue;
        b.index = int(i);
        b.name = r.str("name");
        b.image = read_image(r);
    }
}

void read_fonts(Reader& r, AssetData& data) {
    // Seven fields of four bytes; it has to change along with the reads in the glyph loop.
    constexpr size_t kGlyphSize = 28;
    r.expect_section("FONT", "font section");
    uint32_t slots = r.count("font count", 4, kMaxSlots);
    data.fonts.resize(slots);
    for (uint32_t i = 0; i < slots; ++i) {
        r.item("font", i);
        FontAsset& f = data.fonts[i];
        if (!read_slot_index(r, i)) continue;
        f.index = int(i);
        f.name = r.str("name");
        f.image = read_image(r);
        f.line_height = r.i32("line height", 0, kMaxSize);
        uint32_t n = r.count("glyph count", kGlyphSize, kMaxSlots);
        f.glyphs.resize(n);
        for (uint32_t k = 0; k < n; ++k) {
            Glyph& g = f.glyphs[k];
            g.code = r.u32("glyph code", 0, kMaxCode);
            g.x = r.i32("glyph x");
            g.y = r.i32("glyph y");
            g.w = r.i32("glyph width");
            g.h = r.i32("glyph height");
            g.shift = r.i32("glyph shift", -kMaxSize, kMaxSize);
            g.offset = r.i32("glyph offset", -kMaxSize, kMaxSize);
            // The cell's fields are read without a range, so x + w is summed in 64 bits:
            // 2147483647 + 1 would overflow an int. A cell of zero width or height is allowed.
            if (g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 || int64_t(g.x) + g.w > f.image.width ||
                int64_t(g.y) + g.h > f.image.height)
                r.fail("glyph", std::to_string(g.code) + " lies outside the font image");
            // Strictly ascending, so a repeated code is refused as well.
            if (k > 0 && g.code <= f.glyphs[k - 1].code)
                r.fail("glyph", std::to_string(g.code) + " is out of code order");
        }
    }
}

void read_scripts(Reader& r, AssetData& data) {
    r.expect_section("SCRP", "script section");
    // The smallest script is an empty name, 4 bytes for its length, and a 4-byte row.
    uint32_t n = r.count("script count", 8, kMaxSlots);
    data.scripts.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        r.item("script", i);
        ScriptAsset& s = data.scripts[i];
        s.name = r.str("name");
        s.row = r.i32("row");
        // A script must have a row; -1 is not accepted here, unlike in an object's event rows.
        if (s.row < 0) r.fail("row", "is " + std::to_string(s.row));
    }
}

void read_objects(Reader& r, AssetData& data) {
    // Name length, three references, depth, three flags and one row per event: 4 + 12 + 8 + 3 + 20
    // * 4 = 107 bytes with an empty name. Adding an event raises it through kEventCount and
    // changes the layout of the block.
    constexpr size_t kMinObjectSize = 4 + 3 * 4 + 8 + 3 + kEventCount * 4;
    r.expect_section("OBJT", "object section");
    uint32_t n = r.count("object count", kMinObjectSize, kMaxObjects);
    data.objects.resize(n);
    // Accepts -1 or a slot that really holds a sprite; an unused slot is refused. It looks into
    // data.sprites, so the sprite section must have been read already.
    auto sprite_ref = [&](const char* field) {
        int32_t v = r.i32(field);
        if (v != -1 && (v < 0 || size_t(v) >= data.sprites.size() || data.sprites[v].index == -1))
            r.fail(field, "names no sprite (" + std::to_string(v) + ")");
        return int(v);
    };
    for (uint32_t i = 0; i < n; ++i) {
        r.item("object", i);
        ObjectAsset& o = data.objects[i];
        // The number is not stored in the block; it is the object's position.
        o.number = int(i);
        o.name = r.str("name");
        o.parent = r.i32("parent");
        // A parent may come later in the list, so it is checked against the count and not against
        // the objects read so far. An object naming itself is caught here, longer loops after all
        // objects are in.
        if (o.parent != -1 && (o.parent < 0 || uint32_t(o.parent) >= n || uint32_t(o.parent) == i))
            r.fail("parent", "names no other object (" + std::to_string(o.parent) + ")");
        o.sprite = sprite_ref("sprite");
        o.mask = sprite_ref("mask");
        o.depth = r.f64("depth");
        o.visible = r.flag("visible");
        o.solid = r.flag("solid");
        o.persistent = r.flag("persistent");
        // Rows are stored in the order of the Event enumerators.
        for (int& row : o.rows) {
            row = r.i32("event row");
            if (row < -1) r.fail("event row", "is " + std::to_string(row));
        }
    }
    // Engine code walks parent chains to their root, so a loop would hang it.
    for (uint32_t i = 0; i < n; ++i) {
        // A chain without a loop ends within n steps, so one still going after n has come round
        // again. With two objects that name each other, the walk from object 0 goes 1, 0, 1 and
        // stops when steps reaches 2. The object reported is where the walk began, which may only
        // lead into the loop.
        int p = data.objects[i].parent;
        for (uint32_t steps = 0; p != -1; ++steps, p = data.objects[p].parent) {
            if (steps == n) {
                r.item("object", i);
                r.fail("parent", "chain loops");
            }
        }
    }
}

void read_rooms(Reader& r, AssetData& data) {
    constexpr size_t kMinRoomSize = 4 + 5 * 4 + 1 + 6 * 4 + 4;
    // The object number and two 8-byte coordinates, 20 bytes.
    constexpr size_t kInstanceSize = 4 + 8 + 8;
    r.expect_section("ROOM", "room section");
    uint32_t n = r.count("room count", kMinRoomSize, kMaxRooms);
    data.rooms.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        r.item("room", i);
        RoomAsset& room = data.rooms[i];
        room.name = r.str("name");
        room.width = r.i32("width", 1, kMaxSize);
        room.height = r.i32("height", 1, kMaxSize);
        // Three colour bytes; the top byte must be zero.
        room.colour = r.u32("colour", 0, 0xFFFFFF);
        room.speed = r.i32("speed", 1, kMaxSpeed);
        ViewAsset& v = room.view0;
        v.enabled = r.flag("view enabled");
        // A view that is not enabled may be empty, but it too stays in range.
        const int64_t least = v.enabled ? 1 : 0;
        v.x = r.i32("view x", -kMaxPlace, kMaxPlace);
        v.y = r.i32("view y", -kMaxPlace, kMaxPlace);
        v.w = r.i32("view width", least, kMaxSize);
        v.h = r.i32("view height", least, kMaxSize);
        v.port_w = r.i32("port width", least, kMaxSize);
        v.port_h = r.i32("port height", least, kMaxSize);
        uint32_t count = r.count("instance count", kInstanceSize, kMaxInstances);
        room.instances.resize(count);
        for (RoomInstanceAsset& inst : room.instances) {
            inst.object = r.i32("instance object");
            // Objects must be read before rooms for this check. Every object position is filled,
            // so being in range is enough.
            if (inst.object < 0 || size_t(inst.object) >= data.objects.size())
                r.fail("instance object", "names no object (" + std::to_string(inst.object) + ")");
            inst.x = r.f64("instance x", -kMaxPlace, kMaxPlace);
            inst.y = r.f64("instance y", -kMaxPlace, kMaxPlace);
        }
    }
}

}  // namespace

// An enumerator with no row, such as Event::Count, gives an empty string and never a null pointer.
const char* event_row_suffix(Event e) {
    int i = static_cast<int>(e);
    return i >= 0 && i < kEventCount ? kEventRowSuffixes[i] : "";
}

// Each step uses the low byte of the running value, mixed with the next data byte, to pick a table
// entry. The value is inverted at the start and again at the end, as the standard CRC-32 does:
// "123456789" gives 0xCBF43926, and no bytes at all give 0.
uint32_t asset_block_checksum(const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

AssetData read_asset_block(const uint8_t* data, size_t size) {
    // Must come first, since the header fields below are loaded straight from the pointer with no
    // check of their own.
    if (data == nullptr || size < kAssetBlockHeaderSize)
        damaged("the block is " + std::to_string(size) + " bytes, too short for its header");
    if (load_u32(data) != kAssetBlockMagic) damaged("wrong magic, this is not an asset block");
    uint32_t version = load_u32(data + 4);
    // Tested before size and checksum, so a block of another format is reported as that and not as
    // damage.
    if (version != kAssetBlockVersion)
        throw AssetError("asset data has format version " + std::to_string(version) +
                         ", this build reads version " + std::to_string(kAssetBlockVersion));
    uint32_t declared = load_u32(data + 8);
    // The declared size includes the header.
    if (declared != size)
        damaged("the header says " + std::to_string(declared) + " bytes, the block has " +
                std::to_string(size));
    const uint8_t* payload = data + kAssetBlockHeaderSize;
    size_t payload_size = size - kAssetBlockHeaderSize;
    // Covers only what follows the header, since the header holds the checksum itself. The readers
    // still check each value, because a matching checksum says nothing about whether the values
    // make sense.
    if (asset_block_checksum(payload, payload_size) != load_u32(data + 12)) damaged("checksum mismatch");

    AssetData assets;
    Reader r(payload, payload + payload_size);
    // The calls follow the order of the sections in the block, as the reader only moves forward.
    // Objects look up sprites and rooms look up objects, so those must already be filled.
    read_sprites(r, assets);
    read_backgrounds(r, assets);
    read_fonts(r, assets);
    read_scripts(r, assets);
    read_objects(r, assets);
    read_rooms(r, assets);
    r.expect_section("ICON", "icon section");
    assets.icon = read_image(r);
    // Bytes left over mean the block and this reader disagree on the layout, so they count as
    // damage too.
    if (r.remaining() != 0)
        damaged(std::to_string(r.remaining()) + " bytes of unexpected data after the icon");
    return assets;
}

}  // namespace vintra::engine
