// Reading and checking the asset sources (assets/FORMAT.md). The first fault
// stops the pack with one line: the file at fault, the entry in it and what
// is wrong with it.
#include "packer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>

namespace vintra::packer {

namespace {

namespace fs = std::filesystem;
using engine::AssetData;
using engine::Event;
using engine::Image;
using nlohmann::json;

// Every sprite, background and font index up to the highest gets a slot in
// the block, so an index beyond this is taken for a typo.
constexpr int kMaxIndex = 65535;

// The order in which an object's events take their rows: create, the alarms
// from 11 down to 0, end step, begin step, step, room end, game end, draw GUI, draw.
constexpr std::array<Event, engine::kEventCount> make_row_order() {
    // Filled from front to back: one create event, twelve alarms and seven others, so 20 places
    // are written. An event left out here would leave no row for itself in number_rows, which
    // walks only this list.
    std::array<Event, engine::kEventCount> order{};
    size_t k = 0;
    order[k++] = Event::Create;
    // Adding the alarm's number to Alarm0 relies on the alarm enumerators standing consecutively
    // in Event.
    for (int alarm = 11; alarm >= 0; --alarm) order[k++] = Event(int(Event::Alarm0) + alarm);
    for (Event e : {Event::EndStep, Event::BeginStep, Event::Step, Event::RoomEnd, Event::GameEnd,
                    Event::DrawGui, Event::Draw})
        order[k++] = e;
    return order;
}
// Evaluated at compile time, so a write past the end of the array in make_row_order stops the
// build instead of corrupting memory.
constexpr std::array<Event, engine::kEventCount> kRowOrder = make_row_order();

// Where a fault lies: "assets/sprites.json: spr_bone: ".
class Where {
public:
    explicit Where(const std::string& file) : prefix_(file + ": ") {}

    // Returns a longer copy and leaves this one as it was, so one file's Where can serve all its
    // entries, and an entry's Where its glyphs or instances.
    Where entry(const std::string& name) const {
        Where w = *this;
        w.prefix_ += name + ": ";
        return w;
    }

    // The noreturn mark matters to callers: code after a failed check, such as the dereference in
    // member, can rely on the check having passed.
    [[noreturn]] void fail(const std::string& what) const { throw PackError(prefix_ + what); }

private:
    std::string prefix_;
};

// A JSON value as a message shows it: scalars as written, the rest by kind.
std::string shown(const json& v) {
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    // dump() keeps the quotes around a string, so the text "5" and the number 5 look different in
    // a message. A dump of 41 characters is cut to 37 plus three dots, which makes 40 again.
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

// The result refers into obj, so the parsed manifest must outlive it. A key that is present with
// the value null counts as found; rejecting null is left to the typed readers below.
const json& member(const json& obj, const char* key, const Where& at) {
    auto it = obj.find(key);
    if (it == obj.end()) at.fail(quoted(key) + " is missing");
    return *it;
}

// Catches misspelled keys, which would otherwise go unnoticed. Keys that are absent are not
// noticed here; they fail later, when member looks them up.
void check_keys(const json& obj, std::initializer_list<const char*> keys, const Where& at) {
    for (const auto& item : obj.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            at.fail("unknown key \"" + key + "\"");
    }
}

// The bounds are inclusive. hi must not be negative, because it is cast to uint64_t for the
// comparison with unsigned literals.
int integer(const json& v, const std::string& what, const Where& at, int64_t lo = INT_MIN,
            int64_t hi = INT_MAX) {
    // A literal with a fraction or exponent, such as 1.0, parses as floating point and is refused
    // here even if its value is whole.
    if (!v.is_number_integer()) at.fail(what + " is " + shown(v) + ", expected an integer");
    // Non-negative literals parse as unsigned and may not fit an int64_t.
    bool in_range = (!v.is_number_unsigned() || v.get<uint64_t>() <= uint64_t(hi)) &&
                    v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    // For 18446744073709551615 the unsigned comparison already fails, so the value is not read as
    // an int64_t, where it would turn into -1 and could pass a range that allows negatives.
    if (!in_range)
        at.fail(what + " is " + v.dump() + ", expected " + std::to_string(lo) + " to " + std::to_string(hi));
    // The narrowing loses nothing as long as callers keep lo and hi within the range of int, as
    // the defaults do.
    return int(v.get<int64_t>());
}

int integer_member(const json& obj, const char* key, const Where& at, int64_t lo = INT_MIN,
                   int64_t hi = INT_MAX) {
    return integer(member(obj, key, at), quoted(key), at, lo, hi);
}

// Whole and fractional literals are both accepted, so 5 and 5.5 are equally good for a depth or a
// position.
double number_member(const json& obj, const char* key, const Where& at) {
    const json& v = member(obj, key, at);
    if (!v.is_number()) at.fail(quoted(key) + " is " + shown(v) + ", expected a number");
    return v.get<double>();
}

bool bool_member(const json& obj, const char* key, const Where& at) {
    const json& v = member(obj, key, at);
    if (!v.is_boolean()) at.fail(quoted(key) + " is " + shown(v) + ", expected true or false");
    return v.get<bool>();
}

std::string string_member(const json& obj, const char* key, const Where& at) {
    const json& v = member(obj, key, at);
    if (!v.is_string()) at.fail(quoted(key) + " is " + shown(v) + ", expected a string");
    return v.get<std::string>();
}

// An empty result means the source says null outright. Leaving the key out is still a fault,
// raised by member.
std::optional<std::string> name_or_null(const json& obj, const char* key, const Where& at) {
    const json& v = member(obj, key, at);
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) at.fail(quoted(key) + " is " + shown(v) + ", expected a name or null");
    return v.get<std::string>();
}

// An array of n integers, such as an origin [x, y].
std::vector<int> integers(const json& v, const char* key, size_t n, const char* form, const Where& at,
                          int64_t lo = INT_MIN, int64_t hi = INT_MAX) {
    // The length must match exactly; extra elements are refused, not ignored. The form text is
    // what the message shows as the expected shape.
    if (!v.is_array() || v.size() != n) at.fail(quoted(key) + " is " + shown(v) + ", expected " + form);
    std::vector<int> out;
    // The element's position goes into the message, so a bad second origin value is reported as
    // "origin"[1].
    for (size_t k = 0; k < n; ++k)
        out.push_back(integer(v[k], quoted(key) + "[" + std::to_string(k) + "]", at, lo, hi));
    return out;
}

// asset_ids.h declares these names, so they must be usable as C++ names.
bool is_identifier(const std::string& s) {
    // The ranges are spelled out so that the answer depends neither on the locale nor on the sign
    // of char, as it could with std::isalpha.
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (s.empty() || !alpha(s[0])) return false;
    // These three pass the character test but are refused all the same, so no asset can take them.
    if (s == "kObjectCount" || s == "asset_block" || s == "asset_block_size") return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || digit(c); });
}

// One parsed source file. The loaders keep references and pointers into entries, so a Manifest has
// to stay alive and unchanged until its loader is done.
struct Manifest {
    json entries;
    Where at;
    fs::path dir;
};

Manifest read_manifest(const fs::path& dir, const char* file) {
    fs::path path = dir / file;
    Where at(path.generic_string());
    std::ifstream in(path, std::ios::binary);
    // The stream gives no reason for failing to open, so a second look at the path tells a missing
    // file from one that exists but cannot be opened.
    if (!in) at.fail(fs::exists(path) ? "cannot be read" : "is missing");
    json j;
    try {
        j = json::parse(in);
    } catch (const json::parse_error& e) {
        // The library's message starts with a tag such as "[json.exception.parse_error.101] ".
        // Everything up to the first "] " is dropped, leaving the part that gives the position and
        // the cause.
        std::string what = e.what();
        size_t bracket = what.find("] ");
        at.fail("malformed JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2)));
    }
    if (!j.is_array()) at.fail("is " + shown(j) + ", expected an array");
    return {std::move(j), at, dir};
}

// The Where of entry i, which must be an object with a usable "name".
Where named_entry(const Manifest& m, size_t i, std::string& name) {
    // Faults found before the name is known are reported by position, as "entry 3: ". Once the
    // name has proved usable, the returned Where uses it in place of the position.
    const json& e = m.entries[i];
    if (!e.is_object()) m.at.fail("entry " + std::to_string(i) + " is " + shown(e) + ", expected an object");
    Where at = m.at.entry("entry " + std::to_string(i));
    name = string_member(e, "name", at);
    if (!is_identifier(name)) at.fail("\"" + name + "\" is not usable as a C++ name");
    return m.at.entry(name);
}

// Sprites, tile sets, fonts, objects and rooms share one namespace in asset_ids.h.
class Names {
public:
    void claim(const std::string& name, const char* kind, const Where& at) {
        // emplace leaves an existing entry alone, so on a clash the iterator points to the first
        // claimant and the message can say what kind of asset holds the name.
        auto [it, fresh] = kinds_.emplace(name, kind);
        if (!fresh) at.fail("the name is already taken by " + it->second);
    }

private:
    std::map<std::string, std::string> kinds_;
};

// Each loader that uses this makes its own, so a sprite and a font may both have index 3, while
// two sprites may not. Without the check the later asset would overwrite the earlier one in its
// slot.
class Indices {
public:
    void claim(int index, const std::string& name, const Where& at) {
        auto [it, fresh] = owners_.emplace(index, name);
        if (!fresh) at.fail("index " + std::to_string(index) + " is already " + it->second + "'s");
    }

private:
    std::map<int, std::string> owners_;
};

// Pixels of a PNG as 0xAABBGGRR.
Image load_png(const fs::path& dir, const std::string& file, const Where& at) {
    fs::path path = dir / file;
    std::error_code ec;
    // With the error code passed in, a file system error makes the test false instead of throwing,
    // and ends in the same one-line message.
    if (!fs::is_regular_file(path, ec)) at.fail(file + " does not exist");
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for red, green, blue and alpha whatever the file stores, so the loop below
    // can count on four bytes a pixel. channels receives the file's own count and is not used
    // further.
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    // The fault lies in the image and not in the manifest entry, so this message starts with the
    // PNG's own path and bypasses at.
    if (!px) throw PackError(path.generic_string() + ": not a readable PNG (" + stbi_failure_reason() + ")");
    Image image;
    image.width = w;
    image.height = h;
    // Widening w first makes the product a size_t, so a large image does not overflow int.
    image.pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* p = px + i * 4;
        // The bytes come as red, green, blue, alpha, and red goes into the lowest byte: 10 20 30
        // FF in hex becomes 0xFF302010.
        image.pixels[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    stbi_image_free(px);
    return image;
}

// Alpha above zero is solid, for box and precise masks alike.
bool opaque(uint32_t pixel) {
    return (pixel >> 24) != 0;
}

constexpr const char* kMaskForms = "\"box\", \"full\", \"precise\" or [left, top, right, bottom]";

// Expects the size and all the frames of s to be in place, since the rectangle is checked against
// the size and the other forms read the size or the pixels. All four edges are inclusive.
void set_mask(engine::SpriteAsset& s, const json& mask, const Where& at) {
    if (mask.is_array()) {
        std::vector<int> r = integers(mask, "mask", 4, kMaskForms, at);
        // In a frame 16 wide the highest right edge is 15. Left may equal right, which gives a
        // mask one pixel wide.
        if (r[0] < 0 || r[1] < 0 || r[0] > r[2] || r[1] > r[3] || r[2] >= s.width || r[3] >= s.height)
            at.fail("mask rectangle [" + std::to_string(r[0]) + ", " + std::to_string(r[1]) + ", " +
                    std::to_string(r[2]) + ", " + std::to_string(r[3]) + "] does not lie within the " +
                    std::to_string(s.width) + " x " + std::to_string(s.height) + " frame");
        s.bbox_left = r[0], s.bbox_top = r[1], s.bbox_right = r[2], s.bbox_bottom = r[3];
        return;
    }
    // A value that is neither an array nor a string takes the same way out as an unknown word and
    // fails at the check of the kind below.
    std::string kind = mask.is_string() ? mask.get<std::string>() : "";
    if (kind == "full") {
        s.bbox_left = 0, s.bbox_top = 0, s.bbox_right = s.width - 1, s.bbox_bottom = s.height - 1;
        return;
    }
    if (kind != "box" && kind != "precise")
        at.fail("\"mask\" is " + shown(mask) + ", expected " + kMaskForms);
    // With no solid pixel at all the rectangle stays empty: left 0, top 0, right -1, bottom -1.
    int left = s.width, top = s.height, right = -1, bottom = -1;
    // One rectangle is taken over all frames together: with solid columns 3 to 7 in one frame and
    // 5 to 12 in another, it spans 3 to 12.
    for (const Image& f : s.frames)
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (opaque(f.pixels[size_t(y) * s.width + x])) {
                    // The starting values lie just outside the frame on the opposite sides, so the
                    // first solid pixel sets all four edges.
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
    if (right >= 0) s.bbox_left = left, s.bbox_top = top, s.bbox_right = right, s.bbox_bottom = bottom;
    // Both kinds share the rectangle; only a precise mask goes on to record the single pixels.
    if (kind == "box") return;
    s.mask_kind = engine::MaskKind::Precise;
    for (const Image& f : s.frames) {
        // One map per frame in the order of the frames, one byte per pixel, row by row like the
        // pixels. The reference holds only until the next emplace_back.
        std::vector<uint8_t>& m = s.precise.emplace_back(f.pixels.size());
        std::transform(f.pixels.begin(), f.pixels.end(), m.begin(),
                       [](uint32_t p) { return opaque(p) ? 1 : 0; });
    }
}

template <class T>
T& slot(std::vector<T>& slots, int index) {
    // Indices may come in any order and with gaps: 5 and then 0 gives six slots, with 1 to 4 left
    // default-made. Growing may move the elements, so a returned reference is good only until the
    // next call on the same vector.
    if (slots.size() <= size_t(index)) slots.resize(size_t(index) + 1);
    return slots[size_t(index)];
}

void load_sprites(const fs::path& dir, Names& names, AssetData& out) {
    Manifest m = read_manifest(dir, "sprites.json");
    Indices indices;
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const json& e = m.entries[i];
        std::string name;
        Where at = named_entry(m, i, name);
        check_keys(e, {"name", "index", "file", "frames", "origin", "mask"}, at);
        names.claim(name, "a sprite", at);
        int index = integer_member(e, "index", at, 0, kMaxIndex);
        indices.claim(index, name, at);
        std::string file = string_member(e, "file", at);
        // The lower bound of 1 also keeps the remainder and the division by frames below from
        // dividing by zero.
        int frames = integer_member(e, "frames", at, 1);
        std::vector<int> origin = integers(member(e, "origin", at), "origin", 2, "[x, y]", at);
        const json& mask = member(e, "mask", at);

        Image strip = load_png(dir, file, at);
        // A strip 96 wide with 4 frames gives frames of 24; 98 leaves a remainder of 2 and is
        // refused. More frames than columns leaves a remainder too, so no frame ends up with width
        // 0.
        if (strip.width % frames != 0)
            at.fail(file + " has width " + std::to_string(strip.width) + ", expected " +
                    std::to_string(frames) + " frames of equal width");
        engine::SpriteAsset s;
        s.name = name;
        s.index = index;
        s.width = strip.width / frames;
        s.height = strip.height;
        // The origin is not held to the frame: it may be negative or lie beyond the edges.
        s.xorigin = origin[0];
        s.yorigin = origin[1];
        for (int k = 0; k < frames; ++k) {
            Image& f = s.frames.emplace_back();
            f.width = s.width;
            f.height = s.height;
            f.pixels.resize(size_t(s.width) * s.height);
            for (int y = 0; y < s.height; ++y) {
                // Frames stand side by side, so a row of one frame is a piece of a strip row. In a
                // strip 64 wide with frames of 16, row 3 of frame 2 starts at 3 * 64 + 2 * 16 =
                // 224.
                auto row = strip.pixels.begin() + (size_t(y) * strip.width + size_t(k) * s.width);
                std::copy(row, row + s.width, f.pixels.begin() + size_t(y) * s.width);
            }
        }
        // Has to follow the cutting, because the box and precise forms scan the frames. The move
        // into the slot comes last, as s is spent after it.
        set_mask(s, mask, at);
        slot(out.sprites, index) = std::move(s);
    }
}

void load_backgrounds(const fs::path& dir, Names& names, AssetData& out) {
    Manifest m = read_manifest(dir, "backgrounds.json");
    Indices indices;
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const json& e = m.entries[i];
        std::string name;
        Where at = named_entry(m, i, name);
        check_keys(e, {"name", "index", "file"}, at);
        names.claim(name, "a background", at);
        int index = integer_member(e, "index", at, 0, kMaxIndex);
        indices.claim(index, name, at);
        // The reference stays valid through the entry, since nothing else grows the vector before
        // the next turn of the loop.
        engine::BackgroundAsset& b = slot(out.backgrounds, index);
        b.image = load_png(dir, string_member(e, "file", at), at);
        b.name = name;
        b.index = index;
    }
}

void load_fonts(const fs::path& dir, Names& names, AssetData& out) {
    Manifest m = read_manifest(dir, "fonts.json");
    Indices indices;
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const json& e = m.entries[i];
        std::string name;
        Where at = named_entry(m, i, name);
        check_keys(e, {"name", "index", "file", "line_height", "glyphs"}, at);
        names.claim(name, "a font", at);
        int index = integer_member(e, "index", at, 0, kMaxIndex);
        indices.claim(index, name, at);
        engine::FontAsset f;
        f.name = name;
        f.index = index;
        std::string file = string_member(e, "file", at);
        f.line_height = integer_member(e, "line_height", at, 0);
        const json& glyphs = member(e, "glyphs", at);
        if (!glyphs.is_array()) at.fail("\"glyphs\" is " + shown(glyphs) + ", expected an array");
        // Loaded ahead of the glyphs because each glyph's cell is checked against the size of this
        // image.
        f.image = load_png(dir, file, at);
        for (size_t k = 0; k < glyphs.size(); ++k) {
            const json& g = glyphs[k];
            Where gat = at.entry("glyph " + std::to_string(k));
            if (!g.is_object()) gat.fail("is " + shown(g) + ", expected an object");
            check_keys(g, {"code", "x", "y", "w", "h", "shift", "offset"}, gat);
            engine::Glyph& glyph = f.glyphs.emplace_back();
            // 0x10FFFF is the highest Unicode code point.
            glyph.code = uint32_t(integer_member(g, "code", gat, 0, 0x10FFFF));
            glyph.x = integer_member(g, "x", gat, 0);
            glyph.y = integer_member(g, "y", gat, 0);
            glyph.w = integer_member(g, "w", gat, 0);
            glyph.h = integer_member(g, "h", gat, 0);
            // Unlike the cell, shift and offset may be negative.
            glyph.shift = integer_member(g, "shift", gat);
            glyph.offset = integer_member(g, "offset", gat);
            // The sums are made in 64 bits, as two large ints could overflow. A cell may end
            // exactly at the edge: x 120 with w 8 fits an image 128 wide.
            if (int64_t(glyph.x) + glyph.w > f.image.width || int64_t(glyph.y) + glyph.h > f.image.height)
                gat.fail("its cell does not lie within the " + std::to_string(f.image.width) + " x " +
                         std::to_string(f.image.height) + " image " + file);
        }
        // Sorting puts equal codes next to each other, so the loop below finds duplicates by
        // comparing neighbours. The font also keeps its glyphs in ascending order, whatever the
        // order in the source.
        std::stable_sort(f.glyphs.begin(), f.glyphs.end(),
                         [](const engine::Glyph& a, const engine::Glyph& b) { return a.code < b.code; });
        for (size_t k = 1; k < f.glyphs.size(); ++k)
            if (f.glyphs[k].code == f.glyphs[k - 1].code)
                at.fail("glyph code " + std::to_string(f.glyphs[k].code) + " appears twice");
        slot(out.fonts, index) = std::move(f);
    }
}

// Entries are plain strings here, not objects. Script names are not claimed in Names, so only a
// repeat within this list is refused.
void load_scripts(const fs::path& dir, AssetData& out) {
    Manifest m = read_manifest(dir, "scripts.json");
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const json& e = m.entries[i];
        // The type is tested first because get<std::string>() throws the library's own exception
        // on anything but a string.
        if (!e.is_string() || !is_identifier(e.get<std::string>()))
            m.at.fail("entry " + std::to_string(i) + " is " + shown(e) + ", expected a script name");
        std::string name = e.get<std::string>();
        for (const engine::ScriptAsset& s : out.scripts)
            if (s.name == name) m.at.entry(name).fail("the script is listed twice");
        // The position in the file becomes the script's number, so reordering the list renumbers
        // the scripts.
        out.scripts.push_back({name, int(i)});
    }
}

int find_by_name(const std::vector<engine::SpriteAsset>& sprites, const std::string& name) {
    // Slots that only fill a gap between indices are told apart by the index -1 and skipped.
    for (const engine::SpriteAsset& s : sprites)
        if (s.index != -1 && s.name == name) return s.index;
    return -1;
}

// Rows: the scripts first, then every object in number order with its events in kRowOrder.
void number_rows(AssetData& out, const std::vector<std::array<bool, engine::kEventCount>>& has) {
    // With 10 scripts, an object 0 that has create and step gets rows 10 and 11, and the draw of
    // object 1 gets row 12. A script or event added early therefore shifts every row after it.
    int row = int(out.scripts.size());
    for (size_t n = 0; n < out.objects.size(); ++n)
        for (Event ev : kRowOrder)
            if (has[n][size_t(ev)]) out.objects[n].rows[size_t(ev)] = row++;
}

// Works in passes: place every entry by its number, check that no number is missing, resolve names
// and events, check the parent chains, then hand out rows. Parents may therefore stand later in
// the file than their children.
void load_objects(const fs::path& dir, Names& names, AssetData& out) {
    Manifest m = read_manifest(dir, "objects.json");
    size_t count = m.entries.size();
    std::map<std::string, int> numbers;
    std::vector<const json*> by_number(count, nullptr);
    std::vector<Where> where(count, m.at);
    for (size_t i = 0; i < count; ++i) {
        const json& e = m.entries[i];
        std::string name;
        Where at = named_entry(m, i, name);
        check_keys(e,
                   {"name", "number", "parent", "sprite", "mask", "depth", "visible", "solid", "persistent",
                    "events"},
                   at);
        names.claim(name, "an object", at);
        int number = integer_member(e, "number", at, 0);
        for (const auto& [other, n] : numbers)
            if (n == number) at.fail("number " + std::to_string(number) + " is already " + other + "'s");
        // Skipping is enough: with count entries, one number out of range must leave a place below
        // count empty. For the numbers 0, 1 and 5 the loop below reports that no object has number
        // 2.
        if (size_t(number) >= count) continue;  // a gap below it is reported next
        numbers[name] = number;
        by_number[size_t(number)] = &e;
        where[size_t(number)] = at;
    }
    // Past this loop every pointer in by_number is set and numbers holds every object, which the
    // next pass relies on.
    for (size_t n = 0; n < count; ++n)
        if (!by_number[n])
            m.at.fail("no object has number " + std::to_string(n) + "; the numbers must run 0 to " +
                      std::to_string(count - 1) + " with none missing");

    out.objects.resize(count);
    std::vector<std::array<bool, engine::kEventCount>> has(count);
    for (size_t n = 0; n < count; ++n) {
        const json& e = *by_number[n];
        const Where& at = where[n];
        engine::ObjectAsset& o = out.objects[n];
        // Indexing a const json needs the key to exist; named_entry has already made sure of that.
        o.name = e["name"].get<std::string>();
        o.number = int(n);
        if (auto parent = name_or_null(e, "parent", at)) {
            auto it = numbers.find(*parent);
            if (it == numbers.end()) at.fail("unknown parent \"" + *parent + "\"");
            // The loop check further down would catch this case too, but with a less exact
            // message.
            if (size_t(it->second) == n) at.fail("the object is its own parent");
            o.parent = it->second;
        }
        if (auto sprite = name_or_null(e, "sprite", at)) {
            // Sprites are named in the source but stored by index, so load_sprites must have run
            // by now.
            o.sprite = find_by_name(out.sprites, *sprite);
            if (o.sprite == -1) at.fail("unknown sprite \"" + *sprite + "\"");
        }
        if (auto mask = name_or_null(e, "mask", at)) {
            // An object's mask is the name of a sprite, unlike the mask of a sprite, which
            // describes a shape.
            o.mask = find_by_name(out.sprites, *mask);
            if (o.mask == -1) at.fail("unknown mask sprite \"" + *mask + "\"");
        }
        o.depth = number_member(e, "depth", at);
        o.visible = bool_member(e, "visible", at);
        o.solid = bool_member(e, "solid", at);
        o.persistent = bool_member(e, "persistent", at);
        const json& events = member(e, "events", at);
        if (!events.is_array()) at.fail("\"events\" is " + shown(events) + ", expected an array");
        has[n].fill(false);
        for (const json& ev : events) {
            int kind = -1;
            // The string test sits in the loop condition so that an entry of another type leaves
            // kind at -1 and fails as an unknown event.
            for (int k = 0; k < engine::kEventCount && ev.is_string(); ++k)
                if (ev.get<std::string>() == engine::event_row_suffix(Event(k))) kind = k;
            if (kind == -1) at.fail("unknown event " + shown(ev));
            if (has[n][size_t(kind)]) at.fail("event " + shown(ev) + " is listed twice");
            has[n][size_t(kind)] = true;
        }
    }
    for (size_t n = 0; n < count; ++n) {
        size_t steps = 0;
        // A chain without a loop has fewer than count parents, so going past count steps proves a
        // loop. Two objects that are each other's parent fail at the third step. The object
        // reported is the first whose chain runs into the loop, not necessarily a part of it.
        for (int p = out.objects[n].parent; p != -1; p = out.objects[size_t(p)].parent)
            if (++steps > count) where[n].fail("its parent chain loops");
    }
    // Rows depend on the events of all lower-numbered objects, so they are handed out only after
    // the whole list has been read.
    number_rows(out, has);
}

void load_rooms(const fs::path& dir, Names& names, AssetData& out) {
    Manifest m = read_manifest(dir, "rooms.json");
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const json& e = m.entries[i];
        std::string name;
        Where at = named_entry(m, i, name);
        check_keys(e, {"name", "width", "height", "colour", "speed", "view", "instances"}, at);
        names.claim(name, "a room", at);
        engine::RoomAsset& r = out.rooms.emplace_back();
        r.name = name;
        r.width = integer_member(e, "width", at, 1);
        r.height = integer_member(e, "height", at, 1);
        std::vector<int> c = integers(member(e, "colour", at), "colour", 3, "[red, green, blue]", at, 0, 255);
        // Packed with red lowest and the top byte zero: [255, 128, 0] becomes 0x000080FF.
        r.colour = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
        r.speed = integer_member(e, "speed", at, 1);

        const json& view = member(e, "view", at);
        Where vat = at.entry("view");
        if (!view.is_object()) vat.fail("is " + shown(view) + ", expected an object");
        check_keys(view, {"enabled", "x", "y", "w", "h", "port_w", "port_h"}, vat);
        engine::ViewAsset& v = r.view0;
        v.enabled = bool_member(view, "enabled", vat);
        // An enabled view needs a size and a port of at least 1 each way. A disabled one may have
        // zeros, but its keys must still be there and not be negative.
        int least = v.enabled ? 1 : 0;
        v.x = integer_member(view, "x", vat);
        v.y = integer_member(view, "y", vat);
        v.w = integer_member(view, "w", vat, least);
        v.h = integer_member(view, "h", vat, least);
        v.port_w = integer_member(view, "port_w", vat, least);
        v.port_h = integer_member(view, "port_h", vat, least);

        const json& instances = member(e, "instances", at);
        if (!instances.is_array()) at.fail("\"instances\" is " + shown(instances) + ", expected an array");
        for (size_t k = 0; k < instances.size(); ++k) {
            const json& inst = instances[k];
            Where iat = at.entry("instance " + std::to_string(k));
            if (!inst.is_object()) iat.fail("is " + shown(inst) + ", expected an object");
            check_keys(inst, {"object", "x", "y"}, iat);
            std::string object = string_member(inst, "object", iat);
            // The name is turned into the object's number, so the objects must be loaded first.
            auto it = std::find_if(out.objects.begin(), out.objects.end(),
                                   [&](const engine::ObjectAsset& o) { return o.name == object; });
            if (it == out.objects.end()) iat.fail("unknown object \"" + object + "\"");
            // Instances keep the order of the file. Positions may be fractions and are not checked
            // against the room's size.
            r.instances.push_back({it->number, number_member(inst, "x", iat), number_member(inst, "y", iat)});
        }
    }
}

// The window's icon: one square image, as desktops expect.
void load_icon(const fs::path& dir, AssetData& out) {
    fs::path path = dir / "icon.png";
    Where at(path.generic_string());
    // Tested here so that the message reads "icon.png: is missing" instead of naming the file
    // twice, as load_png's own check would.
    if (!fs::exists(path)) at.fail("is missing");
    out.icon = load_png(dir, "icon.png", at);
    if (out.icon.width != out.icon.height)
        at.fail("is " + std::to_string(out.icon.width) + " x " + std::to_string(out.icon.height) +
                ", expected a square");
}

}  // namespace

// The order matters: objects look up sprites and number their rows after the scripts, and rooms
// look up objects. A fault in any step throws PackError, so a caller gets either the complete data
// or none.
AssetData load_assets(const fs::path& dir) {
    AssetData out;
    // One set is passed through the loaders, so a name used by a sprite is still taken when the
    // rooms are read.
    Names names;
    load_sprites(dir, names, out);
    load_backgrounds(dir, names, out);
    load_fonts(dir, names, out);
    load_scripts(dir, out);
    load_objects(dir, names, out);
    load_rooms(dir, names, out);
    load_icon(dir, out);
    return out;
}

}  // namespace vintra::packer
