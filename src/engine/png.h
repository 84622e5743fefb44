// PNG files of images and surfaces: fixtures, screenshots, test goldens.
// Pixels are 8-bit RGBA, 0xAABBGGRR as everywhere in the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/raster.h"

namespace vintra::engine {

// A file that cannot be read, decoded or written; the message names it.
struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Image decode_png(const uint8_t* data, size_t size);
Image read_png(const std::string& path);
std::vector<uint8_t> encode_png(const Image& image);
void write_png(const std::string& path, const Image& image);
void write_png(const std::string& path, const Surface& surface);

}  // namespace vintra::engine
