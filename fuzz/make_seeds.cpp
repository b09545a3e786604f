// Writes the seed inputs that come from the build: small pictures and files picked from the asset tree.
//   velmora-fuzz-seeds <asset root> <seeds folder>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/Scramble.h"
#include "tests/engine/io/IoTestUtil.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

void put(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes read(const fs::path& path) {
    auto bytes = engine::FileUtils::readFile(path.string());
    return bytes ? *bytes : Bytes();
}

bool decodes(const Bytes& bytes) {
    engine::Image image;
    return image.loadData(bytes);
}

// The files under root with the extension, smallest first.
std::vector<fs::path> smallest(const fs::path& root, const std::string& extension) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return fs::file_size(a) != fs::file_size(b) ? fs::file_size(a) < fs::file_size(b) : a < b;
    });
    return found;
}

// Up to count files that pass keep, copied under their own names.
void pick(const std::vector<fs::path>& files, std::size_t count, const fs::path& dir,
          const std::function<bool(const Bytes&)>& keep) {
    std::size_t taken = 0;
    for (const fs::path& file : files) {
        if (taken == count) break;
        Bytes bytes = read(file);
        if (!keep(bytes)) continue;
        put(dir, file.filename().string(), bytes);
        ++taken;
    }
}

bool contains(const Bytes& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <asset root> <seeds folder>\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1], seeds = argv[2];

    // Pictures made here, plain and scrambled.
    const fs::path image = seeds / "fuzz_image", scrambled = seeds / "fuzz_scrambled";
    const std::vector<std::pair<std::string, Bytes>> made = {
        {"pattern3x2.png", iotest::pngBytes(3, 2, 1)},
        {"pattern1x1.png", iotest::pngBytes(1, 1, 2)},
        {"flat8x8.jpg", iotest::jpegBytes(8, 8, 200, 40, 90)},
        {"flat17x9.jpg", iotest::jpegBytes(17, 9, 10, 250, 30)},
    };
    for (const auto& [name, bytes] : made) {
        put(image, name, bytes);
        Bytes mixed = bytes;
        engine::scramble(mixed);
        put(scrambled, name, mixed);
    }
    // The smallest pictures of the tree: plain ones and those the packer scrambled.
    const std::vector<fs::path> pngs = smallest(assets, ".png");
    pick(pngs, 3, image, decodes);
    pick(pngs, 3, scrambled, [](const Bytes& b) {
        Bytes plain = b;
        engine::unscramble(plain);
        return !decodes(b) && decodes(plain);
    });

    // A small skeleton and an atlas with its regions, joined by a NUL (the
    // tree's own skeleton is six times larger, which slows every input).
    Bytes skeleton = read(fs::path(VELMORA_TEST_DATA) / "nodefile" / "lihe.json");
    if (!skeleton.empty()) {
        const std::string atlas = R"({"format":"velmora-atlas","version":1,"page":"lihe.png","regions":)"
                                  R"({"box":{"rect":[0,0,8,8]},"lid":{"rect":[8,0,8,4],"rotated":true}}})";
        skeleton.push_back(0);
        skeleton.insert(skeleton.end(), atlas.begin(), atlas.end());
        put(seeds / "fuzz_skeleton", "lihe.skel", skeleton);
    }

    // Level maps: the smallest one and the smallest with each kind of object group.
    const std::vector<fs::path> maps = smallest(assets, ".tmx");
    for (const char* target : {"fuzz_level_map", "fuzz_level_map_scene"}) {
        const fs::path dir = seeds / target;
        pick(maps, 1, dir, [](const Bytes&) { return true; });
        for (const char* group :
             {"name=\"obj\">", "name=\"objdown\">", "name=\"objhide\">", "name=\"objhelp\">"})
            pick(maps, 1, dir, [group](const Bytes& b) { return contains(b, group); });
    }

    // Node files: the smallest few, and the smallest of the rarer kinds.
    const std::vector<fs::path> nodes = smallest(assets, ".csb");
    const fs::path nodeBuild = seeds / "fuzz_nodefile_build";
    pick(nodes, 4, nodeBuild, [](const Bytes&) { return true; });
    for (const char* kind : {"\"ScrollView\"", "\"LoadingBar\"", "\"Text\"", "\"ImageView\""})
        pick(nodes, 1, nodeBuild, [kind](const Bytes& b) { return contains(b, kind); });

    pick(smallest(assets, ".plist"), 3, seeds / "fuzz_particles",
         [](const Bytes& b) { return contains(b, "maxParticles"); });
    return 0;
}
