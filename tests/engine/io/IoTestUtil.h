// Shared helpers for the io tests: a scratch folder and picture encoders.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/PngWriter.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace iotest {

// A fresh folder under the system temp folder, removed at the end.
class TempDir {
public:
    // The process id keeps test programs that run at the same time apart, and the counter does so
    // for folders within one process.
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("velmora-io-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by a run that died may have this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // Taking an error code keeps a failed removal from throwing, since an exception leaving a
        // destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes a file (creating folders) and returns its full path.
    std::string write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        // rel must be relative: joining an absolute path would discard the scratch folder.
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // Replaces an existing file. The stream closes on return, so the caller can read the bytes
        // at once.
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    std::string write(const std::string& rel, const std::string& text) const {
        return write(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path path_;
};

// Pixels whose every byte depends on its position and a seed, so a decoder
// that swaps channels, rows or pictures is caught.
inline std::vector<uint8_t> patternPixels(int w, int h, int seed) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    // Seed 1 gives 31 for byte 0 and 28 + 31 + 1 = 60 for byte 4. The pattern repeats after 1024
    // bytes, or 256 pixels.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>((i * 7 + seed * 31 + i / 4) & 0xFF);
    return px;
}

// The decoded result can be compared with patternPixels for the same arguments.
inline std::vector<uint8_t> pngBytes(int w, int h, int seed) {
    return *engine::encodePng(w, h, patternPixels(w, h, seed));
}

// A baseline JPEG of one flat colour.
inline std::vector<uint8_t> jpegBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // Must be set before jpeg_create_compress, which may already report errors through it. The
    // standard handler exits the process on a fatal error.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself, and the caller has to free it.
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space, so it comes after that is set, and before the quality, whose tables it
    // would overwrite.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    // jpeg_write_scanlines advances next_scanline; the same row serves for every line.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    // Only after this are mem and size final.
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return out;
}

// Turns three bytes into four characters: 0, 1, 2 becomes "AAEC". Empty input gives an empty
// string.
inline std::string base64(const std::vector<uint8_t>& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
    }
    // One byte left makes two characters and two pads: 255 splits into 63 and 48, giving "/w==".
    if (i + 1 == in.size()) {
        const uint32_t v = in[i] << 16;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        // Two bytes left fill three characters, the last one padded with two zero bits.
        const uint32_t v = in[i] << 16 | in[i + 1] << 8;
        for (int s = 18; s >= 6; s -= 6) out += k[(v >> s) & 63];
        out += '=';
    }
    return out;
}

// A file that cannot be opened reads as an empty string.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace iotest
