// PNG decoding through libpng's simplified API, JPEG through libjpeg.
#include "engine/io/Image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// After jpeglib.h: the message codes, to tell a truncated picture apart.
#include <jerror.h>

#include "engine/io/FileUtils.h"
#include "engine/io/PixelMemory.h"

namespace engine {

Image::Format Image::detectFormat(const uint8_t* data, std::size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

Image::~Image() {
    PixelMemory::give(std::move(pixels_));
}

bool Image::fail(std::string message) {
    width_ = height_ = 0;
    PixelMemory::give(std::move(pixels_));
    pixels_ = std::vector<uint8_t>();
    error_ = std::move(message);
    return false;
}

std::string Image::sizeProblem(std::size_t width, std::size_t height) const {
    if (sizeAllowed(width, height, maxPixels_)) return "";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!sizeAllowed(width, height, kMaxPixels))
        return "size " + size + " is outside 1.." + std::to_string(kMaxDimension);
    return "size " + size + " is more than the " + std::to_string(maxPixels_) + " pixels allowed";
}

std::vector<uint8_t> Image::takePixels() {
    std::vector<uint8_t> out;
    out.swap(pixels_);
    width_ = height_ = 0;
    return out;
}

bool Image::loadFile(const std::string& path) {
    auto data = FileUtils::readFile(path);
    if (!data) return fail("cannot read file \"" + path + "\"");
    return loadData(*data);
}

bool Image::loadData(const uint8_t* data, std::size_t size) {
    error_.clear();
    format_ = detectFormat(data, size);
    switch (format_) {
        case Format::Png:
            return decodePng(data, size);
        case Format::Jpeg:
            return decodeJpeg(data, size);
        case Format::Unknown:
            break;
    }
    return fail(size == 0 ? "empty picture data" : "unknown picture format (neither PNG nor JPEG)");
}

namespace {

// The bytes of compressed image data (IDAT chunks) a PNG file holds.
std::size_t pngImageDataBytes(const uint8_t* data, std::size_t size) {
    std::size_t total = 0;
    for (std::size_t at = 8; at + 12 <= size;) {
        const std::size_t length = (std::size_t{data[at]} << 24) | (std::size_t{data[at + 1]} << 16) |
                                   (std::size_t{data[at + 2]} << 8) | data[at + 3];
        const std::size_t room = size - at - 12;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) total += std::min(length, room);
        if (length > room) break;
        at += 12 + length;
    }
    return total;
}

// Deflate gives at most 1032 bytes per compressed byte, and one byte of a
// 1-bit picture's rows is 8 pixels, 32 bytes of RGBA.
constexpr std::size_t kMaxPixelBytesPerDataByte = 1032 * 32;

}  // namespace

bool Image::decodePng(const uint8_t* data, std::size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        return fail(std::string("PNG: ") + image.message);
    }
    const std::string sizeRefusal = sizeProblem(image.width, image.height);
    if (!sizeRefusal.empty()) {
        png_image_free(&image);
        return fail("PNG: " + sizeRefusal);
    }
    image.format = PNG_FORMAT_RGBA;
    // Decoded straight into the buffer that is kept (and moved on to the
    // texture). The buffer is cleared when it is sized, so a picture larger
    // than its image data could ever fill is refused first: a tiny file
    // claiming a huge picture never gets the claimed size touched.
    const std::size_t bytes = PNG_IMAGE_SIZE(image);
    const std::size_t compressed = pngImageDataBytes(data, size);
    if (bytes / kMaxPixelBytesPerDataByte > compressed) {
        std::string msg = "PNG: " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                          " pixels cannot come from " + std::to_string(compressed) + " bytes of image data";
        png_image_free(&image);
        return fail(msg);
    }
    PixelMemory::give(std::move(pixels_));
    pixels_ = PixelMemory::take(bytes);
    pixels_.resize(bytes);
    if (!png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr)) {
        std::string msg = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return fail(msg);
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    return true;
}

namespace {

// libjpeg reports fatal errors through a long jump back to the decoder;
// everything reached from here lives outside the jumping frame.
struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings about the image data itself. libjpeg decodes on from them into
// garbage rows, a tiny file claiming a huge picture into every one of them.
bool brokenDataWarning(int code) {
    switch (code) {
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_BOGUS_PROGRESSION:
            return true;
        default:
            return false;
    }
}

// Trace messages and warnings about the file's headers are dropped. Broken
// image data is refused, and so is data that ends (the file, or the image
// data at a marker) before the last row: a truncated picture, not one to
// fill up with grey.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0 || !cinfo->is_decompressor) return;
    const int code = cinfo->err->msg_code;
    if (brokenDataWarning(code)) (*cinfo->err->error_exit)(cinfo);
    if (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->output_height == 0 || d->output_scanline < d->output_height) (*cinfo->err->error_exit)(cinfo);
}

// What the decoder hands back; lives outside the frame that jumps.
struct JpegResult {
    std::vector<uint8_t> pixels;
    unsigned width = 0, height = 0;
    bool tooLarge = false;
    char message[JMSG_LENGTH_MAX] = {};
};

// Kept out of line so no C++ object is built inside the jumping frame.
// Rows are added as they are decoded, so a picture that turns out broken
// early costs only the rows read so far, not its whole claimed size.
__attribute__((noinline)) void reservePixels(JpegResult* r, std::size_t bytes) {
    r->pixels = PixelMemory::take(bytes);
}
__attribute__((noinline)) uint8_t* appendRow(JpegResult* r, std::size_t stride) {
    r->pixels.resize(r->pixels.size() + stride);
    return r->pixels.data() + r->pixels.size() - stride;
}

// Returns true on success. Only plain C data lives in this frame, so the
// long jump from libjpeg skips no destructor.
bool decodeJpegInto(const uint8_t* data, std::size_t size, std::size_t maxPixels, JpegResult* result) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.emit_message = jpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::memcpy(result->message, err.message, sizeof err.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(result->message, sizeof result->message, "no image in data");
        return false;
    }
    result->width = cinfo.image_width;
    result->height = cinfo.image_height;
    if (!Image::sizeAllowed(cinfo.image_width, cinfo.image_height, maxPixels)) {
        result->tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 4;
    reservePixels(result, stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = appendRow(result, stride);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    result->width = cinfo.output_width;
    result->height = cinfo.output_height;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool Image::decodeJpeg(const uint8_t* data, std::size_t size) {
    JpegResult result;
    if (!decodeJpegInto(data, size, maxPixels_, &result)) {
        if (result.tooLarge) return fail("JPEG: " + sizeProblem(result.width, result.height));
        return fail(std::string("JPEG: ") + result.message);
    }
    width_ = static_cast<int>(result.width);
    height_ = static_cast<int>(result.height);
    pixels_ = std::move(result.pixels);
    return true;
}

}  // namespace engine
