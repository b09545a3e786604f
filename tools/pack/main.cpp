// velmora-pack: scrambles, in place, the pictures that the game loads through its scrambled-picture loader.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/Scramble.h"
#include "tools/pack/PackList.h"

namespace fs = std::filesystem;

namespace {

// A plain picture starts with its format's signature; a scrambled one does not,
// so running the packer twice never turns a picture back.
bool isPlainPicture(const std::vector<uint8_t>& b) {
    bool jpeg = b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
    bool png = b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
    return jpeg || png;
}

std::vector<fs::path> find(const fs::path& root, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename() == name) found.push_back(e.path());
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-pack ASSET_ROOT\n");
        return 2;
    }
    fs::path root = argv[1];
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "velmora-pack: %s is not a folder\n", root.c_str());
        return 1;
    }
    int failures = 0;
    for (const std::string& name : pack::scrambledPictures()) {
        std::vector<fs::path> paths = find(root, name);
        if (paths.empty()) {
            // Not fatal: the content test reports every picture the game names and cannot load.
            std::fprintf(stderr, "velmora-pack: warning: %s is not in %s\n", name.c_str(), root.c_str());
            continue;
        }
        for (const fs::path& path : paths) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            in.close();
            if (!isPlainPicture(bytes)) {
                std::printf("velmora-pack: %s is already scrambled\n", path.c_str());
                continue;
            }
            engine::scramble(bytes);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "velmora-pack: cannot write %s\n", path.c_str());
                ++failures;
            }
        }
    }
    return failures ? 1 : 0;
}
