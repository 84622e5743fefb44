// PNG through stb_image and stb_image_write; their implementations live here.
#include "engine/png.h"

#include <cstdio>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace vintra::engine {

Image decode_png(const uint8_t* data, size_t size) {
    // stb_image takes the length as an int, so a larger size would be cut by the cast below.
    if (size > size_t(INT32_MAX)) throw PngError("PNG data too large");
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds. The deleter frees the pixels even
    // if the resize below throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(data, int(size), &w, &h, &channels, 4), stbi_image_free);
    if (!rgba) throw PngError(std::string("not a readable PNG: ") + stbi_failure_reason());
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * h);
    const stbi_uc* p = rgba.get();
    for (uint32_t& px : image.pixels) {
        // Red goes to the lowest byte whatever the byte order of the machine: 10 20 30 FF in hex
        // becomes 0xFF302010.
        px = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
    }
    return image;
}

Image read_png(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) throw PngError("cannot open " + path);
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    // Reads until fread() gives 0, so the file's length need not be known beforehand.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    try {
        return decode_png(bytes.data(), bytes.size());
    } catch (const PngError& e) {
        // decode_png() sees only bytes, so the path is added here.
        throw PngError(path + ": " + e.what());
    }
}

std::vector<uint8_t> encode_png(const Image& image) {
    std::vector<uint8_t> rgba(size_t(image.width) * image.height * 4);
    for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
        uint32_t px = image.pixels[i];
        // The reverse of the packing in decode_png(), lowest byte first.
        for (int c = 0; c < 4; ++c) rgba[4 * i + c] = uint8_t(px >> (8 * c));
    }
    std::vector<uint8_t> out;
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    // Rows are packed without padding, so the stride is width * 4.
    if (image.width <= 0 || image.height <= 0 ||
        !stbi_write_png_to_func(sink, &out, image.width, image.height, 4, rgba.data(), image.width * 4))
        throw PngError("cannot encode a " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " image as PNG");
    return out;
}

void write_png(const std::string& path, const Image& image) {
    // Encoding comes before the open, because "wb" empties an existing file and a failed encode
    // should not cost the old one.
    std::vector<uint8_t> bytes = encode_png(image);
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    // Buffered bytes may fail to reach the disk only at the close, so its result counts too.
    // release() keeps the deleter from closing the file a second time.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() ||
        std::fclose(f.release()) != 0)
        throw PngError("cannot write " + path);
}

void write_png(const std::string& path, const Surface& surface) { write_png(path, surface.to_image()); }

}  // namespace vintra::engine
