// Reads picture sizes from PNG and JPEG headers of files in the asset tree.
#include "tools/assetgen/PictureSize.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace assetgen {

namespace {

// Finds a picture in the output tree by bare name and reads its pixel size from the header,
// without decoding it. pictureSize goes through findFile and readSize and gives the fallback if
// either fails; hasPicture needs only the search. The tree is walked anew on each call, so a
// picture written just before is found.
std::filesystem::path findFile(const Output& out, const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::exists(out.root(), ec)) return {};
    for (auto it = std::filesystem::recursive_directory_iterator(out.root(), ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().filename() == name) return it->path();
    }
    return {};
}

bool readSize(const std::filesystem::path& path, PixelSize& size) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto be16 = [&](size_t i) { return (b[i] << 8) | b[i + 1]; };
    // A PNG has an 8-byte signature and an 8-byte chunk header, then width at byte 16 and height
    // at byte 20, both big-endian.
    if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        size.width = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
        size.height = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
        return true;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walk the JPEG segments up to the first start-of-frame marker.
        size_t i = 2;
        // The furthest byte read below is i + 8, so this bound keeps each access inside the file.
        while (i + 9 < b.size()) {
            if (b[i] != 0xFF) return false;
            uint8_t marker = b[i + 1];
            size_t len = be16(i + 2);
            // C4, C8 and CC lie in the same range but do not start a frame, so they are skipped
            // like other segments.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                size.height = be16(i + 5);
                size.width = be16(i + 7);
                return true;
            }
            // The length counts its own two bytes but not the marker's two: a segment at 2 with
            // length 16 is followed by one at 20.
            i += 2 + len;
        }
    }
    return false;
}

}  // namespace

PixelSize pictureSize(const Output& out, const std::string& name, PixelSize fallback) {
    std::filesystem::path path = findFile(out, name);
    PixelSize size;
    if (path.empty() || !readSize(path, size)) return fallback;
    return size;
}

bool hasPicture(const Output& out, const std::string& name) {
    return !findFile(out, name).empty();
}

}  // namespace assetgen
