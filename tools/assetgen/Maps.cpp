// Copies the committed level maps into the asset tree's map folder.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/assetgen/Generators.h"

namespace assetgen {

// Copies the .tmx files lying directly in assets/tmx_level under the source root to the output,
// byte for byte and in sorted order. Output::write claims each name, so a clash with another
// generated file ends the run. Without the folder nothing is copied.
void copyLevelMaps(Output& out, const std::filesystem::path& sourceRoot) {
    std::filesystem::path dir = sourceRoot / "assets/tmx_level";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> maps;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".tmx") maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    for (const auto& p : maps) {
        // Binary mode keeps line endings as they are.
        std::ifstream f(p, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        out.write("tmx_level", p.filename().string(), bytes);
    }
}

}  // namespace assetgen
