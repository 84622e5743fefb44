// The asset reader under libFuzzer. Each input is a whole block whose size
// and checksum are made good again before it is read, so mutations reach the
// checks behind the checksum; a block the reader takes is run headless for a
// few frames, drawn, so that its values meet the running engine too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets.h"
#include "engine/errors.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "run/registration.h"

namespace {

constexpr int kFrames = 8;

std::vector<uint8_t> g_block;

vintra::RegistrationRecord* register_forged(vintra::RegistrationRecord* record) {
    vintra::register_game(record);
    record->asset_data = g_block.data();
    record->asset_size = static_cast<uint32_t>(g_block.size());
    return record;
}

void put_u32(uint8_t* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vintra::engine;
    g_block.assign(data, data + size);
    if (size >= kAssetBlockHeaderSize) {
        put_u32(g_block.data() + 8, static_cast<uint32_t>(size));
        put_u32(g_block.data() + 12, asset_block_checksum(g_block.data() + kAssetBlockHeaderSize,
                                                          size - kAssetBlockHeaderSize));
    }
    try {
        read_asset_block(g_block.data(), g_block.size());
    } catch (const AssetError&) {
        return 0;
    }
    try {
        vintra::headless::HeadlessPlatform platform;
        platform.draw_every_frame(true);
        World world(&register_forged, platform, WorldOptions{ClockMode::Virtual, 0});
        world.start();
        for (int i = 0; i < kFrames && world.frame(); ++i) {
        }
    } catch (const AssetError&) {
        // Data that does not match the game's code (a row of another name) is refused at start.
    } catch (const RuntimeError&) {
        // A run-time error of the game ends its run the way the runner reports it.
    }
    return 0;
}
