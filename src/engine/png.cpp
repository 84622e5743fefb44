// PNG read through stb_image (its implementation lives here), as the asset
// packer reads it; written through libpng, fast enough for a screenshot a frame.
#include "engine/png.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <cstdio>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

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

// zlib's fastest level with no filter: the flat runs of pixel art pack small
// on their own, and a filter would only cost time.
std::vector<uint8_t> encode_png(const Image& image) {
    std::string failed = "cannot encode a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                         " image as PNG";
    if (image.width <= 0 || image.height <= 0 || image.width > PNG_USER_WIDTH_MAX ||
        image.height > PNG_USER_HEIGHT_MAX)
        throw PngError(failed);
    // A byte a pixel holds any frame of the game's art with room to spare: the output is never moved.
    std::vector<uint8_t> out;
    out.reserve(size_t(image.width) * image.height);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw PngError(failed);
    }
    // libpng reports its errors by a jump back here; nothing made after this point needs destroying.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw PngError(failed);
    }
    auto sink = [](png_structp p, png_bytep data, png_size_t size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + size);
    };
    png_set_write_fn(png, &out, sink, nullptr);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // 0xAABBGGRR is R, G, B, A in memory on a little-endian machine; on a
    // big-endian one libpng puts A, B, G, R in that order.
    if constexpr (std::endian::native == std::endian::big) {
        png_set_swap_alpha(png);
        png_set_bgr(png);
    }
    // libpng copies each row before it works on it.
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(image.pixels.data() + size_t(y) * image.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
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
