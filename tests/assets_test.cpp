// The asset pipeline end to end: the packer over a small fixture folder and
// broken copies of it, the block it writes read back, and damaged or forged
// blocks refused without a crash.
#include "asset_ids.h"
#include "engine/assets.h"
#include "engine/png.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace vintra::engine;

// Shared by all the tests, so it is never edited in place: those that need a broken source copy it
// into their own folder first.
const fs::path kGood = fs::path(VINTRA_TEST_DATA) / "assets" / "good";

// Red sits in the lowest byte and alpha in the highest: rgba(233, 105, 152, 255) is 0xFF9869E9.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}

// Binary mode keeps the bytes as they are, since the packed block is read through this too. A file
// that can't be opened gives an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Packed {
    // Stays -1 when the packer could not be started or did not exit by itself, so it can't be
    // mistaken for an exit code.
    int status = -1;
    std::string output;  // stdout and stderr
};

// Gives each test a scratch folder of its own and runs the real packer as a separate process, so
// its exit code, messages and written files are tested as a build would see them.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test name keep tests that run at the same time apart.
        dir_ = fs::temp_directory_path() / ("vintra_assets_" + std::to_string(getpid()) + "_" + test);
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Packed pack(const fs::path& assets) {
        // The quotes keep paths with spaces whole, and 2>&1 brings the error messages into the
        // pipe, which carries standard output alone.
        std::string cmd = "'" VINTRA_PACKER "' '" + assets.string() + "' '" + out().string() + "' 2>&1";
        Packed p;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return p;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, pipe)) p.output.append(buf, n);
        // Comes after the pipe is read to its end; closing earlier could cut off a packer that is
        // still writing. pclose waits for the process and returns a wait status, which has to be
        // decoded for the exit code.
        int raw = pclose(pipe);
        p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return p;
    }

    std::vector<uint8_t> packed_good_block() {
        Packed p = pack(kGood);
        // EXPECT rather than ASSERT, because ASSERT works only in functions that return void.
        // After a failure the caller still gets whatever bytes were found.
        EXPECT_EQ(p.status, 0) << p.output;
        std::string bytes = read_text(out() / "asset_block.bin");
        return {bytes.begin(), bytes.end()};
    }

    // SetUp makes only dir_, so creating this folder is left to the packer.
    fs::path out() const { return dir_ / "out"; }
    fs::path dir_;
};

// Checks the values decoded from the block against the fixture's known contents, kind by kind. The
// ASSERTs on sizes stand before the indexing that depends on them.
TEST_F(AssetsTest, GoodFixtureRoundTrips) {
    std::vector<uint8_t> block = packed_good_block();
    AssetData a = read_asset_block(block.data(), block.size());

    ASSERT_EQ(a.sprites.size(), 5u);
    // Slots follow the asset numbers, so a number no sprite uses leaves a placeholder with index
    // -1 and later sprites keep their places.
    EXPECT_EQ(a.sprites[1].index, -1);
    const SpriteAsset& walk = a.sprites[2];
    EXPECT_EQ(walk.name, "spr_walk");
    EXPECT_EQ(walk.index, 2);
    EXPECT_EQ(walk.width, 4);
    EXPECT_EQ(walk.height, 3);
    EXPECT_EQ(walk.xorigin, 2);
    EXPECT_EQ(walk.yorigin, 3);
    ASSERT_EQ(walk.frames.size(), 2u);
    EXPECT_EQ(walk.frames[0].pixels[1], rgba(233, 105, 152, 255));
    // A fully transparent sprite pixel is 0 in all four channels.
    EXPECT_EQ(walk.frames[0].pixels[0], 0u);
    EXPECT_EQ(walk.frames[1].pixels[2], rgba(93, 69, 125, 128));
    // Pixels run row by row, so 2 * 4 + 0 is row 2, column 0 of a frame 4 wide.
    EXPECT_EQ(walk.frames[1].pixels[2 * 4 + 0], rgba(157, 204, 232, 255));
    // The box bounds the opaque pixels of both frames together.
    EXPECT_EQ(walk.mask_kind, MaskKind::Box);
    // Right and bottom are inclusive: bottom 2 is the last row of a frame 3 high, while right 2
    // leaves out column 3.
    EXPECT_EQ(std::vector<int>({walk.bbox_left, walk.bbox_top, walk.bbox_right, walk.bbox_bottom}),
              std::vector<int>({0, 0, 2, 2}));

    const SpriteAsset& block_sprite = a.sprites[0];  // an RGB PNG: opaque throughout
    EXPECT_EQ(block_sprite.frames[0].pixels[3 * 4], rgba(253, 213, 209, 255));
    EXPECT_EQ(std::vector<int>({block_sprite.bbox_left, block_sprite.bbox_top, block_sprite.bbox_right,
                                block_sprite.bbox_bottom}),
              std::vector<int>({0, 0, 3, 3}));

    const SpriteAsset& blob = a.sprites[3];
    EXPECT_EQ(blob.mask_kind, MaskKind::Precise);
    ASSERT_EQ(blob.precise.size(), 2u);
    // One byte per pixel, row by row, and one mask per frame. This 3 x 3 mask has (0, 0) and (1,
    // 1) set; the next frame has just (1, 1), so the common box is 0, 0 to 1, 1.
    EXPECT_EQ(blob.precise[0], std::vector<uint8_t>({1, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(blob.precise[1], std::vector<uint8_t>({0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>({blob.bbox_left, blob.bbox_top, blob.bbox_right, blob.bbox_bottom}),
              std::vector<int>({0, 0, 1, 1}));

    const SpriteAsset& gate = a.sprites[4];
    // An origin may lie outside the frame, so the sign has to survive the trip.
    EXPECT_EQ(gate.xorigin, -2);
    EXPECT_EQ(std::vector<int>({gate.bbox_left, gate.bbox_top, gate.bbox_right, gate.bbox_bottom}),
              std::vector<int>({1, 0, 2, 1}));

    ASSERT_EQ(a.backgrounds.size(), 2u);
    EXPECT_EQ(a.backgrounds[0].index, -1);
    EXPECT_EQ(a.backgrounds[1].name, "ts_floor");
    EXPECT_EQ(a.backgrounds[1].image.pixels[1 * 4 + 3], rgba(233, 105, 152, 255));

    ASSERT_EQ(a.fonts.size(), 1u);
    const FontAsset& font = a.fonts[0];
    EXPECT_EQ(font.line_height, 5);
    // Font pixels are white throughout with the shape in alpha, so even a transparent one keeps
    // its white, unlike the 0 of a sprite.
    EXPECT_EQ(font.image.pixels[0], rgba(255, 255, 255, 0));
    EXPECT_EQ(font.image.pixels[1], rgba(255, 255, 255, 255));
    ASSERT_EQ(font.glyphs.size(), 2u);  // sorted by code, whatever the manifest's order
    const Glyph& glyph_a = font.glyphs[0];
    // The cast is needed because the code is unsigned and the braces refuse a narrowing
    // conversion.
    EXPECT_EQ(std::vector<int>({int(glyph_a.code), glyph_a.x, glyph_a.y, glyph_a.w, glyph_a.h, glyph_a.shift,
                                glyph_a.offset}),
              std::vector<int>({65, 0, 0, 3, 4, 4, 1}));
    EXPECT_EQ(font.glyphs[1].code, 66u);

    ASSERT_EQ(a.scripts.size(), 2u);
    EXPECT_EQ(a.scripts[1].name, "scr_hit");
    EXPECT_EQ(a.scripts[1].row, 1);

    // Rows: the two scripts, then the objects by number, each with its events
    // in create, alarm 11 ... 0, end step, begin step, step, room end, game
    // end, draw GUI, draw order.
    ASSERT_EQ(a.objects.size(), 3u);
    // Builds a full row table from the bound events alone; the rest stay -1. Entries are placed by
    // the Event value, so the order of the list doesn't matter.
    auto rows = [](std::initializer_list<std::pair<Event, int>> bound) {
        std::array<int, kEventCount> r;
        r.fill(-1);
        for (auto [e, row] : bound) r[size_t(e)] = row;
        return r;
    };
    // Rows run on without gaps: scripts take 0 and 1, this object 2, the next one 3 and 4, and the
    // last one 5 to 14.
    EXPECT_EQ(a.objects[0].rows, rows({{Event::Draw, 2}}));
    EXPECT_EQ(a.objects[1].rows, rows({{Event::Create, 3}, {Event::Step, 4}}));
    EXPECT_EQ(a.objects[2].rows, rows({{Event::Create, 5},
                                       {Event::Alarm11, 6},
                                       {Event::Alarm0, 7},
                                       {Event::EndStep, 8},
                                       {Event::BeginStep, 9},
                                       {Event::Step, 10},
                                       {Event::RoomEnd, 11},
                                       {Event::GameEnd, 12},
                                       {Event::DrawGui, 13},
                                       {Event::Draw, 14}}));
    const ObjectAsset& player = a.objects[2];
    EXPECT_EQ(player.name, "obj_player");
    EXPECT_EQ(player.parent, 1);
    EXPECT_EQ(player.sprite, 2);
    // The collision mask is a sprite of its own here, different from the one that is drawn.
    EXPECT_EQ(player.mask, 3);
    EXPECT_EQ(a.objects[1].depth, -5.5);
    EXPECT_TRUE(a.objects[1].persistent);
    EXPECT_FALSE(a.objects[0].visible);
    EXPECT_TRUE(a.objects[0].solid);

    ASSERT_EQ(a.rooms.size(), 2u);
    const RoomAsset& start = a.rooms[0];
    // Red is the low byte here too: red 43, green 42, blue 71.
    EXPECT_EQ(start.colour, 43u + 42u * 256 + 71u * 65536);
    EXPECT_EQ(start.speed, 60);
    EXPECT_TRUE(start.view0.enabled);
    EXPECT_EQ(start.view0.port_w, 64);
    ASSERT_EQ(start.instances.size(), 3u);
    EXPECT_EQ(start.instances[1].object, 2);
    // The half pixel shows that positions are not rounded to whole numbers.
    EXPECT_EQ(start.instances[1].x, 16.5);
    EXPECT_EQ(start.instances[2].object, 0);
    EXPECT_EQ(start.instances[2].x, 32);
    EXPECT_FALSE(a.rooms[1].view0.enabled);
    EXPECT_TRUE(a.rooms[1].instances.empty());

    EXPECT_EQ(a.icon.width, 2);
    EXPECT_EQ(a.icon.pixels, std::vector<uint32_t>({rgba(233, 105, 152, 255), 0, rgba(93, 69, 125, 128),
                                                    rgba(157, 204, 232, 255)}));

    // The generated header is searched as text, so what stands before "int" on a line is left
    // open.
    std::string ids = read_text(out() / "asset_ids.h");
    for (const char* line : {"int spr_walk = 2;", "int ts_floor = 1;", "int fnt_small = 0;",
                             "int obj_player = 2;", "int rm_next = 1;", "int kObjectCount = 3;"})
        EXPECT_NE(ids.find(line), std::string::npos) << line;
}

// Broken copies of the good fixture: each fails with one line that starts
// with the file at fault.
TEST_F(AssetsTest, BadSourcesFailNamingTheFile) {
    struct Case {
        const char* file;     // to edit, relative to the asset folder
        const char* find;     // replaced by `replace`; null: the file's whole text becomes `replace`
        const char* replace;  // null: the file is deleted
        // Follows the asset folder's path at the start of the message. It can differ from `file`:
        // a deleted sprite image is reported against sprites.json, which names it.
        const char* at_fault;
        const char* says;
    };
    // Each edit breaks one rule. The walk strip, for example, is 8 wide, which divides into 2
    // frames but not 3, and changing number 2 to 3 leaves a gap in the object numbers.
    const Case cases[] = {
        {"sprites/spr_walk.png", nullptr, nullptr,
         "sprites.json: spr_walk: ", "sprites/spr_walk.png does not exist"},
        {"sprites.json", "\"frames\": 2, \"origin\": [2, 3]", "\"frames\": 3, \"origin\": [2, 3]",
         "sprites.json: spr_walk: ", "sprites/spr_walk.png has width 8, expected 3 frames of equal width"},
        {"objects.json", "\"number\": 1", "\"number\": 0",
         "objects.json: obj_actor: ", "number 0 is already obj_wall's"},
        {"objects.json", "\"number\": 2", "\"number\": 3", "objects.json: ", "no object has number 2"},
        {"objects.json", "\"sprite\": \"spr_walk\"", "\"sprite\": \"spr_run\"",
         "objects.json: obj_player: ", "unknown sprite \"spr_run\""},
        {"objects.json", "\"Step_0\", \"Create_0\"", "\"Step_3\", \"Create_0\"",
         "objects.json: obj_actor: ", "unknown event \"Step_3\""},
        {"backgrounds.json", "\"ts_floor\"", "\"spr_gate\"",
         "backgrounds.json: spr_gate: ", "the name is already taken by a sprite"},
        {"sprites.json", "\"index\": 3", "\"index\": \"3\"",
         "sprites.json: spr_blob: ", "\"index\" is \"3\", expected an integer"},
        {"fonts.json", "\"x\": 3,", "\"x\": 4,", "fonts.json: fnt_small: glyph 0: ", "does not lie within"},
        {"rooms.json", "\"speed\": 60,", "\"speed\": 60",
         "rooms.json: ", "malformed JSON: parse error at line 3"},
        {"rooms.json", "\"obj_player\"", "\"obj_ghost\"",
         "rooms.json: rm_start: instance 1: ", "unknown object \"obj_ghost\""},
        {"fonts/fnt_small.png", nullptr, "not a PNG", "fonts/fnt_small.png: ", "not a readable PNG"},
        {"scripts.json", nullptr, nullptr, "scripts.json: ", "is missing"},
        {"icon.png", nullptr, nullptr, "icon.png: ", "is missing"},
        {"icon.png", nullptr, "not a PNG", "icon.png: ", "not a readable PNG"},
    };
    const fs::path assets = dir_ / "assets";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.says);
        // Both folders are rebuilt for each case, so no earlier damage carries over and the last
        // check can't trip on old output.
        fs::remove_all(assets);
        fs::remove_all(out());
        fs::copy(kGood, assets, fs::copy_options::recursive);
        fs::path target = assets / c.file;
        if (!c.replace) {
            fs::remove(target);
        } else {
            // With a null `find`, the text starts empty and `at` is 0, so the replace below
            // inserts the new text as the whole file.
            std::string text = c.find ? read_text(target) : "";
            size_t at = c.find ? text.find(c.find) : 0;
            // Catches a fixture that has changed under the case. Going on with npos would make
            // replace throw.
            ASSERT_NE(at, std::string::npos) << "the fixture lacks " << c.find;
            // Changes the first match only, so `find` has to be long enough to hit the intended
            // entry, as with "frames" together with "origin".
            text.replace(at, c.find ? std::strlen(c.find) : 0, c.replace);
            // The stream is a temporary, closed at the end of this statement, so the text is on
            // disk before the packer runs.
            std::ofstream(target, std::ios::binary | std::ios::trunc) << text;
        }

        Packed p = pack(assets);
        // Exactly 1, the packer's own failure code. A shell that can't find the program gives 127,
        // and a process ended by a signal gives -1.
        EXPECT_EQ(p.status, 1);
        // Needed for the next check: on empty output find gives npos and size() - 1 wraps to the
        // same value, so the two would compare equal.
        ASSERT_FALSE(p.output.empty());
        EXPECT_EQ(p.output.find('\n'), p.output.size() - 1) << p.output;  // exactly one line
        std::string prefix = (assets / c.at_fault).generic_string();
        // rfind limited to position 0 is a test for "starts with".
        EXPECT_EQ(p.output.rfind(prefix, 0), 0u) << p.output;
        EXPECT_NE(p.output.find(c.says), std::string::npos) << p.output;
        // A failed run must leave no generated source that a build could pick up.
        EXPECT_FALSE(fs::exists(out() / "asset_data.cpp"));
    }
}

TEST_F(AssetsTest, IconThatIsNotSquareFails) {
    const fs::path assets = dir_ / "assets";
    fs::copy(kGood, assets, fs::copy_options::recursive);
    // The walk strip, 8 x 3, is a readable PNG, so the shape alone is at fault. Without
    // overwrite_existing the copy would throw, because the fixture has an icon already.
    fs::copy_file(assets / "sprites" / "spr_walk.png", assets / "icon.png", fs::copy_options::overwrite_existing);
    Packed p = pack(assets);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.output, (assets / "icon.png").generic_string() + ": is 8 x 3, expected a square\n");
}

// The reader's message for a block, or "" when it takes it.
std::string refusal(const std::vector<uint8_t>& block) {
    try {
        // Only AssetError counts as a refusal; another exception type passes through and fails the
        // test.
        read_asset_block(block.data(), block.size());
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Lowest byte first: 0x00010000 is stored as 00 00 01 00. The caller must leave four bytes
    // from `at`, since nothing is checked here.
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

// Makes the checksum good again, so that the checks behind it get their turn.
void reseal(std::vector<uint8_t>& b) {
    // The checksum sits at byte 12 of the header and covers just what follows the header, so edits
    // to the magic or the version don't need this.
    put_u32(b, 12, asset_block_checksum(b.data() + kAssetBlockHeaderSize, b.size() - kAssetBlockHeaderSize));
}

TEST_F(AssetsTest, DamagedBlocksAreRefused) {
    const std::vector<uint8_t> good = packed_good_block();
    // The control: if the untouched block were refused, the refusals below would prove nothing.
    ASSERT_EQ(refusal(good), "");
    // Sprite slot count, then slot 0 (spr_block): index, name "spr_block", width.
    const size_t sprite_count = 20, sprite0_width = 24 + 4 + 4 + 9;

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* says;
    };
    // The first four cases keep the old checksum, since the size, checksum, magic and version
    // checks are the ones meant. The last two reseal to get at the checks on the contents.
    const Case cases[] = {
        {"truncated", [](auto& b) { b.pop_back(); }, "asset data damaged: the header says"},
        {"flipped byte", [](auto& b) { b[b.size() / 2] ^= 0x10; }, "asset data damaged: checksum mismatch"},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "wrong magic"},
        {"newer version", [](auto& b) { put_u32(b, 4, kAssetBlockVersion + 1); }, "this build reads version"},
        {"huge sprite count",
         [&](auto& b) {
             put_u32(b, sprite_count, 0xFFFFFFFF);
             reseal(b);
         },
         "sprite count 4294967295 is more than the block can hold"},
        {"huge frame",
         [&](auto& b) {
             // Offset 41: the slot's index is at 24, the name's length at 28 and its 9 letters at
             // 32 to 40. 0x4000 is 16384, the largest width allowed, so the range check passes and
             // the frame's size has to stop it.
             put_u32(b, sprite0_width, 0x4000);
             reseal(b);
         },
         "sprite 0 frame data runs past the end of the block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = good;
        c.damage(b);
        EXPECT_NE(refusal(b).find(c.says), std::string::npos) << refusal(b);
    }

    // Cuts the block at each length from 0 to one byte short, so that a cut inside the header is
    // covered as well as one in the payload.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_NE(refusal({good.begin(), good.begin() + long(n)}), "") << "cut to " << n << " bytes";
    EXPECT_THROW(read_asset_block(nullptr, 0), AssetError);
}

// Where a packed name ends in the block: the fields of its item follow.
size_t after_name(const std::vector<uint8_t>& b, const std::string& name) {
    // Names are stored as a 4-byte length and then the letters. Searching for both keeps a name
    // from matching as part of a longer one.
    std::string bytes = std::string(4, '\0') + name;
    for (int k = 0; k < 4; ++k) bytes[size_t(k)] = char(uint8_t(name.size() >> (8 * k)));
    // Takes the first match, so the name must not occur earlier as another length-prefixed string.
    auto at = std::search(b.begin(), b.end(), bytes.begin(), bytes.end());
    EXPECT_NE(at, b.end()) << name;
    return size_t(at - b.begin()) + bytes.size();
}

uint32_t get_u32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened before its shift; left as a byte it would be promoted to a signed int.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void put_f64(std::vector<uint8_t>& b, size_t at, double v) {
    uint64_t bits;
    // Copies the bit pattern, as a cast would convert the number. The low word is then written
    // first, to match the byte order of put_u32.
    std::memcpy(&bits, &v, sizeof bits);
    put_u32(b, at, uint32_t(bits));
    put_u32(b, at + 4, uint32_t(bits >> 32));
}

// One field of the good fixture's block rewritten to a value the engine
// cannot run, the checksum made good again: each is refused, naming the
// field and the value, before anything runs.
TEST_F(AssetsTest, ForgedValuesOutOfRangeAreRefusedNamingTheField) {
    const std::vector<uint8_t> good = packed_good_block();
    // The offsets used below follow from this order: width 0, height 4, origins 8 and 12, frame
    // count 16, the mask kind in one byte at 20, and the mask rectangle from 21.
    const size_t sprite = after_name(good, "spr_block");  // width, height, origins, frames, mask kind, mask
    const size_t floor_tiles = after_name(good, "ts_floor");  // image width, height
    const size_t font = after_name(good, "fnt_small");  // image, line height, glyph count, glyphs
    // Skips the image: 8 bytes for width and height, then 4 bytes a pixel. The line height and the
    // glyph count follow, 4 bytes each, so the first glyph is 8 further on.
    const size_t font_end = font + 8 + 4 * size_t(get_u32(good, font)) * get_u32(good, font + 4);
    const size_t glyph = font_end + 8;  // code, x, y, w, h, shift, offset
    const size_t room = after_name(good, "rm_start");  // size, colour, speed, view, instances
    // 45 is four words to 16, one byte for the view's enabled flag, six words of view and port to
    // 41, and the instance count. In an instance, x starts at 4 and y at 12, 8 bytes each.
    const size_t inst = room + 45;                      // object, x, y
    const std::string tag = "OBJT";
    // The object count comes right after the 4-letter tag.
    const size_t objects = size_t(std::search(good.begin(), good.end(), tag.begin(), tag.end()) - good.begin()) + 4;
    struct Case {
        size_t at;
        uint32_t word;
        double number;  // written as a double where word is 0
        const char* says;
    };
    // The messages also show how a field is read: all ones comes out as 4294967295 for a height,
    // and 0x80000000 as -2147483648 for an origin. The glyph code's limit, 1114111, is 0x10FFFF,
    // the last Unicode code point.
    const Case cases[] = {
        {sprite, 0x10000, 0, "sprite 0 width is 65536, outside 1 to 16384"},
        {sprite + 4, 0xFFFFFFFF, 0, "sprite 0 height is 4294967295, outside 1 to 16384"},
        {sprite + 8, 0x80000000, 0, "sprite 0 x origin is -2147483648, outside -1000000 to 1000000"},
        {sprite + 12, 0x7FFFFFFF, 0, "sprite 0 y origin is 2147483647, outside -1000000 to 1000000"},
        {sprite + 16, 0x80000000, 0, "sprite 0 frame count is 2147483648, outside 1 to 4096"},
        {sprite + 21, 0x80000000, 0, "sprite 0 mask rectangle lies outside the frame"},
        {sprite + 29, 0x7FFFFFFF, 0, "sprite 0 mask rectangle lies outside the frame"},
        {floor_tiles, 0x10001, 0, "background 1 image width is 65537, outside 1 to 16384"},
        {font_end, 0x80000000, 0, "font 0 line height is -2147483648, outside 0 to 16384"},
        {font_end + 4, 0x10001, 0, "font 0 glyph count 65537 is more than the block can hold"},
        {glyph, 0xFFFFFFFF, 0, "font 0 glyph code is 4294967295, outside 0 to 1114111"},
        {glyph + 12, 0x7FFFFFFF, 0, "font 0 glyph 65 lies outside the font image"},
        {glyph + 20, 0x7FFFFFFF, 0, "font 0 glyph shift is 2147483647, outside -16384 to 16384"},
        {glyph + 24, 0x80000000, 0, "font 0 glyph offset is -2147483648, outside -16384 to 16384"},
        {objects, 0xFFFFFFFF, 0, "object count 4294967295 is more than the block can hold"},
        {room, 0x7FFFFFFF, 0, "room 0 width is 2147483647, outside 1 to 16384"},
        {room + 4, 0, 0, "room 0 height is 0, outside 1 to 16384"},
        {room + 12, 0x7FFFFFFF, 0, "room 0 speed is 2147483647, outside 1 to 9999"},
        {room + 17, 0x80000000, 0, "room 0 view x is -2147483648, outside -1000000 to 1000000"},
        {room + 25, 0x7FFFFFFF, 0, "room 0 view width is 2147483647, outside 1 to 16384"},
        {room + 37, 0, 0, "room 0 port height is 0, outside 1 to 16384"},
        {room + 41, 0x7FFFFFFF, 0, "room 0 instance count 2147483647 is more than the block can hold"},
        {inst + 4, 0, 1e308, "room 0 instance x is 1e+308, outside -1000000 to 1000000"},
        {inst + 12, 0, -1000000.5, "room 0 instance y is -1000000.5, outside -1000000 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<uint8_t> b = good;
        // With both `word` and `number` 0 the case writes a zero word, as the two height cases
        // need; a double is written only for a nonzero `number`.
        if (c.word != 0 || c.number == 0)
            put_u32(b, c.at, c.word);
        else
            put_f64(b, c.at, c.number);
        // Without this the checksum would refuse the block first and the range checks would never
        // be reached.
        reseal(b);
        std::string why = refusal(b);
        EXPECT_EQ(why.rfind("asset data damaged: ", 0), 0u) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

// What the engine relies on in a block it was given: "" when all holds.
std::string inconsistency(const AssetData& a) {
    // Inclusive at both ends, and wide enough to hold signed and unsigned 32-bit fields alike.
    auto runs = [](int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; };
    for (const SpriteAsset& s : a.sprites) {
        // An unused slot has nothing to check.
        if (s.index == -1) continue;
        if (s.frames.empty()) return s.name + " has no frames";
        if (!runs(s.width, 1, 16384) || !runs(s.height, 1, 16384) || !runs(s.xorigin, -1000000, 1000000) ||
            !runs(s.yorigin, -1000000, 1000000))
            return s.name + " has a size or origin out of range";
        for (const Image& f : s.frames)
            if (f.width != s.width || f.height != s.height || f.pixels.size() != size_t(s.width) * s.height)
                return s.name + " has a frame of the wrong size";
        // The list is empty for sprites without a precise mask, and then there is nothing to
        // compare.
        for (const auto& m : s.precise)
            if (m.size() != size_t(s.width) * s.height)
                return s.name + " has a precise mask of the wrong size";
    }
    for (const FontAsset& f : a.fonts) {
        if (!runs(f.line_height, 0, 16384)) return f.name + " has a line height out of range";
        for (const Glyph& g : f.glyphs)
            if (g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 || g.x + g.w > f.image.width ||
                g.y + g.h > f.image.height || !runs(g.shift, -16384, 16384) || !runs(g.offset, -16384, 16384))
                return f.name + " has a glyph outside its image or out of range";
    }
    // -1 stands for no sprite. Another number must be in range and lead to a slot in use, as an
    // unused one holds -1 instead of its own number. The range is tested before the indexing.
    auto sprite_ok = [&](int i) {
        return i == -1 || (i >= 0 && size_t(i) < a.sprites.size() && a.sprites[i].index == i);
    };
    for (const ObjectAsset& o : a.objects)
        if (!sprite_ok(o.sprite) || !sprite_ok(o.mask) || o.parent >= int(a.objects.size()))
            return o.name + " names a missing sprite or parent";
    for (const RoomAsset& r : a.rooms) {
        const ViewAsset& v = r.view0;
        // View and port sizes may be 0 here, unlike the room's, because rooms whose view is not
        // enabled pass through the same check.
        if (!runs(r.width, 1, 16384) || !runs(r.height, 1, 16384) || !runs(v.w, 0, 16384) || !runs(v.h, 0, 16384) ||
            !runs(v.port_w, 0, 16384) || !runs(v.port_h, 0, 16384) || !runs(v.x, -1000000, 1000000) ||
            !runs(v.y, -1000000, 1000000))
            return r.name + " has a size or view out of range";
        // The distance tests are written as !(... <= limit), so a NaN position fails them too; a
        // plain > would let it through.
        for (const RoomInstanceAsset& inst : r.instances)
            if (inst.object < 0 || size_t(inst.object) >= a.objects.size() || !(std::abs(inst.x) <= 1000000) ||
                !(std::abs(inst.y) <= 1000000))
                return r.name + " holds a missing object or one placed out of range";
    }
    if (a.icon.width <= 0 || a.icon.pixels.size() != size_t(a.icon.width) * a.icon.height)
        return "the icon has the wrong size";
    return "";
}

// Every word of the payload forged with a valid checksum: the reader takes
// the block whole and consistent or throws AssetError, and never reads out
// of bounds (the sanitizer build shows that).
TEST_F(AssetsTest, ForgedBlocksAreRefusedOrConsistent) {
    const std::vector<uint8_t> good = packed_good_block();
    int refused = 0;
    // Steps by one byte, not four, because names of odd length and one-byte flags leave later
    // fields at unaligned offsets.
    for (size_t at = kAssetBlockHeaderSize; at + 4 <= good.size(); ++at) {
        // The largest unsigned value (also -1), the smallest and largest signed ones, 65536 and 0:
        // the edges where counts, sizes and signs tend to go wrong.
        for (uint32_t v : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x00010000u, 0u}) {
            std::vector<uint8_t> b = good;
            put_u32(b, at, v);
            reseal(b);
            try {
                AssetData a = read_asset_block(b.data(), b.size());
                // Acceptance is a valid outcome, for instance when the word fell on pixels, but
                // then the result has to hold together.
                EXPECT_EQ(inconsistency(a), "") << "word at " << at << " set to " << v;
            } catch (const AssetError&) {
                ++refused;
            }
        }
    }
    // Guards against a run in which the forging changed nothing the reader looks at.
    EXPECT_GT(refused, 0);
}

// The game's own data, embedded by the build, reads back and agrees with
// the ids the build generated for it.
TEST(EmbeddedAssets, ReadBackAndMatchTheirIds) {
    AssetData a = read_asset_block(vintra::asset_block, vintra::asset_block_size);
    // ASSERT, because the next line indexes the objects by a generated id.
    ASSERT_EQ(a.objects.size(), size_t(vintra::kObjectCount));
    EXPECT_EQ(a.objects[vintra::obj_player].name, "obj_player");
}

// The window's icon is the desktop's 64-pixel one, and every desktop size is
// the 16-pixel one scaled by a whole factor, pixel for pixel.
TEST(EmbeddedAssets, IconIsTheDesktopIconAtWholeScales) {
    // The icons are found relative to the test data folder, two levels up from it.
    const fs::path icons = fs::path(VINTRA_TEST_DATA) / ".." / ".." / "dist" / "icons";
    AssetData a = read_asset_block(vintra::asset_block, vintra::asset_block_size);
    Image window = read_png((icons / "64x64.png").string());
    EXPECT_EQ(a.icon.width, 64);
    // Compares the whole pixel lists; with the width fixed above, equal lengths mean equal heights
    // as well.
    EXPECT_EQ(a.icon.pixels, window.pixels);

    Image base = read_png((icons / "16x16.png").string());
    // The comparison below indexes the base with a fixed width of 16, so its size is settled
    // first.
    ASSERT_EQ(base.width, 16);
    ASSERT_EQ(base.height, 16);
    for (int size : {32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        Image icon = read_png((icons / (std::to_string(size) + "x" + std::to_string(size) + ".png")).string());
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        // Whole for each size in the list. At size 48 the scale is 3, so pixel (47, 5) must equal
        // base pixel (15, 1).
        const int scale = size / 16;
        // Counts the differing pixels, so a wrong icon gives one failure with a total and not one
        // for each pixel.
        int differ = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differ += icon.pixels[size_t(y) * size + x] != base.pixels[size_t(y / scale) * 16 + x / scale];
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
