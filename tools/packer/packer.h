// The asset packer: reads and checks the asset sources under assets/ and
// turns them into the block the engine embeds and reads at start.
#pragma once

#include "engine/assets.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vintra::packer {

// A fault in the sources. The message is the one line the build shows; it
// starts with the file at fault.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the six manifests in dir and the PNGs they name, checks them and
// numbers the compiled-function rows.
engine::AssetData load_assets(const std::filesystem::path& dir);

// The block that read_asset_block reads back into the same data.
std::vector<uint8_t> write_block(const engine::AssetData& assets);

// The text of asset_data.cpp (the block) and asset_ids.h (its declarations
// and every asset's number by name).
std::string asset_data_source(const std::vector<uint8_t>& block);
std::string asset_ids_header(const engine::AssetData& assets);

}  // namespace vintra::packer
