// PNG encoding through libpng's simplified write API.
#include "engine/io/PngWriter.h"

#include <png.h>

#include <cstring>
#include <fstream>

namespace engine {

// Turns a tightly packed RGBA8 buffer into PNG bytes in memory. The file writer builds on that
// encoder, so an existing file is left alone until the encoding has succeeded.
std::optional<std::vector<uint8_t>> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    // The casts widen the factors before they are multiplied, so the product is not formed in int.
    // A 3x2 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return std::nullopt;
    }
    png_image image;
    // libpng expects a zeroed struct with its version set before the write call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Room for the worst case, so the picture is compressed once (asking
    // libpng for the size first would compress it twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> out(size);
    // size goes in as the capacity of out and comes back as the bytes written. A row stride of 0
    // means rows without padding.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return std::nullopt;
    out.resize(size);
    return out;
}

bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* error) {
    auto bytes = encodePng(width, height, rgba);
    if (!bytes) {
        if (error) *error = "cannot encode " + std::to_string(width) + "x" + std::to_string(height) + " PNG";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out) {
        if (error) *error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace engine
