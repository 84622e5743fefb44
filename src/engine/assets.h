// The asset data: sprites, tile sets, fonts, object definitions, rooms and
// scripts, as the engine holds them after reading the embedded block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vintra::engine {

// Event kinds an object can bind to a compiled-function row.
enum class Event : uint8_t {
    Create,     // Create_0
    BeginStep,  // Step_1
    Step,       // Step_0
    EndStep,    // Step_2
    Alarm0,     // Alarm_0 ... Alarm_11 follow in order
    Alarm11 = Alarm0 + 11,
    Draw,       // Draw_0
    DrawGui,    // Draw_64
    RoomEnd,    // Other_5
    GameEnd,    // Other_3
    Count
};
constexpr int kEventCount = static_cast<int>(Event::Count);

// "Create_0", "Alarm_3", "Draw_64" ... as the row names spell them.
const char* event_row_suffix(Event e);

// Pixels are 0xAABBGGRR: bytes R, G, B, A in memory order.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

enum class MaskKind : uint8_t { Box, Precise };

struct SpriteAsset {
    std::string name;
    int index = -1;
    int width = 0, height = 0;
    int xorigin = 0, yorigin = 0;
    std::vector<Image> frames;
    MaskKind mask_kind = MaskKind::Box;
    // Mask rectangle in frame pixels, inclusive; for a precise mask it bounds
    // the solid pixels of all frames.
    int bbox_left = 0, bbox_top = 0, bbox_right = -1, bbox_bottom = -1;
    // Precise masks only: one width x height array per frame, 1 where solid.
    std::vector<std::vector<uint8_t>> precise;
};

struct BackgroundAsset {
    std::string name;
    int index = -1;
    Image image;
};

struct Glyph {
    uint32_t code = 0;  // Unicode code point
    int x = 0, y = 0, w = 0, h = 0;  // cell in the font image
    int shift = 0;      // pen advance in pixels
    int offset = 0;     // horizontal offset of the cell from the pen
};

struct FontAsset {
    std::string name;
    int index = -1;
    Image image;
    int line_height = 0;
    std::vector<Glyph> glyphs;  // sorted by code
};

struct ObjectAsset {
    std::string name;
    int number = -1;
    int parent = -1;  // object number or -1
    int sprite = -1;  // sprite index or -1
    int mask = -1;    // sprite index or -1 (the sprite's own mask)
    double depth = 0;
    bool visible = true;
    bool solid = false;
    bool persistent = false;
    std::array<int, kEventCount> rows;  // compiled-function row per event, -1 none
    ObjectAsset() { rows.fill(-1); }
};

struct RoomInstanceAsset {
    int object = -1;
    double x = 0, y = 0;
};

struct ViewAsset {
    bool enabled = false;
    int x = 0, y = 0, w = 0, h = 0;
    int port_w = 0, port_h = 0;
};

struct RoomAsset {
    std::string name;
    int width = 0, height = 0;
    uint32_t colour = 0;  // red + green * 256 + blue * 65536
    int speed = 60;
    ViewAsset view0;
    std::vector<RoomInstanceAsset> instances;  // in creation order
};

struct ScriptAsset {
    std::string name;
    int row = -1;
};

struct AssetData {
    std::vector<SpriteAsset> sprites;          // position == index; unused indices have index -1
    std::vector<BackgroundAsset> backgrounds;  // position == index; likewise
    std::vector<FontAsset> fonts;              // position == index
    std::vector<ObjectAsset> objects;          // position == number, every number present
    std::vector<RoomAsset> rooms;              // in room order
    std::vector<ScriptAsset> scripts;          // in script order
    Image icon;                                // the window's icon, square
};

// A damaged or inconsistent block.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The block starts with a fixed header, little-endian: the magic "VNTA", the
// format version, the block's total size in bytes and the CRC-32 of
// everything after the header. tools/packer/README.md lays out the rest.
inline constexpr uint32_t kAssetBlockMagic = 0x41544E56;  // "VNTA" in memory order
inline constexpr uint32_t kAssetBlockVersion = 2;
inline constexpr size_t kAssetBlockHeaderSize = 16;

// CRC-32 (the zlib one) of size bytes.
uint32_t asset_block_checksum(const uint8_t* data, size_t size);

// Reads and checks a block written by the packer; throws AssetError with a
// message that says what is wrong.
AssetData read_asset_block(const uint8_t* data, size_t size);

}  // namespace vintra::engine
